/*
 * Checks the player settings through their static getters and setters over a temporary store. A
 * getter falls back to a default when the store has no usable entry, and a setter stores, saves
 * and then announces the change. A relaunch of the store shows what was really saved, and a log
 * capture shows what was reported. One group of tests writes damaged entries straight into the
 * store, past the setters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/system/Prefs.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/StorageKeys.h"
#include "tests/game/ui/TempStore.h"

namespace {

using Engine::LogLevel;
using Engine::Prefs;
using Halvex::Spiralrun::PlayerSettings;

// Each test gets its own store and log, so defaults and line counts are not affected by the tests
// before it.
class PlayerSettingsTest : public ::testing::Test {
protected:
    Testing::TempStore store;
    Engine::LogCapture log;
};

TEST_F(PlayerSettingsTest, AFreshStoreKeepsTheGameAsItWas) {
    EXPECT_TRUE(PlayerSettings::SoundOn());
    EXPECT_FALSE(PlayerSettings::TiltSteering()) << "touch steering";
    EXPECT_FALSE(PlayerSettings::ReduceFlashing());
    EXPECT_TRUE(PlayerSettings::CameraShake());
    EXPECT_EQ(PlayerSettings::MusicVolumePercent(), 100);
    EXPECT_EQ(PlayerSettings::EffectsVolumePercent(), 100);
    EXPECT_EQ(PlayerSettings::Theme(), 1);
    // A getter that stored its default would pass the checks above, so the keys themselves are
    // looked up.
    EXPECT_FALSE(Prefs::HasKey(StorageKeys::reduceFlashingKey)) << "reading writes nothing";
    EXPECT_FALSE(Prefs::HasKey(StorageKeys::currentThemeKey)) << "reading writes nothing";
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Each setter stores, and only then announces what changed: a listener reads the new value.
TEST_F(PlayerSettingsTest, EveryChangeIsAnnouncedOnceWithTheNewValueAlreadyStored) {
    using Halvex::Spiralrun::Setting;
    // The action makes one change through a setter, and the predicate tells whether the getter
    // already returns the new value.
    struct Change {
        Setting setting;
        std::function<void()> make;
        std::function<bool()> stored;
    };
    // Each new value differs from the default, so a predicate cannot be true before its change is
    // made. ResetKeys has no value to compare here, so its predicate is simply true and the row
    // checks the announcement alone.
    const Change changes[] = {
        {Setting::Sound, [] { PlayerSettings::SoundOn(false); }, [] { return !PlayerSettings::SoundOn(); }},
        {Setting::TiltSteering, [] { PlayerSettings::TiltSteering(true); },
         [] { return PlayerSettings::TiltSteering(); }},
        {Setting::ReduceFlashing, [] { PlayerSettings::ReduceFlashing(true); },
         [] { return PlayerSettings::ReduceFlashing(); }},
        {Setting::CameraShake, [] { PlayerSettings::CameraShake(false); },
         [] { return !PlayerSettings::CameraShake(); }},
        {Setting::MusicVolume, [] { PlayerSettings::MusicVolumePercent(40); },
         [] { return PlayerSettings::MusicVolumePercent() == 40; }},
        {Setting::EffectsVolume, [] { PlayerSettings::EffectsVolumePercent(20); },
         [] { return PlayerSettings::EffectsVolumePercent() == 20; }},
        {Setting::Theme, [] { PlayerSettings::Theme(2); }, [] { return PlayerSettings::Theme() == 2; }},
        {Setting::KeyBindings, [] { PlayerSettings::ResetKeys(); }, [] { return true; }},
    };
    std::vector<Setting> heard;
    bool storedWhenHeard = true;
    // The listener follows this pointer, so it has to be set before the change is made.
    const Change* current = nullptr;
    const auto token = PlayerSettings::OnChanged.Add([&](Setting setting) {
        heard.push_back(setting);
        // Once false this stays false, so one early announcement among the eight changes fails the
        // test.
        storedWhenHeard = storedWhenHeard && current->stored();
    });
    for (const Change& change : changes) {
        heard.clear();
        current = &change;
        change.make();
        EXPECT_EQ(heard, std::vector<Setting>{change.setting}) << static_cast<int>(change.setting);
    }
    // OnChanged is static and outlives the test, while the listener refers to locals, so it must
    // be removed before they go.
    PlayerSettings::OnChanged.Remove(token);
    EXPECT_TRUE(storedWhenHeard);

    // No explicit save comes before the relaunch, so what is read back was saved by the setters.
    store.Relaunch();
    EXPECT_FALSE(PlayerSettings::SoundOn()) << "saved at once";
    EXPECT_TRUE(PlayerSettings::TiltSteering());
    EXPECT_EQ(PlayerSettings::Theme(), 2);
}

TEST_F(PlayerSettingsTest, EverySettingIsSavedAtOnceAndReadBackAfterARelaunch) {
    PlayerSettings::ReduceFlashing(true);
    PlayerSettings::CameraShake(false);
    PlayerSettings::MusicVolumePercent(30);
    // Zero is a real volume and must not be taken for a missing entry, which would read as 100.
    PlayerSettings::EffectsVolumePercent(0);
    store.Relaunch();
    EXPECT_TRUE(PlayerSettings::ReduceFlashing());
    EXPECT_FALSE(PlayerSettings::CameraShake());
    EXPECT_EQ(PlayerSettings::MusicVolumePercent(), 30);
    EXPECT_EQ(PlayerSettings::EffectsVolumePercent(), 0);

    // Going back to the default values must be saved too; otherwise the earlier choices would
    // return after the relaunch.
    PlayerSettings::ReduceFlashing(false);
    PlayerSettings::CameraShake(true);
    store.Relaunch();
    EXPECT_FALSE(PlayerSettings::ReduceFlashing());
    EXPECT_TRUE(PlayerSettings::CameraShake());
}

TEST_F(PlayerSettingsTest, VolumesAreClampedToZeroToHundred) {
    // Each pair holds the volume asked for and the one kept: -10 becomes 0, 140 becomes 100, and
    // both limits are kept as they are.
    for (const auto& [asked, kept] : {std::pair{-10, 0}, {0, 0}, {55, 55}, {100, 100}, {140, 100}}) {
        PlayerSettings::MusicVolumePercent(asked);
        PlayerSettings::EffectsVolumePercent(asked);
        EXPECT_EQ(PlayerSettings::MusicVolumePercent(), kept) << asked;
        EXPECT_EQ(PlayerSettings::EffectsVolumePercent(), kept) << asked;
    }
}

struct DamagedEntry {
    const char* key;
    int stored;
};

// One test instance runs for each entry with its own store, so the three settings that are not
// damaged must read as their defaults.
class PlayerSettingsDamaged : public PlayerSettingsTest,
                              public ::testing::WithParamInterface<DamagedEntry> {};

TEST_P(PlayerSettingsDamaged, AValueOutOfRangeIsReportedOnceWithItsKeyAndReset) {
    // Written directly to the store, because the setters would clamp a volume before it got there.
    Prefs::SetInt(GetParam().key, GetParam().stored);
    // The first round meets the bad value and resets it, so the two later rounds find nothing to
    // report. Without the reset there would be a warning on each read.
    for (int read = 0; read < 3; ++read) {
        EXPECT_FALSE(PlayerSettings::ReduceFlashing());
        EXPECT_TRUE(PlayerSettings::CameraShake());
        // A damaged volume gives the default and is not clamped: a stored -40 reads as 100, not as
        // 0.
        EXPECT_EQ(PlayerSettings::MusicVolumePercent(), 100);
        EXPECT_EQ(PlayerSettings::EffectsVolumePercent(), 100);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, GetParam().key), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, std::to_string(GetParam().stored)), 1);
    // With a single line in the log, the key and the bad value must stand in the same warning.
    EXPECT_EQ(log.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Entries, PlayerSettingsDamaged,
                         ::testing::Values(DamagedEntry{StorageKeys::reduceFlashingKey, 7},
                                           DamagedEntry{StorageKeys::cameraShakeKey, -1},
                                           DamagedEntry{StorageKeys::musicVolumeKey, 250},
                                           DamagedEntry{StorageKeys::effectsVolumeKey, -40}));

// The text "off" is not interpreted as false, and 0.5 is neither scaled to 50 nor cut to 0. Both
// settings fall back to their defaults.
TEST_F(PlayerSettingsTest, AnEntryOfAnotherKindReadsAsTheDefault) {
    Prefs::SetString(StorageKeys::cameraShakeKey, "off");
    Prefs::SetFloat(StorageKeys::musicVolumeKey, 0.5f);
    EXPECT_TRUE(PlayerSettings::CameraShake());
    EXPECT_EQ(PlayerSettings::MusicVolumePercent(), 100);
}

}  // namespace
