/*
 * Tests text editing by handing hand-made input frames straight to the event system, without
 * simulated key presses. The fixture wires a field to its text and placeholder children; a test
 * then focuses the field, sends frames and checks the stored value, the displayed text and the
 * raised events. Typed text reaches the field only while it is being edited, so Focus comes before
 * any frame that should have an effect.
 */
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Engine::InputContentType;
using Engine::UiKey;

// A password-dialog style field: a text child shows the value, a placeholder child the hint.
class InputFieldTest : public testing::Test {
protected:
    InputFieldTest() {
        Engine::GameObject* object = ui.Panel("PasswordInputField", nullptr, {0, 0}, {400, 60});
        field = object->AddComponent<Engine::InputField>();
        shown = ui.Box("Text", object, {0, 0}, {380, 50})->AddComponent<Engine::Text>();
        hint = ui.Box("Placeholder", object, {0, 0}, {380, 50})->AddComponent<Engine::Text>();
        field->textComponent = shown;
        field->placeholder = hint;
        // Runs one frame so that the wired-up field is live before a test sends input.
        ui.harness().Step();
    }

    // One frame of typed text and keys straight into the event system.
    void Frame(const std::string& text, std::vector<UiKey> keys = {}) {
        Engine::UiInputFrame frame;
        frame.text = text;
        frame.keys = std::move(keys);
        ui.events().Process(frame);
    }
    void Focus() { ui.events().SetSelectedGameObject(field->gameObject()); }

    Testing::UiTestScene ui;
    Engine::InputField* field = nullptr;
    Engine::Text* shown = nullptr;
    Engine::Text* hint = nullptr;
};

// Caret trace: "abc" leaves it at 3, two Lefts at 1, X makes "aXbc" with the caret at 2. Backspace
// removes X and Delete removes b, giving "ac".
TEST_F(InputFieldTest, TypingEditsAtTheCaret) {
    std::vector<std::string> changes;
    field->OnValueChanged.Add([&changes](const std::string& t) { changes.push_back(t); });
    Frame("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");

    Focus();
    EXPECT_TRUE(field->isFocused());
    Frame("abc");
    Frame("", {UiKey::Left, UiKey::Left});
    Frame("X");
    EXPECT_EQ(field->text(), "aXbc");
    EXPECT_EQ(field->caretPosition(), 2);
    Frame("", {UiKey::Backspace, UiKey::Delete});
    EXPECT_EQ(field->text(), "ac");
    Frame("", {UiKey::Home, UiKey::Backspace, UiKey::End});  // backspace at the start does nothing
    Frame("é");
    EXPECT_EQ(field->text(), "acé");
    EXPECT_EQ(shown->text, "acé");
    // One entry per actual change: Backspace and Delete in one frame raise two, while caret moves,
    // Backspace at the start and text typed without focus raise none.
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "aXbc", "abc", "ac", "acé"}));
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileEmpty) {
    EXPECT_TRUE(hint->enabled());
    Focus();
    Frame("a");
    EXPECT_FALSE(hint->enabled());
    Frame("", {UiKey::Backspace});
    EXPECT_TRUE(hint->enabled());
}

// Selected and editing are separate states. Enter stops editing but keeps the selection, so a
// second Enter resumes it. Down moves the selection to the button below, which ends the edit
// again, hence two "pw" entries.
TEST_F(InputFieldTest, EnterEndsTheEditAndArrowsUpAndDownStillMoveTheFocus) {
    std::vector<std::string> ended;
    field->OnEndEdit.Add([&ended](const std::string& t) { ended.push_back(t); });
    Engine::GameObject* ok = ui.Panel("OkButton", nullptr, {0, -200}, {100, 60});
    ok->AddComponent<Engine::Selectable>();
    Focus();
    Frame("pw", {UiKey::Enter});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"pw"});
    Frame("more");  // no longer editing
    EXPECT_EQ(field->text(), "pw");
    Frame("", {UiKey::Enter});  // submitting the selected field edits again
    EXPECT_TRUE(field->isFocused());
    Frame("", {UiKey::Down});
    EXPECT_EQ(ui.events().currentSelectedGameObject(), ok);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"pw", "pw"}));
}

struct ContentCase {
    const char* name;
    InputContentType type;
    // Maximum number of characters; 0 means no limit.
    int limit;
    const char* typed;
    const char* text;
    const char* shown;
};

class InputContent : public InputFieldTest, public testing::WithParamInterface<ContentCase> {};

TEST_P(InputContent, FiltersLimitsAndMasks) {
    const ContentCase& c = GetParam();
    field->contentType = c.type;
    field->characterLimit = c.limit;
    Focus();
    Frame(c.typed);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(shown->text, c.shown);
    // Setting the text from code passes the same gates.
    field->text(c.typed);
    EXPECT_EQ(field->text(), c.text);
}

// Masking counts characters, not bytes: the accented letter takes two bytes but one asterisk,
// giving six. The integer type keeps a minus only at the front, so "-12-3x" becomes "-123". Tab
// and DEL are dropped even from standard text.
INSTANTIATE_TEST_SUITE_P(
    Types, InputContent,
    testing::Values(
        ContentCase{"Standard", InputContentType::Standard, 0, "Hi there!", "Hi there!", "Hi there!"},
        ContentCase{"Password", InputContentType::Password, 0, "s3cr\xC3\xA9t", "s3cr\xC3\xA9t", "******"},
        ContentCase{"PinKeepsDigits", InputContentType::Pin, 0, "12a3-4", "1234", "****"},
        ContentCase{"Integer", InputContentType::IntegerNumber, 0, "-12-3x", "-123", "-123"},
        ContentCase{"Alphanumeric", InputContentType::Alphanumeric, 0, "ab c_9", "abc9", "abc9"},
        ContentCase{"Limit", InputContentType::Password, 4, "abcdef", "abcd", "****"},
        ContentCase{"ControlCharacters", InputContentType::Standard, 0, "a\tb\x7F", "ab", "ab"}),
    [](const testing::TestParamInfo<ContentCase>& param) { return param.param.name; });

// Selecting a disabled field must not start an edit, so the typed text is discarded.
TEST_F(InputFieldTest, ANonInteractableFieldDoesNotEdit) {
    field->interactable = false;
    Focus();
    Frame("abc");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
}

}  // namespace
