/*
 * Reads the scene and prefab JSON directly, without building any objects, and works out the
 * colours behind each text by arithmetic. FindTubeColours first fills the list of bottom colours
 * from the game scene. WalkFile then takes one file at a time: FindTints notes the state tints by
 * object path, and Walk descends the tree, laying image colours over the backdrops and passing
 * each text to Check. Check counts the texts and collects the failures, which the test reports
 * together at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/AssetParams.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetDatabase.h"

// Every text of the interface against what it is drawn over: the images of its own object and its
// ancestors, composited in drawing order with their state tints and the pictures their components
// may show, over the tube's typical colours at the bottom. WCAG asks 4.5:1 of normal text.
namespace {

namespace fs = std::filesystem;
using Engine::Color;
using Json = nlohmann::json;

constexpr float minimumContrast = 4.5f;

// Undoes the sRGB encoding of one channel, since luminance is a sum of linear light. For 0x77,
// 0.467 becomes ((0.467 + 0.055) / 1.055)^2.4, about 0.184; values near black take the straight
// part of the curve.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so a grey's luminance is just its linear channel value and white gives
// 1. Alpha is ignored: composite a translucent colour with Over before asking for its luminance.
float Luminance(const Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// The order of the arguments does not matter, because the lighter colour always goes on top of the
// fraction. The 0.05 also keeps black from dividing by zero: white on black gives 1.05 / 0.05 =
// 21.
float ContrastRatio(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Blends the encoded channel values as they are, without going through Linear. The result has
// alpha 1, so it can serve as the opaque layer below the next call.
Color Over(const Color& top, const Color& opaqueBelow) {
    const float a = top.a;
    return {top.r * a + opaqueBelow.r * (1 - a), top.g * a + opaqueBelow.g * (1 - a),
            top.b * a + opaqueBelow.b * (1 - a), 1};
}

// Alpha is multiplied too, so a translucent tint or image colour also thins out the picture it is
// applied to.
Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

std::string Hex(const Color& c) {
    std::ostringstream out;
    out << '#' << std::hex;
    for (float channel : {c.r, c.g, c.b}) {
        const int value = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        // A channel below 16 prints as a single hex digit, so it gets a leading zero: 10 becomes
        // 0a and the code keeps its six digits.
        out << (value < 16 ? "0" : "") << value;
    }
    return out.str();
}

// Straight-alpha mean of the pixels, as the picture looks from a step back.
Color MeanColor(const Engine::Texture2D& texture) {
    // Colours are weighted by alpha so that the hidden colour of transparent pixels does not
    // count. One opaque white pixel among three clear ones gives white with alpha 0.25: the colour
    // sum is divided by the total alpha, the alpha sum by the pixel count.
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            const Color c = texture.GetPixel(x, y);
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
        }
    }
    // With no visible pixel there is no colour to average, and the divisions by the alpha sum
    // would be by zero.
    if (a <= 0) return Color::Clear();
    const double count = static_cast<double>(texture.width()) * texture.height();
    return {static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a),
            static_cast<float>(a / count)};
}

// The mean of the brightest tenth of the pixels: the tube's glowing lines.
Color BrightColor(const Engine::Texture2D& texture) {
    std::vector<Color> pixels;
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) pixels.push_back(texture.GetPixel(x, y));
    }
    std::sort(pixels.begin(), pixels.end(),
              [](const Color& a, const Color& b) { return Luminance(a) > Luminance(b); });
    // Integer division rounds down, so 25 pixels give 2; the minimum of 1 lets a picture of fewer
    // than ten pixels still use its brightest one.
    const std::size_t tenth = std::max<std::size_t>(1, pixels.size() / 10);
    Color sum{0, 0, 0, 1};
    for (std::size_t i = 0; i < tenth; ++i) {
        sum.r += pixels[i].r;
        sum.g += pixels[i].g;
        sum.b += pixels[i].b;
    }
    const float n = static_cast<float>(tenth);
    return {sum.r / n, sum.g / n, sum.b / n, 1};
}

// Returns the first component of that type, or null if there is none. The pointer leads into the
// parsed document and is valid only as long as that document lives.
const Json* Component(const Json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const Json& component : object["components"]) {
        if (component.value("type", "") == type) return &component;
    }
    return nullptr;
}

// The fallback stands in for a missing component, a missing field and a value that does not parse
// as a colour.
Color FieldColor(const Json* component, const char* field, const Color& fallback) {
    if (component == nullptr || !component->contains("fields") || !(*component)["fields"].contains(field))
        return fallback;
    Color color;
    return Engine::AssetParams::ParseColor((*component)["fields"][field], color) ? color : fallback;
}

// Sprite paths anywhere in the fields ("sprite", "enabledSprite", theme and language lists).
void CollectSprites(const Json& value, const std::string& key, std::vector<std::string>& sprites) {
    if (value.is_string()) {
        // An array passes its own key down to its entries, so strings listed under a sprite key
        // count as well, while an object's members are judged by their own names.
        const bool spriteKey = key == "sprite" || (key.size() > 6 && key.ends_with("Sprite"));
        if (spriteKey && !value.get<std::string>().empty()) sprites.push_back(value.get<std::string>());
    } else if (value.is_object()) {
        for (const auto& [name, inner] : value.items()) CollectSprites(inner, name, sprites);
    } else if (value.is_array()) {
        for (const Json& inner : value) CollectSprites(inner, key, sprites);
    }
}

struct Failure {
    std::string where;
    float ratio;
    std::string detail;
};

class InterfaceContrast : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::AssetDatabase::SetRoot(fs::path(SPIRALRUN_SOURCE_DIR) / "assets");
        Engine::AssetDatabase::Clear();
    }
    void TearDown() override { Engine::AssetDatabase::Clear(); }

    static Json Read(const fs::path& file) {
        // A missing or malformed file makes the parse throw, which fails the test instead of
        // skipping the file.
        std::ifstream in(file);
        return Json::parse(in);
    }

    // The themes' tube textures and the fog they fade into.
    void FindTubeColours(const Json& value) {
        if (value.is_object()) {
            if (value.contains("fogColor")) {
                Color fog;
                if (Engine::AssetParams::ParseColor(value["fogColor"], fog)) tube.push_back(fog);
            }
            if (value.contains("tunnelTexturesData")) {
                for (const Json& entry : value["tunnelTexturesData"]) {
                    const std::string path = entry.value("texture", "");
                    // Themes may list the same texture again; its colours are needed only once,
                    // and each repeat would multiply the comparisons made for every text.
                    if (std::find(tubeTextures.begin(), tubeTextures.end(), path) != tubeTextures.end())
                        continue;
                    tubeTextures.push_back(path);
                    const auto texture = Engine::AssetDatabase::Load<Engine::Texture2D>(path);
                    // Both colours go in, so a text has to stand out from the average of the
                    // tube's wall and also from its glowing lines.
                    tube.push_back(MeanColor(*texture));
                    tube.push_back(BrightColor(*texture));
                }
            }
            for (const auto& [name, inner] : value.items()) FindTubeColours(inner);
        } else if (value.is_array()) {
            for (const Json& inner : value) FindTubeColours(inner);
        }
    }

    // The state colours a selectable (anything with state colours) puts on its target graphic, its
    // own unless it names one. The pressed colour lasts only while the finger or button is down.
    void FindTints(const Json& object, const std::string& path) {
        for (const Json& component : object.value("components", Json::array())) {
            const Json fields = component.value("fields", Json::object());
            const std::string type = component.value("type", "");
            // Testing for the colour fields as well as the three type names lets other component
            // types with state colours count as selectable.
            const bool selectable = type == "Button" || type == "Toggle" || type == "InputField" ||
                                    fields.contains("normalColor") || fields.contains("selectedColor");
            if (!selectable) continue;
            // The target is looked up later by the path Walk builds, root name and child names
            // joined with slashes, so a named target has to be written in that same form.
            const std::string target = fields.value("targetGraphic", path);
            tints[target] = {FieldColor(&component, "normalColor", Color::White()),
                             FieldColor(&component, "highlightedColor", {0.96f, 0.96f, 0.96f, 1}),
                             FieldColor(&component, "selectedColor", {0.96f, 0.96f, 0.96f, 1})};
        }
        for (const Json& child : object.value("children", Json::array()))
            FindTints(child, path + "/" + child["name"].get<std::string>());
    }

    // Every colour an image can show: its colour times each picture it may carry and each state tint.
    std::vector<Color> ImageColours(const Json& object, const Json& image, const std::string& path) {
        // All the object's components are searched, not just the image, because another component
        // on it may hold the pictures the image is switched to.
        std::vector<std::string> sprites;
        for (const Json& component : object["components"]) CollectSprites(component, "", sprites);
        std::vector<Color> pictures;
        for (const std::string& sprite : sprites)
            pictures.push_back(MeanColor(*Engine::AssetDatabase::Load<Engine::Sprite>(sprite)->texture()));
        // White leaves the other factors of the product unchanged, so an image without a picture
        // shows its plain colour; an image without tints gets the same treatment below.
        if (pictures.empty()) pictures.push_back(Color::White());
        const auto tinted = tints.find(path);
        const std::vector<Color> states =
            tinted == tints.end() ? std::vector<Color>{Color::White()} : tinted->second;
        // The list holds one entry per pairing of picture and state: two pictures with three state
        // tints give six colours.
        std::vector<Color> colours;
        for (const Color& picture : pictures) {
            for (const Color& state : states)
                colours.push_back(
                    Multiply(Multiply(FieldColor(&image, "color", Color::White()), picture), state));
        }
        return colours;
    }

    // The backdrops are the opaque colours that may lie behind this object. They are taken by
    // value, so what an image adds reaches its own subtree but not its siblings.
    void Walk(const std::string& file, const Json& object, const std::string& path,
              std::vector<Color> backdrops) {
        // The image is laid down before the text is checked, so a text on the same object is
        // measured against that image. The list grows by multiplication: five backdrops under an
        // image of three colours become fifteen.
        if (const Json* image = Component(object, "Image")) {
            std::vector<Color> over;
            for (const Color& colour : ImageColours(object, *image, path)) {
                for (const Color& below : backdrops) over.push_back(Over(colour, below));
            }
            backdrops = over;
        }
        if (const Json* text = Component(object, "Text"))
            Check(file + ": " + path, FieldColor(text, "color", Color::White()), backdrops);
        for (const Json& child : object.value("children", Json::array())) {
            Walk(file, child, path + "/" + child["name"].get<std::string>(), backdrops);
        }
    }

    void Check(const std::string& where, const Color& text, const std::vector<Color>& backdrops) {
        ++texts;
        for (const Color& backdrop : backdrops) {
            // A translucent text is judged by the colour it ends up with on this backdrop, not by
            // the colour written in its field.
            const Color drawn = Over(text, backdrop);
            const float ratio = ContrastRatio(drawn, backdrop);
            if (ratio < minimumContrast) {
                failures.push_back({where, ratio, "text " + Hex(drawn) + " over " + Hex(backdrop)});
                // One entry per text is enough, so the reported ratio is that of the first
                // backdrop that falls short, not necessarily the worst.
                return;
            }
        }
    }

    void WalkFile(const fs::path& file) {
        const Json document = Read(file);
        const std::string name = fs::relative(file, fs::path(SPIRALRUN_SOURCE_DIR)).string();
        // A file holds either a list under "objects" or a single "object"; one with neither adds
        // no roots and is passed over. The pointers lead into document, which has to outlive both
        // loops.
        std::vector<const Json*> roots;
        if (document.contains("objects")) {
            for (const Json& object : document["objects"]) roots.push_back(&object);
        } else if (document.contains("object")) {
            roots.push_back(&document["object"]);
        }
        // The tints of all roots are gathered before any walk, because a selectable may tint an
        // object that Walk would reach before the selectable itself.
        for (const Json* root : roots) FindTints(*root, (*root)["name"].get<std::string>());
        for (const Json* root : roots) Walk(name, *root, (*root)["name"].get<std::string>(), tube);
    }

    std::vector<std::string> tubeTextures;
    std::vector<Color> tube;
    std::map<std::string, std::vector<Color>> tints;
    std::vector<Failure> failures;
    int texts = 0;
};

TEST_F(InterfaceContrast, EveryTextStandsOutFromWhatItIsDrawnOver) {
    const fs::path assets = fs::path(SPIRALRUN_SOURCE_DIR) / "assets";
    // This has to come before the files are walked: the tube colours are the bottom layer, and
    // without them there would be nothing to compare a text with.
    FindTubeColours(Read(assets / "scenes" / "Game.json"));
    ASSERT_GE(tubeTextures.size(), 4u) << "the themes' tube textures";
    std::vector<fs::path> files{assets / "scenes" / "Game.json"};
    for (const char* folder : {"prefabs", "resources"}) {
        for (const auto& entry : fs::directory_iterator(assets / folder)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
    }
    for (const fs::path& file : files) WalkFile(file);
    // Guards against an empty pass, where a changed file layout would leave no texts to find and
    // so no failures.
    EXPECT_GT(texts, 40) << "texts found";
    std::string report;
    for (const Failure& failure : failures) {
        report +=
            "  " + failure.where + ": " + std::to_string(failure.ratio) + ":1, " + failure.detail + "\n";
    }
    EXPECT_TRUE(failures.empty()) << "texts below " << minimumContrast << ":1\n" << report;
}

TEST(ContrastRatio, MatchesTheWcagFigures) {
    EXPECT_NEAR(ContrastRatio(Color::White(), Color::Black()), 21.0f, 0.01f);
    EXPECT_NEAR(ContrastRatio(Color::White(), Color::White()), 1.0f, 0.001f);
    // #777777 on white is the classic just-failing grey (4.48:1).
    EXPECT_NEAR(ContrastRatio({0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}, Color::White()), 4.48f,
                0.01f);
    const Color halfWhite = Over({1, 1, 1, 0.5f}, Color::Black());
    EXPECT_NEAR(halfWhite.r, 0.5f, 1e-6f);
}

}  // namespace
