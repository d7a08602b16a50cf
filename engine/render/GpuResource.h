#pragma once

#include <cstdint>

namespace Engine {

// What a device keeps for an asset on the GPU (buffers, a texture, a program). The asset owns it,
// so the GPU copy goes when the asset goes; `version` says which edit of the asset it mirrors.
class GpuResource {
public:
    virtual ~GpuResource() = default;
    std::uint64_t version = 0;
};

}  // namespace Engine
