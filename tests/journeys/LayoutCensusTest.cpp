#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerControl.h"
#include "game/settings/RunRecord.h"
#include "sdk/PlatformServices.h"
#include "sdk/share/BrowserShareOutcome.h"
#include "sdk/share/SharePictureName.h"
#include "sdk/share/SharePopup.h"
#include "sdk/share/ShareSheetService.h"
#include "tests/journeys/Journey.h"

// Every shipped screen of the game at the phone, tablet and desktop sizes a player brings: each
// control must lie wholly on the screen and clear of a phone's notch and rounded corners, must not
// overlap a sibling, and its caption must fit. On a touch screen no text is under 14 points and no
// control under 44 points a side, a fingertip. A failure names the control, the screen and the size.

namespace {

using Engine::Key;
using Engine::Screen;
using Journeys::Journey;

// A screen as a player holds it: its size in points, pixels per point, and what the notch, corners
// and home indicator keep, in points.
struct ScreenShape {
    const char* name;
    int width, height;
    float pixelRatio;
    Screen::Insets insets;
    bool touch = false;
};

void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name;
}

const ScreenShape shapes[] = {
    {"phone_390x844_at3", 390, 844, 3, {0, 47, 0, 34}, true},
    {"phone_360x800_at2", 360, 800, 2, {0, 24, 0, 16}, true},
    {"phone_844x390_at3", 844, 390, 3, {47, 0, 47, 21}, true},
    {"tablet_768x1024_at2", 768, 1024, 2, {0, 24, 0, 20}, true},
    {"desktop_1280x720", 1280, 720, 1, {}},
    {"desktop_2560x1080", 2560, 1080, 1, {}},
    {"window_720x1280", 720, 1280, 1, {}},
};

// The least a phone's reader and finger need, in points (CSS pixels in a browser).
constexpr float smallestTextPoints = 14;
constexpr float smallestTouchPoints = 44;

// What SHARE shows in a phone's browser that has no share sheet for files: the picture downloaded and
// the text copied. The desktop's sheet, with its folder path, never shows on a phone.
class BrowserShareSheet final : public Platform::ShareSheetService {
public:
    void Share(const Platform::ShareRequest& /*request*/) override {
        const Platform::BrowserShareOutcome outcome{Platform::BrowserShareOutcome::Way::Downloaded,
                                                    Platform::SharePictureName::Now() + ".png", true};
        Platform::SharePopup::Open(outcome.Lines(), outcome.TitleTerm());
    }
};

struct Box {
    float left, bottom, right, top;
    [[nodiscard]] float Width() const { return right - left; }
    [[nodiscard]] float Height() const { return top - bottom; }
    [[nodiscard]] bool Overlaps(const Box& other) const {
        // A pixel's worth of touching is a shared edge, not an overlap.
        constexpr float edge = 1;
        return std::min(right, other.right) - std::max(left, other.left) > edge &&
               std::min(top, other.top) - std::max(bottom, other.bottom) > edge;
    }
};

Box BoxOf(const Engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& corner : corners) {
        box.left = std::min(box.left, corner.x);
        box.right = std::max(box.right, corner.x);
        box.bottom = std::min(box.bottom, corner.y);
        box.top = std::max(box.top, corner.y);
    }
    return box;
}

// Covers the whole screen: a fade or a backdrop, meant to lie under or over everything.
bool IsBackdrop(const Box& box) {
    constexpr float slack = 0.5f;
    return box.left <= slack && box.right >= static_cast<float>(Screen::width()) - slack &&
           box.bottom <= slack && box.top >= static_cast<float>(Screen::height()) - slack;
}

bool Drawn(const Engine::GameObject& object) {
    return object.activeInHierarchy() && Engine::CanvasGroup::StateAt(object).alpha > 0.01f;
}

// A drawn element: an object with a graphic of its own that shows.
bool IsElement(const Engine::GameObject& object) {
    if (!Drawn(object)) return false;
    for (const auto* graphic : object.GetComponents<Engine::Graphic>()) {
        if (graphic->enabled() && graphic->color.a > 0.01f) return true;
    }
    return false;
}

const Engine::RectTransform* RectOf(const Engine::GameObject& object) {
    return dynamic_cast<const Engine::RectTransform*>(object.transform());
}

// A toggle's check mark is meant to lie over the mark it replaces.
bool IsCheckMark(const Engine::GameObject& object) {
    const Engine::Transform* parent = object.transform()->parent();
    const auto* toggle = parent != nullptr ? parent->gameObject()->GetComponent<Engine::Toggle>() : nullptr;
    return toggle != nullptr && toggle->graphic && toggle->graphic->gameObject() == &object;
}

// The outermost drawn elements under `node`: a screen's panels, the HUD's parts.
void OutermostElements(const Engine::Transform& node, std::vector<const Engine::GameObject*>& out) {
    for (const Engine::Transform* child : node.Children()) {
        const Engine::GameObject& object = *child->gameObject();
        if (!Drawn(object) || RectOf(object) == nullptr) continue;
        if (IsElement(object))
            out.push_back(&object);
        else
            OutermostElements(*child, out);
    }
}

// The popup's message is meant to lie over whatever screen it speaks about.
bool LiesOverScreens(const Engine::GameObject& layer) {
    return layer.name() == "InfoPopup";
}

class LayoutCensus : public testing::TestWithParam<ScreenShape> {
protected:
    explicit LayoutCensus(std::string scene = "")
        : journey(
              Journeys::JourneySetup{.scene = std::move(scene),
                                     .width = static_cast<int>(GetParam().width * GetParam().pixelRatio),
                                     .height = static_cast<int>(GetParam().height * GetParam().pixelRatio)}) {
        const ScreenShape& shape = GetParam();
        Screen::SetPixelRatio(shape.pixelRatio);
        Screen::SetSafeInsets({shape.insets.left * shape.pixelRatio, shape.insets.top * shape.pixelRatio,
                               shape.insets.right * shape.pixelRatio,
                               shape.insets.bottom * shape.pixelRatio});
        if (shape.touch) Platform::PlatformServices::Install(std::make_shared<BrowserShareSheet>());
    }
    ~LayoutCensus() override {
        Screen::SetPixelRatio(1);
        Screen::SetSafeInsets({});
        Platform::PlatformServices::Reset();
    }

    // Checks every drawn element of the interface as the screen `where` shows it, and keeps its picture.
    void Census(const std::string& where) {
        journey.Frame();
        const Screen::Insets insets = Screen::safeInsets();
        const Box screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        const Box safe{insets.left, insets.bottom, screen.right - insets.right, screen.top - insets.top};
        // The game's canvas and the services' overlays (the share popup, the video) alike.
        for (const Engine::Canvas* canvas : Engine::Canvas::Roots()) {
            CheckSubtree(*canvas->transform(), screen, safe, canvas->scaleFactor(), where);
            CheckLayers(*canvas->transform(), where);
        }
        (void)journey.Screenshot(std::string("layout-") + GetParam().name + "-" + where);
    }

    void CheckSubtree(const Engine::Transform& node, const Box& screen, const Box& safe, float scale,
                      const std::string& where) {
        std::vector<std::pair<const Engine::GameObject*, Box>> siblings;
        for (const Engine::Transform* child : node.Children()) {
            const Engine::GameObject& object = *child->gameObject();
            if (!Drawn(object)) continue;
            const Engine::RectTransform* rect = RectOf(object);
            if (rect == nullptr) continue;
            if (GetParam().touch) CheckTouchTarget(object, BoxOf(*rect), where);
            if (IsElement(object)) {
                const Box box = BoxOf(*rect);
                CheckPlace(object, box, screen, safe, where);
                for (const auto& [other, otherBox] : siblings) {
                    if (IsCheckMark(object) || IsCheckMark(*other) || IsBackdrop(box) || IsBackdrop(otherBox))
                        continue;
                    EXPECT_FALSE(box.Overlaps(otherBox))
                        << where << ": " << object.Path() << " overlaps " << other->Path();
                }
                siblings.emplace_back(&object, box);
                const auto* text = object.GetComponent<Engine::Text>();
                if (text != nullptr && text->enabled()) {
                    EXPECT_TRUE(text->Fits(scale)) << where << ": the text of " << object.Path() << " (\""
                                                   << text->text << "\") does not fit its rectangle";
                    if (GetParam().touch) CheckTextSize(*text, *rect, box, scale, where);
                }
            }
            CheckSubtree(*child, screen, safe, scale, where);
        }
    }

    // Drawn with the element's own scale (a panel scaled down to fit) on top of the canvas's.
    static void CheckTextSize(const Engine::Text& text, const Engine::RectTransform& rect, const Box& box,
                              float scale, const std::string& where) {
        if (text.text.empty() || rect.rect().height <= 0) return;
        const float elementScale = box.Height() / (rect.rect().height * scale);
        const float points =
            static_cast<float>(text.DrawnPixelSize(scale)) * elementScale / Screen::pixelRatio();
        // Half a pixel is the rounding of the glyphs' size.
        EXPECT_GE(points + 0.5f / Screen::pixelRatio(), smallestTextPoints)
            << where << ": the text of " << text.gameObject()->Path() << " (\"" << text.text << "\") is "
            << points << " points";
    }

    static void CheckTouchTarget(const Engine::GameObject& object, const Box& box, const std::string& where) {
        const auto* control = object.GetComponent<Engine::Selectable>();
        if (control == nullptr || !control->IsInteractable()) return;
        const float width = box.Width() / Screen::pixelRatio(), height = box.Height() / Screen::pixelRatio();
        EXPECT_TRUE(width >= smallestTouchPoints - 0.5f && height >= smallestTouchPoints - 0.5f)
            << where << ": " << object.Path() << " is a " << width << " x " << height
            << " point touch target";
    }

    // Two screens shown at once (a pause panel over the run's HUD) keep apart.
    static void CheckLayers(const Engine::Transform& canvas, const std::string& where) {
        std::vector<std::vector<const Engine::GameObject*>> layers;
        for (const Engine::Transform* child : canvas.Children()) {
            if (LiesOverScreens(*child->gameObject())) continue;
            std::vector<const Engine::GameObject*> parts;
            OutermostElements(*child, parts);
            if (IsElement(*child->gameObject())) parts = {child->gameObject()};
            std::erase_if(parts, [&](const auto* part) { return IsBackdrop(BoxOf(*RectOf(*part))); });
            for (const auto& earlier : layers) {
                for (const auto* part : parts) {
                    for (const auto* other : earlier) {
                        EXPECT_FALSE(BoxOf(*RectOf(*part)).Overlaps(BoxOf(*RectOf(*other))))
                            << where << ": " << part->Path() << " lies over " << other->Path();
                    }
                }
            }
            layers.push_back(std::move(parts));
        }
    }

    // On the screen, and clear of the notch and corners unless it is a backdrop covering all of it.
    static void CheckPlace(const Engine::GameObject& object, const Box& box, const Box& screen,
                           const Box& safe, const std::string& where) {
        constexpr float slack = 0.5f;
        if (IsBackdrop(box)) return;
        EXPECT_TRUE(box.left >= safe.left - slack && box.right <= safe.right + slack &&
                    box.bottom >= safe.bottom - slack && box.top <= safe.top + slack)
            << where << ": " << object.Path() << " leaves the "
            << (box.left < screen.left || box.right > screen.right || box.bottom < screen.bottom ||
                        box.top > screen.top
                    ? "screen"
                    : "safe area")
            << " (" << box.left << ", " << box.bottom << ") - (" << box.right << ", " << box.top << ") of "
            << screen.right << " x " << screen.top;
    }

    void Open(const std::string& button, const std::string& shown) {
        journey.Click(button);
        ASSERT_TRUE(journey.Until([&] { return journey.Reachable(shown); }, 3)) << shown << " never came up";
        journey.Wait(0.6);  // the opening swing and fade are over
    }

    Journey journey;
};

TEST_P(LayoutCensus, EveryScreenFitsWithNoControlOffItOverAnotherOrCutShort) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    Census("main-menu");

    Open("MainMenu/Panel/PlayButton", "DifficultyPanel/EasyButton");
    Census("difficulty");
    journey.Press(Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 3));

    Open("MainMenu/Panel/SettingsButton", "SettingsPanel/BackButton");
    Census("settings");
    journey.Click("SettingsPanel/BackButton");
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 3));

    Open("MainMenu/Panel/LeadersButton", "LeaderboardPanel/CloseButton");
    Census("leaderboard");
    journey.Click("LeaderboardPanel/CloseButton");
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 3));

    Open("MainMenu/Panel/ShareButton", "SharePopup/Panel/OkButton");
    Census("share-popup");
    journey.Click("SharePopup/Panel/OkButton");

    // A record the run does not beat: the game-over screen shows the distance beside the record.
    Halvex::Spiralrun::RunRecord::Distance(4321);
    Open("MainMenu/Panel/PlayButton", "DifficultyPanel/EasyButton");
    journey.Click("DifficultyPanel/EasyButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Shows("Canvas/HUD"); }, 3)) << "the run never started";
    journey.Wait(0.5);
    Census("run");
    journey.Press(Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("PauseMenu", 2)) << "Escape pauses";
    Census("pause");

    journey.Click("PauseMenu/Panel/ResumeButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Screen().empty(); }, 2));
    ASSERT_TRUE(journey.Until([&] { return !journey.Shows("Canvas/HUD/Counter"); }, 5))
        << "the run never resumed";
    // The craft's own crash, rather than a minute of flying into the first wall: the tube stops where
    // the run ended.
    auto* craft = Engine::SceneManager::Current().FindObjectOfType<Halvex::Spiralrun::PlayerControl>();
    ASSERT_NE(craft, nullptr);
    craft->crashed = true;
    Halvex::Spiralrun::PlayerControl::OnCrashed.Invoke();
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 8)) << "the game-over screen never came up";
    journey.Wait(1.2);  // the distance and the record have counted up to their values
    Census("game-over");
}

// The menu gallery (spiralrun --scene MenuGallery) walks its screens by itself, in real time.
class MenuGalleryLayoutCensus : public LayoutCensus {
protected:
    MenuGalleryLayoutCensus() : LayoutCensus("MenuGallery") {}
};

TEST_P(MenuGalleryLayoutCensus, EveryScreenOfTheGalleryFitsWithNoControlOffItOverAnotherOrCutShort) {
    for (const std::string stop : {"MainMenu", "DifficultyMenu", "PauseMenu", "GameOver"}) {
        ASSERT_TRUE(journey.UntilScreen(stop, 8)) << "the gallery never showed " << stop;
        journey.Wait(0.6);  // the swing and fade are over, well within the stop
        Census("gallery-" + stop);
    }
}

const auto shapeName = [](const testing::TestParamInfo<ScreenShape>& shape) { return shape.param.name; };
INSTANTIATE_TEST_SUITE_P(Shapes, LayoutCensus, testing::ValuesIn(shapes), shapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, MenuGalleryLayoutCensus, testing::ValuesIn(shapes), shapeName);

}  // namespace
