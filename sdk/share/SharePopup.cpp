/*
 * Builds the share popup from overlay widgets and takes it down again. Open closes a popup still
 * showing, then stacks the title, the lines and the button down a panel whose height grows with
 * the number of lines. The component sits on the canvas root, so Close removes the whole overlay,
 * whether the button or the timer in OnUpdate calls it.
 */
#include "sdk/share/SharePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/localization/Localization.h"
#include "sdk/overlay/OverlayBuilder.h"

namespace Platform {

namespace {

constexpr const char* canvasName = "SharePopup";
constexpr Engine::Color panelColor{0.04f, 0.06f, 0.14f, 0.98f};
constexpr Engine::Color accent{0.0f, 0.9f, 1.0f, 1.0f};
// Two lines of text each: a phone held upright is narrow, and its text stays at 14 points or more.
constexpr float lineHeight = 150.0f;
constexpr int lineFontSize = 42;
constexpr float panelWidth = 1000.0f;

}  // namespace

ENGINE_DEFINE_COMPONENT(SharePopup)

void SharePopup::Describe(Engine::TypeBuilder<SharePopup>& type) {
    type.Name("Platform.SharePopup");
}

SharePopup* SharePopup::Open(const std::vector<std::string>& lines, const std::string& titleTerm) {
    CloseShown();
    Engine::GameObject* root = OverlayBuilder::CreateCanvas(canvasName, {0.0f, 0.0f, 0.0f, 0.45f});
    auto* popup = root->AddComponent<SharePopup>();
    // Two lines give a height of 600: the title is centred at 230, the lines at 100 and -50, and
    // the button at -210, where its top edge (-144) stays below the last line's box (-125).
    const float height = 300.0f + lineHeight * static_cast<float>(lines.size());
    Engine::GameObject* panel =
        OverlayBuilder::Panel(*root, "Panel", {0, 0}, {panelWidth, height}, panelColor);
    float y = height / 2 - 70;
    OverlayBuilder::Label(*panel, "Title", Localization::GetTranslation(titleTerm), 56, {0, y},
                          {panelWidth - 100, 90})
        ->color = accent;
    y -= 130;
    for (std::size_t i = 0; i < lines.size(); ++i, y -= lineHeight) {
        Engine::Text* line = OverlayBuilder::Label(*panel, "Line" + std::to_string(i + 1), lines[i],
                                                   lineFontSize, {0, y}, {panelWidth - 100, lineHeight});
        line->color = {1, 1, 1, 1};
        // A long folder path has no space to wrap at.
        line->shrinkToFit = true;
    }
    Engine::Button* ok = OverlayBuilder::Button(*panel, "OkButton", Localization::GetTranslation("Share/Ok"),
                                                {0, -height / 2 + 90}, {320, 132});
    // Replaces the 36 points that OverlayBuilder gives a button's label.
    ok->GetComponentInChildren<Engine::Text>()->fontSize = 44;
    // The button hangs under the popup's own object, so the captured pointer lasts as long as the
    // button.
    ok->OnClicked.Add([popup] { popup->Close(); });
    return popup;
}

void SharePopup::Close() {
    Engine::Object::Destroy(gameObject());
}

bool SharePopup::CloseShown() {
    Engine::GameObject* shown = Engine::GameObject::Find(canvasName);
    // An object that merely shares the name is left alone; it must carry a SharePopup.
    auto* popup = shown != nullptr ? shown->GetComponent<SharePopup>() : nullptr;
    if (popup == nullptr) return false;
    popup->Close();
    return true;
}

// Real time: the popup also goes while the game is paused.
void SharePopup::OnUpdate() {
    shownSeconds_ += Engine::Time::unscaledDeltaTime();
    if (shownSeconds_ >= secondsShown) Close();
}

}  // namespace Platform
