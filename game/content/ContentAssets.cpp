/*
 * Translates the parameters of an asset description into the definition structs of the mesh and
 * texture makers. A parameter that is left out falls back to the default already in the struct,
 * except for a flag's bands and an icon's glyph, which must be given. RegisterKinds ties each
 * builder to its kind name. The checks rely on Fail not returning, since the code after them uses
 * the checked values.
 */
#include "game/content/ContentAssets.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/AssetParams.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture2D.h"
#include "game/content/GameMeshes.h"
#include "game/content/GameTextures.h"

namespace Halvex::Spiralrun {
namespace {

// Ranges are not checked here: GameMeshes::TubeShell throws std::invalid_argument for a size or
// count it cannot build.
std::shared_ptr<Engine::Asset> MakeTubeShell(const Engine::AssetParams& p) {
    TubeShellDef def;
    def.radius = p.Float("radius", def.radius);
    def.length = p.Float("length", def.length);
    def.sides = p.Int("sides", def.sides);
    def.segments = p.Int("segments", def.segments);
    def.inner = p.Bool("inner", def.inner);
    def.outer = p.Bool("outer", def.outer);
    def.uvTiling = p.Vec2("uvTiling", def.uvTiling);
    return GameMeshes::TubeShell(def);
}

std::shared_ptr<Engine::Asset> MakeCraftHull(const Engine::AssetParams& p) {
    CraftHullDef def;
    def.length = p.Float("length", def.length);
    def.width = p.Float("width", def.width);
    def.height = p.Float("height", def.height);
    def.body = p.ColorValue("body", def.body);
    def.trim = p.ColorValue("trim", def.trim);
    return GameMeshes::CraftHull(def);
}

std::shared_ptr<Engine::Asset> MakeFlag(const Engine::AssetParams& p) {
    FlagDef def;
    def.width = p.Int("width", def.width);
    def.height = p.Int("height", def.height);
    def.vertical = p.Bool("vertical", def.vertical);
    def.crossColor = p.ColorValue("crossColor", def.crossColor);
    def.crossWidth = p.Float("crossWidth", def.crossWidth);
    def.share = p.Float("share", def.share);
    if (def.share <= 0.0f || def.share > 1.0f) p.Fail("share", "expected a part of the width within (0, 1]");
    def.background = p.ColorValue("background", def.background);
    const nlohmann::json* bands = p.Find("bands");
    // Covers a missing entry, a value that is not a list and an empty list, so the loop below has
    // at least one band to read.
    if (bands == nullptr || !bands->is_array() || bands->empty())
        p.Fail("bands", "expected a list of colours");
    // The listed colours replace whatever bands the definition starts with.
    def.bands.clear();
    for (const nlohmann::json& band : *bands) {
        Engine::Color color;
        if (!Engine::AssetParams::ParseColor(band, color)) p.Fail("bands", "each band is a colour");
        def.bands.push_back(color);
    }
    return GameTextures::Flag(def);
}

std::shared_ptr<Engine::Asset> MakeIcon(const Engine::AssetParams& p) {
    IconDef def;
    def.size = p.Int("size", def.size);
    // Has to come before the try block below, which reports every std::invalid_argument under
    // "glyph"; a bad size caught there would be blamed on the wrong parameter.
    if (def.size < 8 || def.size > 1024) p.Fail("size", "expected 8..1024 pixels");
    def.glyph = p.String("glyph", "");
    if (def.glyph.empty()) p.Fail("glyph", "an icon names its glyph");
    const std::string badge = p.String("badge", "none");
    // Unknown names are rejected here, so the last branch of the choice below stands for "none"
    // alone.
    if (badge != "none" && badge != "disc" && badge != "ring")
        p.Fail("badge", "expected \"none\", \"disc\" or \"ring\"");
    def.badge = badge == "disc" ? IconBadge::Disc : badge == "ring" ? IconBadge::Ring : IconBadge::None;
    def.color = p.ColorValue("color", def.color);
    def.badgeColor = p.ColorValue("badgeColor", def.badgeColor);
    try {
        // Icon checks the glyph name during this call, before any painting, which is why a wrong
        // name can be reported here.
        return GameTextures::Icon(def);
    } catch (const std::invalid_argument& error) {
        p.Fail("glyph", error.what());
    }
}

}  // namespace

void ContentAssets::RegisterKinds() {
    Engine::RenderAssets::RegisterKind("tubeShell", MakeTubeShell);
    Engine::RenderAssets::RegisterKind("craftHull", MakeCraftHull);
    Engine::RenderAssets::RegisterKind("flag", MakeFlag);
    Engine::RenderAssets::RegisterKind("icon", MakeIcon);
}

}  // namespace Halvex::Spiralrun
