/*
 * Moves the tube instead of the craft: each frame the placed pieces slide back, those wholly
 * behind the camera are destroyed and new ones are laid at the far end. currentZ is where the next
 * piece goes and falls by the distance travelled, while zOffset adds up that same distance and
 * shifts the curve shared with the bend shader. OnStart has to gather and initialise the sections
 * before the first update, because generation draws its pieces from them.
 */
#include "game/world/LevelManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneManager.h"
#include "game/content/TubeBend.h"
#include "game/player/GameStateQuery.h"
#include "game/player/PlayerControl.h"
#include "game/world/LevelBlock.h"
#include "game/world/LevelSection.h"

namespace Halvex::Spiralrun {

Engine::Ref<LevelManager> LevelManager::instance;

ENGINE_DEFINE_COMPONENT(LevelManager)

void LevelManager::Describe(Engine::TypeBuilder<LevelManager>& type) {
    // Its first-frame hook must run before the game controller's, which resets the tube.
    type.Name("Halvex.Spiralrun.LevelManager")
        .Order(-100)
        .Field("tunnelLength", &LevelManager::tunnelLength)
        .Field("bendFreq", &LevelManager::bendFreq)
        .Field("bendAmp", &LevelManager::bendAmp);
}

Engine::Vector3 LevelManager::CalcOffset(float zPos) const {
    return TubeBend::Offset(zPos, zOffset, bendAmp, bendFreq);
}

PlayerControl* LevelManager::Player() {
    return instance ? instance->player.Get() : nullptr;
}

bool LevelManager::EnableGeneration() {
    return instance->enableGeneration;
}

void LevelManager::EnableGeneration(bool value) {
    instance->enableGeneration = value;
}

void LevelManager::OnStart() {
    instance = this;
    // Drawn from the shared generator, so a seeded launch lays out its menus' tube the same too.
    courseRandom.Seed(static_cast<std::uint64_t>(Engine::Random::Range(0, std::numeric_limits<int>::max())));
    sections.clear();
    for (LevelSection* section : GetComponentsInChildren<LevelSection>(true)) sections.emplace_back(section);
    player = gameObject()->scene()->FindObjectOfType<PlayerControl>(true);
    activeBlocks.clear();
    for (auto& section : sections) section->Initialise();
    // With the default length of 500, fog starts at 350 and is full at 500, the distance up to
    // which Generate fills the tube, so new pieces appear inside the fog.
    Engine::RenderSettings::fogStartDistance(tunnelLength * 0.7f);
    Engine::RenderSettings::fogEndDistance(tunnelLength);
    Engine::RenderSettings::fog(true);
    enableGeneration = true;
}

float LevelManager::CurrentSpeed() const {
    const PlayerControl& craft = player.Require();
    float speed = craft.crashed ? 0.0f : craft.Speed();
    // Tested last, so the menu speed also replaces the zero of a crashed craft.
    if (GameStateQuery::CurrentState() == GameState::InMenus) speed = menuSpeed;
    return speed;
}

float LevelManager::ClosedBehind() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) return 0.0f;
    // A camera at z = -6 needs 2 + 6 = 8 units of tube behind the origin; one at z = 3 would give
    // -1, which is clamped to 0.
    return std::max(0.0f, behindCameraMargin - camera->transform()->position().z);
}

void LevelManager::OnUpdate() {
    const float distance = Engine::Time::deltaTime() * CurrentSpeed();
    currentZ -= distance;
    // Scrolling comes before generating because currentZ has already moved. With currentZ at 505
    // and a distance of 10, the last piece's far end slides to 495 and the new piece is laid
    // there; generated first, it would be scrolled as well and overlap by 10.
    ScrollAndRecycle(distance);
    Generate();
    zOffset += distance;
    // CalcOffset reads zOffset, so this follows the addition; otherwise the shader would get this
    // frame's distance with the last frame's camera offset.
    cameraOffset = CalcOffset(0);
    PublishCurve();
}

void LevelManager::ScrollAndRecycle(float distance) {
    const float behind = ClosedBehind();
    for (std::size_t i = 0; i < activeBlocks.size();) {
        LevelBlock& block = activeBlocks[i].Require();
        Engine::Transform* t = block.transform();
        t->position(t->position() - t->forward() * distance);
        // The origin is the near end, so the far end must have passed too: a piece 50 long with 8
        // units kept behind goes once z drops below -58.
        if (t->position().z < -block.BlockLength() - behind) {
            activeBlocks.erase(activeBlocks.begin() + static_cast<std::ptrdiff_t>(i));
            Engine::Object::Destroy(block.gameObject());
            continue;  // the next piece now sits at index i
        }
        ++i;
    }
}

void LevelManager::Generate() {
    // While generation is held, currentZ keeps falling, and the whole gap is filled in one call
    // after release: from 300 to 500, that is four pieces of 50. The flag is tested again before
    // each piece.
    while (enableGeneration && currentZ < tunnelLength) {
        LevelSection& section = sections.at(static_cast<std::size_t>(currentSectionIdx)).Require();
        LevelBlock* block = section.GenerateBlock(currentZ, courseRandom);
        activeBlocks.emplace_back(block);
        currentZ += block->BlockLength();
        if (section.IsSectionCompleted()) {
            ++currentSectionIdx;
            // Wraps to 1, not 0, so section 0 is laid only at the start or after a Reset.
            if (currentSectionIdx == static_cast<int>(sections.size())) currentSectionIdx = 1;
            // The count may be left from an earlier round; kept, it would end the section after a
            // single piece.
            sections[static_cast<std::size_t>(currentSectionIdx)]->blockCount = 0;
        }
    }
}

void LevelManager::PublishCurve() const {
    Engine::Shader::SetGlobalFloat(TubeBend::zOffsetName, zOffset);
    Engine::Shader::SetGlobalFloat(TubeBend::bendName, bendAmp);
    Engine::Shader::SetGlobalFloat(TubeBend::bendFreqName, bendFreq);
    Engine::Shader::SetGlobalVector(TubeBend::cameraOffsetName,
                                    Engine::Vector4(cameraOffset.x, cameraOffset.y, cameraOffset.z, 0));
}

void LevelManager::OnDestroy() {
    // Straight tube for whatever renders after this scene.
    Engine::Shader::SetGlobalFloat(TubeBend::zOffsetName, 0);
    Engine::Shader::SetGlobalFloat(TubeBend::bendName, 0);
    Engine::Shader::SetGlobalFloat(TubeBend::bendFreqName, 1);
    Engine::Shader::SetGlobalVector(TubeBend::cameraOffsetName, Engine::Vector4(0));
}

void LevelManager::Reset() {
    enableGeneration = true;
    currentSectionIdx = 0;
    // The first piece starts behind the origin, so the camera is enclosed from the first frame.
    currentZ = -ClosedBehind();
    zOffset = 0;
    for (auto& section : sections) section->blockCount = 0;
    for (auto& block : activeBlocks) {
        if (block) Engine::Object::Destroy(block->gameObject());
    }
    activeBlocks.clear();
}

void LevelManager::StartGame() {
    Reset();
    // Reset selects section 0, so the choice of section 1 has to come after it.
    currentSectionIdx = 1;
    sections.at(1)->blockCount = 0;
}

}  // namespace Halvex::Spiralrun
