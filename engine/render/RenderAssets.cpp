/*
 * Turns asset description files into meshes, textures, shaders, materials and sprites, and
 * registers a maker for each kind with AssetDatabase. On a load, the registered callback wraps the
 * path and JSON in AssetParams, calls the maker, clears the new asset's name and then widens mesh
 * bounds if the file asks for it. Makers that depend on other assets go back through
 * AssetDatabase, so a material's shader and textures are loaded while the material is being made.
 * PNG files take a shorter path: they are registered by extension and decoded directly, without
 * parameters.
 */
#include "engine/render/RenderAssets.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/SceneLoadError.h"
#include "engine/render/AssetParams.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureGenerator.h"
#include "engine/scene/AssetDatabase.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// A shader stage's source, read as any asset is: inside the assets folder and of a bounded size.
std::string ReadText(const std::string& owner, const std::string& file) {
    try {
        return AssetDatabase::ReadFile(file);
    } catch (const SceneLoadError& error) {
        // The database's message concerns the stage file alone; the rethrow puts the shader asset
        // in front, so the reader learns which asset asked for it.
        throw SceneLoadError("asset '" + owner + "': " + error.what());
    }
}

// Loads an asset that another asset refers to. A load error is reported again through the outer
// file's params under `key`, so a broken texture inside a material points at the material's own
// entry.
template <typename A>
std::shared_ptr<A> LoadNested(const AssetParams& params, std::string_view key, const std::string& file) {
    try {
        return AssetDatabase::Load<A>(file);
    } catch (const SceneLoadError& error) {
        params.Fail(key, error.what());
    }
}

// The pattern of the procedural makers: a default-constructed Def supplies the fallback for each
// key, so the defaults live in the Def alone and not here. Values are passed on as read; range
// checks are no part of these makers.
std::shared_ptr<Asset> MakeBox(const AssetParams& p) {
    BoxDef def;
    def.size = p.Vec3("size", def.size);
    def.center = p.Vec3("center", def.center);
    return MeshGenerator::Box(def);
}

// A new RingGapDef field takes effect from files only once it is read here, under the key that
// files will use.
std::shared_ptr<Asset> MakeRingGap(const AssetParams& p) {
    RingGapDef def;
    def.innerRadius = p.Float("innerRadius", def.innerRadius);
    def.outerRadius = p.Float("outerRadius", def.outerRadius);
    def.depth = p.Float("depth", def.depth);
    def.gapAngle = p.Float("gapAngle", def.gapAngle);
    def.gapCenter = p.Float("gapCenter", def.gapCenter);
    def.sides = p.Int("sides", def.sides);
    return MeshGenerator::RingGap(def);
}

std::shared_ptr<Asset> MakeWedge(const AssetParams& p) {
    WedgeDef def;
    def.width = p.Float("width", def.width);
    def.height = p.Float("height", def.height);
    def.length = p.Float("length", def.length);
    return MeshGenerator::Wedge(def);
}

std::shared_ptr<Asset> MakeQuad(const AssetParams& p) {
    QuadDef def;
    def.size = p.Vec2("size", def.size);
    return MeshGenerator::Quad(def);
}

std::shared_ptr<Asset> MakeGrid(const AssetParams& p) {
    GridDef def;
    def.width = p.Int("width", def.width);
    def.height = p.Int("height", def.height);
    def.background = p.ColorValue("background", def.background);
    def.line = p.ColorValue("line", def.line);
    def.cellsX = p.Int("cellsX", def.cellsX);
    def.cellsY = p.Int("cellsY", def.cellsY);
    def.lineWidth = p.Float("lineWidth", def.lineWidth);
    def.glow = p.Float("glow", def.glow);
    return TextureGenerator::Grid(def);
}

std::shared_ptr<Asset> MakeHexagons(const AssetParams& p) {
    HexagonsDef def;
    def.width = p.Int("width", def.width);
    def.height = p.Int("height", def.height);
    def.background = p.ColorValue("background", def.background);
    def.line = p.ColorValue("line", def.line);
    // Only cellsX is a parameter here; unlike in MakeGrid, there is no cellsY to read.
    def.cellsX = p.Int("cellsX", def.cellsX);
    def.lineWidth = p.Float("lineWidth", def.lineWidth);
    def.glow = p.Float("glow", def.glow);
    return TextureGenerator::Hexagons(def);
}

std::shared_ptr<Asset> MakeStripes(const AssetParams& p) {
    StripesDef def;
    def.width = p.Int("width", def.width);
    def.height = p.Int("height", def.height);
    def.colorA = p.ColorValue("colorA", def.colorA);
    def.colorB = p.ColorValue("colorB", def.colorB);
    def.count = p.Int("count", def.count);
    def.vertical = p.Bool("vertical", def.vertical);
    def.duty = p.Float("duty", def.duty);
    def.softness = p.Float("softness", def.softness);
    return TextureGenerator::Stripes(def);
}

std::shared_ptr<Asset> MakeGradient(const AssetParams& p) {
    GradientDef def;
    def.width = p.Int("width", def.width);
    def.height = p.Int("height", def.height);
    def.from = p.ColorValue("from", def.from);
    def.to = p.ColorValue("to", def.to);
    def.vertical = p.Bool("vertical", def.vertical);
    def.mirrored = p.Bool("mirrored", def.mirrored);
    def.bands = p.Int("bands", def.bands);
    return TextureGenerator::Gradient(def);
}

// Maps the "queue" text to the enum. An absent or empty value gives the caller's fallback, and the
// match is case-sensitive, so "opaque" is an error. The function ends in Fail without a return
// value, so it relies on Fail not returning.
RenderQueue ParseQueue(const AssetParams& p, RenderQueue fallback) {
    const std::string text = p.String("queue", "");
    if (text.empty()) return fallback;
    if (text == "Opaque") return RenderQueue::Opaque;
    if (text == "Transparent") return RenderQueue::Transparent;
    if (text == "Additive") return RenderQueue::Additive;
    p.Fail("queue", "expected \"Opaque\", \"Transparent\" or \"Additive\", got \"" + text + "\"");
}

// Builds a shader from two stage files and its render state. The sources are read before the
// device is asked to prepare the shader, and without a current device that step is skipped, so
// shaders can also be loaded with no renderer running.
std::shared_ptr<Asset> MakeShader(const AssetParams& p) {
    auto shader = std::make_shared<Shader>();
    shader->path = p.path();
    shader->vertexPath = p.String("vertex", "");
    shader->fragmentPath = p.String("fragment", "");
    // Both stages are required, but one key is reported at a time: with both missing, the error
    // names "vertex".
    if (shader->vertexPath.empty() || shader->fragmentPath.empty()) {
        p.Fail(shader->vertexPath.empty() ? "vertex" : "fragment",
               "a shader names its vertex and fragment files");
    }
    shader->vertexSource = ReadText(p.path(), shader->vertexPath);
    shader->fragmentSource = ReadText(p.path(), shader->fragmentPath);
    shader->queue = ParseQueue(p, RenderQueue::Opaque);
    // The default depends on the queue parsed just above, so the order matters: an opaque shader
    // writes depth, while a transparent or additive one does not unless the file says so.
    shader->zWrite = p.Bool("zWrite", shader->queue == RenderQueue::Opaque);
    const std::string cull = p.String("cull", "Back");
    if (cull != "Back" && cull != "Off") p.Fail("cull", "expected \"Back\" or \"Off\"");
    shader->cull = cull == "Back" ? CullMode::Back : CullMode::Off;
    // With a device up, a shader that does not build stops the load instead of drawing nothing later.
    if (RenderDevice* device = RenderDevice::Current()) device->PrepareShader(*shader);
    return shader;
}

// Copies the optional "floats", "vectors" and "textures" objects into the material, each entry's
// key serving as the property name. Errors name the exact entry, such as "floats.glow", rather
// than the whole group.
void ReadMaterialProperties(const AssetParams& p, Material& material) {
    if (const Json* floats = p.Find("floats")) {
        if (!floats->is_object()) p.Fail("floats", "expected an object of numbers");
        for (const auto& [key, value] : floats->items()) {
            if (!value.is_number()) p.Fail("floats." + key, "expected a number");
            material.SetFloat(key, value.get<float>());
        }
    }
    if (const Json* vectors = p.Find("vectors")) {
        if (!vectors->is_object()) p.Fail("vectors", "expected an object of 4-number arrays");
        for (const auto& [key, value] : vectors->items()) {
            Color c;
            // Vectors share the colour parser, so r, g, b, a become x, y, z, w in that order.
            if (!AssetParams::ParseColor(value, c)) p.Fail("vectors." + key, "expected 3 or 4 numbers");
            material.SetVector(key, Vector4(c.r, c.g, c.b, c.a));
        }
    }
    if (const Json* textures = p.Find("textures")) {
        if (!textures->is_object()) p.Fail("textures", "expected an object of texture paths");
        for (const auto& [key, value] : textures->items()) {
            if (!value.is_string()) p.Fail("textures." + key, "expected a texture path");
            material.SetTexture(key, LoadNested<Texture2D>(p, "textures." + key, value.get<std::string>()));
        }
    }
}

// Makes a material from its shader, the built-in properties and then the free-form ones. The
// shader comes first because the Material constructor takes it.
std::shared_ptr<Asset> MakeMaterial(const AssetParams& p) {
    const std::string shaderPath = p.String("shader", "");
    if (shaderPath.empty()) p.Fail("shader", "a material names its shader");
    auto material = std::make_shared<Material>(LoadNested<Shader>(p, "shader", shaderPath));
    // Checked first so that a material without this key loads no texture at all.
    if (p.Has("mainTexture")) {
        material->mainTexture(LoadNested<Texture2D>(p, "mainTexture", p.String("mainTexture", "")));
    }
    material->color(p.ColorValue("color", Color::White()));
    material->mainTextureScale(p.Vec2("tiling", Vector2(1.0f)));
    material->mainTextureOffset(p.Vec2("offset", Vector2(0.0f)));
    // Without the key the material keeps the queue it already has; that same queue is the
    // fallback, so an empty string changes nothing either.
    if (p.Has("queue")) material->queue(ParseQueue(p, material->queue()));
    ReadMaterialProperties(p, *material);
    return material;
}

std::shared_ptr<Asset> MakeSprite(const AssetParams& p) {
    auto texture = LoadNested<Texture2D>(p, "texture", p.String("texture", ""));
    // The default rect covers the full texture in pixels: a 256 by 128 texture gives (0, 0, 256,
    // 128). The texture must therefore be loaded before the rect is read.
    const Vector4 whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Sprite::Create(texture, p.Vec4("rect", whole), p.Vec2("pivot", Vector2(0.5f)));
}

// Decode takes bytes while ReadFile returns a string, hence the copy. A null texture is the sign
// of failure, and the decoder's own text goes into the exception.
std::shared_ptr<Asset> LoadPng(const std::string& path) {
    const std::string file = AssetDatabase::ReadFile(path);
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    std::string error;
    auto texture = Texture2D::Decode(bytes, error);
    if (!texture) throw SceneLoadError("asset '" + path + "': not a readable PNG (" + error + ")");
    return texture;
}

// Meshes moved by a vertex shader (a bend of the world) draw outside their own shape; "boundsPadding"
// widens their bounds by that much on each side so culling keeps them.
std::shared_ptr<Asset> WithBoundsPadding(std::shared_ptr<Asset> asset, const AssetParams& params) {
    // Textures, shaders and other assets that are not meshes give null here and pass through
    // unchanged, so the callback can run this on whatever a maker returns.
    auto* mesh = dynamic_cast<Mesh*>(asset.get());
    if (!mesh || !params.Has("boundsPadding")) return asset;
    Bounds bounds = mesh->bounds();
    // Negative padding counts as zero for each axis, so bounds can grow but not shrink: extents
    // (1, 1, 1) with padding (2, -1, 0) become (3, 1, 1). The centre stays where it was.
    bounds.extents += glm::max(params.Vec3("boundsPadding", Vector3(0.0f)), Vector3(0.0f));
    mesh->bounds(bounds);
    return asset;
}

}  // namespace

// `make` is a plain function pointer captured by value, so the stored callback does not depend on
// this call's arguments staying alive. A maker has to return a non-null asset, since its name is
// cleared without a check, and the callback needs a JSON description, which it dereferences.
void RenderAssets::RegisterKind(const char* kind, Maker make) {
    AssetDatabase::RegisterKind(kind, [make](const std::string& path, const Json* description) {
        const AssetParams params(path, *description);
        std::shared_ptr<Asset> asset = make(params);
        // Named after their file by the database, like loaded assets.
        asset->name.clear();
        return WithBoundsPadding(std::move(asset), params);
    });
}

// These strings are part of the asset file format: renaming one breaks the files that use it.
void RenderAssets::RegisterKinds() {
    RegisterKind("box", MakeBox);
    RegisterKind("ringGap", MakeRingGap);
    RegisterKind("wedge", MakeWedge);
    RegisterKind("quad", MakeQuad);
    RegisterKind("grid", MakeGrid);
    RegisterKind("hexagons", MakeHexagons);
    RegisterKind("stripes", MakeStripes);
    RegisterKind("gradient", MakeGradient);
    RegisterKind("shader", MakeShader);
    RegisterKind("material", MakeMaterial);
    RegisterKind("sprite", MakeSprite);
    // PNGs have no description, so the JSON argument is ignored and neither the name clearing nor
    // "boundsPadding" applies to them.
    AssetDatabase::RegisterExtension(".png",
                                     [](const std::string& path, const Json*) { return LoadPng(path); });
}

}  // namespace Engine
