#pragma once

namespace Halvex::Spiralrun {

// The longest run so far, in both forms the store keeps: the distance in tube units (a plain float,
// written while a run beats it) and the best score, its whole number (obscured, written as each run
// ends). Every write of either is here.
class RunRecord {
public:
    RunRecord() = delete;

    [[nodiscard]] static float Distance();
    // Does not save the store: the game over does, keeping the file's value when another game
    // raised it higher.
    static void Distance(float value);

    // 0 when none is stored.
    [[nodiscard]] static int BestScore();
    static void BestScore(int score);
    // Stores `score` when it beats the best score; a tie writes nothing.
    static void KeepScore(int score);

    // Both forms gone, and the store saved.
    static void Clear();
};

}  // namespace Halvex::Spiralrun
