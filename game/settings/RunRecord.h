#pragma once

namespace Halvex::Spiralrun {

// The longest run so far, in tube units, as the preference store keeps it. Setting it does not
// save the store: the game over does, keeping the file's value when another game raised it higher.
class RunRecord {
public:
    RunRecord() = delete;

    [[nodiscard]] static float Distance();
    static void Distance(float value);
};

}  // namespace Halvex::Spiralrun
