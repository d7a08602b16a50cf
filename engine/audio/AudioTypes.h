#pragma once

namespace Engine {

// The audio library's component types and asset kinds (synthesized scores, WAV and Ogg files), for
// scene and asset files. Calling it again changes nothing.
void RegisterAudioTypes();

}  // namespace Engine
