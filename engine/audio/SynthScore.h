#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A note score for the synthesizer: voices (waveform, envelope, filter sweep) and the notes they
// play, in beats at a tempo. Parsed strictly from an asset file; see Parse for the format.
class SynthScore {
public:
    enum class Waveform { Sine, Square, Triangle, Saw, Noise };

    struct Voice {
        std::string name;
        Waveform wave = Waveform::Square;
        float volume = 1;
        // Envelope: seconds, and the sustain level in [0, 1].
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 0.8f;
        float release = 0.05f;
        // Low-pass cutoff in Hz moving exponentially from `from` to `to` over `time` seconds; off at 0.
        float lowpassFrom = 0;
        float lowpassTo = 0;
        float lowpassTime = 0;
        // The pitch starts this many semitones off and settles with this time constant (drums).
        float pitchSweep = 0;
        float pitchSweepTime = 0.05f;
        // (frequency ratio, gain) pairs summed per note; bells use inharmonic ratios.
        std::vector<std::pair<float, float>> partials{{1.0f, 1.0f}};
        float defaultFrequency = 261.63f;
    };

    struct Note {
        int voice = 0;
        double startBeat = 0;
        double beats = 1;
        float frequency = 440;
        float velocity = 1;
    };

    // Limits on what a score file may ask for, since the clip is rendered whole into memory at start-up:
    // the mixer plays at most 48 kHz, a clip holds at most five minutes (about 55 MiB of samples), and
    // the notes together sound for at most an hour (a few seconds of rendering).
    static constexpr int maxSampleRate = 48000;
    static constexpr double maxSeconds = 300;
    static constexpr double maxSoundingSeconds = 3600;

    std::string name;
    int sampleRate = 44100;
    double tempo = 60;  // beats per minute
    double beats = 1;   // the clip's length
    bool loop = false;  // notes running past the end continue at the start, so the seam is seamless
    float peak = 0.9f;  // the rendered clip is scaled to peak exactly here
    std::vector<Voice> voices;
    std::vector<Note> notes;

    [[nodiscard]] double SecondsPerBeat() const { return 60.0 / tempo; }
    [[nodiscard]] double LengthSeconds() const { return beats * SecondsPerBeat(); }

    // {"kind": "synth", "name"?, "sampleRate"?, "tempo"?, "beats", "loop"?, "peak"?,
    //  "voices": {NAME: {"wave", "volume"?, "attack"?, "decay"?, "sustain"?, "release"?,
    //                    "lowpass"?: [from, to, seconds], "pitchSweep"?: [semitones, seconds],
    //                    "partials"?: [[ratio, gain]...], "pitch"?}},
    //  "tracks": [{"voice", "start"?, "velocity"?, "transpose"?,
    //              "notes": [[beat, pitch, beats, velocity?]...]  or
    //              "step", "pattern": "C4 E4+G4 - . x", "repeat"?}]}
    // Pitches are note names ("C#4", A4 = 440 Hz) or MIDI numbers; in a pattern "." rests, "-" holds the
    // previous step, "x" plays the voice's own pitch, "|" separates bars. Throws SceneLoadError
    // naming `where` and the offending field.
    static SynthScore Parse(const nlohmann::json& description, std::string_view where);
    // MIDI note number of a name like "C4" or "Bb2"; -1 when it is not one.
    static int NoteNumber(std::string_view noteName);
};

}  // namespace Engine
