#pragma once

namespace Halvex::Spiralrun {

// The asset kinds only this game makes: the tube's pieces ("tubeShell"), the craft ("craftHull"),
// the language flags ("flag") and the interface's icons and emblem ("icon").
class ContentAssets {
public:
    static void RegisterKinds();
};

}  // namespace Halvex::Spiralrun
