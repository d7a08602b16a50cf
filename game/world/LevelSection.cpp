/*
 * Prepares one copy of each template in an inactive pool, then builds the tube by copying from
 * that pool. The order of the pool's children carries meaning: the first piece if there is one,
 * then the last piece if there is one, then the middle pieces. GenerateBlock relies on this order
 * and on blockCount, which the caller sets back to 0 whenever the section starts again.
 */
#include "game/world/LevelSection.h"

#include "engine/core/Log.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(LevelSection)

void LevelSection::Describe(Engine::TypeBuilder<LevelSection>& type) {
    type.Name("Halvex.Spiralrun.LevelSection")
        .Field("sectionLength", &LevelSection::sectionLength)
        .Field("randomiseRotation", &LevelSection::randomiseRotation)
        .Field("tunnelTexturesData", &LevelSection::tunnelTexturesData)
        .Field("firstBlock", &LevelSection::firstBlock)
        .Field("lastBlock", &LevelSection::lastBlock)
        .Field("blocks", &LevelSection::blocks);
}

void LevelSection::Initialise() {
    // At least one middle piece is required; without one no pool is made, and GenerateBlock
    // requires a pool.
    if (blocks.empty()) {
        Engine::Log::Error("No LevelBlock objects found in section " + gameObject()->name());
        return;
    }
    Engine::GameObject* active = Engine::GameObject::Create("ActiveBlocks", transform());
    Engine::GameObject* pool = Engine::GameObject::Create("BlockPool", transform());
    pool->SetActive(false);
    activeBlocks = active->transform();
    blockPool = pool->transform();
    if (firstBlock) {
        InitBlock(*firstBlock);
        // The end pieces come on top of the configured length: 10 with both ends becomes 12, laid
        // as the first piece, ten random ones and the last. Each further call would lengthen the
        // section again.
        sectionLength += 1;
    }
    if (lastBlock) {
        InitBlock(*lastBlock);
        sectionLength += 1;
    }
    for (const auto& block : blocks) InitBlock(block.Require());
}

void LevelSection::InitBlock(LevelBlock& blockTemplate) {
    Engine::GameObject* copy = Engine::Object::Instantiate(*blockTemplate.gameObject());
    auto* block = copy->GetComponent<LevelBlock>();
    block->CalcBounds();
    block->Init(tunnelTexturesData);
    copy->transform()->SetParent(blockPool.Get());
}

// Also the pool index of the first middle piece.
int LevelSection::SpecialCount() const {
    return (firstBlock ? 1 : 0) + (lastBlock ? 1 : 0);
}

LevelBlock* LevelSection::GenerateBlock(float zPos, Engine::RandomGenerator& random) {
    Engine::Transform& pool = blockPool.Require();
    int index = 0;
    if (blockCount == 0 && firstBlock) {
        // An exact comparison, so sectionLength has to be a whole number for the last piece to
        // appear: at 12 it is chosen when blockCount is 11.
        index = 0;
    } else if (sectionLength - 1 == static_cast<float>(blockCount) && lastBlock) {
        index = firstBlock ? 1 : 0;
    } else {
        // With both ends and four middle pieces the pool holds six children, and the draw covers
        // indexes 2 to 5.
        index = random.Range(SpecialCount(), pool.childCount());
    }
    Engine::GameObject* copy =
        Engine::Object::Instantiate(*pool.GetChild(index)->gameObject(), activeBlocks.Get());
    copy->transform()->position({0, 0, zPos});
    if (randomiseRotation) {
        // Eighth turns about the tube's axis: 3 gives 135 degrees, 7 gives 315.
        const int turns = random.Range(0, 8);
        copy->transform()->localEulerAngles({0, 0, static_cast<float>(turns) * 45.0f});
    }
    auto* block = copy->GetComponent<LevelBlock>();
    ++blockCount;
    return block;
}

}  // namespace Halvex::Spiralrun
