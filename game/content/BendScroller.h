#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

// Renderer showcase: scrolls its child pieces toward the camera and publishes the tube bend
// globals, the way a level would, so the bend shader can be seen and checked on its own.
class BendScroller final : public Engine::Component {
    ENGINE_COMPONENT(BendScroller)
public:
    static void Describe(Engine::TypeBuilder<BendScroller>& type);

    float speed = 20.0f;        // units per second
    float bend = 10.0f;         // curve amplitude
    float bendFreq = 0.1f;      // curve frequency
    float pieceLength = 50.0f;  // children are pieces of this length laid end to end from z = 0

    [[nodiscard]] float zOffset() const { return zOffset_; }
    // Publishes the globals for the current scroll (also called each frame tick).
    void Publish() const;

    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    float zOffset_ = 0.0f;
};

}  // namespace Halvex::Spiralrun
