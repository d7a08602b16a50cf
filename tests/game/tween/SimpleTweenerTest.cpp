/*
 * Steps an engine runtime by fixed frame times and checks what tweens write to the values they
 * animate. AddTween reads the start value through a getter, writes it back at once and hands the
 * tween to a runner component, which advances its tweens in creation order on each frame. The
 * runner sits on a scene object and is created when first needed, so it is lost together with that
 * object or scene. Tweens hold callbacks into the animated values, so those values must outlive
 * them or the tween must be removed first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/tween/SimpleTweener.h"

namespace Halvex::SimpleTween {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatEq;

// A value animated by tweens, remembering every write.
template <typename T>
struct Animated {
    // Getter and setter capture the address of this object, so it must stay in place while a tween
    // uses it.
    T value{};
    // Holds the write made on creation at index 0, followed by one entry for each frame that
    // wrote.
    std::vector<T> writes;
    Getter<T> Get() {
        return [this] { return value; };
    }
    Setter<T> Set() {
        return [this](T v) {
            value = v;
            writes.push_back(v);
        };
    }
};

class SimpleTweenerTest : public testing::Test {
protected:
    // Gives each frame the same length, so elapsed time is the count times the seconds.
    void Frames(int count, double seconds) {
        for (int i = 0; i < count; ++i) runtime.StepFrame(seconds);
    }
    // With linear easing the written value follows elapsed time directly: towards 10 in one
    // second, a frame of 0.25 s gives 2.5. The tween is returned so that a test can configure it
    // further or remove it.
    std::shared_ptr<Tween> Linear(Animated<float>& target, float end, float duration) {
        return SimpleTweener::AddTween<float>(target.Get(), target.Set(), end, duration)
            ->Ease(Easing::EaseLinear);
    }
    // Reads the current runner, so one must exist: call it after a tween has been added.
    static int ActiveTweens() { return SimpleTweener::instance.Require().activeTweens; }

    Engine::Runtime runtime;
    Engine::LogCapture log;
};

TEST_F(SimpleTweenerTest, LinearTweenWritesEachQuarterAndCompletesOnTheLast) {
    Animated<float> value;
    int completions = 0;
    std::vector<int> completionsAfterStep;
    Linear(value, 10.0f, 1.0f)->OnCompleted([&] { ++completions; });
    for (int step = 0; step < 4; ++step) {
        runtime.StepFrame(0.25);
        completionsAfterStep.push_back(completions);
    }
    // Five writes for four frames, because the start value is written by AddTween itself. The
    // completion comes in the same frame as the final write.
    EXPECT_THAT(value.writes, ElementsAre(FloatEq(0), FloatEq(2.5f), FloatEq(5), FloatEq(7.5f), FloatEq(10)));
    EXPECT_THAT(completionsAfterStep, ElementsAre(0, 0, 0, 1));
    runtime.StepFrame(0.25);
    EXPECT_EQ(value.writes.size(), 5u) << "a completed tween writes no more";
    EXPECT_EQ(ActiveTweens(), 0);
}

TEST_F(SimpleTweenerTest, IntTweensTruncateTowardZeroUnderTheDefaultEaseOut) {
    struct Case {
        int end;
        std::vector<int> expected;  // creation, then ten steps of 0.1 s
    };
    // The expected values fit an ease-out of 1-(1-t)^3. At 0.1 s that is 0.271, and times 3 it
    // gives 0.813, cut to 0; at 0.9 s it is 0.999, giving 2.997, still cut to 2, so 3 appears only
    // in the last frame. Towards -3 the cut also goes to zero: -0.813 becomes 0, where rounding
    // down would give -1.
    for (const Case& c :
         {Case{3, {0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 3}}, Case{-3, {0, 0, -1, -1, -2, -2, -2, -2, -2, -2, -3}}}) {
        Animated<int> value;
        SimpleTweener::AddTween<int>(value.Get(), value.Set(), c.end, 1.0f);
        Frames(10, 0.1);
        EXPECT_THAT(value.writes, ElementsAreArray(c.expected)) << "towards " << c.end;
    }
}

TEST_F(SimpleTweenerTest, IntTweensWriteTheirExactStartNotItsFloatCopy) {
    Animated<int> value;
    // This is 2^24 + 1, which a float rounds to 16777216. Sending the start value through the
    // float blend would therefore write a number one too low.
    value.value = 16777217;  // not representable as a float
    SimpleTweener::AddTween<int>(value.Get(), value.Set(), 0, 1.0f);
    EXPECT_THAT(value.writes, ElementsAre(16777217));
}

TEST_F(SimpleTweenerTest, KickEndsOnItsStartValueAndStillCompletes) {
    Animated<float> value;
    value.value = 4.0f;
    bool completed = false;
    SimpleTweener::AddTween<float>(value.Get(), value.Set(), 10.0f, 1.0f)
        ->Ease(Easing::EaseKick)
        ->OnCompleted([&] { completed = true; });
    Frames(4, 0.25);
    // Index 1 is the first frame's write, since index 0 is the start value. The curve rises
    // quickly and comes back, so completion must depend on elapsed time and not on reaching the
    // end value.
    EXPECT_GT(value.writes[1], 9.9f) << "near the end value a quarter of the way in";
    EXPECT_FLOAT_EQ(value.writes.back(), 4.0f);
    EXPECT_TRUE(completed);
}

TEST_F(SimpleTweenerTest, OutBackOvershootsTheEndBeforeSettlingOnIt) {
    Animated<float> value;
    SimpleTweener::AddTween<float>(value.Get(), value.Set(), 1.0f, 1.0f)->Ease(Easing::EaseOutBack);
    Frames(10, 0.1);
    // The largest write is checked because the overshoot lies between frames that start and end
    // within range; the final write must still be the exact end value.
    EXPECT_GT(*std::max_element(value.writes.begin(), value.writes.end()), 1.05f);
    EXPECT_FLOAT_EQ(value.writes.back(), 1.0f);
}

TEST_F(SimpleTweenerTest, TooShortDurationsAreRaisedToOneHundredthOfASecond) {
    struct Case {
        float duration;
        double frame;
        bool completes;
    };
    // A duration of 0 becomes 0.01 s, so a frame of 0.01 s completes it and one of 0.009 s does
    // not. A frame of 0.2 s, twenty times the duration, must still land exactly on 10 and not run
    // past it.
    for (const Case& c : {Case{0, 0.01, true}, Case{-2, 0.01, true}, Case{0.004f, 0.01, true},
                          Case{0, 0.009, false}, Case{0, 0.2, true}}) {
        Animated<float> value;
        bool completed = false;
        const auto tween = Linear(value, 10.0f, c.duration)->OnCompleted([&] { completed = true; });
        // The duration is already raised when AddTween returns, before any frame has run.
        EXPECT_FLOAT_EQ(tween->duration, Tween::minimumDuration);
        runtime.StepFrame(c.frame);
        EXPECT_EQ(completed, c.completes) << "duration " << c.duration << ", frame " << c.frame;
        EXPECT_EQ(value.value == 10.0f, c.completes) << "duration " << c.duration << ", frame " << c.frame;
        SimpleTweener::RemoveTween(tween);  // it refers to this iteration's locals
    }
}

TEST_F(SimpleTweenerTest, DelayWritesNothingAndItsLastFrameDoesNotCountAsProgress) {
    Animated<float> value;
    // The delay starts after the write made on creation, so it holds back only the progress that
    // follows.
    const auto tween = Linear(value, 10.0f, 1.0f)->Delay(5.0f)->Delay(0.3f);
    EXPECT_FLOAT_EQ(tween->delay, 0.3f) << "a second Delay replaces the first";
    EXPECT_THAT(value.writes, ElementsAre(FloatEq(0))) << "the start value is written at once";
    // The first frame leaves 0.05 s of the 0.3 s delay and the second uses it up. The remaining
    // 0.2 s of that second frame is dropped, so nothing is written yet.
    Frames(2, 0.25);
    EXPECT_EQ(value.writes.size(), 1u);
    value.value = 99.0f;  // changed behind the tween's back during the delay
    // The first frame of progress counts 0.25 s and writes 2.5; carrying over the dropped 0.2 s
    // would give 4.5. The blend starts from the 0 read on creation, not from the 99 put there
    // since.
    runtime.StepFrame(0.25);
    EXPECT_THAT(value.writes, ElementsAre(FloatEq(0), FloatEq(2.5f)));
}

TEST_F(SimpleTweenerTest, OnlyRealTimeTweensRunWhileTheGameIsPaused) {
    Animated<float> realTime;
    Animated<float> gameTime;
    bool realTimeCompleted = false;
    Linear(realTime, 10.0f, 1.0f)->UseRealTime(true)->OnCompleted([&] { realTimeCompleted = true; });
    Linear(gameTime, 10.0f, 1.0f);
    // With a scale of zero a frame adds no game time, while the real-time tween still receives the
    // full 0.25 s.
    Engine::Time::timeScale(0.0f);
    Frames(4, 0.25);
    EXPECT_THAT(realTime.writes,
                ElementsAre(FloatEq(0), FloatEq(2.5f), FloatEq(5), FloatEq(7.5f), FloatEq(10)));
    EXPECT_TRUE(realTimeCompleted);
    EXPECT_FLOAT_EQ(gameTime.value, 0.0f);
    Engine::Time::timeScale(1.0f);
    // The paused second does not count afterwards: the game-time tween makes its first quarter now
    // and does not jump to its end.
    runtime.StepFrame(0.25);
    EXPECT_FLOAT_EQ(gameTime.value, 2.5f);
}

TEST_F(SimpleTweenerTest, ConfigurationMadeAfterAddTweenAppliesFromTheFirstStep) {
    Animated<float> value;
    const auto tween = SimpleTweener::AddTween<float>(value.Get(), value.Set(), 1.0f, 1.0f);
    EXPECT_EQ(tween->ease, Easing::EaseOut);
    EXPECT_EQ(tween->Ease(Easing::EaseIn), tween) << "configuration chains on the same tween";
    // Ease-in gives 0.25^3 = 0.015625. The default ease-out would give 1-0.75^3 = 0.578125, so the
    // value shows which curve was used in the first frame.
    runtime.StepFrame(0.25);
    EXPECT_FLOAT_EQ(value.value, 0.015625f);
}

TEST_F(SimpleTweenerTest, RemoveTweenStopsARunningTweenWithoutItsCallback) {
    Animated<float> value;
    bool completed = false;
    const auto tween = Linear(value, 10.0f, 1.0f)->OnCompleted([&] { completed = true; });
    Frames(2, 0.25);
    SimpleTweener::RemoveTween(tween);
    Frames(4, 0.25);
    // Removal leaves the value where the last frame put it, here 5, and does not move it to the
    // end value.
    EXPECT_THAT(value.writes, ElementsAre(FloatEq(0), FloatEq(2.5f), FloatEq(5)));
    EXPECT_FALSE(completed);
    EXPECT_EQ(ActiveTweens(), 0);
}

TEST_F(SimpleTweenerTest, RemovingAFinishedOrUnknownTweenLeavesTheOthersRunning) {
    Animated<float> shortOne;
    Animated<float> longOne;
    const auto finished = Linear(shortOne, 1.0f, 0.25f);
    Linear(longOne, 10.0f, 1.0f);
    // This frame completes the short tween, and the runner drops it while the test still holds its
    // pointer.
    runtime.StepFrame(0.25);
    SimpleTweener::RemoveTween(finished);
    // Removing it a second time, or passing null, must not take another tween off the list in its
    // place.
    SimpleTweener::RemoveTween(finished);
    SimpleTweener::RemoveTween(nullptr);
    runtime.StepFrame(0.25);
    EXPECT_FLOAT_EQ(longOne.value, 5.0f);
    EXPECT_EQ(ActiveTweens(), 1);
}

TEST_F(SimpleTweenerTest, CallbacksMayAddAndRemoveTweensDuringThePass) {
    Animated<float> earlier;
    Animated<float> later;
    Animated<float> added;
    // Creation order is the order of the pass: the first tween has already advanced when the
    // middle one completes, and the last one has not had its turn yet.
    std::shared_ptr<Tween> earlierTween = Linear(earlier, 10.0f, 1.0f);
    // Animates from 0 to 0, so its sole effect is to complete in the first frame and run the
    // callback.
    std::shared_ptr<Tween> finishing = Linear(added, 0.0f, 0.25f);
    std::shared_ptr<Tween> laterTween = Linear(later, 10.0f, 1.0f);
    int completions = 0;
    finishing->OnCompleted([&] {
        ++completions;
        SimpleTweener::RemoveTween(finishing);  // its own: harmless
        SimpleTweener::RemoveTween(earlierTween);
        SimpleTweener::RemoveTween(laterTween);
        // Drops the writes of the finishing tween, so that only those of the new tween are left to
        // compare.
        added.writes.clear();
        // The new tween joins the end of the list while the pass is still going on and is reached
        // before it ends. It therefore writes its start value and then 2.5 within one frame.
        Linear(added, 10.0f, 1.0f);
    });
    runtime.StepFrame(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(earlier.writes, ElementsAre(FloatEq(0), FloatEq(2.5f))) << "advanced before it was removed";
    EXPECT_THAT(later.writes, ElementsAre(FloatEq(0))) << "removed before its turn in the pass";
    EXPECT_THAT(added.writes, ElementsAre(FloatEq(0), FloatEq(2.5f)))
        << "the new tween advances in the same pass";
    // Of the four tweens one has finished and two were removed, which leaves the one added by the
    // callback.
    EXPECT_EQ(ActiveTweens(), 1);
    runtime.StepFrame(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(added.value, 5.0f);
}

TEST_F(SimpleTweenerTest, TheLaterOfTwoTweensOnOneValueWinsEachFrame) {
    Animated<float> value;
    Linear(value, 10.0f, 1.0f);
    Linear(value, -10.0f, 1.0f);
    runtime.StepFrame(0.25);
    // Both tweens read 0 as their start and each writes it on creation. In the frame the first
    // writes 2.5 and the second then -2.5; they do not add up, because each blends from its own
    // start value.
    EXPECT_THAT(value.writes, ElementsAre(FloatEq(0), FloatEq(0), FloatEq(2.5f), FloatEq(-2.5f)));
    EXPECT_FLOAT_EQ(value.value, -2.5f);
}

TEST_F(SimpleTweenerTest, AThrowingCallbackStillRetiresItsTween) {
    Animated<float> value;
    int calls = 0;
    // The exception must not get out of StepFrame, which would end the test here. The tween must
    // also leave the list although its callback failed, or the next two frames would call it
    // again.
    Linear(value, 1.0f, 0.25f)->OnCompleted([&] {
        ++calls;
        throw std::runtime_error("broken callback");
    });
    Frames(3, 0.25);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ActiveTweens(), 0);
}

TEST_F(SimpleTweenerTest, UnsupportedTypesAreRefusedWithALoggedError) {
    bool touched = false;
    // The getter sets the flag as well, so even reading the value of a refused type would be
    // noticed.
    const auto refusedBool = SimpleTweener::AddTween<bool>([&] { return touched = true; },
                                                           [&](bool) { touched = true; }, true, 1.0f);
    const auto refusedDouble =
        SimpleTweener::AddTween([&] { return 0.0; }, [&](double) { touched = true; }, 1.0, 1.0f);
    // A refused type gives back a null tween, so chained configuration on it would dereference
    // null.
    EXPECT_EQ(refusedBool, nullptr);
    EXPECT_EQ(refusedDouble, nullptr);
    EXPECT_FALSE(touched);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Tween type not supported bool"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Tween type not supported double"), 1);
    EXPECT_EQ(Engine::GameObject::Find("TweenHandler"), nullptr) << "nothing is created for a refused type";
}

TEST_F(SimpleTweenerTest, TheRunnerLivesOnATweenHandlerObjectRecreatedAfterItIsDestroyed) {
    Animated<float> first;
    Animated<float> second;
    Linear(first, 10.0f, 1.0f);
    Linear(second, 10.0f, 1.0f);
    Engine::GameObject* handler = Engine::GameObject::Find("TweenHandler");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetComponent<SimpleTweener>(), SimpleTweener::instance.Get());
    runtime.StepFrame(0.25);
    EXPECT_EQ(ActiveTweens(), 2);

    // The id is copied now because the handler must not be used after it is destroyed.
    const std::uint64_t firstHandlerId = handler->InstanceId();
    Engine::Object::Destroy(handler);
    // The tweens of the destroyed runner do not advance in this frame: the first value is still
    // 2.5 at the end of the test.
    runtime.StepFrame(0.25);
    EXPECT_FALSE(SimpleTweener::instance);
    Animated<float> third;
    // With the instance gone, adding a tween makes a new handler object and a new runner on it.
    Linear(third, 10.0f, 1.0f);
    runtime.StepFrame(0.25);
    Engine::GameObject* replacement = Engine::GameObject::Find("TweenHandler");
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement->InstanceId(), firstHandlerId);
    EXPECT_EQ(ActiveTweens(), 1) << "the new runner starts with an empty list";
    EXPECT_FLOAT_EQ(first.value, 2.5f) << "tweens of the lost runner stop";
}

TEST_F(SimpleTweenerTest, TheScenesOwnRunnerIsTheInstanceAndTheOnlyOne) {
    // The scene brings a runner of its own, which has to register as the instance on loading,
    // before any tween is added.
    runtime.Scenes().LoadSceneFromText(
        R"({"objects": [{"name": "TweenHandler",
                         "components": [{"type": "Halvex.SimpleTween.SimpleTweener"}]}]})",
        "scene-with-runner.json");
    Engine::Scene& scene = runtime.Scenes().ActiveScene();
    const SimpleTweener* sceneRunner = scene.Find("TweenHandler")->GetComponent<SimpleTweener>();
    EXPECT_EQ(SimpleTweener::instance.Get(), sceneRunner);
    Animated<float> value;
    // This must use the scene's runner; a second one would advance its own list beside it.
    Linear(value, 10.0f, 1.0f);
    runtime.StepFrame(0.25);
    EXPECT_EQ(scene.FindObjectsOfType<SimpleTweener>().size(), 1U) << "no second runner is made";
    EXPECT_EQ(sceneRunner->activeTweens, 1) << "the scene's runner advances the tween";
    EXPECT_FLOAT_EQ(value.value, 2.5f);
}

TEST_F(SimpleTweenerTest, TheRunnerIsNotKeptAcrossSceneLoads) {
    Animated<float> before;
    const auto oldTween = Linear(before, 10.0f, 1.0f);
    runtime.StepFrame(0.25);
    // Loading a scene takes the old runner and its list away. The tween added before is never
    // completed, so its value stays at 2.5.
    runtime.Scenes().LoadSceneFromText(R"({"objects": [{"name": "Level"}]})", "next-scene.json");
    EXPECT_FALSE(SimpleTweener::instance);
    // The test's pointer keeps the tween object alive, but there is no longer a list to take it
    // from.
    SimpleTweener::RemoveTween(oldTween);  // no runner: nothing to do
    Animated<float> after;
    Linear(after, 10.0f, 1.0f);
    runtime.StepFrame(0.25);
    EXPECT_EQ(runtime.Scenes().ActiveScene().Find("TweenHandler"),
              SimpleTweener::instance.Require().gameObject());
    EXPECT_EQ(ActiveTweens(), 1);
    EXPECT_FLOAT_EQ(before.value, 2.5f);
    EXPECT_FLOAT_EQ(after.value, 2.5f);
}

// Every supported value type blends each of its components.
template <typename T>
struct ValueCase;
// Each specialisation gives a start, an end and the midpoint between them, with an exact
// comparison. Here 2 to -6 passes -2 halfway. The numbers are exact in binary, so no tolerance is
// needed.
template <>
struct ValueCase<float> {
    static constexpr float from = 2, to = -6, half = -2;
    static bool Equal(float a, float b) { return a == b; }
};
// The midpoint is a whole number, so the cut to an integer does not affect it.
template <>
struct ValueCase<int> {
    static constexpr int from = 2, to = -6, half = -2;
    static bool Equal(int a, int b) { return a == b; }
};
// The components move in different directions and by different amounts, so one that is left out or
// mixed up with another gives a wrong midpoint.
template <>
struct ValueCase<Engine::Vector2> {
    static inline const Engine::Vector2 from{0, 4}, to{2, -4}, half{1, 0};
    static bool Equal(Engine::Vector2 a, Engine::Vector2 b) { return a == b; }
};
template <>
struct ValueCase<Engine::Vector3> {
    static inline const Engine::Vector3 from{0, 4, 1}, to{2, -4, 3}, half{1, 0, 2};
    static bool Equal(Engine::Vector3 a, Engine::Vector3 b) { return a == b; }
};
// One channel keeps the same value at both ends while the others rise or fall, so the test also
// covers a component that must stay still.
template <>
struct ValueCase<Engine::Color> {
    static inline const Engine::Color from{0, 1, 0.5f, 1}, to{1, 0, 0.5f, 0}, half{0.5f, 0.5f, 0.5f, 0.5f};
    static bool Equal(Engine::Color a, Engine::Color b) { return a == b; }
};

// The test body is compiled and run once for each listed type, each time with a runtime of its
// own. A type added to the list also needs its ValueCase specialisation.
template <typename T>
class TweenValueTypes : public testing::Test {
protected:
    Engine::Runtime runtime;
};
using SupportedTypes = testing::Types<float, int, Engine::Vector2, Engine::Vector3, Engine::Color>;
TYPED_TEST_SUITE(TweenValueTypes, SupportedTypes);

TYPED_TEST(TweenValueTypes, WriteStartAtOnceThenBlendEveryComponentToTheEnd) {
    using Case = ValueCase<TypeParam>;
    Animated<TypeParam> value;
    value.value = Case::from;
    SimpleTweener::AddTween<TypeParam>(value.Get(), value.Set(), Case::to, 1.0f)->Ease(Easing::EaseLinear);
    ASSERT_EQ(value.writes.size(), 1u);
    EXPECT_TRUE(Case::Equal(value.writes[0], Case::from));
    // The fixture is a base class that depends on the type parameter, so its member is found only
    // through this. Two frames of 0.25 s add up to exactly half the duration.
    this->runtime.StepFrame(0.25);
    this->runtime.StepFrame(0.25);
    EXPECT_TRUE(Case::Equal(value.value, Case::half));
    this->runtime.StepFrame(0.25);
    this->runtime.StepFrame(0.25);
    EXPECT_TRUE(Case::Equal(value.value, Case::to));
}

}  // namespace
}  // namespace Halvex::SimpleTween
