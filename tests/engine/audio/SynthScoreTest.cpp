/*
 * Checks how a JSON score becomes a SynthScore, and how a bad score is turned away. A test starts
 * from the small valid score of MinimalScore, changes some fields and hands the result to
 * SynthScore::Parse together with a path. For good scores the parsed voices and notes are compared
 * with values worked out by hand. For bad ones Parse must throw a SceneLoadError whose text begins
 * with that path and points at the field at fault. Nothing is rendered here, and each case builds
 * a fresh score, so cases cannot affect one another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/SynthScore.h"
#include "engine/reflect/SceneLoadError.h"

namespace {

using Engine::SynthScore;
using nlohmann::json;

// Tempo is left out on purpose: the reader then takes 60 beats a minute, so beats and seconds are
// the same number until a test sets a tempo. The limits test further down relies on this when it
// expects 3600 beats to last 3600 s.
json MinimalScore() {
    return json::parse(R"({"kind": "synth", "beats": 4, "voices": {"lead": {"wave": "square"}},
                           "tracks": [{"voice": "lead", "notes": [[0, "A4", 1]]}]})");
}

TEST(SynthScoreTest, NoteNamesMapToMidiNumbers) {
    // The number is 12 * (octave + 1) plus the semitone within the octave: C4 gives 12 * 5 + 0 =
    // 60 and Bb2 gives 12 * 3 + 10 = 46. Valid results run from 0 (C-1) to 127 (G9), which leaves
    // -1 free to mean "not a note". Cb-1 is spelled correctly but would fall one below the range,
    // so it is refused as well.
    const std::pair<const char*, int> cases[] = {
        {"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Bb2", 46}, {"c5", 72},   {"C-1", 0}, {"G9", 127},
        {"H4", -1}, {"C", -1},  {"C44", -1}, {"#4", -1},  {"Cb-1", -1}, {"", -1},
    };
    for (const auto& [name, midi] : cases) EXPECT_EQ(SynthScore::NoteNumber(name), midi) << name;
}

TEST(SynthScoreTest, ReadsTheScoreAndItsDefaults) {
    json description = MinimalScore();
    // Four beats at 120 a minute last 4 * 60 / 120 = 2 seconds, the length expected below.
    description["tempo"] = 120;
    description["loop"] = true;
    // A braced list that does not consist purely of string-keyed pairs becomes a JSON array, so
    // this is [5000, 200, 0.5] and the partials below are an array of two arrays.
    description["voices"]["lead"]["lowpass"] = {5000, 200, 0.5};
    description["voices"]["lead"]["partials"] = {{1, 1}, {2.76, 0.4}};
    const SynthScore score = SynthScore::Parse(description, "audio/Test.json");
    // The description sets no sample rate, so this is the default.
    EXPECT_EQ(score.sampleRate, 44100);
    EXPECT_DOUBLE_EQ(score.LengthSeconds(), 2.0);
    EXPECT_TRUE(score.loop);
    ASSERT_EQ(score.voices.size(), 1u);
    EXPECT_EQ(score.voices[0].wave, SynthScore::Waveform::Square);
    EXPECT_FLOAT_EQ(score.voices[0].lowpassFrom, 5000);
    EXPECT_FLOAT_EQ(score.voices[0].lowpassTo, 200);
    EXPECT_EQ(score.voices[0].partials.size(), 2u);
    ASSERT_EQ(score.notes.size(), 1u);
    EXPECT_NEAR(score.notes[0].frequency, 440.0f, 1e-3f);
}

TEST(SynthScoreTest, PatternsRestHoldPlayChordsAndRepeat) {
    json description = MinimalScore();
    // Each inner pair starts with a string, so nlohmann::json builds an object here rather than an
    // array.
    description["voices"]["drum"] = {{"wave", "noise"}, {"pitch", "C2"}};
    // Each token takes one step of 0.5 beats, starting at beat 1. A4 sounds at 1.0 and "-"
    // stretches it to a full beat, "." rests at 2.0, the chord starts two notes at 2.5 and "x"
    // plays at 3.0. The bar sign takes no time, so one pass is five steps or 2.5 beats and the
    // repeat begins at 3.5. Transposing by 12 lifts A4 from 69 to 81, C4 from 60 to 72 and E4 from
    // 64 to 76.
    description["tracks"] = {{{"voice", "lead"},
                              {"step", 0.5},
                              {"pattern", "A4 - . | C4+E4 x"},
                              {"repeat", 2},
                              {"start", 1},
                              {"transpose", 12},
                              {"velocity", 0.5}},
                             {{"voice", "drum"}, {"step", 1}, {"pattern", "x"}}};
    // The repeated pattern runs to beat 6, past the four beats of the minimal score, and a note
    // that starts after the end is refused.
    description["beats"] = 8;
    const SynthScore score = SynthScore::Parse(description, "audio/Test.json");
    struct Expected {
        double start;
        double beats;
        int midi;
    };
    // "x" on the lead plays the lead's own pitch (C4 by default), transposed like the rest.
    const Expected expected[] = {{1.0, 1.0, 81}, {2.5, 0.5, 72}, {2.5, 0.5, 76}, {3.0, 0.5, 72},
                                 {3.5, 1.0, 81}, {5.0, 0.5, 72}, {5.0, 0.5, 76}, {5.5, 0.5, 72}};
    // The extra note is the drum's single hit. Notes keep the order of their tracks, so it comes
    // last and the lead's notes can be compared by index.
    ASSERT_EQ(score.notes.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(score.voices[static_cast<std::size_t>(score.notes[i].voice)].name, "lead");
        EXPECT_DOUBLE_EQ(score.notes[i].startBeat, expected[i].start);
        EXPECT_DOUBLE_EQ(score.notes[i].beats, expected[i].beats);
        // Equal temperament around A4 = 69 = 440 Hz: number 81 is twelve semitones higher, so 440
        // * 2^(12/12) = 880 Hz.
        EXPECT_NEAR(score.notes[i].frequency, 440.0f * std::pow(2.0f, (expected[i].midi - 69) / 12.0f),
                    0.05f);
        EXPECT_FLOAT_EQ(score.notes[i].velocity, 0.5f);
    }
    EXPECT_EQ(score.voices[static_cast<std::size_t>(score.notes.back().voice)].name, "drum");
    // The "x" takes the pitch of the drum voice, C2 or number 36, and the lead's transpose does
    // not reach it: 440 * 2^((36 - 69) / 12) is about 65.41 Hz.
    EXPECT_NEAR(score.notes.back().frequency, 65.41f, 0.01f);
}

TEST(SynthScoreTest, BrokenScoresNameTheFileAndTheField) {
    // The patch holds top-level fields to put over the minimal score, and the message is only a
    // fragment of the expected text, so wording around it may change freely.
    struct Case {
        const char* what;
        json patch;
        const char* message;
    };
    // A patch should break one rule only, as the first problem found decides the message. That is
    // why the cases about voice fields still give a valid wave, and the case with both notes and a
    // pattern still gives a step.
    const Case cases[] = {
        {"unknown top field", {{"tmepo", 100}}, "audio/Bad.json: tmepo: unknown field"},
        {"missing length", {{"beats", nullptr}}, "beats"},
        {"negative tempo", {{"tempo", -5}}, "tempo: must lie in"},
        {"unknown wave",
         {{"voices", {{"lead", {{"wave", "organ"}}}}}},
         "voices.lead.wave: unknown wave \"organ\""},
        {"unknown voice field",
         {{"voices", {{"lead", {{"wave", "saw"}, {"attak", 1}}}}}},
         "voices.lead.attak"},
        {"bad lowpass",
         {{"voices", {{"lead", {{"wave", "saw"}, {"lowpass", {100, 0, 1}}}}}}},
         "voices.lead.lowpass"},
        {"no such voice",
         {{"tracks", {{{"voice", "bass"}, {"notes", {{0, "C2", 1}}}}}}},
         "tracks[0].voice: no voice named 'bass'"},
        {"bad pitch",
         {{"tracks", {{{"voice", "lead"}, {"notes", {{0, "H2", 1}}}}}}},
         "tracks[0].notes[0]: not a pitch"},
        {"zero length note",
         {{"tracks", {{{"voice", "lead"}, {"notes", {{0, "C2", 0}}}}}}},
         "tracks[0].notes[0]"},
        {"hold at the start",
         {{"tracks", {{{"voice", "lead"}, {"step", 1}, {"pattern", "- C4"}}}}},
         "'-' holds nothing"},
        {"pattern without step",
         {{"tracks", {{{"voice", "lead"}, {"pattern", "C4"}}}}},
         "tracks[0].step: missing"},
        {"notes and pattern",
         {{"tracks", {{{"voice", "lead"}, {"step", 1}, {"pattern", "C4"}, {"notes", json::array()}}}}},
         "needs either notes or a pattern"},
        {"note after the end",
         {{"tracks", {{{"voice", "lead"}, {"notes", {{9, "C4", 1}}}}}}},
         "after the end"},
        {"silent score", {{"tracks", json::array()}}, "play no notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json description = MinimalScore();
        // The merge is shallow: a patched "voices" or "tracks" replaces the whole field, so the
        // patch has to restate whatever the case still needs, such as the voice's name.
        for (const auto& [key, value] : c.patch.items()) {
            // Null stands for "leave this field out", which is how the missing length is made. A
            // null value can therefore not be tested through this table.
            if (value.is_null()) {
                description.erase(key);
            } else {
                description[key] = value;
            }
        }
        try {
            (void)SynthScore::Parse(description, "audio/Bad.json");
            // Reached only if Parse returned. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::SceneLoadError& error) {
            EXPECT_THAT(error.what(), testing::StartsWith("audio/Bad.json: "));
            EXPECT_THAT(error.what(), testing::HasSubstr(c.message));
        }
    }
}

// A score is rendered whole into memory at start-up, so the reader refuses what would take gigabytes
// or seconds: too high a sample rate, too long a clip, notes longer than the clip or sounding too long.
TEST(SynthScoreTest, RefusesScoresBeyondWhatAClipMayHold) {
    // The change is a plain function pointer, which the lambdas below can convert to because they
    // capture nothing. Unlike a patch, a function can reach deep into the score and run loops.
    struct Case {
        const char* name;
        void (*spoil)(json& score);
        const char* message;
    };
    const Case cases[] = {
        {"ten thousand beats at 96 kHz",
         [](json& d) {
             // Both values are beyond what is accepted, and the expected message shows that the
             // sample rate is the one reported.
             d["sampleRate"] = 96000;
             d["beats"] = 10000;
         },
         "sampleRate: must lie in [8000, 48000]"},
        {"an hour at its tempo", [](json& d) { d["beats"] = 3600; },
         "beats: the score lasts 3600 s at its tempo, more than the 300 s a clip may hold"},
        {"a note longer than the score", [](json& d) { d["tracks"][0]["notes"][0][2] = 1e300; },
         "tracks: a note lasts longer than the score"},
        {"notes sounding for hours",
         [](json& d) {
             // The clip itself stays below the 300 s limit, so only the sum over the notes can be
             // refused. Forty notes of 290 s make 11600 s, and the message's 11602 counts 2 s
             // more, or 0.05 s a note beyond its written length.
             d["beats"] = 290;
             d["tracks"][0]["notes"] = json::array();
             for (int i = 0; i < 40; ++i) d["tracks"][0]["notes"].push_back({0, "A4", 290});
         },
         "tracks: the notes sound for 11602 s together, more than the 3600 s"},
    };
    for (const Case& c : cases) {
        json score = MinimalScore();
        c.spoil(score);
        // Stays empty if Parse accepts the score, and an empty text fails the prefix check below,
        // so no separate failure is needed.
        std::string message;
        try {
            (void)SynthScore::Parse(score, "audio/Spoilt.json");
        } catch (const Engine::SceneLoadError& error) {
            message = error.what();
        }
        EXPECT_THAT(message, testing::StartsWith("audio/Spoilt.json: ")) << c.name;
        EXPECT_THAT(message, testing::HasSubstr(c.message)) << c.name;
    }
}

}  // namespace
