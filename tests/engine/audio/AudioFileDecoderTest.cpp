/*
 * Writes small audio and score files into a temporary folder, loads them through the asset
 * database, and checks the clip or the SceneLoadError that comes back. The fixture points the
 * database's root, which is shared state, at that folder before the test body runs, so
 * "audio/Blip.wav" finds the file just written. Its destructor points the root back at the source
 * tree's assets while the folder member still exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"
#include "engine/scene/AssetDatabase.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Writes the low bytes of the value, least significant first, which is the order WAV needs
// whatever the host's own. Put(out, 22050, 4) takes 0x5622 and writes 22 56 00 00.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV file.
void WriteWav(const fs::path& file, int channels, int rate, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // count plus the data. Six samples make 12 data bytes and a size of 48.
    Put(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: stereo at 22050 gives 88200 and 4.
    Put(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    Put(out, static_cast<std::uint32_t>(channels * 2), 2);
    Put(out, 16, 2);
    out << "data";
    Put(out, dataBytes, 4);
    for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
}

class AudioFileDecoderTest : public ::testing::Test {
protected:
    AudioFileDecoderTest() {
        fs::create_directories(root / "audio");
        Engine::AssetDatabase::SetRoot(root.path());
    }
    ~AudioFileDecoderTest() override {
        Engine::AssetDatabase::SetRoot(fs::path(SPIRALRUN_SOURCE_DIR) / "assets");
    }
    void WriteText(const char* name, const char* text) { std::ofstream(root / "audio" / name) << text; }

    Testing::TempFolder root{"audio"};
};

TEST_F(AudioFileDecoderTest, WavLoadsAsFloatSamplesNamedAfterTheFile) {
    // Six interleaved samples over two channels make the 3 frames expected below.
    WriteWav(root / "audio" / "Blip.wav", 2, 22050, {0, 16384, -32768, 32767, 8192, -8192});
    auto clip = Engine::AssetDatabase::Load<Engine::AudioClip>("audio/Blip.wav");
    EXPECT_EQ(clip->name, "Blip");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->FrameCount(), 3u);
    // Samples are scaled by 1/32768, so -32768 reaches -1 exactly while 32767 stays just short of
    // 1.
    const std::vector<float> expected = {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, 0.25f, -0.25f};
    ASSERT_EQ(clip->Samples().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(clip->Samples()[i], expected[i], 1e-4f) << i;
}

TEST_F(AudioFileDecoderTest, BrokenFilesNameTheFile) {
    WriteText("Garbage.wav", "RIFF this is not audio");
    WriteText("Garbage.ogg", "OggS nor is this");
    WriteText("Empty.wav", "");
    // Missing.ogg is never written, so an absent file has to report its name just as unreadable
    // ones do.
    for (const char* path :
         {"audio/Garbage.wav", "audio/Garbage.ogg", "audio/Empty.wav", "audio/Missing.ogg"}) {
        SCOPED_TRACE(path);
        try {
            (void)Engine::AssetDatabase::Load<Engine::AudioClip>(path);
            ADD_FAILURE() << "loaded";
        } catch (const Engine::SceneLoadError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(fs::path(path).filename().string()));
        }
    }
}

TEST_F(AudioFileDecoderTest, ScoresRenderIntoClips) {
    WriteText("Chime.json", R"({"kind": "synth", "name": "Pause", "sampleRate": 8000, "beats": 0.5,
        "voices": {"bell": {"wave": "sine"}}, "tracks": [{"voice": "bell", "notes": [[0, "E5", 0.25]]}]})");
    WriteText("Unnamed.json", R"({"kind": "synth", "sampleRate": 8000, "beats": 0.25,
        "voices": {"bell": {"wave": "sine"}}, "tracks": [{"voice": "bell", "notes": [[0, "E5", 0.25]]}]})");
    WriteText("Broken.json", R"({"kind": "synth", "beats": 1, "voices": {}, "tracks": []})");
    auto named = Engine::AssetDatabase::Load<Engine::AudioClip>("audio/Chime.json");
    EXPECT_EQ(named->name, "Pause");
    // Without a tempo a beat lasts one second: 0.5 beats at 8000 samples a second is 4000 frames.
    EXPECT_EQ(named->FrameCount(), 4000u);
    // A score without a name takes the file's name, less its extension.
    EXPECT_EQ(Engine::AssetDatabase::Load<Engine::AudioClip>("audio/Unnamed.json")->name, "Unnamed");
    EXPECT_THROW((void)Engine::AssetDatabase::Load<Engine::AudioClip>("audio/Broken.json"),
                 Engine::SceneLoadError);
}

}  // namespace
