#pragma once

namespace Halvex::Spiralrun {

// The game's name as players see it: the window's title, notifications, the rating sheet. The app
// hands it to the engine (Application::productName) at start-up.
inline constexpr const char* productName = "Infinite Spiralrun 3D";

}  // namespace Halvex::Spiralrun
