#include <emscripten/emscripten.h>

#include <limits>

#include "engine/render/Camera.h"

// The view's roll about the tube's axis in degrees (NaN with no camera), for the page's script: the
// browser journeys see steering as the desktop journeys do, from the camera's up direction, where a
// picture alone cannot tell a roll from the tube's bends.
extern "C" EMSCRIPTEN_KEEPALIVE float spiralrun_view_roll() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) return std::numeric_limits<float>::quiet_NaN();
    return camera->RollDegrees();
}
