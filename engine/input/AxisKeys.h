#pragma once

#include "engine/input/Key.h"

namespace Engine {

// The keys that push a virtual axis toward -1 and +1, two per direction; Key::None is an empty slot.
struct AxisKeys {
    Key negative = Key::None;
    Key positive = Key::None;
    Key negativeAlt = Key::None;
    Key positiveAlt = Key::None;

    friend bool operator==(const AxisKeys&, const AxisKeys&) = default;
};

}  // namespace Engine
