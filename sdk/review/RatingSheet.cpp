/*
 * Shows a rating panel and reports a single answer through a callback. Open builds the widgets and
 * ties each button to Choose, which closes the sheet and then calls back. DismissShown finds the
 * sheet by its canvas name and takes the same path with 0, so done_ guards every way of closing.
 */
#include "sdk/review/RatingSheet.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/overlay/OverlayBuilder.h"

namespace Platform {

namespace {

constexpr const char* sheetName = "RatingSheet";

}  // namespace

ENGINE_DEFINE_COMPONENT(RatingSheet)

void RatingSheet::Describe(Engine::TypeBuilder<RatingSheet>& type) {
    type.Name("Platform.RatingSheet");
}

RatingSheet* RatingSheet::Open(std::function<void(int)> onDone) {
    Engine::GameObject* root = OverlayBuilder::CreateCanvas(sheetName, {0.0f, 0.0f, 0.0f, 0.6f});
    auto* sheet = root->AddComponent<RatingSheet>();
    sheet->onDone_ = std::move(onDone);
    Engine::GameObject* panel =
        OverlayBuilder::Panel(*root, "Sheet", {0, -260}, {1100, 460}, {0.95f, 0.96f, 0.98f, 1.0f});
    OverlayBuilder::Label(*panel, "Title", "Enjoying " + Engine::Application::productName() + "?", 48,
                          {0, 150}, {1040, 80})
        ->color = {0.05f, 0.07f, 0.15f, 1.0f};
    OverlayBuilder::Label(*panel, "Prompt", "Tap a star to rate it.", 32, {0, 80}, {1040, 60})->color = {
        0.25f, 0.27f, 0.35f, 1.0f};
    for (int stars = 1; stars <= maxStars; ++stars) {
        // The 3 is the middle of five stars: x runs from -340 through 0 to 340, and buttons 140
        // wide leave gaps of 30. Changing maxStars means changing it too, or the row is off
        // centre.
        const float x = static_cast<float>(stars - 3) * 170.0f;
        Engine::Button* star =
            OverlayBuilder::Button(*panel, "Star" + std::to_string(stars), "\u2605", {x, -30}, {140, 120});
        // The raw pointer is enough because the button sits under the object that owns the sheet;
        // stars is copied, so each button keeps its own number.
        star->OnClicked.Add([sheet, stars] { sheet->Choose(stars); });
    }
    Engine::Button* later = OverlayBuilder::Button(*panel, "NotNowButton", "Not now", {0, -170}, {300, 80});
    later->OnClicked.Add([sheet] { sheet->Choose(0); });
    return sheet;
}

void RatingSheet::Choose(int stars) {
    if (done_) return;
    done_ = true;
    // Moved to a local first, so the callback does not depend on the sheet outliving Destroy. It
    // runs last, when done_ already stops a nested Choose.
    auto onDone = std::move(onDone_);
    Engine::Object::Destroy(gameObject());
    if (onDone) onDone(stars);
}

bool RatingSheet::DismissShown() {
    Engine::GameObject* shown = Engine::GameObject::Find(sheetName);
    auto* sheet = shown != nullptr ? shown->GetComponent<RatingSheet>() : nullptr;
    // A sheet that has been answered may still be found by name, but no longer counts as shown.
    if (sheet == nullptr || sheet->done_) return false;
    sheet->Choose(0);
    return true;
}

}  // namespace Platform
