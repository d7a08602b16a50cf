/*
 * Builds the game's controller and its surroundings in memory, then lets a test drive them by
 * short calls and read back the outcome. The constructor creates the objects while the controller
 * is switched off, and Launch brings it to life, so a test can still change fields between the
 * two. After that, time moves only when a stepping call such as Step, StartRun or Crash passes
 * frames to the harness. The reading methods look straight at the live components and keep no
 * state of their own.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerControl.h"
#include "game/services/MaxAdsManager.h"
#include "game/ui/DifficultyPanel.h"
#include "game/ui/HUD.h"
#include "game/ui/InfoPopup.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/MenuSystem.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RestartMenu.h"
#include "game/world/LevelBlock.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSection.h"
#include "tests/support/SceneHarness.h"

namespace Testing {

// The game's controller in the smallest scene that holds everything it looks up: the sound
// manager beside it, a level manager with a menu section and a run section of plain 50-unit
// pieces, the craft under its rolling root, the ad manager, and a canvas with the three named
// screens, the difficulty panel, the HUD, the popup, the screen cover and the main menu's
// buttons and toggles. Input comes from a scripted source; frames are stepped with exact times.
class FlowScene {
public:
    // ShellMesh stretches its triangle over this depth, so a piece's bounds run from z 0 to z 50.
    static constexpr float pieceLength = 50;

    // The order matters: the level, craft and interface are built first, and WireController comes
    // last because it copies pointers that BuildInterface fills in. Run earlier, it would hand the
    // controller nulls.
    FlowScene() {
        harness.runtime().AddModule(&inputModule);
        controllerObject = harness.Create("GameManager");
        controllerObject->SetActive(false);  // its creation hook looks for the craft and the level
        sound = controllerObject->AddComponent<Halvex::SoundManager>();
        sound->sounds = {Clip("ButtonPress", 0.04), Clip("Pause", 0.3), Clip("Explosion", 0.8)};
        sound->music = {Clip("IntroLoop", 8), Clip("GameLoop", 8), Clip("JingleBells", 8)};
        game = controllerObject->AddComponent<Halvex::Spiralrun::GameManager>();

        harness.Create("Ads")->AddComponent<MaxAdsManager>();
        BuildLevel();
        BuildCraft();
        BuildInterface();
        WireController();
    }
    // The input module is declared after the harness and so is destroyed before it; taking it out
    // here keeps the runtime from holding a pointer to a dead module.
    ~FlowScene() { harness.runtime().RemoveModule(&inputModule); }
    // A copy would carry raw pointers into the first object's scene, so copying is ruled out.
    FlowScene(const FlowScene&) = delete;
    FlowScene& operator=(const FlowScene&) = delete;

    // The scene comes alive: creation hooks now, first-frame hooks in a frame of no time.
    void Launch() {
        controllerObject->SetActive(true);
        harness.Step(1, 0.0);
    }
    void Step(int frames = 1) { harness.Step(frames, frame); }
    void StepSeconds(double seconds) { harness.StepSeconds(seconds, frame); }
    void PressBack() {
        // The tap is scripted before the frame is stepped, so that this frame can read it.
        input.Tap(Engine::Key::Escape);
        Step();
    }

    // From the main menu through the difficulty panel to the playing state.
    void StartRun(void (Halvex::Spiralrun::DifficultyPanel::*press)() =
                      &Halvex::Spiralrun::DifficultyPanel::MediumPressed) {
        // The press is a pointer to a panel method, called directly without a click on the button,
        // so a test picks another difficulty by passing another method.
        game->ChooseDifficulty();
        (difficulty->*press)();
        // The press alone does not finish the start: 0.9 seconds, or 45 frames of 0.02, are
        // stepped before a test goes on.
        StepSeconds(0.9);
    }
    // A wall across the craft's line just ahead of it; the next physics tick of a run meets it.
    Engine::GameObject* WallAhead() {
        Engine::GameObject* wall = harness.Create("Wall");
        // The craft sits at y -8, z 0. With the box centred on its object, the wall covers y -10
        // to -6 and z 1 to 2, one unit ahead. If BuildCraft moves the craft, this must move too.
        wall->transform()->position({0, -8, 1.5f});
        wall->AddComponent<Engine::BoxCollider>()->size = {4, 4, 1};
        return wall;
    }
    // Up to a few frames, in case a frame's time falls just short of a physics tick.
    void Crash() {
        Engine::GameObject* wall = WallAhead();
        // The loop ends at the first frame that sets the crashed flag and gives up silently after
        // three, so a test that depends on the crash should check the flag itself.
        for (int i = 0; i < 3 && !craft->crashed; ++i) Step();
        // The wall goes whether or not it was hit, so a run continued afterwards does not meet it
        // again.
        Engine::Object::Destroy(wall);
    }

    [[nodiscard]] float Distance() const { return level->TotalDistance(); }
    [[nodiscard]] Halvex::Spiralrun::GameState State() const { return game->state; }
    // Nothing in this class sets the sound manager's two sources, so Music and Effects may be
    // called only once the manager holds them; both dereference without a check.
    [[nodiscard]] Engine::AudioSource& Music() const { return *sound->musicAudio; }
    [[nodiscard]] Engine::AudioSource& Effects() const { return *sound->sfxAudio; }
    // Gives the name the constructor gave the clip, such as GameLoop, or an empty string when the
    // music source has no clip.
    [[nodiscard]] std::string MusicTrack() const { return Music().clip() ? Music().clip()->name : ""; }
    // Opacity and the active flag are separate: a cover can be active and still fully transparent,
    // so a test of a fade may need both this and CoverShown.
    [[nodiscard]] float CoverAlpha() const { return cover->GetComponent<Engine::CanvasGroup>()->alpha; }
    [[nodiscard]] bool CoverShown() const { return cover->activeSelf(); }
    [[nodiscard]] static bool Shown(const Engine::GameObject* object) { return object->activeSelf(); }
    // A screen is a component, so it answers through the object it sits on.
    [[nodiscard]] static bool Shown(const Halvex::Spiralrun::MenuScreen* screen) {
        return screen->gameObject()->activeSelf();
    }
    [[nodiscard]] bool CountingDown() const { return hud->IsCountDownTimerOn(); }

    // Takes the popup's message if it was given since the last call, so each showing counts once.
    [[nodiscard]] std::string TakePopupMessage() {
        // An empty result means no message was written since the last call. The widget itself is
        // emptied, so a test that reads popupText directly must do so first.
        std::string message = popupText->text;
        popupText->text.clear();
        return message;
    }

    static constexpr double frame = 0.02;

    // Members are built in this order and destroyed in reverse: the audio module is there before
    // the scene and outlives it, and the scripted input exists before the module that is built
    // from it.
    Engine::AudioModule audio{Engine::AudioModule::Output::Headless};
    SceneHarness harness;
    Engine::ScriptedInputSource input;
    Engine::InputModule inputModule{input};

    // The raw pointers from here on are borrowed from the harness's scene. The constructor fills
    // them in, and none of them is to be deleted by a test.
    Engine::GameObject* controllerObject = nullptr;
    Halvex::SoundManager* sound = nullptr;
    Halvex::Spiralrun::GameManager* game = nullptr;
    Halvex::Spiralrun::LevelManager* level = nullptr;
    Halvex::Spiralrun::PlayerControl* craft = nullptr;
    Halvex::Spiralrun::MenuSystem* menus = nullptr;
    Halvex::Spiralrun::MainMenu* mainMenu = nullptr;
    Halvex::Spiralrun::PauseMenu* pauseMenu = nullptr;
    Halvex::Spiralrun::RestartMenu* restartMenu = nullptr;
    Halvex::Spiralrun::HUD* hud = nullptr;
    Halvex::Spiralrun::InfoPopup* popup = nullptr;
    Engine::Text* popupText = nullptr;
    Engine::GameObject* cover = nullptr;
    Engine::GameObject* difficultyPanel = nullptr;
    Halvex::Spiralrun::DifficultyPanel* difficulty = nullptr;
    Engine::GameObject* continueButton = nullptr;
    Engine::GameObject* leadersButton = nullptr;
    Engine::GameObject* facebookButton = nullptr;
    Engine::GameObject* moreGamesButton = nullptr;
    Engine::GameObject* christmasButton = nullptr;
    Engine::Toggle* soundToggle = nullptr;
    Engine::Toggle* controlsToggle = nullptr;
    // The controller is given this same object, so a test can compare pointers to see that this
    // very picture was shared.
    std::shared_ptr<Engine::Texture2D> sharePicture;

private:
    // One channel at a constant level of 0.1. The low rate keeps the buffers small: 0.04 seconds
    // gives 160 samples and 8 seconds gives 32000.
    static std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, double seconds) {
        constexpr int rate = 4000;
        return std::make_shared<Engine::AudioClip>(
            name, 1, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f));
    }
    // One triangle is enough, since its corners span the whole box from (-9, -9, 0) to (9, 9, 50).
    // The bounds are computed from the vertices, so they must be refreshed after these are set.
    static std::shared_ptr<Engine::Mesh> ShellMesh() {
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->vertices = {{-9, -9, 0}, {9, 9, pieceLength}, {-9, 9, 0}};
        mesh->triangles = {0, 1, 2};
        mesh->RecalculateBounds();
        return mesh;
    }

    // The mesh and renderer are added before the block, so they are already there for it to find.
    Halvex::Spiralrun::LevelBlock* Piece(const std::string& name, Engine::GameObject* shelf) {
        Engine::GameObject* piece = harness.Create(name, shelf->transform());
        piece->AddComponent<Engine::MeshFilter>()->sharedMesh = ShellMesh();
        piece->AddComponent<Engine::MeshRenderer>();
        return piece->AddComponent<Halvex::Spiralrun::LevelBlock>();
    }
    void Section(const std::string& name, Engine::GameObject* levelObject, float length,
                 std::vector<Halvex::Spiralrun::LevelBlock*> pieces) {
        auto* section =
            harness.Create(name, levelObject->transform())->AddComponent<Halvex::Spiralrun::LevelSection>();
        section->sectionLength = length;
        // With random turns off, the pieces are laid the same way in each run of a test.
        section->randomiseRotation = false;
        for (auto* piece : pieces) section->blocks.emplace_back(piece);
    }
    void BuildLevel() {
        Engine::GameObject* shelf = harness.Create("Templates");
        // Switched off before a piece is put on it, so the pieces stay dormant as templates and
        // are not themselves part of the running level.
        shelf->SetActive(false);
        Engine::GameObject* levelObject = harness.Create("Level");
        level = levelObject->AddComponent<Halvex::Spiralrun::LevelManager>();
        // The sections are tied to the level manager only by being children of its object; no list
        // is handed over.
        Section("MenuSection", levelObject, 2, {Piece("Calm", shelf)});
        Section("RunSection", levelObject, 3, {Piece("ShellA", shelf), Piece("ShellB", shelf)});
    }
    void BuildCraft() {
        Engine::GameObject* root = harness.Create("CraftRoot");
        Engine::GameObject* body = harness.Create("Craft", root->transform());
        // The offset from the root makes a roll about z carry the craft round a circle of radius
        // 8, just inside the shell's half-width of 9.
        body->transform()->localPosition({0, -8, 0});
        craft = body->AddComponent<Halvex::Spiralrun::PlayerControl>();
    }

    // The type passed last gives the object a RectTransform in place of the plain transform.
    Engine::GameObject* Element(std::string name, Engine::GameObject* parent) {
        return harness.scene().CreateObject(std::move(name), parent->transform(),
                                            &Engine::RectTransform::StaticType());
    }
    Engine::GameObject* Grouped(std::string name, Engine::GameObject* parent) {
        Engine::GameObject* element = Element(std::move(name), parent);
        element->AddComponent<Engine::CanvasGroup>();
        return element;
    }
    // Returns the object and not the button, because the controller's button fields take objects.
    Engine::GameObject* ButtonOn(std::string name, Engine::GameObject* parent) {
        Engine::GameObject* element = Element(std::move(name), parent);
        element->AddComponent<Engine::Button>();
        return element;
    }
    Engine::Text* TextOn(std::string name, Engine::GameObject* parent) {
        return Element(std::move(name), parent)->AddComponent<Engine::Text>();
    }
    // Needs canvas_ to be set. The Panel child made here is what lets BuildInterface use the
    // result of Find without a null check.
    Engine::GameObject* Screen(const std::string& name) {
        Engine::GameObject* screen = Grouped(name, canvas_);
        Element("Panel", screen);
        return screen;
    }
    // Each menu component is added after the children of its screen, so they are in place when it
    // looks for them. Most children are passed to nobody, so their names are the only link and
    // must not be changed alone.
    void BuildInterface() {
        canvas_ = harness.scene().CreateObject("Canvas", nullptr, &Engine::RectTransform::StaticType());
        canvas_->AddComponent<Engine::Canvas>();
        harness.Create("EventSystem")->AddComponent<Engine::EventSystem>();

        Engine::GameObject* main = Screen("MainMenu");
        Engine::GameObject* mainPanel = main->transform()->Find("Panel")->gameObject();
        ButtonOn("PlayButton", mainPanel);
        leadersButton = ButtonOn("LeadersButton", mainPanel);
        facebookButton = ButtonOn("FacebookButton", mainPanel);
        moreGamesButton = ButtonOn("MoreGamesButton", mainPanel);
        christmasButton = ButtonOn("ChristmasButton", mainPanel);
        soundToggle = Element("SoundToggle", mainPanel)->AddComponent<Engine::Toggle>();
        controlsToggle = Element("ControlsToggle", mainPanel)->AddComponent<Engine::Toggle>();
        mainMenu = main->AddComponent<Halvex::Spiralrun::MainMenu>();

        Engine::GameObject* pause = Screen("PauseMenu");
        ButtonOn("ResumeButton", pause->transform()->Find("Panel")->gameObject());
        pauseMenu = pause->AddComponent<Halvex::Spiralrun::PauseMenu>();

        Engine::GameObject* restart = Screen("RestartMenu");
        Engine::GameObject* restartPanel = restart->transform()->Find("Panel")->gameObject();
        Engine::GameObject* normal = Grouped("NormalScreen", restartPanel);
        TextOn("DistanceMeters", normal);
        TextOn("RecordMeters", normal);
        TextOn("NewRecordMeters", Grouped("NewRecordScreen", restartPanel));
        continueButton = ButtonOn("ContinueButton", restartPanel);
        ButtonOn("MenuButton", restartPanel);
        restartMenu = restart->AddComponent<Halvex::Spiralrun::RestartMenu>();

        difficultyPanel = Element("DifficultyPanel", canvas_);
        for (const char* button : {"EasyButton", "MediumButton", "HardButton"})
            ButtonOn(button, difficultyPanel);
        // Hidden before its component is added further down, which leaves time to set the
        // component's fields before its creation hook runs.
        difficultyPanel->SetActive(false);

        Engine::GameObject* hudObject = Grouped("HUD", canvas_);
        TextOn("Distance", Element("DistancePanel", hudObject));
        TextOn("Speed", Element("SpeedPanel", hudObject));
        Element("LeftArrow", hudObject)->AddComponent<Engine::Image>();
        Element("RightArrow", hudObject)->AddComponent<Engine::Image>();
        Engine::Text* counter = TextOn("Counter", hudObject);
        counter->gameObject()->SetActive(false);
        hud = hudObject->AddComponent<Halvex::Spiralrun::HUD>();
        // Assigned after the component is added, so the HUD's creation hook cannot count on it.
        hud->counterText = counter;

        Engine::GameObject* popupObject = Grouped("InfoPopup", canvas_);
        popupText = TextOn("Message", popupObject);
        popup = popupObject->AddComponent<Halvex::Spiralrun::InfoPopup>();

        cover = Grouped("ScreenFade", canvas_);
        cover->AddComponent<Engine::Image>();

        // Made before the difficulty panel's component, which is handed this pointer just below.
        menus = harness.Create("Menus")->AddComponent<Halvex::Spiralrun::MenuSystem>();
        difficulty = difficultyPanel->AddComponent<Halvex::Spiralrun::DifficultyPanel>();
        difficulty->menuSystem = menus;
        difficulty->returnScreen = mainMenu;
    }
    void WireController() {
        // A starting choice only: a test of another advert mode can overwrite it before Launch.
        game->advertMode = Halvex::Spiralrun::AdvertMode::WatchToContinue;
        game->controlsToggle = controlsToggle;
        game->soundToggle = soundToggle;
        sharePicture = std::make_shared<Engine::Texture2D>(4, 4);
        sharePicture->name = "SharePicture";
        game->sharingTexture = sharePicture;
        game->continueVideoButton = continueButton;
        game->leadersButton = leadersButton;
        game->facebookButton = facebookButton;
        game->moreGamesButton = moreGamesButton;
        game->christmasButton = christmasButton;
        game->chooseDifficultyPanel = difficultyPanel;
    }

    Engine::GameObject* canvas_ = nullptr;
};

}  // namespace Testing
