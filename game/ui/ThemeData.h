#pragma once

#include <memory>

#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Sprite;
}

// One tube theme of the theme button: its number (its position in the button's list) and picture.
struct ThemeData {
    static void Describe(Engine::TypeBuilder<ThemeData>& type);

    int themeNumber = 0;
    std::shared_ptr<Engine::Sprite> sprite;
};
