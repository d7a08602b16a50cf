#pragma once

#include <bitset>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Testing {

// The craft's line through one tube piece, rasterised on a (z, roll angle) grid at the craft's radius.
// One column is a quarter degree and one row a quarter unit, so one column per row is a roll rate of
// one unit of z per degree: a little stricter than hard at the multiplier cap (about 0.94, or 0.99 at
// the run's start acceleration with the speed noise added).
class PieceFootprint {
public:
    static constexpr int columns = 1440;
    static constexpr float degreesPerColumn = 360.0f / columns;
    static constexpr float rowLength = 0.25f;
    using AngleSet = std::bitset<columns>;

    struct Probe {
        float radius = 8.0f;  // the craft's distance from the axis, inside and outside alike
        float collisionRadius = 0.5f;
        float samplingMargin = 0.13f;  // half a cell's diagonal: what the grid could miss between samples
        float lookAhead = 3.8f;        // the probe's reach past the sphere: 1.25 x 152 units/s x 0.02 s
    };

    // Colliders on the "Interactable" layer are gates, on "Ignore Raycast" nothing, all others obstacles.
    // Objects carrying a rotator count with every phase of their turn.
    static PieceFootprint Rasterise(const Engine::GameObject& piece, const Probe& probe);
    // The same with the collision radius and margins set to zero: where the geometry itself crosses the line.
    static PieceFootprint RasteriseBare(const Engine::GameObject& piece);

    [[nodiscard]] int rowCount() const { return static_cast<int>(blocked_.size()); }
    [[nodiscard]] float length() const { return static_cast<float>(blocked_.size()) * rowLength; }
    // Angles (in the piece's own frame) where the craft at this row's z meets an obstacle.
    [[nodiscard]] const AngleSet& Blocked(int row) const {
        return blocked_.at(static_cast<std::size_t>(row));
    }
    // Angles where the craft's sphere itself meets an obstacle at this row, before the probe's sweep.
    [[nodiscard]] const AngleSet& Obstacles(int row) const {
        return obstacles_.at(static_cast<std::size_t>(row));
    }
    // Angles covered anywhere along the piece by gate colliders.
    [[nodiscard]] const AngleSet& GateCover() const { return gateCover_; }
    // The first row where the craft's sphere meets a gate, or -1 without one.
    [[nodiscard]] int FirstGateRow() const { return firstGateRow_; }

    // Roll angles reachable at the piece's far end from `entry` at its near end, with the piece turned
    // by `turnColumns` (8 columns = 2 degrees).
    [[nodiscard]] AngleSet Pass(const AngleSet& entry, int turnColumns) const;

    // Each row's obstacles joined with those the probe's sweep reaches from it, behind and ahead.
    [[nodiscard]] static std::vector<AngleSet> Sweep(const std::vector<AngleSet>& obstacles,
                                                     const Probe& probe);
    [[nodiscard]] static int RowsAhead(const Probe& probe);
    // Angles reachable one row on at the roll limit.
    [[nodiscard]] static AngleSet Spread(const AngleSet& set);
    [[nodiscard]] static AngleSet Rotate(const AngleSet& set, int columnsCounterClockwise);
    [[nodiscard]] static AngleSet Arc(int firstColumn, int width);
    // Width in columns of the widest run of set columns, wrapping round.
    [[nodiscard]] static int WidestArc(const AngleSet& set);
    [[nodiscard]] static int Column(float degrees);

private:
    std::vector<AngleSet> blocked_;
    std::vector<AngleSet> obstacles_;
    AngleSet gateCover_;
    int firstGateRow_ = -1;
};

}  // namespace Testing
