/*
 * Writes small asset files into a scratch folder and loads them through the asset database,
 * checking both the loaded objects and the messages of failed loads. The fixture points the
 * database at that folder, supplies a working unlit shader for materials to refer to, and restores
 * the usual root afterwards. Tests write their files first and then load by path relative to the
 * root; those that expect a failure go through LoadError, which turns the exception into text.
 * Only the broken shader test needs a graphics device.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/reflect/SceneLoadError.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetDatabase.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// A scratch assets folder holding the files a test writes.
class RenderAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "shaders");
        AssetDatabase::SetRoot(root_.path());
        const fs::path shaders = fs::path(SPIRALRUN_SOURCE_DIR) / "assets" / "shaders";
        // The real shader sources are copied in because the scratch folder is now the root, and
        // the paths in the JSON are looked up from there.
        for (const char* file : {"unlit.vert", "unlit_texture.frag"})
            fs::copy_file(shaders / file, root_ / "shaders" / file);
        Write(
            "shaders/Unlit.json",
            R"({"kind": "shader", "vertex": "shaders/unlit.vert", "fragment": "shaders/unlit_texture.frag"})");
    }
    // The database's root and the current device are shared by the whole program, so both are put
    // back before the next test. The folder itself goes later, with the fixture's members.
    void TearDown() override {
        RenderDevice::SetCurrent(nullptr);
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(fs::path(SPIRALRUN_SOURCE_DIR) / "assets");
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads it. An existing file of that name is replaced.
        std::ofstream(root_ / path) << text;
    }
    // The load's error message; empty when it loaded.
    template <typename A>
    std::string LoadError(const std::string& path) {
        // Only SceneLoadError becomes text. Any other exception leaves this function and fails the
        // test, so a load must report its problems through that type.
        try {
            (void)AssetDatabase::Load<A>(path);
        } catch (const SceneLoadError& error) {
            return error.what();
        }
        return {};
    }

    Testing::TempFolder root_{"render-assets"};
};

struct KindCase {
    const char* file;
    const char* json;
    bool isMesh;
};

class ProceduralKind : public RenderAssetsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ProceduralKind, LoadsFromItsParametersAndIsNamedAfterItsFile) {
    Write(GetParam().file, GetParam().json);
    // LoadAny is given no type, so the file's own "kind" has to select the class; the casts below
    // check the choice.
    std::shared_ptr<Asset> asset = AssetDatabase::LoadAny(GetParam().file);
    if (GetParam().isMesh) {
        auto mesh = std::dynamic_pointer_cast<Mesh>(asset);
        ASSERT_TRUE(mesh);
        EXPECT_FALSE(mesh->triangles.empty());
    } else {
        auto texture = std::dynamic_pointer_cast<Texture2D>(asset);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), 32);
    }
    // The name is the file name without folder or extension, so meshes/Box.json gives Box.
    EXPECT_EQ(asset->name, fs::path(GetParam().file).stem().string());
}

// Several entries leave parameters out, such as the wedge that gives only a height, so those must
// fall back to defaults. The file stems also serve as test names and must therefore be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProceduralKind,
    ::testing::Values(
        KindCase{"meshes/Box.json", R"({"kind": "box", "size": [1, 2, 3]})", true},
        KindCase{"meshes/Ring.json", R"({"kind": "ringGap", "gapAngle": 45, "gapCenter": 0})", true},
        KindCase{"meshes/Wedge.json", R"({"kind": "wedge", "height": 2})", true},
        KindCase{"meshes/Quad.json", R"({"kind": "quad", "size": [3, 1]})", true},
        KindCase{"textures/Grid.json", R"({"kind": "grid", "width": 32, "height": 32, "line": [0, 1, 1]})",
                 false},
        KindCase{"textures/Hex.json", R"({"kind": "hexagons", "width": 32, "height": 32})", false},
        KindCase{"textures/Stripes.json", R"({"kind": "stripes", "width": 32, "height": 32, "count": 2})",
                 false},
        KindCase{"textures/Gradient.json", R"({"kind": "gradient", "width": 32, "height": 32, "bands": 4})",
                 false}),
    [](const auto& param) { return fs::path(param.param.file).stem().string(); });

struct BadParameter {
    const char* json;
    // Kept to the parameter's name, so the rest of the wording can change without breaking the
    // test.
    const char* expected;  // part of the message
};

class BadProceduralKind : public RenderAssetsTest, public ::testing::WithParamInterface<BadParameter> {};

TEST_P(BadProceduralKind, FailsNamingTheFileAndTheProblem) {
    Write("meshes/Bad.json", GetParam().json);
    // Loading as the base Asset lets one test cover mesh and texture kinds alike.
    const std::string error = LoadError<Asset>("meshes/Bad.json");
    EXPECT_NE(error.find("meshes/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// The cases are a box size with two numbers instead of three, a line colour with only one, an
// inner radius of 5 beyond an outer radius of 4, and a stripe count of zero.
INSTANTIATE_TEST_SUITE_P(Cases, BadProceduralKind,
                         ::testing::Values(BadParameter{R"({"kind": "box", "size": [1, 2]})", "\"size\""},
                                           BadParameter{R"({"kind": "grid", "line": [2]})", "\"line\""},
                                           BadParameter{
                                               R"({"kind": "ringGap", "innerRadius": 5, "outerRadius": 4})",
                                               "innerRadius"},
                                           BadParameter{R"({"kind": "stripes", "count": 0})", "count"}));

TEST_F(RenderAssetsTest, MaterialReadsShaderTextureColourAndProperties) {
    // The texture is written before the material because loading the material follows its
    // references to the shader and the texture.
    Write("textures/Grid.json", R"({"kind": "grid", "width": 8, "height": 8})");
    Write("materials/Glow.json",
          R"({"kind": "material", "shader": "shaders/Unlit.json", "mainTexture": "textures/Grid.json",
        "color": [1, 0.5, 0, 1], "tiling": [4, 2], "queue": "Additive", "floats": {"_Glow": 2.5}, "vectors": {"_Tint": [0, 1, 0, 1]}})");
    const auto material = AssetDatabase::Load<Material>("materials/Glow.json");
    ASSERT_TRUE(material->shader());
    EXPECT_EQ(material->mainTexture()->path, "textures/Grid.json");
    EXPECT_EQ(material->color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(material->mainTextureScale(), Vector2(4, 2));
    EXPECT_EQ(material->queue(), RenderQueue::Additive);
    // Entries under "floats" and "vectors" are read back by the same names they have in the file.
    EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 2.5f);
    EXPECT_EQ(material->GetVector("_Tint"), Vector4(0, 1, 0, 1));
}

TEST_F(RenderAssetsTest, MissingTextureNamesTheMaterialAndTheTexture) {
    Write("materials/Broken.json",
          R"({"kind": "material", "shader": "shaders/Unlit.json", "mainTexture": "textures/missing.png"})");
    // The failure arises in the texture but is met while loading the material. The message must
    // carry both paths, so that a reader can find the missing file and what refers to it.
    const std::string error = LoadError<Material>("materials/Broken.json");
    EXPECT_NE(error.find("materials/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("textures/missing.png"), std::string::npos) << error;
}

TEST_F(RenderAssetsTest, PngTexturesAndSpritesLoad) {
    Texture2D picture(4, 2);
    picture.Fill({1, 0, 0, 1});
    std::string error;
    fs::create_directories(root_ / "textures");
    ASSERT_TRUE(picture.WritePng(root_ / "textures" / "red.png", error)) << error;
    // The rectangle is in pixels. On the 4 by 2 texture, 2 by 2 from the corner covers 2/4 = 0.5
    // of the width and 2/2 = 1 of the height, which is the UV rectangle expected below.
    Write("sprites/Red.json", R"({"kind": "sprite", "texture": "textures/red.png", "rect": [0, 0, 2, 2]})");
    const auto sprite = AssetDatabase::Load<Sprite>("sprites/Red.json");
    EXPECT_EQ(sprite->texture()->width(), 4);
    EXPECT_EQ(sprite->uvRect(), Vector4(0, 0, 0.5f, 1));
    // The extension is right but the content is no image, so the decoding has to fail and the
    // error must name the file.
    std::ofstream(root_ / "textures" / "junk.png") << "junk";
    EXPECT_NE(LoadError<Texture2D>("textures/junk.png").find("textures/junk.png"), std::string::npos);
}

TEST_F(RenderAssetsTest, BrokenShaderNamesTheAssetAndTheCompilerMessage) {
    GlesDevice* device = Testing::GlesTestContext::Device();
    ASSERT_TRUE(device);
    // With a device current, a shader is compiled as it loads, so the compile error comes out of
    // the load itself.
    RenderDevice::SetCurrent(device);
    // The fragment stage uses a name that is never declared. Finding that name in the error shows
    // that the compiler's own message was passed on, next to the paths of the asset and the stage.
    Write("shaders/broken.frag",
          "#version 300 es\nprecision highp float;\nout vec4 c;\nvoid main() { c = undefinedThing; }\n");
    Write("shaders/Broken.json",
          R"({"kind": "shader", "vertex": "shaders/unlit.vert", "fragment": "shaders/broken.frag"})");
    const std::string error = LoadError<Shader>("shaders/Broken.json");
    EXPECT_NE(error.find("shaders/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("shaders/broken.frag"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
    // A good shader builds at load with the device up.
    EXPECT_TRUE(AssetDatabase::Load<Shader>("shaders/Unlit.json")->Gpu());
}

// This test makes no device current, so the missing stage file must be noticed when the sources
// are read, without any compiling.
TEST_F(RenderAssetsTest, ShaderWithAMissingStageFileNamesIt) {
    Write("shaders/Half.json",
          R"({"kind": "shader", "vertex": "shaders/unlit.vert", "fragment": "shaders/nowhere.frag"})");
    const std::string error = LoadError<Shader>("shaders/Half.json");
    EXPECT_NE(error.find("shaders/nowhere.frag"), std::string::npos) << error;
}

}  // namespace
