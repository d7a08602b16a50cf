#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Asset.h"

namespace Engine {

enum class CullMode { Back, Off };

// A GLSL ES 3.00 program as two source files plus its pass and state, and the global values every
// program can read (a uniform a material does not set falls back to the global of the same name).
class Shader final : public Asset {
public:
    std::string vertexPath;
    std::string fragmentPath;
    std::string vertexSource;
    std::string fragmentSource;
    RenderQueue queue = RenderQueue::Opaque;
    bool zWrite = true;
    CullMode cull = CullMode::Back;

    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    [[nodiscard]] static float GetGlobalFloat(std::string_view name);
    [[nodiscard]] static Vector4 GetGlobalVector(std::string_view name);
    [[nodiscard]] static const float* FindGlobalFloat(std::string_view name);
    [[nodiscard]] static const Vector4* FindGlobalVector(std::string_view name);
    static void ClearGlobals();

    // Set when the device could not build the program; draws with it are skipped.
    std::string buildError;
    std::unique_ptr<GpuResource>& Gpu() const { return gpu_; }

private:
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace Engine
