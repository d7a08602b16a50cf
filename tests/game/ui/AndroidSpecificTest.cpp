/*
 * Builds a small main menu in a test scene and checks what the AndroidSpecific component changes
 * when it is enabled. Make wires a theme button, a logo, two buttons and a sound manager to the
 * component, then activates the menu, which sets the changes off. One test supplies enough
 * replacement clips, the other too few.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/ui/AndroidSpecific.h"
#include "tests/game/ui/MenuTestScene.h"
#include "tests/game/ui/TempStore.h"

namespace {

// The clip is silent, 64 zero samples; the tests tell clips apart by name.
std::shared_ptr<Engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<Engine::AudioClip>(name, 1, 22050, std::vector<float>(64, 0.0f));
    clip->name = name;
    return clip;
}

class AndroidSpecificTest : public testing::Test {
protected:
    // The main menu's parts, with the component added inactive and enabled once its fields are set.
    void Make(std::vector<std::shared_ptr<Engine::AudioClip>> platformClips) {
        themeButton = ui.Element("ThemeButton", ui.canvas());
        logoImage = ui.Element("Logo", ui.canvas())->AddComponent<Engine::Image>();
        for (const char* name : {"Share", "MoreGames"}) {
            buttons.push_back(ui.Element(name, ui.canvas())->AddComponent<Engine::Button>());
        }
        sound = ui.Element("SoundManager", nullptr)->AddComponent<Halvex::SoundManager>();
        // Three tracks, one more than the component replaces, so a test can see that the last is
        // left alone.
        sound->music = {Clip("IntroLoop"), Clip("GameLoop"), Clip("JingleBells")};

        Engine::GameObject* menu = ui.Element("MainMenu", ui.canvas());
        menu->SetActive(false);
        auto* android = menu->AddComponent<AndroidSpecific>();
        android->themeChangeButton = Testing::MenuTestScene::Rect(*themeButton);
        android->logoImage = logoImage;
        android->logo = logo;
        android->soundManager = sound;
        for (Engine::Button* b : buttons) android->buttonsToDisable.emplace_back(b);
        android->androidClips = std::move(platformClips);
        // Everything the tests check happens during this call, so the fields above must be filled
        // in first.
        menu->SetActive(true);
    }

    // Members are built in this order and destroyed in reverse, so the store outlives the scene.
    // The log exists before Make runs and therefore sees errors raised while the menu is being
    // enabled.
    Testing::TempStore store;
    Testing::MenuTestScene ui;
    Engine::LogCapture log;
    std::shared_ptr<Engine::Sprite> logo = Testing::Picture();
    Engine::GameObject* themeButton = nullptr;
    Engine::Image* logoImage = nullptr;
    std::vector<Engine::Button*> buttons;
    Halvex::SoundManager* sound = nullptr;
};

TEST_F(AndroidSpecificTest, EnablingFitsTheMenuToThePlatform) {
    Make({Clip("AndroidIntro"), Clip("AndroidGame")});
    EXPECT_FALSE(themeButton->activeSelf());
    // The image has no sprite assigned in Make, so finding the logo here means the component put
    // it there.
    EXPECT_EQ(logoImage->sprite, logo);
    for (Engine::Button* b : buttons) EXPECT_FALSE(b->interactable) << b->name();
    ASSERT_EQ(sound->music.size(), 3u);
    EXPECT_EQ(sound->music[0]->name, "AndroidIntro");
    EXPECT_EQ(sound->music[1]->name, "AndroidGame");
    EXPECT_EQ(sound->music[2]->name, "JingleBells") << "later tracks stay";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AndroidSpecificTest, TooFewPlatformClipsIsAnErrorThatLeavesTheMusicWhole) {
    Make({Clip("AndroidIntro")});
    // The message gives both counts, 1 platform clip and 3 tracks. The error is raised while
    // enabling, so no frame needs to run.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "androidClips and the sound manager's music need two clips each, have 1 and 3"),
              1);
    EXPECT_EQ(sound->music.size(), 3u);
    // One clip would have been enough to swap the first track, but the music must not end up half
    // replaced.
    EXPECT_EQ(sound->music[1]->name, "GameLoop");
}

}  // namespace
