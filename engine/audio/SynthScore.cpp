/*
 * Turns the JSON description of a score into a SynthScore, or throws a SceneLoadError at the first
 * thing it rejects. Parse reads the general settings, then the voices, then the tracks, because a
 * track finds its voice by name among those already read. Both ways of writing a track, a note
 * list or a pattern string, append plain notes to the same list, with the track's start, velocity
 * and transpose already worked in. Limits that depend on the finished notes are checked last. One
 * ScoreReader is handed through the parsing helpers and holds the name that begins each error
 * message.
 */
#include "engine/audio/SynthScore.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/reflect/SceneLoadError.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

// Reads one score file and says where it went wrong.
class ScoreReader {
public:
    // Keeps its own copy of the name, so the view passed in need not outlive the constructor.
    explicit ScoreReader(std::string_view where) : where_(where) {}

    // Does not return, so callers carry on after a check as if the value were good, and ParseWave
    // can end without a return.
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const {
        throw SceneLoadError(where_ + ": " + field + ": " + reason);
    }

    // Call this before reading an object's fields: a misspelt optional key would otherwise go
    // unnoticed and leave the default in place. It also settles that the value is an object, which
    // the later lookups by key count on.
    void OnlyKeys(const Json& object, const std::string& field,
                  std::initializer_list<const char*> keys) const {
        if (!object.is_object()) Fail(field, "expected an object");
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            // At the top level the field is empty and the key stands alone; deeper down the path
            // is joined, as in "voices.lead.volum".
            if (!known) Fail(field.empty() ? key : field + "." + key, "unknown field");
        }
    }

    // Both bounds are allowed values. The fallback is returned without the range check, so it has
    // to be a sensible value by itself.
    double Number(const Json& object, const char* key, const std::string& field, double fallback, double min,
                  double max) const {
        if (!object.contains(key)) return fallback;
        const Json& v = object.at(key);
        const std::string at = Join(field, key);
        if (!v.is_number()) Fail(at, "expected a number");
        const double d = v.get<double>();
        // Written as a negation so that a NaN, which fails both comparisons, is rejected too.
        if (!(d >= min && d <= max)) Fail(at, "must lie in [" + Text(min) + ", " + Text(max) + "]");
        return d;
    }

    double RequiredNumber(const Json& object, const char* key, const std::string& field, double min,
                          double max) const {
        if (!object.contains(key)) Fail(Join(field, key), "missing");
        // The fallback of 0 is not used, since the key is known to be there.
        return Number(object, key, field, 0, min, max);
    }

    // An integer counts as a MIDI number and a string as a note name. Other values, such as 60.5,
    // leave midi at -1 and end in the same error as a number outside 0 to 127.
    float Pitch(const Json& v, const std::string& field) const {
        int midi = -1;
        if (v.is_number_integer()) midi = v.get<int>();
        if (v.is_string()) midi = SynthScore::NoteNumber(v.get<std::string>());
        if (midi < 0 || midi > 127) Fail(field, "not a pitch: " + v.dump());
        return MidiToHz(midi);
    }

    // Equal temperament around note 69 at 440 Hz: 81 gives 880 Hz, and 60 gives 440 * 2^(-9/12),
    // about 261.63 Hz.
    static float MidiToHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }
    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }

private:
    // A stream drops trailing zeros, so a limit reads 0.99, where std::to_string would print
    // 0.990000.
    static std::string Text(double d) {
        std::ostringstream out;
        out << d;
        return out.str();
    }
    std::string where_;
};

SynthScore::Waveform ParseWave(const ScoreReader& reader, const Json& v, const std::string& field) {
    static const std::pair<const char*, SynthScore::Waveform> names[] = {
        {"sine", SynthScore::Waveform::Sine},         {"square", SynthScore::Waveform::Square},
        {"triangle", SynthScore::Waveform::Triangle}, {"saw", SynthScore::Waveform::Saw},
        {"noise", SynthScore::Waveform::Noise},
    };
    if (v.is_string()) {
        for (const auto& [name, wave] : names) {
            if (v.get<std::string>() == name) return wave;
        }
    }
    reader.Fail(field, "unknown wave " + v.dump() + " (sine, square, triangle, saw or noise)");
}

// Optional fields that are left out keep the defaults of SynthScore::Voice. The synthesizer
// divides by some of these times and cutoffs without checking them again, so look there before
// loosening a range.
SynthScore::Voice ParseVoice(const ScoreReader& reader, const std::string& name, const Json& v) {
    const std::string field = "voices." + name;
    reader.OnlyKeys(v, field,
                    {"wave", "volume", "attack", "decay", "sustain", "release", "lowpass", "pitchSweep",
                     "partials", "pitch"});
    SynthScore::Voice voice;
    voice.name = name;
    if (!v.contains("wave")) reader.Fail(field + ".wave", "missing");
    voice.wave = ParseWave(reader, v.at("wave"), field + ".wave");
    voice.volume = static_cast<float>(reader.Number(v, "volume", field, 1, 0, 4));
    voice.attack = static_cast<float>(reader.Number(v, "attack", field, voice.attack, 0, 10));
    voice.decay = static_cast<float>(reader.Number(v, "decay", field, voice.decay, 0, 10));
    voice.sustain = static_cast<float>(reader.Number(v, "sustain", field, voice.sustain, 0, 1));
    voice.release = static_cast<float>(reader.Number(v, "release", field, voice.release, 0, 10));
    if (v.contains("lowpass")) {
        const Json& lp = v.at("lowpass");
        // Type and size are tested first, because indexing a const array past its end is
        // undefined. The cutoffs must be positive since the sweep is computed from their ratio; 0
        // seconds is allowed and puts the filter at the second cutoff from the start.
        if (!lp.is_array() || lp.size() != 3 || !lp[0].is_number() || !lp[1].is_number() ||
            !lp[2].is_number() || lp[0].get<double>() <= 0 || lp[1].get<double>() <= 0 ||
            lp[2].get<double>() < 0) {
            reader.Fail(field + ".lowpass", "expected [from Hz, to Hz, seconds] with positive cutoffs");
        }
        voice.lowpassFrom = lp[0].get<float>();
        voice.lowpassTo = lp[1].get<float>();
        voice.lowpassTime = lp[2].get<float>();
    }
    if (v.contains("pitchSweep")) {
        const Json& ps = v.at("pitchSweep");
        // The time is a divisor in the synthesizer's exponential, so 0 is refused. The semitones
        // may be negative, for a pitch that rises into place.
        if (!ps.is_array() || ps.size() != 2 || !ps[0].is_number() || !ps[1].is_number() ||
            ps[1].get<double>() <= 0) {
            reader.Fail(field + ".pitchSweep", "expected [semitones, seconds] with positive seconds");
        }
        voice.pitchSweep = ps[0].get<float>();
        voice.pitchSweepTime = ps[1].get<float>();
    }
    if (v.contains("partials")) {
        const Json& parts = v.at("partials");
        if (!parts.is_array() || parts.empty())
            reader.Fail(field + ".partials", "expected [[ratio, gain]...]");
        // Drops the default partial of ratio 1 and gain 1, which would otherwise sound along with
        // the listed ones.
        voice.partials.clear();
        for (const Json& p : parts) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                p[0].get<double>() <= 0) {
                reader.Fail(field + ".partials", "expected [[ratio, gain]...] with positive ratios");
            }
            voice.partials.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }
    if (v.contains("pitch")) voice.defaultFrequency = reader.Pitch(v.at("pitch"), field + ".pitch");
    return voice;
}

// What a track applies to its notes: an index into SynthScore::voices, a start in beats added to
// the note's own beat, a velocity factor and a shift in semitones.
struct TrackSettings {
    int voice = 0;
    double start = 0;
    float velocity = 1;
    int transpose = 0;
};

// Twelve semitones double the frequency: 440 Hz becomes 880 at +12 and 220 at -12. It works on the
// frequency, so the result may leave the MIDI range that Pitch enforces.
float Transposed(float frequency, int semitones) {
    return frequency * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

void ParseNoteList(const ScoreReader& reader, const Json& list, const std::string& field,
                   const TrackSettings& track, std::vector<SynthScore::Note>& out) {
    if (!list.is_array()) reader.Fail(field, "expected [[beat, pitch, beats, velocity?]...]");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& n = list[i];
        const std::string at = field + "[" + std::to_string(i) + "]";
        // The size is tested before the elements are touched. The pitch in n[1] is not tested
        // here, since Pitch reports it below.
        if (!n.is_array() || n.size() < 3 || n.size() > 4 || !n[0].is_number() || !n[2].is_number() ||
            n[0].get<double>() < 0 || n[2].get<double>() <= 0 || (n.size() == 4 && !n[3].is_number())) {
            reader.Fail(at, "expected [beat >= 0, pitch, beats > 0, velocity?]");
        }
        SynthScore::Note note;
        note.voice = track.voice;
        // With a track start of 8 and velocity 0.5, the entry [2, "A4", 1, 0.8] becomes a note at
        // beat 10 with velocity 0.4.
        note.startBeat = track.start + n[0].get<double>();
        note.beats = n[2].get<double>();
        note.frequency = Transposed(reader.Pitch(n[1], at), track.transpose);
        note.velocity = track.velocity * (n.size() == 4 ? n[3].get<float>() : 1.0f);
        out.push_back(note);
    }
}

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) {
        // Only a bar line standing alone is dropped, so it takes no time and is not counted as a
        // step; "C4|" stays one token and fails as a pitch.
        if (token != "|") tokens.push_back(token);
    }
    return tokens;
}

// One pattern step: "." rest, "-" hold, else pitches joined by "+".
void ParsePattern(const ScoreReader& reader, const Json& track, const std::string& field,
                  const TrackSettings& settings, float defaultFrequency, std::vector<SynthScore::Note>& out) {
    if (!track.at("pattern").is_string()) reader.Fail(field + ".pattern", "expected a string");
    const double step = reader.RequiredNumber(track, "step", field, 1e-3, 64);
    const double repeat = reader.Number(track, "repeat", field, 1, 1, 1024);
    const std::vector<std::string> tokens = Tokens(track.at("pattern").get<std::string>());
    if (tokens.empty()) reader.Fail(field + ".pattern", "is empty");
    // A fractional repeat is cut down, so 2.5 plays the pattern twice.
    for (int r = 0; r < static_cast<int>(repeat); ++r) {
        // How many notes at the end of out belong to the step that "-" would extend; 0 after a
        // rest. It starts anew in each pass, so a pattern cannot open with "-" to hold a note over
        // from the pass before.
        std::size_t lastStepSize = 0;
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            const std::string& token = tokens[t];
            // Computed from the step count, not summed up, so rounding does not build up. With 4
            // tokens and a step of 0.5, token 1 of the second pass falls (4 + 1) * 0.5 = 2.5 beats
            // after the start.
            const double beat = settings.start + (static_cast<double>(r * tokens.size() + t)) * step;
            if (token == ".") {
                lastStepSize = 0;
                continue;
            }
            if (token == "-") {
                if (lastStepSize == 0)
                    reader.Fail(field + ".pattern", "'-' holds nothing at step " + std::to_string(t));
                // Holds add no notes, so the whole chord is still the tail of out and can be held
                // repeatedly: "C4+E4 - -" at step 0.5 gives both notes 1.5 beats.
                for (std::size_t k = out.size() - lastStepSize; k < out.size(); ++k) out[k].beats += step;
                continue;
            }
            const std::size_t firstOfStep = out.size();
            std::istringstream parts(token);
            for (std::string pitch; std::getline(parts, pitch, '+');) {
                SynthScore::Note note;
                note.voice = settings.voice;
                note.startBeat = beat;
                note.beats = step;
                note.velocity = settings.velocity;
                // The text is wrapped as a JSON string, so Pitch reads it as a note name; a MIDI
                // number such as 60 fails in a pattern.
                const float hz =
                    pitch == "x" ? defaultFrequency : reader.Pitch(Json(pitch), field + ".pattern");
                note.frequency = Transposed(hz, settings.transpose);
                out.push_back(note);
            }
            lastStepSize = out.size() - firstOfStep;
        }
    }
}

void ParseTrack(const ScoreReader& reader, const SynthScore& score, const Json& track, std::size_t index,
                std::vector<SynthScore::Note>& out) {
    const std::string field = "tracks[" + std::to_string(index) + "]";
    reader.OnlyKeys(track, field,
                    {"voice", "start", "velocity", "transpose", "notes", "step", "pattern", "repeat"});
    TrackSettings settings;
    if (!track.contains("voice") || !track.at("voice").is_string())
        reader.Fail(field + ".voice", "missing voice name");
    const std::string voiceName = track.at("voice").get<std::string>();
    // Stays at -1 when no voice has the name, which the check after the loop turns into an error.
    settings.voice = -1;
    for (std::size_t v = 0; v < score.voices.size(); ++v) {
        if (score.voices[v].name == voiceName) settings.voice = static_cast<int>(v);
    }
    if (settings.voice < 0) reader.Fail(field + ".voice", "no voice named '" + voiceName + "'");
    settings.start = reader.Number(track, "start", field, 0, 0, 1e6);
    settings.velocity = static_cast<float>(reader.Number(track, "velocity", field, 1, 0, 4));
    // The cast drops a fraction toward zero: 1.9 shifts by 1.
    settings.transpose = static_cast<int>(reader.Number(track, "transpose", field, 0, -48, 48));
    const bool hasNotes = track.contains("notes");
    const bool hasPattern = track.contains("pattern");
    // Equal flags mean that both are there or neither is.
    if (hasNotes == hasPattern) reader.Fail(field, "needs either notes or a pattern");
    if (hasNotes) {
        ParseNoteList(reader, track.at("notes"), field + ".notes", settings, out);
    } else {
        const float own = score.voices[static_cast<std::size_t>(settings.voice)].defaultFrequency;
        ParsePattern(reader, track, field, settings, own, out);
    }
}

}  // namespace

int SynthScore::NoteNumber(std::string_view noteName) {
    // Semitones above the C of the same octave, because octave numbers change at C and not at A.
    static constexpr int semitoneOf[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (noteName.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(noteName[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = semitoneOf[letter - 'A'];
    std::size_t i = 1;
    if (noteName[i] == '#' || noteName[i] == 'b') {
        semitone += noteName[i] == '#' ? 1 : -1;
        ++i;
    }
    const bool negative = i < noteName.size() && noteName[i] == '-';
    if (negative) ++i;
    // Exactly one digit must be left, so "C#" and "C10" both fail. The length is compared first,
    // which keeps noteName[i] from being read past the end.
    if (i + 1 != noteName.size() || !std::isdigit(static_cast<unsigned char>(noteName[i]))) return -1;
    const int octave = (noteName[i] - '0') * (negative ? -1 : 1);
    // Octave -1 starts at note 0, hence the + 1: "C4" is 5 * 12 + 0 = 60 and "Bb2" is 3 * 12 + 10
    // = 46. The range check then drops names such as "G#9", which would be 128.
    const int midi = (octave + 1) * 12 + semitone;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

SynthScore SynthScore::Parse(const nlohmann::json& description, std::string_view where) {
    const ScoreReader reader(where);
    reader.OnlyKeys(description, "",
                    {"kind", "name", "sampleRate", "tempo", "beats", "loop", "peak", "voices", "tracks"});
    SynthScore score;
    if (description.contains("name")) {
        if (!description.at("name").is_string()) reader.Fail("name", "expected a string");
        score.name = description.at("name").get<std::string>();
    }
    score.sampleRate = static_cast<int>(
        reader.Number(description, "sampleRate", "", 44100, 8000, SynthScore::maxSampleRate));
    score.tempo = reader.Number(description, "tempo", "", 60, 1, 1000);
    score.beats = reader.RequiredNumber(description, "beats", "", 1e-3, 1e4);
    // Needs tempo and beats, so it comes after both. 600 beats at tempo 120 last exactly 300 s and
    // still pass.
    if (score.LengthSeconds() > SynthScore::maxSeconds) {
        reader.Fail("beats", "the score lasts " + std::to_string(std::lround(score.LengthSeconds())) +
                                 " s at its tempo, more than the " +
                                 std::to_string(static_cast<int>(SynthScore::maxSeconds)) +
                                 " s a clip may hold");
    }
    score.peak = static_cast<float>(reader.Number(description, "peak", "", 0.9, 0.01, 0.99));
    if (description.contains("loop")) {
        if (!description.at("loop").is_boolean()) reader.Fail("loop", "expected a bool");
        score.loop = description.at("loop").get<bool>();
    }
    if (!description.contains("voices") || !description.at("voices").is_object() ||
        description.at("voices").empty()) {
        reader.Fail("voices", "expected an object of named voices");
    }
    for (const auto& [name, voice] : description.at("voices").items()) {
        score.voices.push_back(ParseVoice(reader, name, voice));
    }
    if (!description.contains("tracks") || !description.at("tracks").is_array())
        reader.Fail("tracks", "expected an array");
    const Json& tracks = description.at("tracks");
    // Notes stay in track order. The synthesizer seeds a note's noise from its place in this list,
    // so reordering tracks changes how noise voices sound.
    for (std::size_t t = 0; t < tracks.size(); ++t) ParseTrack(reader, score, tracks[t], t, score.notes);
    if (score.notes.empty()) reader.Fail("tracks", "play no notes");
    double soundingSeconds = 0;
    // Runs after the tracks are complete, because "-" steps lengthen notes already in the list. A
    // note may run past the end of the score, but it may not start there or be longer than the
    // whole.
    for (const Note& note : score.notes) {
        if (note.startBeat >= score.beats) reader.Fail("tracks", "a note starts after the end of the score");
        if (note.beats > score.beats) reader.Fail("tracks", "a note lasts longer than the score");
        // The length the synthesizer renders for a note, its beats plus the release: 2 beats at
        // tempo 120 with a release of 0.5 s count 1.5 s.
        soundingSeconds +=
            note.beats * score.SecondsPerBeat() + score.voices[static_cast<std::size_t>(note.voice)].release;
    }
    if (soundingSeconds > SynthScore::maxSoundingSeconds) {
        reader.Fail("tracks", "the notes sound for " + std::to_string(std::lround(soundingSeconds)) +
                                  " s together, more than the " +
                                  std::to_string(static_cast<int>(SynthScore::maxSoundingSeconds)) +
                                  " s the synthesizer renders for one clip");
    }
    return score;
}

}  // namespace Engine
