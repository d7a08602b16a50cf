/*
 * Feeds taps and typed passwords to the cheat unlocker on a test screen and checks the dialog, the
 * reported failures and which cheat ran. The fixture stores password digests and prepares the
 * unlocker on an inactive object; Enable then adds the cheat list and activates it. A completed
 * tap sequence opens the dialog, Enter types into it and presses OK, and an accepted password runs
 * that cheat's action list, which shows up as a count in a probe. Settings, tap sequence and cheat
 * list must all be in place before the object is activated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/ActionListCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/cheats/AllInOneCheats.h"
#include "game/cheats/CheatUnlocker.h"
#include "game/services/MaxAdsManager.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LaunchFixture.h"

namespace Halvex::Spiralrun {
namespace {

using Engine::Vector2;

// Counts the configured actions it receives.
class CheatProbe : public Engine::Component {
    ENGINE_COMPONENT(CheatProbe)
public:
    // Registers Fire under the text name that the action lists built in Enable refer to.
    static void Describe(Engine::TypeBuilder<CheatProbe>& type) {
        type.Name("Test.CheatProbe").Method("Fire", &CheatProbe::Fire);
    }
    void Fire() { ++fired; }
    int fired = 0;
};
ENGINE_DEFINE_COMPONENT(CheatProbe)

constexpr const char* salt = "test-salt";
constexpr const char* password = "Open-Sesame";

// Screen points of the regions on the 1920×1080 test screen.
const Vector2 topLeft{100, 1000};
// Positions count upwards from the bottom left. The outer bands begin beyond 85 percent of each
// side, here 1632 across and 918 up, so this point is in the top right.
const Vector2 topRight{1800, 1000};
const Vector2 middleCenter{960, 540};
const Vector2 bottomRight{1800, 50};

// On 1000 by 800 the outer bands end at 150 and 850 across and at 120 and 680 up, and the middle
// one spans 425 to 575 across. A point exactly on an edge, or in a gap between bands, belongs to
// no region: 149.9 is left, 150 is none.
TEST(CheatTapSideTest, RegionsAreStrictBandsOfTheScreen) {
    Engine::Screen::SetSize(1000, 800);
    const struct {
        Vector2 position;
        ScreenSide side;
    } cases[] = {
        {{10, 790}, ScreenSide::TopLeft},       {{500, 790}, ScreenSide::TopCenter},
        {{990, 790}, ScreenSide::TopRight},     {{10, 400}, ScreenSide::MiddleLeft},
        {{500, 400}, ScreenSide::MiddleCenter}, {{990, 400}, ScreenSide::MiddleRight},
        {{10, 10}, ScreenSide::BottomLeft},     {{500, 10}, ScreenSide::BottomCenter},
        {{990, 10}, ScreenSide::BottomRight},   {{149.9f, 10}, ScreenSide::BottomLeft},
        {{150, 10}, ScreenSide::None},          {{425, 400}, ScreenSide::None},
        {{575, 400}, ScreenSide::None},         {{425.1f, 340.1f}, ScreenSide::MiddleCenter},
        {{850, 790}, ScreenSide::None},         {{10, 120}, ScreenSide::None},
        {{10, 680}, ScreenSide::None},          {{300, 400}, ScreenSide::None},
        {{500, 600}, ScreenSide::None},         {{0, 0}, ScreenSide::BottomLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y);
        EXPECT_EQ(CheatUnlocker::GetTapSide(c.position), c.side);
    }
}

class CheatUnlockerTest : public ::testing::Test {
protected:
    CheatUnlockerTest() {
        // Starts from the current settings so that only the salt and the digests change.
        Platform::DeploymentSettings settings = Platform::DeploymentSettings::Current();
        settings.cheatSalt = salt;
        // The settings hold digests, not passwords. The unlocker has to derive the same digest
        // from the typed text and this salt.
        settings.cheatPasswordDigests = {{"mediation", CheatUnlocker::PasswordDigest(salt, password)},
                                         {"second", CheatUnlocker::PasswordDigest(salt, "Second-Word")}};
        Platform::DeploymentSettings::Use(settings);
        probes = {ui.Element("ProbeA", nullptr)->AddComponent<CheatProbe>(),
                  ui.Element("ProbeB", nullptr)->AddComponent<CheatProbe>()};
        owner = ui.Element("Cheats", nullptr);
        // Switched off before the component is added, so that the unlocker does not start watching
        // until its sequence and the cheat list are set.
        owner->SetActive(false);
        unlocker = owner->AddComponent<CheatUnlocker>();
        unlocker->unlockSeq = {{ScreenSide::TopLeft, 3}, {ScreenSide::BottomRight, 1}};
        unlocker->OnCheatFailed.Add([this](const std::string& error) { failures.push_back(error); });
    }

    // Adds the cheats list (names and probes) and switches the object on.
    void Enable(const std::vector<std::pair<std::string, CheatProbe*>>& cheats) {
        // The list goes on the unlocker's own object and is filled while that is still inactive,
        // so everything is there when it starts.
        auto* all = owner->AddComponent<AllInOneCheats>();
        for (const auto& [name, probe] : cheats) {
            CheatData data;
            data.cheat = name;
            // The action names its target, the method as registered in Describe, and no arguments.
            data.targetMethod.actions.push_back({probe->Liveness(), "Fire", {}});
            all->cheatsData.push_back(data);
        }
        owner->SetActive(true);
    }
    void Tap(Vector2 point, int times = 1) {
        for (int i = 0; i < times; ++i) ui.Click(point);
    }
    // Mirrors unlockSeq from the constructor, three taps and then one; the two have to change
    // together.
    void CompleteSequence() {
        Tap(topLeft, 3);
        Tap(bottomRight);
    }
    // Needs an open dialog, since Dialog() is null before the sequence is completed.
    [[nodiscard]] Engine::InputField& Field() const {
        return *unlocker->Dialog()
                    ->transform()
                    ->Find("Background/PasswordInputField")
                    ->GetComponent<Engine::InputField>();
    }
    void Press(const char* button) {
        unlocker->Dialog()
            ->transform()
            ->Find(std::string("Background/") + button)
            ->GetComponent<Engine::Button>()
            ->Press();
        // The frame lets a closing dialog disappear before the test counts dialogs.
        ui.harness().Step();
    }
    void Enter(const std::string& text) {
        Field().text(text);
        Press("OkButton");
    }
    // Counts password fields in the scene instead of asking Dialog(), so a second dialog opened by
    // mistake would show up as 2.
    [[nodiscard]] std::size_t OpenDialogs() {
        return ui.harness().runtime().Scenes().FindObjectsOfType<Engine::InputField>().size();
    }

    // Declared before ui, so the launch setup is in place when the test scene is built and is torn
    // down after it.
    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    Testing::UiTestScene ui;
    std::vector<CheatProbe*> probes;
    Engine::GameObject* owner = nullptr;
    CheatUnlocker* unlocker = nullptr;
    std::vector<std::string> failures;
};

TEST_F(CheatUnlockerTest, AWrongTapResetsTheSequenceAndDoesNotStartANewAttempt) {
    Enable({{"mediation", probes[0]}});
    Tap(topLeft, 2);
    EXPECT_EQ(unlocker->currentTapCount, 2);
    // Two of the three top-left taps are done, so a tap elsewhere breaks the first step. Both
    // counters return to 0, and the wrong tap is not counted towards a new attempt.
    Tap(topRight);
    EXPECT_EQ(failures, std::vector<std::string>{"Wrong Sequence. Try again."});
    EXPECT_EQ(unlocker->currentIndex, 0);
    EXPECT_EQ(unlocker->currentTapCount, 0);
    EXPECT_TRUE(unlocker->isActive);

    // A tap on a band edge is outside every region.
    Tap(topLeft, 1);
    // 0.15 times 1920 is 288, exactly the edge of the left band, so the tap fails although its
    // height fits.
    Tap({0.15f * 1920, 1000});
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(unlocker->currentTapCount, 0);

    CompleteSequence();
    EXPECT_NE(unlocker->Dialog(), nullptr) << "three fresh taps and the last step open the dialog";
    EXPECT_TRUE(unlocker->isSeqMet);
}

TEST_F(CheatUnlockerTest, TheDialogOpensOnceAndTapsAreIgnoredWhileItIsOpen) {
    Enable({{"mediation", probes[0]}});
    CompleteSequence();
    ASSERT_NE(unlocker->Dialog(), nullptr);
    // Outside the dialog this would be a full sequence plus one wrong tap; here it must neither
    // open a second dialog nor report a failure.
    Tap(topLeft, 3);
    Tap(bottomRight);
    Tap(middleCenter);
    EXPECT_EQ(OpenDialogs(), 1u);
    EXPECT_TRUE(failures.empty());

    Press("CancelButton");
    EXPECT_EQ(OpenDialogs(), 0u);
    // Cancelling clears the met sequence but keeps the watch running, so the same taps work again.
    EXPECT_FALSE(unlocker->isSeqMet);
    EXPECT_TRUE(unlocker->isActive);
    EXPECT_EQ(probes[0]->fired, 0);
    CompleteSequence();
    EXPECT_EQ(OpenDialogs(), 1u) << "watching again after cancel";
}

TEST_F(CheatUnlockerTest, AWrongPasswordKeepsTheDialogOpenAndTheRightOneRunsItsCheat) {
    Enable({{"mediation", probes[0]}, {"second", probes[1]}});
    std::vector<std::string> successes;
    // Both listeners write to one list, so the comparison below also fixes their order: the plain
    // event first, then the one carrying the password.
    unlocker->OnCheatSuccess.Add([&] { successes.push_back("success"); });
    unlocker->OnCheatSuccessWithPassword.Add(
        [&](const std::string& entered) { successes.push_back("with " + entered); });
    CompleteSequence();

    // These differ from the password only in case or a trailing space, or are empty: the text is
    // compared exactly, without trimming.
    for (const char* wrong : {"open-sesame", "OPEN-SESAME", "Open-Sesame ", ""}) {
        SCOPED_TRACE(wrong);
        Enter(wrong);
        EXPECT_EQ(failures.back(), "Wrong Password.");
        EXPECT_EQ(OpenDialogs(), 1u);
    }
    EXPECT_TRUE(successes.empty());

    Enter(password);
    EXPECT_EQ(OpenDialogs(), 0u);
    EXPECT_EQ(successes, (std::vector<std::string>{"success", std::string("with ") + password}));
    EXPECT_EQ(probes[0]->fired, 1);
    EXPECT_EQ(probes[1]->fired, 0);
    EXPECT_FALSE(unlocker->isSeqMet);
    EXPECT_EQ(unlocker->currentIndex, 0);
    EXPECT_FALSE(ui.harness().log().Contains(password)) << "a password never reaches the log";
}

TEST_F(CheatUnlockerTest, WithTwoCheatsOnOnePasswordTheLaterRuns) {
    // Both entries use the name mediation and therefore the same digest, yet only one action list
    // may run.
    Enable({{"mediation", probes[0]}, {"mediation", probes[1]}});
    CompleteSequence();
    Enter(password);
    EXPECT_EQ(probes[0]->fired, 0);
    EXPECT_EQ(probes[1]->fired, 1);
}

TEST_F(CheatUnlockerTest, WithoutPasswordsEveryEntryIsRejected) {
    // The list component is present but empty, so the dialog still opens and every entry is
    // refused there.
    Enable({});
    EXPECT_TRUE(unlocker->AllPasswords().empty());
    CompleteSequence();
    Enter(password);
    EXPECT_EQ(failures.back(), "Wrong Password.");
    EXPECT_EQ(OpenDialogs(), 1u);
}

TEST_F(CheatUnlockerTest, ACheatWithoutADigestInTheDeploymentIsLoggedAndNeverAccepted) {
    // No digest is stored under this name. The password typed below belongs to mediation, which is
    // not in the list, so it must not run this cheat.
    Enable({{"unknown", probes[0]}});
    EXPECT_EQ(ui.harness().log().Count(Engine::LogLevel::Error, "\"unknown\""), 1);
    CompleteSequence();
    Enter(password);
    EXPECT_EQ(probes[0]->fired, 0);
}

TEST_F(CheatUnlockerTest, AZeroStepSequenceNeverOpensTheDialog) {
    // Cleared while the object is still inactive. With no steps there is nothing a tap could
    // match, so the first one is reported as wrong.
    unlocker->unlockSeq.clear();
    Enable({{"mediation", probes[0]}});
    Tap(middleCenter);
    EXPECT_EQ(failures, std::vector<std::string>{"Wrong Sequence. Try again."});
    EXPECT_EQ(unlocker->Dialog(), nullptr);
}

TEST_F(CheatUnlockerTest, WithNobodyListeningTheCompletedSequenceOpensNothingAndTheNextTapIsWrong) {
    // Activated without Enable, so there is no cheat list to react to the completed sequence.
    owner->SetActive(true);
    CompleteSequence();
    EXPECT_EQ(unlocker->Dialog(), nullptr);
    EXPECT_FALSE(unlocker->isSeqMet);
    // The top left is normally the right first tap, but after a sequence that nobody took up it is
    // reported as wrong.
    Tap(topLeft);
    EXPECT_EQ(failures, std::vector<std::string>{"Wrong Sequence. Try again."});
}

TEST_F(CheatUnlockerTest, DisablingStopsTheWatchAndEnablingStartsAfresh) {
    Enable({{"mediation", probes[0]}});
    Tap(topLeft, 2);
    // Two taps are already counted; switching off and on has to discard them, or a single further
    // tap would finish the first step.
    unlocker->enabled(false);
    EXPECT_FALSE(unlocker->isActive);
    unlocker->enabled(true);
    EXPECT_TRUE(unlocker->isActive);
    EXPECT_EQ(unlocker->currentTapCount, 0);
}

TEST_F(CheatUnlockerTest, TheMediationCheatOpensTheDebuggerOnlyOnceTheAdServiceRuns) {
    Enable({});
    auto* all = owner->GetComponent<AllInOneCheats>();
    // Called directly, without taps or a password. The first call must do nothing because the ad
    // service is not yet marked as initialised.
    all->ShowMediation();
    EXPECT_EQ(launch.fakes.ads->debuggerOpened, 0);
    MaxAdsManager::isSdkInitialized = true;
    all->ShowMediation();
    EXPECT_EQ(launch.fakes.ads->debuggerOpened, 1);
}

}  // namespace
}  // namespace Halvex::Spiralrun
