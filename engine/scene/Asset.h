#pragma once

#include <string>

namespace Engine {

// Base of everything the asset database loads: meshes, materials, textures, clips, prefabs...
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
    std::string path;  // relative to the assets folder; empty for assets made in code
};

}  // namespace Engine
