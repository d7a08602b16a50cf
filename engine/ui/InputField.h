#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputContentType.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class Text;

// A one-line text entry. Focused, it edits: typed text is inserted at the caret, Backspace and
// Delete remove, Left, Right, Home and End move the caret, Enter finishes. The text component shows
// the text (masked for passwords and pins); the placeholder shows while the text is empty.
class InputField : public Selectable {
    ENGINE_COMPONENT(InputField)
public:
    static void Describe(TypeBuilder<InputField>& type);

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // code points; 0 for no limit
    InputContentType contentType = InputContentType::Standard;

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    [[nodiscard]] std::string text() const { return text_; }
    // Replaces the text (cut to the limit and to what the content type accepts).
    void text(const std::string& value);
    [[nodiscard]] bool isFocused() const { return editing_; }
    [[nodiscard]] int caretPosition() const { return caret_; }
    // What the text component shows.
    [[nodiscard]] std::string DisplayText() const;

    void OnSelect() override;
    void OnDeselect() override;
    void OnSubmit() override;
    bool OnKey(UiKey key) override;
    void OnTextInput(const std::string& typed) override;
    void OnStart() override { Refresh(); }
    void OnUpdate() override;
    void OnDisable() override;

private:
    void BeginEdit();
    void EndEdit();
    [[nodiscard]] bool Accepts(char32_t cp, std::size_t at) const;
    void Insert(const std::u32string& typed);
    void SetCodepoints(std::u32string value);
    void Refresh();

    std::string text_;
    std::u32string codepoints_;
    int caret_ = 0;
    bool editing_ = false;
};

}  // namespace Engine
