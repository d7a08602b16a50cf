#pragma once

namespace Platform {

// The stand-ins' component types, for scene files: the looping pulse tweens. Calling it again
// changes nothing.
void RegisterTypes();

}  // namespace Platform
