#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/cheats/CheatUnlocker.h"
#include "game/cheats/TapControl.h"
#include "game/ui/KeyBindingButton.h"
#include "tests/journeys/Journey.h"
#include "tests/journeys/PlayerView.h"

// Every interactive control of every shipped scene and prefab is brought up on its screen and clicked
// as a player would; the click must change something the player can see or hear beyond the control's
// own look. A control that is
// meant to do nothing where the test runs is listed below with its reason, and is still clicked: a
// listed control that starts doing something must leave the list.

namespace {

using Engine::Key;
using Journeys::Journey;
using Journeys::PlayerView;
using Json = nlohmann::json;

struct Control {
    std::string file;  // under assets/
    std::string path;  // object names from the root
};

void PrintTo(const Control& control, std::ostream* out) {
    *out << control.file << ":" << control.path;
}

const std::map<std::string, std::string>& KnownInert() {
    static const std::map<std::string, std::string> inert{
        {"Canvas/MainMenu/Panel/MoreGamesButton", "hidden on every platform: the publisher's store pages"},
        {"Canvas/MainMenu/Panel/ChristmasButton",
         "shown only while the remote settings offer the season, which the shipped settings do not"},
        {"PasswordCanvas/Background/OkButton",
         "a wrong password (the census types none) leaves the dialog as it is: the developer menu tells a "
         "guesser nothing"},
        {"PasswordCanvas/Background/PasswordInputField",
         "has the focus from the moment the dialog opens, so a click there changes nothing"},
        {"Canvas/SettingsPanel/MusicVolume",
         "takes Left and Right once focused; its - and + buttons take the clicks"},
        {"Canvas/SettingsPanel/EffectsVolume",
         "takes Left and Right once focused; its - and + buttons take the clicks"},
    };
    return inert;
}

// The gallery shows each screen in turn for its pictures; its buttons are samples of the look.
bool IsGallery(const Control& control) {
    return control.file == "scenes/MenuGallery.json";
}

// --- the census list, from the shipped files ----------------------------------------------------

bool IsInteractive(const Json& component) {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find(component.value("type", ""));
    return type != nullptr && type->IsA(Engine::Selectable::StaticType());
}

void Walk(const Json& object, const std::string& parent, const std::string& file,
          std::vector<Control>& found) {
    const std::string path =
        parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
    for (const Json& component : object.value("components", Json::array())) {
        if (IsInteractive(component)) {
            found.push_back({file, path});
            break;
        }
    }
    for (const Json& child : object.value("children", Json::array())) Walk(child, path, file, found);
}

std::vector<Control> ShippedControls() {
    // gtest lists the census while it sets the tests up: the control types it asks about register
    // here, so the list never hangs on what the main has done by then.
    Engine::RegisterUiTypes();
    Halvex::Spiralrun::RegisterTypes();
    const std::filesystem::path assets = std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets";
    std::vector<Control> found;
    for (const char* folder : {"scenes", "prefabs", "resources"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(assets / folder))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            const Json document = Json::parse(in);
            const std::string name = std::string(folder) + "/" + file.filename().string();
            if (document.contains("objects")) {
                for (const Json& root : document["objects"]) Walk(root, "", name, found);
            } else if (document.contains("object")) {
                Walk(document["object"], "", name, found);
            }
        }
    }
    return found;
}

// --- bringing a control's screen up --------------------------------------------------------------

void MainMenu(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Wait(1.0);  // the back-end has answered and the buttons it decides are shown
}

void Run(Journey& journey) {
    MainMenu(journey);
    journey.Click("MainMenu/Panel/PlayButton");
    journey.Wait(1.2);
    journey.Click("DifficultyPanel/MediumButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Shows("Canvas/HUD"); }, 3)) << "the run never started";
    journey.Wait(0.6);
}

// The centre of one of the nine tap regions of the cheat sequence, in pixels from the bottom-left.
Engine::Vector2 RegionCentre(Halvex::Spiralrun::ScreenSide side) {
    constexpr float edges[] = {0.07f, 0.5f, 0.93f};
    const int index = static_cast<int>(side);
    const float x = edges[index % 3] * Journey::width;
    const float y = edges[2 - index / 3] * Journey::height;
    return {x, y};
}

// Taps the game's own unlock sequence, as a developer who knows it would.
void PasswordDialog(Journey& journey) {
    MainMenu(journey);
    const auto* unlocker =
        Engine::SceneManager::Current().FindObjectOfType<Halvex::Spiralrun::CheatUnlocker>();
    ASSERT_NE(unlocker, nullptr) << "no scene watches for the cheat taps";
    for (const Halvex::Spiralrun::TapControl& step : unlocker->unlockSeq) {
        for (int tap = 0; tap < step.tapCount; ++tap) journey.ClickAt(RegionCentre(step.side));
    }
    ASSERT_TRUE(journey.Until([&] { return journey.Shows("PasswordCanvas"); }, 1))
        << "the taps open no dialog";
}

using Route = std::function<void(Journey&)>;

// How a player reaches each part of the game scene, by the control's path.
const std::vector<std::pair<std::string, Route>>& Routes() {
    static const std::vector<std::pair<std::string, Route>> routes{
        {"Canvas/MainMenu/", MainMenu},
        {"Canvas/DifficultyPanel/",
         [](Journey& journey) {
             MainMenu(journey);
             journey.Click("MainMenu/Panel/PlayButton");
             journey.Wait(1.2);
         }},
        {"Canvas/SettingsPanel/KeyBindings/DefaultKeysButton",
         [](Journey& journey) {  // with a key changed, so the defaults have something to restore
             MainMenu(journey);
             journey.Click("MainMenu/Panel/SettingsButton");
             journey.Wait(1.2);
             journey.Click("SettingsPanel/KeyBindings/PauseKeys");
             journey.Press(Key::P);
             journey.Wait(0.3);
         }},
        {"Canvas/SettingsPanel/",
         [](Journey& journey) {
             MainMenu(journey);
             journey.Click("MainMenu/Panel/SettingsButton");
             journey.Wait(1.2);
         }},
        {"Canvas/LeaderboardPanel/",
         [](Journey& journey) {
             MainMenu(journey);
             journey.Click("MainMenu/Panel/LeadersButton");
             journey.Wait(1.2);
         }},
        {"Canvas/HUD/", Run},
        {"Canvas/PauseMenu/",
         [](Journey& journey) {
             Run(journey);
             journey.Press(Key::Escape);
             journey.Wait(0.6);
         }},
        {"Canvas/RestartMenu/",
         [](Journey& journey) {
             Run(journey);
             ASSERT_TRUE(journey.UntilScreen("RestartMenu", 90)) << "the craft never crashed";
             journey.Wait(1.5);  // the figures have counted up
         }},
    };
    return routes;
}

const Route* RouteTo(const Control& control) {
    static const Route passwordDialog = PasswordDialog;
    if (control.file == "resources/PasswordCanvas.json") return &passwordDialog;
    if (control.file != "scenes/Game.json") return nullptr;
    for (const auto& [prefix, route] : Routes()) {
        if (control.path.starts_with(prefix)) return &route;
    }
    return nullptr;
}

// --- the census ---------------------------------------------------------------------------------

class ControlCensus : public ::testing::TestWithParam<Control> {};

TEST_P(ControlCensus, AClickChangesSomethingThePlayerCanTell) {
    const Control& control = GetParam();
    if (IsGallery(control))
        GTEST_SKIP() << "the gallery cycles its screens by itself; its buttons are samples";
    const Route* route = RouteTo(control);
    ASSERT_NE(route, nullptr) << "no way to bring up the screen of " << control.file << ":" << control.path
                              << " is known; add it to the routes";
    Journey journey;
    (*route)(journey);
    const auto inert = KnownInert().find(control.path);
    if (!journey.Reachable(control.path)) {
        EXPECT_NE(inert, KnownInert().end()) << control.path << " cannot be clicked where its screen is up";
        return;
    }
    // A control drawing its own new state (a check mark, a pressed look) is not yet an effect.
    const Engine::GameObject& object = *Journey::Find(control.path);
    const std::string ownPath = object.Path();
    // A binding button asks for the key it is to take: the player presses one. Asked before the
    // click, which may close the control's screen and free the object.
    const bool asksForAKey = object.GetComponent<Halvex::Spiralrun::KeyBindingButton>() != nullptr;
    const PlayerView before = PlayerView::Of(journey);
    journey.Click(control.path);
    if (asksForAKey) journey.Press(Key::K);
    journey.Wait(1.5);
    const std::vector<std::string> changes = PlayerView::Of(journey).ChangesSince(before, ownPath);
    if (inert != KnownInert().end()) {
        EXPECT_TRUE(changes.empty()) << control.path << " is listed as doing nothing (" << inert->second
                                     << ") but now changes " << changes.front() << ": take it off the list";
    } else {
        EXPECT_FALSE(changes.empty()) << control.path << " changes nothing a player can see or hear";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ControlCensus, ::testing::ValuesIn(ShippedControls()),
                         [](const ::testing::TestParamInfo<Control>& param) {
                             std::string name = param.param.file + "_" + param.param.path;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

// The list above comes from the files; the running game must hold no control that is not in it.
TEST(ControlCensusList, EveryControlOfTheRunningGameIsInTheCensus) {
    std::set<std::string> listed;
    for (const Control& control : ShippedControls()) {
        if (control.file == "scenes/Game.json") listed.insert(control.path);
    }
    Journey journey;
    journey.Wait(1.0);
    for (Engine::Selectable* control :
         Engine::SceneManager::Current().ActiveScene().FindObjectsOfType<Engine::Selectable>(true)) {
        EXPECT_TRUE(listed.contains(control->gameObject()->Path())) << control->gameObject()->Path();
    }
}

}  // namespace
