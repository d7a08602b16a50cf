#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/world/LevelBlock.h"
#include "game/world/TunnelTextureData.h"

namespace Engine {
class RandomGenerator;
}

namespace Halvex::Spiralrun {

// A stretch of tube: an optional first and last piece and random middle pieces, copied from a
// hidden pool of prepared templates.
class LevelSection : public Engine::Component {
    ENGINE_COMPONENT(LevelSection)
public:
    static void Describe(Engine::TypeBuilder<LevelSection>& type);

    float sectionLength = 10;
    bool randomiseRotation = true;
    std::vector<TunnelTextureData> tunnelTexturesData;
    Engine::Ref<LevelBlock> firstBlock;
    Engine::Ref<LevelBlock> lastBlock;
    std::vector<Engine::Ref<LevelBlock>> blocks;
    Engine::Ref<Engine::Transform> activeBlocks;
    Engine::Ref<Engine::Transform> blockPool;
    int blockCount = 0;

    void Initialise();
    void InitBlock(LevelBlock& blockTemplate);
    // Picks and turns the piece with the course's own random numbers.
    LevelBlock* GenerateBlock(float zPos, Engine::RandomGenerator& random);
    [[nodiscard]] bool IsSectionCompleted() const { return sectionLength <= static_cast<float>(blockCount); }
    void Reset() { blockCount = 0; }
    void StartSection() { blockCount = 0; }

private:
    [[nodiscard]] int SpecialCount() const;
};

}  // namespace Halvex::Spiralrun
