/*
 * Writes small JSON descriptions to disk, loads them through AssetDatabase and checks either the
 * mesh or texture that comes back or the text of the error. The database is shared by the whole
 * process, so the fixture points its root at a scratch folder before a case and restores the
 * repository's assets after it. One parameterized suite covers descriptions that load, the other
 * those that must be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/reflect/SceneLoadError.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetDatabase.h"
#include "game/content/ContentAssets.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// A scratch assets folder holding the one file a case writes.
class ContentAssetsTest : public ::testing::Test {
protected:
    void SetUp() override { AssetDatabase::SetRoot(root_.path()); }
    // Assets loaded from the scratch folder are dropped before the root moves back, so later tests
    // in this process do not meet them.
    void TearDown() override {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(fs::path(SPIRALRUN_SOURCE_DIR) / "assets");
    }
    // An output stream does not create folders, so they are made first. The temporary stream
    // closes at the end of its statement, which puts the text on disk before the caller loads it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }

    // GoogleTest builds a new fixture for each case, so cases can reuse a path such as
    // meshes/Shell.json.
    Testing::TempFolder root_{"content-assets"};
};

struct KindCase {
    const char* file;
    const char* json;
    bool isMesh;
};

// The base already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class ContentKind : public ContentAssetsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ContentKind, LoadsFromItsParametersAndIsNamedAfterItsFile) {
    Write(GetParam().file, GetParam().json);
    std::shared_ptr<Asset> asset = AssetDatabase::LoadAny(GetParam().file);
    if (GetParam().isMesh) {
        auto mesh = std::dynamic_pointer_cast<Mesh>(asset);
        ASSERT_TRUE(mesh);
        EXPECT_FALSE(mesh->triangles.empty());
    } else {
        auto texture = std::dynamic_pointer_cast<Texture2D>(asset);
        ASSERT_TRUE(texture);
        // Both texture cases ask for 32 pixels, the flag through "width" and the icon through
        // "size".
        EXPECT_EQ(texture->width(), 32);
    }
    EXPECT_EQ(asset->name, fs::path(GetParam().file).stem().string());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ContentKind,
    ::testing::Values(
        KindCase{
            "meshes/Shell.json",
            R"({"kind": "tubeShell", "radius": 9, "length": 50, "sides": 8, "inner": true, "outer": true, "uvTiling": [2, 1]})",
            true},
        KindCase{"meshes/Craft.json", R"({"kind": "craftHull", "trim": "#00e5ff"})", true},
        KindCase{
            "textures/Flag.json",
            R"({"kind": "flag", "width": 32, "bands": ["#000000", [1, 0, 0]], "share": 0.3, "background": "#13203AE6"})",
            false},
        KindCase{"textures/Icon.json", R"({"kind": "icon", "glyph": "share", "size": 32, "badge": "ring"})",
                 false}),
    [](const auto& param) { return fs::path(param.param.file).stem().string(); });

// A piece of tube bent by the shader draws outside its own shape; its bounds widen as asked.
TEST_F(ContentAssetsTest, ATubeShellsBoundsWidenByItsPadding) {
    Write("meshes/Shell.json",
          R"({"kind": "tubeShell", "radius": 9, "length": 50, "boundsPadding": [30, 20, 0]})");
    const auto shell = AssetDatabase::Load<Mesh>("meshes/Shell.json");
    // Padding is added to the half-size: 9 + 30 = 39. Spread over the full width it would give 9 +
    // 15 = 24.
    EXPECT_NEAR(shell->bounds().extents.x, 9.0f + 30.0f, 1e-3f);
    EXPECT_NEAR(shell->bounds().extents.y, 9.0f + 20.0f, 1e-3f);
    // With no padding along z, half of the length 50 remains.
    EXPECT_NEAR(shell->bounds().extents.z, 25.0f, 1e-3f);
}

struct BadParameter {
    const char* json;
    const char* expected;  // part of the message
};

class BadContentKind : public ContentAssetsTest, public ::testing::WithParamInterface<BadParameter> {};

TEST_P(BadContentKind, FailsNamingTheFileAndTheProblem) {
    // Flags and icons go to this meshes path too: the "kind" key, not the folder, decides what is
    // built.
    Write("meshes/Bad.json", GetParam().json);
    // Stays empty if nothing is thrown, and then both searches below fail. An exception of another
    // type escapes the handler and fails the case as well.
    std::string error;
    try {
        (void)AssetDatabase::LoadAny("meshes/Bad.json");
    } catch (const SceneLoadError& failure) {
        error = failure.what();
    }
    EXPECT_NE(error.find("meshes/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentKind,
    ::testing::Values(BadParameter{R"({"kind": "tubeShell", "radius": "wide"})", "\"radius\""},
                      BadParameter{R"({"kind": "flag"})", "\"bands\""},
                      BadParameter{R"({"kind": "flag", "bands": ["#000000", "blue"]})", "\"bands\""},
                      BadParameter{R"({"kind": "flag", "bands": ["#000000"], "share": 0})", "\"share\""},
                      BadParameter{R"({"kind": "icon"})", "\"glyph\""},
                      BadParameter{R"({"kind": "icon", "glyph": "sparkle"})", "known: soundOn"},
                      BadParameter{R"({"kind": "icon", "glyph": "pause", "badge": "star"})", "\"badge\""},
                      BadParameter{R"({"kind": "icon", "glyph": "pause", "size": 4})", "\"size\""}));

}  // namespace
