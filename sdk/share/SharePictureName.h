#pragma once

#include <string>

namespace Platform {

// The name a shared picture is kept or downloaded under: "spiralrun-20240310-142233", the moment of
// the share in local time, without its extension.
class SharePictureName {
public:
    SharePictureName() = delete;

    [[nodiscard]] static std::string Now();
};

}  // namespace Platform
