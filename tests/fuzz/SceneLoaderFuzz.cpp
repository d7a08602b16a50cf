// The scene and prefab loader: a broken file must stop with one SceneLoadError and leave the running
// scene as it was; whatever loads must also survive a frame and a deep copy.
// Input: the text of a scene file ({"objects": [...]}) or a prefab file ({"kind": "prefab", ...}); or
// "nest:N\n" and one object, which becomes the innermost of N objects each holding the next as its
// child, so a short input reaches any depth (the loader must refuse a deep one, never run out of stack).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ColorCodec.h"
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/SceneLoadError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/ActionListCodec.h"
#include "engine/scene/AssetCodec.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTypes.h"
#include "engine/system/SystemTypes.h"

namespace fuzz_scene {
// Declaration order matters from here: the enum comes first, then its names, then the component
// that uses both.
enum class Mode { Idle, Busy, Broken };
}

// An explicit specialisation has to be declared before the first use that would instantiate the
// primary template, so it stands ahead of FieldProbe, whose described fields include a Mode.
template <>
struct Engine::EnumNames<fuzz_scene::Mode> {
    using Mode = fuzz_scene::Mode;
    // The array deduces its size from this list, so an enumerator added to Mode without a line
    // here still compiles but has no name in the table.
    static constexpr std::array entries{EnumEntry<Mode>{Mode::Idle, "Idle"},
                                        EnumEntry<Mode>{Mode::Busy, "Busy"},
                                        EnumEntry<Mode>{Mode::Broken, "Broken"}};
};

namespace {

using fuzz_scene::Mode;

// Element of FieldProbe::entries, which makes the loader read a list of structures, each with its
// own described fields.
struct Entry {
    int weight = 0;
    std::string label;
    Engine::Vector3 at{0};
    static void Describe(Engine::TypeBuilder<Entry>& type) {
        type.Name("Fuzz.Entry")
            .Field("weight", &Entry::weight)
            .Field("label", &Entry::label)
            .Field("at", &Entry::at);
    }
};

// A component with a field of every kind the loader reads, whose hooks use what was loaded.
class FieldProbe : public Engine::Component {
    ENGINE_COMPONENT(FieldProbe)
public:
    // Ties the names an input may use to the members. The five methods take nothing, a bool, an
    // int, a float and a string, so an action can carry each of these argument kinds.
    static void Describe(Engine::TypeBuilder<FieldProbe>& type) {
        type.Name("Fuzz.FieldProbe")
            .Field("flag", &FieldProbe::flag)
            .Field("count", &FieldProbe::count)
            .Field("speed", &FieldProbe::speed)
            .Field("title", &FieldProbe::title)
            .Field("offset", &FieldProbe::offset)
            .Field("tint", &FieldProbe::tint)
            .Field("mode", &FieldProbe::mode)
            .Field("entries", &FieldProbe::entries)
            .Field("others", &FieldProbe::others)
            .Field("target", &FieldProbe::target)
            .Field("onClick", &FieldProbe::onClick)
            .Field("prefab", &FieldProbe::prefab)
            .Method("Ping", &FieldProbe::Ping)
            .Method("Show", &FieldProbe::Show)
            .Method("Add", &FieldProbe::Add)
            .Method("Scale", &FieldProbe::Scale)
            .Method("Rename", &FieldProbe::Rename);
    }

    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Engine::Vector3 offset{0};
    Engine::Color tint;
    Mode mode = Mode::Idle;
    std::vector<Entry> entries;
    std::vector<Engine::Ref<FieldProbe>> others;
    Engine::Ref<Engine::GameObject> target;
    Engine::ActionList onClick;
    std::shared_ptr<Engine::Prefab> prefab;

    // The loaded actions run first and may change what the next check sees: if one calls Add with
    // 1 on this probe and count was loaded as 0, count is 1 by then.
    void OnStart() override {
        onClick.Invoke();
        // The field starts null and an input need not set it, so the pointer and its root are both
        // checked. Requiring count to be 1 lets the input choose whether a copy is made.
        if (prefab && prefab->Root() != nullptr && count == 1)
            Engine::Object::Instantiate(*prefab->Root(), transform());
    }
    void OnUpdate() override {
        for (const auto& other : others) {
            // A reference in the list may point at nothing, so each is tested before it is
            // followed.
            if (other) speed += static_cast<float>(other->count);
        }
        // While flag is set, the target flips on each update: an active object is off after one
        // call and on again after two.
        if (target && flag) target->SetActive(!target->activeSelf());
    }

    void Ping() { ++pings; }
    void Show(bool shown) { gameObject()->SetActive(shown); }
    void Add(int amount) { count += amount; }
    void Scale(float factor) { speed *= factor; }
    void Rename(const std::string& name) { title = name; }

private:
    int pings = 0;
};
ENGINE_DEFINE_COMPONENT(FieldProbe)

// The nesting of "nest:N\n" inputs, spelled out; other inputs as they are.
std::string Expanded(std::string_view text) {
    constexpr std::string_view prefix = "nest:";
    // Bounds the text built for one input: a level adds 31 characters in front and 2 behind, so
    // 100000 levels come to about 3.3 million characters.
    constexpr long deepest = 100000;
    if (!text.starts_with(prefix)) return std::string(text);
    const std::size_t newline = text.find('\n');
    // Without a line end there is no object to nest, so the text goes to the loader unchanged.
    if (newline == std::string_view::npos) return std::string(text);
    // strtol needs a terminated string, hence the copy. It gives 0 for nest:abc and the largest
    // long for a number that does not fit; the clamp turns a negative depth into 0 and a huge one
    // into 100000.
    const long depth = std::clamp(
        std::strtol(std::string(text.substr(prefix.size(), newline)).c_str(), nullptr, 10), 0L, deepest);
    std::string nested = R"({"objects": [)";
    // With nest:2 the object ends up inside two Level objects; with nest:0 it stands directly in
    // the objects list. Every opening here needs its closing pair in the second loop.
    for (long level = 0; level < depth; ++level) nested += R"({"name": "Level", "children": [)";
    nested += text.substr(newline + 1);
    for (long level = 0; level < depth; ++level) nested += "]}";
    return nested + "]}";
}

// The abort is what the fuzzer records as a finding, keeping the input that led to it. The message
// goes straight to stderr because the engine's console log is switched off.
[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "scene loader fuzz: %s\n", what);
    std::abort();
}

}  // namespace

// libFuzzer calls this once, before the first input, so the registered types and the asset root
// are shared by all runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::RegisterCoreTypes();
    Engine::RegisterSystemTypes();
    Engine::RegisterSceneTypes();
    Engine::TypeRegistry::Register<FieldProbe>();
    Engine::Log::SetConsoleEnabled(false);
    // The build has to define SPIRALRUN_FUZZ_DIR as a string; the asset root is its assets folder.
    Engine::AssetDatabase::SetRoot(std::filesystem::path(SPIRALRUN_FUZZ_DIR) / "assets");
    return 0;
}

// Each input gets a new Runtime. A refused file and a file that loads and runs both return 0; a
// finding ends the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Expanded(std::string_view(reinterpret_cast<const char*>(data), size));
    Engine::Runtime runtime;
    // This scene is the witness for the failure check below, so it has to be loaded before the
    // input is tried.
    runtime.Scenes().LoadSceneFromText(R"({"objects": [{"name": "Keep"}]})", "keep.json");
    try {
        runtime.Scenes().LoadSceneFromText(text, "fuzz.json");
    } catch (const Engine::SceneLoadError&) {
        // Finding Keep shows that the earlier scene is still the active one after the refusal.
        if (runtime.Scenes().ActiveScene().Find("Keep") == nullptr) Fault("a failed load replaced the scene");
        return 0;
    } catch (const std::exception& error) {
        // Handlers are tried in order, so this general one has to stay behind the one for
        // SceneLoadError.
        std::fprintf(stderr, "scene loader fuzz: an exception other than SceneLoadError escaped: %s\n",
                     error.what());
        std::abort();
    }
    // The frames and copies run outside the try block, so an exception from them is not taken for
    // a refused file and ends the process.
    runtime.StepFrame(1.0 / 60.0);
    for (Engine::GameObject* root : runtime.Scenes().ActiveScene().RootObjects())
        Engine::Object::Instantiate(*root);
    // A second frame runs the copies next to the originals, so their hooks work on copied fields.
    runtime.StepFrame(1.0 / 60.0);
    return 0;
}
