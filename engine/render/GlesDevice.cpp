/*
 * Draws meshes through OpenGL ES 3.0 and keeps the GPU copies of meshes, textures and programs in
 * step with the assets they hang off. A frame runs BeginFrame, then BeginCamera followed by that
 * view's Draw calls, then EndScene and EndFrame, with the window's context current. Draw builds
 * the shader if it has to, sets the pass state, sends uniforms, binds the mesh and issues the
 * call. State mirrors what GL was last told so that repeated settings are skipped, which means a
 * GL change made here has to update the mirror too.
 */
#include "engine/render/GlesDevice.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/SceneLoadError.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"

namespace Engine {
namespace {

// GPU objects must not be deleted once the context is gone (assets can outlive the window).
using ContextAlive = std::shared_ptr<bool>;

// Fixed attribute locations shared by UploadMesh and PrepareShader, so a mesh's vertex array fits
// every program without asking it for locations.
enum Attribute : GLuint { positionAttribute = 0, normalAttribute = 1, uvAttribute = 2, colorAttribute = 3 };

// One interleaved vertex of 12 floats, 48 bytes: position at byte 0, normal at 12, uv at 24,
// colour at 32. UploadMesh passes these offsets to GL, and the shader inputs must agree with the
// component counts.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// The vertex array remembers the attribute layout and the index buffer, so binding `vao` alone is
// enough to draw.
class MeshGpu final : public GpuResource {
public:
    explicit MeshGpu(ContextAlive alive) : alive_(std::move(alive)) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    ~MeshGpu() override {
        // The flag turns false when the device that made these ids is destroyed; from then on they
        // mean nothing and are dropped without a GL call.
        if (!*alive_) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Set by UploadMesh; Draw uses it rather than the asset's own triangle list, so it matches
    // what is in the buffer.
    GLsizei indexCount = 0;

private:
    // Shared ownership keeps the flag readable after the device itself has gone.
    ContextAlive alive_;
};

class TextureGpu final : public GpuResource {
public:
    explicit TextureGpu(ContextAlive alive) : alive_(std::move(alive)) { glGenTextures(1, &id); }
    ~TextureGpu() override {
        if (*alive_) glDeleteTextures(1, &id);
    }
    GLuint id = 0;

private:
    ContextAlive alive_;
};

// Values the device supplies itself. None marks a uniform that is looked up in the material and
// then among the shader globals.
enum class Builtin { None, ObjectToWorld, MatrixV, MatrixVP, CameraPosition, FogColor, FogParams };

// One active uniform as found after linking. `unit` has a meaning only for samplers.
struct Uniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    GLint unit = 0;
    Builtin builtin = Builtin::None;
};

class ProgramGpu final : public GpuResource {
public:
    explicit ProgramGpu(ContextAlive alive) : alive_(std::move(alive)) {}
    ~ProgramGpu() override {
        // The id is still 0 if glCreateProgram was never reached or failed.
        if (*alive_ && id != 0) glDeleteProgram(id);
    }
    GLuint id = 0;
    std::vector<Uniform> uniforms;
    // Uniforms live in the program: they are sent again only for a new camera or material.
    std::uint64_t passStamp = 0;
    // Compared by address only and never followed, so it may outlast the material.
    const Material* lastMaterial = nullptr;

private:
    ContextAlive alive_;
};

// Exact, case-sensitive match; a name outside the table is treated as a material parameter.
Builtin BuiltinFor(const std::string& name) {
    static const std::array<std::pair<const char*, Builtin>, 6> table{
        {{"_ObjectToWorld", Builtin::ObjectToWorld},
         {"_MatrixV", Builtin::MatrixV},
         {"_MatrixVP", Builtin::MatrixVP},
         {"_WorldSpaceCameraPos", Builtin::CameraPosition},
         {"_FogColor", Builtin::FogColor},
         {"_FogParams", Builtin::FogParams}}};
    for (const auto& [text, builtin] : table) {
        if (name == text) return builtin;
    }
    return Builtin::None;
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one character, so that data() has room even when the driver reports no log. GL's
    // length counts the terminator, which the loop below trims along with trailing newlines.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns a compiled shader that the caller must delete. `what` opens the error text, so it should
// name the shader and the stage.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& what) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the shader is deleted, since it goes with it.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw SceneLoadError(what + " did not compile: " + log);
    }
    return shader;
}

void CollectUniforms(ProgramGpu& program) {
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below writes to the program in use, so this one must be current first. It stays
    // current, which PrepareShader records.
    glUseProgram(program.id);
    GLint nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        std::array<char, 256> name{};
        GLsizei length = 0;
        GLint size = 0;
        Uniform u;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), name.size(), &length, &size, &u.type,
                           name.data());
        u.name.assign(name.data(), static_cast<std::size_t>(length));
        u.location = glGetUniformLocation(program.id, u.name.c_str());
        u.builtin = BuiltinFor(u.name);
        if (u.type == GL_SAMPLER_2D) {
            // Samplers get units 0, 1, 2 and so on in the order GL lists them, and keep them for
            // the program's life. Later only the textures on those units change.
            u.unit = nextUnit++;
            glUniform1i(u.location, u.unit);
        }
        program.uniforms.push_back(std::move(u));
    }
}

// Rebuilds the whole vertex and index data, whatever part of the mesh changed, and leaves the
// mesh's vertex array bound so that Draw can go straight on.
void UploadMesh(MeshGpu& gpu, const Mesh& mesh) {
    std::vector<Vertex> vertices(mesh.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        std::memcpy(v.position, &mesh.vertices[i].x, sizeof v.position);
        // Optional streams may be missing or shorter than the positions: the vertices left over
        // get an upward normal, uv (0, 0) and white.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
    }
    // Bound before the buffers, because the index buffer binding and the attribute pointers are
    // recorded in whichever vertex array is current.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    // Indices are 32-bit, matching GL_UNSIGNED_INT in Draw.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_DYNAMIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(positionAttribute, 3, offsetof(Vertex, position));
    attribute(normalAttribute, 3, offsetof(Vertex, normal));
    attribute(uvAttribute, 2, offsetof(Vertex, uv));
    attribute(colorAttribute, 4, offsetof(Vertex, color));
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    // Recorded last: equal versions are what tells BindMesh that no upload is needed.
    gpu.version = mesh.version();
}

// Each level the 2x2 average of the one above, as the driver's own would be. Made here: a software
// driver makes them with a blit whose shaders it compiles first, which held up the first frame.
void UploadMipLevels(const Texture2D& texture) {
    // A copy, because the loop swaps this buffer with the level it has just made.
    std::vector<std::uint8_t> above = texture.RawPixels();
    std::vector<std::uint8_t> level;
    int width = texture.width();
    int height = texture.height();
    // Runs down to 1x1, since a mipmapped filter needs the full chain. An 8x2 texture gets 4x1,
    // 2x1 and 1x1 as levels 1 to 3.
    for (GLint index = 1; width > 1 || height > 1; ++index) {
        const int w = std::max(1, width / 2);
        const int h = std::max(1, height / 2);
        level.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        const auto at = [width](int x, int y) {
            return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) *
                   4;
        };
        for (int y = 0; y < h; ++y) {
            // The clamp matters once a side has shrunk to 1: both samples then take row 0 and
            // count it twice. With an odd side the last row or column is left out: width 5 gives 2
            // texels, made from columns 0-1 and 2-3.
            const int y0 = std::min(2 * y, height - 1);
            const int y1 = std::min(2 * y + 1, height - 1);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, width - 1);
                const int x1 = std::min(2 * x + 1, width - 1);
                for (std::size_t c = 0; c < 4; ++c) {
                    const unsigned sum = above[at(x0, y0) + c] + above[at(x1, y0) + c] +
                                         above[at(x0, y1) + c] + above[at(x1, y1) + c];
                    // Adding 2 before dividing rounds to the nearest value, halves up: a sum of 10
                    // gives 3, a sum of 9 gives 2.
                    level[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                           static_cast<std::size_t>(x)) *
                              4 +
                          c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        // The finished level is the source of the next one, and the old source's memory is reused
        // for its output.
        above.swap(level);
        width = w;
        height = h;
    }
}

// Replaces the image and sampling settings of `gpu` on the active texture unit, then records the
// version that TextureFor compares.
void UploadTexture(TextureGpu& gpu, const Texture2D& texture) {
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows are tightly packed, so GL must not expect padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.RawPixels().data());
    const bool point = texture.filterMode == FilterMode::Point;
    const GLint wrap = texture.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Without mip levels the filter must not be a mipmapped one. GL's default is, and would leave
    // the texture incomplete.
    GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
    if (texture.mipmaps) {
        UploadMipLevels(texture);
        // One mip level per sample: trilinear costs software rasterisers a lot for little on these patterns.
        minFilter = point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture.version();
}

}  // namespace

// The device's GL objects and its record of the GL state, kept out of the header so that no GL
// types are needed there.
struct GlesDevice::State {
    // Ids never repeat, so GPU copies made for an earlier device (context) are never reused.
    static inline std::uint64_t lastId = 0;
    std::uint64_t id = ++lastId;
    // Handed to every GPU copy made here; the destructor sets it to false through this pointer and
    // all of them see it.
    ContextAlive alive = std::make_shared<bool>(true);
    CameraView camera;
    Matrix4 viewProjection{1.0f};
    int width = 0;
    int height = 0;
    // Stands in wherever a material has no texture for a sampler.
    std::shared_ptr<Texture2D> white;
    GLuint boundProgram = 0;
    std::uint64_t passStamp = 0;  // moves with every camera, so programs refresh their camera values
    // Texture id last bound on each unit. Zero is never a generated id, so filling with 0 forces
    // the next bind through.
    std::array<GLuint, 16> unitTextures{};
    // Fixed-function state as last set; -1 when unknown.
    int blend = -1;
    int depthWrite = -1;
    int cullBack = -1;
    bool frameCleared = false;  // the first camera (or the frame's end) clears everything once
    // The 3D view's own target while the screen is denser than scenePixelRatioCap; 0 when unused.
    GLuint sceneFramebuffer = 0;
    GLuint sceneColor = 0;
    GLuint sceneDepth = 0;
    // Size the renderbuffers were last allocated at; BindSceneTarget reallocates only when it
    // changes.
    int sceneWidth = 0;
    int sceneHeight = 0;
    bool sceneTargetBound = false;
};

GlesDevice::GlesDevice(Window& window) : window_(window), state_(std::make_unique<State>()) {
    state_->white = std::make_shared<Texture2D>(1, 1);
    state_->white->name = "white";
    state_->white->mipmaps = false;
    Log::Info("render: " + VersionString());
}

GlesDevice::~GlesDevice() {
    // Our own white texture goes with the context; every other GPU copy now only forgets its ids.
    state_->white.reset();
    // These ids have no alive flag to guard them, so the context must still be current when the
    // device is destroyed.
    if (state_->sceneFramebuffer != 0) {
        glDeleteFramebuffers(1, &state_->sceneFramebuffer);
        glDeleteRenderbuffers(1, &state_->sceneColor);
        glDeleteRenderbuffers(1, &state_->sceneDepth);
    }
    *state_->alive = false;
}

std::string GlesDevice::VersionString() const {
    // glGetString returns null without a usable context, hence the fallback texts.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "unknown GL") + " on " +
           (renderer ? renderer : "unknown renderer");
}

// `width` and `height` are the screen's size in pixels. The mirrored state is forgotten first, so
// the first draw sets everything again.
void GlesDevice::BeginFrame(int width, int height) {
    BeginStats();
    // Other code (the interface's drawing) may have touched GL state since the last frame.
    state_->blend = state_->depthWrite = state_->cullBack = -1;
    state_->unitTextures.fill(0);
    state_->boundProgram = 0;
    state_->width = width;
    state_->height = height;
    // Clockwise triangles count as front faces, so CullMode::Back removes the counter-clockwise
    // ones.
    glFrontFace(GL_CW);
    // Equal depth passes, so a surface can be drawn again exactly over itself.
    glDepthFunc(GL_LEQUAL);
    state_->frameCleared = false;
    // At pixel ratio 3 the scale is 2/3, so a 1200x900 screen is drawn at 800x600. At a ratio of 2
    // or less it is 1 and cameras draw straight to the screen.
    const float sceneScale = std::min(1.0f, scenePixelRatioCap / Screen::pixelRatio());
    if (sceneScale < 1.0f && width > 0 && height > 0) {
        BindSceneTarget(std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * sceneScale))),
                        std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * sceneScale))));
    } else {
        glViewport(0, 0, width, height);
    }
}

void GlesDevice::BindSceneTarget(int width, int height) {
    State& s = *state_;
    if (s.sceneFramebuffer == 0) {
        glGenFramebuffers(1, &s.sceneFramebuffer);
        glGenRenderbuffers(1, &s.sceneColor);
        glGenRenderbuffers(1, &s.sceneDepth);
    }
    // The size starts at 0x0 and BeginFrame asks for at least 1x1, so the first call always
    // allocates and attaches.
    if (s.sceneWidth != width || s.sceneHeight != height) {
        glBindRenderbuffer(GL_RENDERBUFFER, s.sceneColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, s.sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.sceneDepth);
        s.sceneWidth = width;
        s.sceneHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFramebuffer);
    glViewport(0, 0, width, height);
    s.sceneTargetBound = true;
}

// Scales the smaller 3D view up to the screen and makes the screen the target again, at its full
// viewport. Does nothing when the view was not drawn apart, or on a second call.
void GlesDevice::EndScene() {
    State& s = *state_;
    if (!s.sceneTargetBound) return;
    s.sceneTargetBound = false;
    if (!s.frameCleared) {
        // No camera drew (a cover over the screen): the frame's end clears the screen instead.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, s.width, s.height);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied. Linear filtering smooths the enlargement, and GL permits it for
    // colour but not for depth.
    glBlitFramebuffer(0, 0, s.sceneWidth, s.sceneHeight, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    // The default framebuffer is covered whole: the frame's end has nothing left to clear.
    s.frameCleared = true;
}

void GlesDevice::BeginCamera(const CameraView& camera) {
    state_->camera = camera;
    // The view applies first, then the projection, as _MatrixVP expects to be multiplied by a
    // world position on its right.
    state_->viewProjection = camera.projection * camera.view;
    GLbitfield mask = 0;
    // The frame's first camera clears both buffers even if it asks for neither, to black if it
    // gave no colour. Later cameras clear just what they ask for, so they can layer over the
    // picture.
    if (camera.clearColor || !state_->frameCleared) {
        const Color c = camera.clearColor ? camera.background : Color::Black();
        glClearColor(c.r, c.g, c.b, c.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearDepth || !state_->frameCleared) {
        // glClear obeys the depth mask, so a blended draw before this would otherwise keep the
        // depth from being cleared. The mirror is updated with it.
        glDepthMask(GL_TRUE);
        state_->depthWrite = 1;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0) glClear(mask);
    state_->frameCleared = true;
    ++state_->passStamp;
}

// Builds the program once per device and hangs it off the shader. A compile or link failure throws
// SceneLoadError and leaves the shader's slot as it was.
void GlesDevice::PrepareShader(Shader& shader) {
    if (shader.Gpu() && shader.Gpu()->deviceId == state_->id) return;
    const std::string what = "shader '" + shader.path + "'";
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, shader.vertexSource,
                                 what + ": vertex stage '" + shader.vertexPath + "'");
    GLuint fragment = 0;
    try {
        fragment = CompileStage(GL_FRAGMENT_SHADER, shader.fragmentSource,
                                what + ": fragment stage '" + shader.fragmentPath + "'");
    } catch (...) {
        // Only the vertex stage exists at this point and nothing owns it yet, so it is deleted by
        // hand before the error goes on.
        glDeleteShader(vertex);
        throw;
    }
    auto program = std::make_unique<ProgramGpu>(state_->alive);
    program->id = glCreateProgram();
    glAttachShader(program->id, vertex);
    glAttachShader(program->id, fragment);
    // Locations take effect at link time, so they must be bound before glLinkProgram.
    glBindAttribLocation(program->id, positionAttribute, "a_position");
    glBindAttribLocation(program->id, normalAttribute, "a_normal");
    glBindAttribLocation(program->id, uvAttribute, "a_uv");
    glBindAttribLocation(program->id, colorAttribute, "a_color");
    glLinkProgram(program->id);
    // The stages are still attached, so GL only marks them and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    // `program` is still owned here, so the throw deletes the GL program too, after its log has
    // been read.
    if (ok != GL_TRUE) throw SceneLoadError(what + " did not link: " + InfoLog(program->id, true));
    CollectUniforms(*program);
    program->deviceId = state_->id;
    // CollectUniforms left this program in use; without this line Draw would compare against the
    // earlier one.
    state_->boundProgram = program->id;
    shader.Gpu() = std::move(program);
}

// Sets blending, depth writes and culling for one draw, touching GL only where the mirror differs.
// BeginFrame's -1 makes the first draw set all three.
void GlesDevice::ApplyPassState(const Shader& shader, RenderQueue queue) {
    const int blend = static_cast<int>(queue);
    if (state_->blend != blend) {
        if (queue == RenderQueue::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Both weigh the source by its alpha. Source 0.8 at alpha 0.5 over 0.4 gives 0.4 + 0.4
            // = 0.8 when additive, and 0.4 + 0.2 = 0.6 for ordinary transparency.
            glBlendFunc(GL_SRC_ALPHA, queue == RenderQueue::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        glEnable(GL_DEPTH_TEST);
        state_->blend = blend;
    }
    // Blended surfaces are still tested against depth but never write it, so they do not hide what
    // is drawn behind them later.
    const int depthWrite = shader.zWrite && queue == RenderQueue::Opaque ? 1 : 0;
    if (state_->depthWrite != depthWrite) {
        glDepthMask(depthWrite != 0 ? GL_TRUE : GL_FALSE);
        state_->depthWrite = depthWrite;
    }
    const int cullBack = shader.cull == CullMode::Back ? 1 : 0;
    if (state_->cullBack != cullBack) {
        if (cullBack != 0) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        state_->cullBack = cullBack;
    }
}

unsigned GlesDevice::TextureFor(const Texture2D* texture) {
    if (texture == nullptr) texture = state_->white.get();
    auto& gpu = texture->Gpu();
    // A copy from an earlier device holds ids of another context, so it is replaced rather than
    // refreshed.
    if (!gpu || gpu->deviceId != state_->id) {
        gpu = std::make_unique<TextureGpu>(state_->alive);
        gpu->deviceId = state_->id;
    }
    auto& typed = static_cast<TextureGpu&>(*gpu);
    if (typed.version != texture->version()) {
        UploadTexture(typed, *texture);
        state_->unitTextures.fill(0);  // the upload rebound the active unit
    }
    return typed.id;
}

void GlesDevice::SetUniforms(const DrawCommand& command, const Shader& shader) {
    auto& program = static_cast<ProgramGpu&>(*shader.Gpu());
    const Material& material = *command.material;
    // A new program has stamp 0 and the first camera moves the device's to 1, so its first draw
    // sends everything.
    const bool newPass = program.passStamp != state_->passStamp;
    // A new camera also counts as a new material, so material values are read again at least once
    // per view.
    const bool newMaterial = newPass || program.lastMaterial != &material;
    program.passStamp = state_->passStamp;
    program.lastMaterial = &material;
    for (const Uniform& u : program.uniforms) {
        if (u.builtin == Builtin::ObjectToWorld) {
            glUniformMatrix4fv(u.location, 1, GL_FALSE, &command.objectToWorld[0][0]);
            continue;
        }
        if (u.type == GL_SAMPLER_2D) {
            // Samplers are checked on every draw, because units are shared between programs and
            // another may have changed them. BindTexture skips the ones that already match.
            BindTexture(u.unit, TextureFor(material.GetTexture(u.name).get()));
            continue;
        }
        // Camera and fog values go out once per view and program, material values also when the
        // material changes.
        if (!(u.builtin == Builtin::None ? newMaterial : newPass)) continue;
        // `continue` here moves on to the next uniform; only None breaks out to the material
        // lookup below.
        switch (u.builtin) {
            case Builtin::ObjectToWorld:
                continue;
            case Builtin::MatrixV:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, &state_->camera.view[0][0]);
                continue;
            case Builtin::MatrixVP:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, &state_->viewProjection[0][0]);
                continue;
            case Builtin::CameraPosition:
                glUniform3fv(u.location, 1, &state_->camera.position.x);
                continue;
            case Builtin::FogColor: {
                const Color c = RenderSettings::fogColor();
                glUniform4f(u.location, c.r, c.g, c.b, c.a);
                continue;
            }
            case Builtin::FogParams:
                // x and y are the fog's start and end distances; z is 1 with fog on and 0 with it
                // off.
                glUniform3f(u.location, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                            RenderSettings::fog() ? 1.0f : 0.0f);
                continue;
            case Builtin::None:
                break;
        }
        // The material's own value wins, then the shader global, then zero. Uniforms of other
        // types are not written here.
        if (u.type == GL_FLOAT) {
            auto it = material.Floats().find(u.name);
            const float* global =
                it == material.Floats().end() ? Shader::FindGlobalFloat(u.name) : &it->second;
            glUniform1f(u.location, global ? *global : 0.0f);
        } else if (u.type == GL_FLOAT_VEC4 || u.type == GL_FLOAT_VEC3 || u.type == GL_FLOAT_VEC2) {
            auto it = material.Vectors().find(u.name);
            const Vector4* found =
                it == material.Vectors().end() ? Shader::FindGlobalVector(u.name) : &it->second;
            const Vector4 v = found ? *found : Vector4(0.0f);
            // Materials store four components; the smaller types take the leading two or three.
            if (u.type == GL_FLOAT_VEC4) glUniform4fv(u.location, 1, &v.x);
            if (u.type == GL_FLOAT_VEC3) glUniform3fv(u.location, 1, &v.x);
            if (u.type == GL_FLOAT_VEC2) glUniform2fv(u.location, 1, &v.x);
        }
    }
}

void GlesDevice::BindTexture(int unit, unsigned texture) {
    // at() throws for a unit beyond the 16 tracked, which limits a shader to 16 samplers.
    auto& bound = state_->unitTextures.at(static_cast<std::size_t>(unit));
    if (bound == texture) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    bound = texture;
}

// Leaves the mesh's vertex array bound either way: UploadMesh binds it while filling it, and
// otherwise it is bound here.
void GlesDevice::BindMesh(const Mesh& mesh) {
    auto& gpu = mesh.Gpu();
    if (!gpu || gpu->deviceId != state_->id) {
        gpu = std::make_unique<MeshGpu>(state_->alive);
        gpu->deviceId = state_->id;
    }
    auto& typed = static_cast<MeshGpu&>(*gpu);
    if (typed.version != mesh.version()) {
        UploadMesh(typed, mesh);
    } else {
        glBindVertexArray(typed.vao);
    }
}

void GlesDevice::Draw(const DrawCommand& command) {
    if (!command.mesh || !command.material || command.mesh->triangles.empty()) return;
    Shader* shader = command.material->shader().get();
    // A shader that failed once keeps its error text and is skipped from then on, so the failure
    // is logged once and not every frame.
    if (!shader || !shader->buildError.empty()) return;
    if (!shader->Gpu() || shader->Gpu()->deviceId != state_->id) {
        try {
            PrepareShader(*shader);
        } catch (const SceneLoadError& error) {
            shader->buildError = error.what();
            Log::Error(std::string("render: ") + error.what());
            return;
        }
    }
    const auto& program = static_cast<const ProgramGpu&>(*shader->Gpu());
    if (state_->boundProgram != program.id) {
        glUseProgram(program.id);
        state_->boundProgram = program.id;
    }
    ApplyPassState(*shader, command.queue);
    SetUniforms(command, *shader);
    // Must come before the copy is read below, since this call may create or replace it.
    BindMesh(*command.mesh);
    const auto& mesh = static_cast<const MeshGpu&>(*command.mesh->Gpu());
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    // Three indices make a triangle: 36 indices count as 12.
    CountDraw(mesh.indexCount / 3);
}

void GlesDevice::EndFrame() {
    EndStats();
    // With no camera this frame, the back buffer would otherwise show whatever it held before.
    if (!state_->frameCleared) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Unbound so that an index buffer bound by later code is not recorded into the last mesh's
    // vertex array.
    glBindVertexArray(0);
    window_.Present();
}

void GlesDevice::Finish() {
    // Blocks until the GPU has completed all the commands given so far.
    glFinish();
}

// Copies the current screen into a new texture, or returns null before a frame with a real size
// has begun. This ends the 3D view's own target, so later draws this frame go to the screen at
// full size.
std::shared_ptr<Texture2D> GlesDevice::ReadPixels() {
    if (state_->width <= 0 || state_->height <= 0) return nullptr;
    // The picture is the screen's: a 3D view still in its own target goes up first.
    EndScene();
    // A frame that drew nothing yet reads as cleared, not as whatever the last frame left.
    if (!state_->frameCleared) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        state_->frameCleared = true;
    }
    auto texture = std::make_shared<Texture2D>(state_->width, state_->height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL writes the bottom row first, four bytes per pixel, so RawPixels must hold width * height
    // * 4 bytes.
    glReadPixels(0, 0, state_->width, state_->height, GL_RGBA, GL_UNSIGNED_BYTE, texture->RawPixels().data());
    texture->name = "screen";
    return texture;
}

}  // namespace Engine
