#pragma once

#include <cstdint>

namespace Engine {

// What a device keeps for an asset on the GPU (buffers, a texture, a program). The asset owns it,
// so the GPU copy goes when the asset goes; `version` says which edit of the asset it mirrors.
class GpuResource {
public:
    virtual ~GpuResource() = default;
    std::uint64_t version = 0;
    std::uint64_t deviceId = 0;  // the device (and so the context) it was made in
};

}  // namespace Engine
