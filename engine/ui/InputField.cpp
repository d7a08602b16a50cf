/*
 * Keeps the edited text as code points, with a UTF-8 copy rebuilt on each change. Keys, typed text
 * and the text setter build a new string and hand it to SetCodepoints, which stores it, clamps the
 * caret, refreshes the visuals and raises OnValueChanged. Selecting or submitting starts an edit;
 * Enter, deselecting or disabling ends it.
 */
#include "engine/ui/InputField.h"

#include "engine/core/RefCodec.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTextInput.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {
constexpr float caretBlinkSeconds = 0.5f;

bool IsDigit(char32_t cp) {
    return cp >= U'0' && cp <= U'9';
}
bool IsLetter(char32_t cp) {
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
}

}  // namespace

ENGINE_DEFINE_COMPONENT(InputField)

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Name("InputField")
        .Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Property("text", &InputField::text, &InputField::text);
}

// Each code point is tested at the index it would take in the result, so for IntegerNumber "a-5"
// becomes "-5" and "5-3" becomes "53".
void InputField::text(const std::string& value) {
    std::u32string accepted;
    for (char32_t cp : Utf8::Decode(value)) {
        if (Accepts(cp, accepted.size())) accepted.push_back(cp);
        if (characterLimit > 0 && accepted.size() >= static_cast<std::size_t>(characterLimit)) break;
    }
    // Read the size before the move below empties the string.
    caret_ = static_cast<int>(accepted.size());
    SetCodepoints(std::move(accepted));
}

// Masks with one '*' per code point, not per byte, so caret_ also indexes the masked text.
std::string InputField::DisplayText() const {
    if (contentType == InputContentType::Password || contentType == InputContentType::Pin) {
        return std::string(codepoints_.size(), '*');
    }
    return text_;
}

// Control characters are refused for every content type, so pasted newlines and tabs are dropped.
// `at` matters only for the minus sign of IntegerNumber.
bool InputField::Accepts(char32_t cp, std::size_t at) const {
    if (cp < 0x20 || cp == 0x7F) return false;
    switch (contentType) {
        case InputContentType::Alphanumeric:
            return IsDigit(cp) || IsLetter(cp);
        case InputContentType::IntegerNumber:
            return IsDigit(cp) || (cp == U'-' && at == 0);
        case InputContentType::Pin:
            return IsDigit(cp);
        default:
            return true;
    }
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    BeginEdit();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    EndEdit();
}

// Enter ends the edit but leaves the field selected; a later submit resumes it here.
void InputField::OnSubmit() {
    if (!editing_) BeginEdit();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

void InputField::BeginEdit() {
    if (editing_ || !IsInteractable()) return;
    editing_ = true;
    caret_ = static_cast<int>(codepoints_.size());
    UiTextInput::Start();
    Refresh();
}

// The guard makes OnEndEdit fire once per edit, even when Enter is followed by a deselect.
// editing_ is cleared first because Refresh hides the caret only when it is false.
void InputField::EndEdit() {
    if (!editing_) return;
    editing_ = false;
    UiTextInput::Stop();
    Refresh();
    OnEndEdit.Invoke(text_);
}

bool InputField::OnKey(UiKey key) {
    if (!editing_) return false;
    const int length = static_cast<int>(codepoints_.size());
    switch (key) {
        case UiKey::Backspace:
            if (caret_ > 0) {
                std::u32string edited = codepoints_;
                // The caret steps back first and then names the erased index: caret 3 in "abcd"
                // removes 'c' and leaves caret 2.
                edited.erase(static_cast<std::size_t>(--caret_), 1);
                SetCodepoints(std::move(edited));
            }
            return true;
        case UiKey::Delete:
            if (caret_ < length) {
                std::u32string edited = codepoints_;
                edited.erase(static_cast<std::size_t>(caret_), 1);
                SetCodepoints(std::move(edited));
            }
            return true;
        case UiKey::Left:
            caret_ = std::max(caret_ - 1, 0);
            break;
        case UiKey::Right:
            caret_ = std::min(caret_ + 1, length);
            break;
        case UiKey::Home:
            caret_ = 0;
            break;
        case UiKey::End:
            caret_ = length;
            break;
        case UiKey::Enter:
            EndEdit();
            return true;
        case UiKey::Space:
            return true;  // arrives as typed text
        default:
            return false;
    }
    // Only caret moves get here; the edits above were already refreshed by SetCodepoints.
    Refresh();
    return true;
}

void InputField::OnTextInput(const std::string& typed) {
    if (editing_) Insert(Utf8::Decode(typed));
}

// The limit counts the whole text: with limit 5, typing "xyz" at caret 1 of "abc" gives "axybc"
// and caret 3. Refused code points are skipped and the rest still go in.
void InputField::Insert(const std::u32string& typed) {
    std::u32string edited = codepoints_;
    auto at = static_cast<std::size_t>(caret_);
    for (char32_t cp : typed) {
        if (characterLimit > 0 && edited.size() >= static_cast<std::size_t>(characterLimit)) break;
        if (!Accepts(cp, at)) continue;
        edited.insert(at++, 1, cp);
    }
    if (edited == codepoints_) return;
    caret_ = static_cast<int>(at);
    SetCodepoints(std::move(edited));
}

// Callers set caret_ for the new text beforehand. The event comes last, so listeners see text,
// caret and visuals already in step.
void InputField::SetCodepoints(std::u32string value) {
    const bool changed = value != codepoints_;
    codepoints_ = std::move(value);
    text_ = Utf8::Encode(codepoints_);
    caret_ = std::clamp(caret_, 0, static_cast<int>(codepoints_.size()));
    Refresh();
    if (changed) OnValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* shown = textComponent.Get()) {
        shown->text = DisplayText();
        if (!editing_) shown->HideCaret();
    }
    if (Graphic* hint = placeholder.Get()) hint->enabled(codepoints_.empty());
}

void InputField::OnUpdate() {
    Text* shown = textComponent.Get();
    if (shown == nullptr || !editing_) return;
    // Whole half-seconds are counted and even ones show the caret: 1.2 s gives 2, shown; 1.7 s
    // gives 3, hidden.
    const bool visible = static_cast<int>(Time::unscaledTime() / caretBlinkSeconds) % 2 == 0;
    if (visible) {
        shown->ShowCaret(caret_);
    } else {
        shown->HideCaret();
    }
}

}  // namespace Engine
