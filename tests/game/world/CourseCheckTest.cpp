/*
 * Checks on a grid of angle columns and depth rows that the craft can get through the course. The
 * scene file is parsed once into sections and pieces, each piece rasterised into footprints, and
 * the CourseCheck tests look at the pieces' shape, the arc each one hands on and the pairs that
 * can meet. The GeneratedCourse test launches the game, generates long runs from fixed seeds, lays
 * the placed pieces into a Stretch and follows the reachable angles row by row. StretchCheck tests
 * that Stretch against a single wall whose answer can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"
#include "game/player/PlayerControl.h"
#include "game/world/LevelBlock.h"
#include "game/world/LevelManager.h"
#include "game/world/SectionBreak.h"
#include "game/world/SwitchInsideOutside.h"
#include "tests/game/world/PieceFootprint.h"
#include "tests/support/GameRunner.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/SceneHarness.h"

namespace {

using Json = nlohmann::json;
using Testing::PieceFootprint;
using AngleSet = PieceFootprint::AngleSet;

// Pieces are tried at eight turns of 45 degrees each; columnsPerTurn is one such turn counted in
// footprint columns, the unit in which the footprints are rotated.
constexpr int turns = 8;
constexpr int columnsPerTurn = PieceFootprint::columns / turns;
// Whatever came before, the craft meets every piece with at least this much of the circle in reach,
// and every piece hands at least as much on: so no sequence of pieces can close the way.
constexpr float guaranteedArcDegrees = 40;
// Obstacles keep 15 units off both ends of a piece. In a piece 50 long they lie between z 15 and
// 35, so the obstacles of two neighbours are at least 30 units apart, which is room to roll.
constexpr float clearEnds = 15;
constexpr float maxClosedDegrees = 270;
constexpr float craftStartDegrees = 270;  // below the axis, on the tube's floor

// Of the two footprints, the one made with the default probe answers what the craft can reach,
// while the bare one, made without a probe, serves the limits on where obstacles may stand.
struct Piece {
    std::string name;
    std::string prefab;
    std::shared_ptr<Engine::Prefab> asset;
    PieceFootprint footprint;
    PieceFootprint bare;

    [[nodiscard]] const Engine::GameObject& root() const { return *asset->Root(); }
};

// The piece pointers are borrowed from the Course, which keeps the pieces for the rest of the
// program. Either end may be null when the scene names no such block; the middles then stand in
// for it as entry or exit.
struct Section {
    std::string name;
    const Piece* first = nullptr;
    const Piece* last = nullptr;
    std::vector<const Piece*> middles;
    int middleCount = 0;

    // Every piece that can follow `piece` inside this section.
    [[nodiscard]] std::vector<const Piece*> Successors(const Piece* piece) const {
        // Nothing follows the last piece within its section. With first F, middles A and B, last L
        // and a middle count of 3, F leads to A or B, and A leads to A, B or L. With a middle
        // count of 0, F leads straight to L. The position among the middles is not tracked, so
        // each middle counts as able to precede both another middle and the end.
        if (piece == last) return {};
        std::vector<const Piece*> next;
        const bool fromFirst = piece == first;
        if (middleCount > 0) next.insert(next.end(), middles.begin(), middles.end());
        if (last && (!fromFirst || middleCount == 0)) next.push_back(last);
        return next;
    }
    [[nodiscard]] std::vector<const Piece*> Entries() const {
        if (first) return {first};
        return middles;
    }
    [[nodiscard]] std::vector<const Piece*> Exits() const {
        if (last) return {last};
        return middles;
    }
    [[nodiscard]] std::vector<const Piece*> All() const {
        std::vector<const Piece*> all = middles;
        if (first) all.insert(all.begin(), first);
        if (last) all.push_back(last);
        return all;
    }
};

// Returns the first component of that type, or null if there is none. The pointer leads into the
// given document, so it is valid only as long as that document is.
const Json* FindComponent(const Json& object, const std::string& type) {
    const auto components = object.find("components");
    if (components == object.end()) return nullptr;
    for (const Json& component : *components) {
        if (component.value("type", "") == type) return &component;
    }
    return nullptr;
}

// Prefab instances by their path of names in the scene file.
void CollectPrefabs(const Json& objects, const std::string& parent, std::map<std::string, std::string>& out) {
    // A child's path is its parent's path, a slash and its own name, the form in which sections
    // refer to their pieces. Should two instances share a path, the later one in the file replaces
    // the earlier.
    for (const Json& object : objects) {
        const std::string path =
            parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
        if (object.contains("prefab")) out[path] = object["prefab"].get<std::string>();
        if (object.contains("children")) CollectPrefabs(object["children"], path, out);
    }
}

// Sections come out in the order of the scene file, parents before children. That order matters:
// the first is taken as the menu's, and each later one as followed by the next.
void CollectSections(const Json& objects, std::vector<const Json*>& out) {
    for (const Json& object : objects) {
        if (FindComponent(object, "Halvex.Spiralrun.LevelSection")) out.push_back(&object);
        if (object.contains("children")) CollectSections(object["children"], out);
    }
}

// The game scene's sections and their pieces, loaded and rasterised once for the whole suite.
class Course {
public:
    Course() {
        Engine::AssetDatabase::SetRoot(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets");
        Engine::AssetDatabase::Clear();
        const Json scene = Engine::SceneLoader::ParseFile("scenes/Game.json");
        std::map<std::string, std::string> prefabs;
        // The prefab paths are gathered before the sections are read, because a section names its
        // pieces by their path in the scene and Load has to turn that into a prefab file.
        CollectPrefabs(scene.at("objects"), "", prefabs);
        std::vector<const Json*> sectionObjects;
        CollectSections(scene.at("objects"), sectionObjects);
        for (const Json* object : sectionObjects) {
            // The component is certain to be found, since CollectSections kept only objects that
            // have it. The fields are a copy returned by value, and binding it to the reference
            // keeps it alive for the rest of the loop body.
            const Json& fields =
                FindComponent(*object, "Halvex.Spiralrun.LevelSection")->value("fields", Json::object());
            Section section;
            section.name = object->value("name", "");
            // The length is read as a float and its fraction cut off, so 12.7 gives 12 middles; a
            // section that leaves it out gets 10.
            section.middleCount = static_cast<int>(fields.value("sectionLength", 10.0f));
            const auto piece = [&](const Json& reference) -> const Piece* {
                if (!reference.is_string()) return nullptr;
                return &Load(reference.get<std::string>(), prefabs);
            };
            section.first = piece(fields.value("firstBlock", Json()));
            section.last = piece(fields.value("lastBlock", Json()));
            for (const Json& reference : fields.value("blocks", Json::array()))
                section.middles.push_back(piece(reference));
            sections.push_back(std::move(section));
        }
    }

    // Built on the first call and kept until the program ends, so the tests share one costly
    // rasterisation and can hold pointers to its pieces.
    static const Course& Get() {
        static const Course course;
        return course;
    }

    std::vector<Section> sections;  // element 0 is the menu's

private:
    const Piece& Load(const std::string& reference, const std::map<std::string, std::string>& prefabs) {
        // "PieceTemplates/WallPair:Halvex.Spiralrun.LevelBlock" names the object before the colon.
        const std::string path = reference.substr(0, reference.find(':'));
        // Sections that name the same path share one Piece, so it is loaded and rasterised once.
        // Because sections keep its address, the Piece must not move or be replaced after this.
        auto& slot = pieces_[path];
        if (slot) return *slot;
        slot = std::make_unique<Piece>();
        // For "PieceTemplates/WallPair" the name is "WallPair". Without a slash rfind returns
        // npos, and adding 1 wraps to 0, so the whole path is the name.
        slot->name = path.substr(path.rfind('/') + 1);
        // A reference to something that is not a prefab instance in the scene throws here instead
        // of going on with an empty path.
        slot->prefab = prefabs.at(path);
        slot->asset = Engine::AssetDatabase::Load<Engine::Prefab>(slot->prefab);
        slot->footprint = PieceFootprint::Rasterise(slot->root(), {});
        slot->bare = PieceFootprint::RasteriseBare(slot->root());
        return *slot;
    }

    std::map<std::string, std::unique_ptr<Piece>> pieces_;
};

// Cuts off any fraction of a column, so the result is never wider than the angle asked for.
int Columns(float degrees) {
    return static_cast<int>(degrees / PieceFootprint::degreesPerColumn);
}

AngleSet Everything() {
    return AngleSet().set();
}

class CourseCheck : public ::testing::Test {
protected:
    static const Course& course() { return Course::Get(); }
    // Leaves out element 0, the menu's section, which is not part of the loop the run goes round.
    static std::vector<const Section*> RunSections() {
        std::vector<const Section*> run;
        for (std::size_t i = 1; i < course().sections.size(); ++i) run.push_back(&course().sections[i]);
        return run;
    }
};

TEST_F(CourseCheck, SceneHasAMenuSectionAndRunSectionsEndingInGates) {
    // Loops over an empty list of sections would pass without checking anything, so the number is
    // asserted first.
    ASSERT_GE(course().sections.size(), 4u) << "a menu section and at least three run sections";
    for (const Section* section : RunSections()) {
        ASSERT_NE(section->last, nullptr) << section->name << " ends without a gate";
        const auto gates =
            section->last->root().GetComponentsInChildren<Halvex::Spiralrun::SectionBreak>(true);
        ASSERT_EQ(gates.size(), 1u) << section->name << ": its last piece " << section->last->name;
        EXPECT_GT(gates[0]->increaseFactor, 1.0f) << section->last->name;
        EXPECT_LE(gates[0]->increaseFactor, 1.2f) << section->last->name;
        EXPECT_FALSE(gates[0]->message.empty()) << section->last->name;
        // The two added are the first and the last piece: 10 middles make the shortest allowed
        // section of 12 pieces, 18 the longest of 20.
        EXPECT_GE(section->middleCount + 2, 12) << section->name << " is over too soon";
        EXPECT_LE(section->middleCount + 2, 20) << section->name << " drags on";
    }
}

TEST_F(CourseCheck, PiecesAreFiftyLongFromTheirNearEnd) {
    for (const Section& section : course().sections) {
        for (const Piece* piece : section.All()) {
            const auto* block = piece->root().GetComponent<Halvex::Spiralrun::LevelBlock>();
            ASSERT_NE(block, nullptr) << piece->prefab << " has no LevelBlock on its root";
            float minZ = 1e9f, maxZ = -1e9f;
            for (const auto* filter : piece->root().GetComponentsInChildren<Engine::MeshFilter>(true)) {
                const Engine::Bounds& bounds = filter->sharedMesh->bounds();
                const Engine::Matrix4& m = filter->transform()->localToWorldMatrix();
                // Two opposite corners give the full depth while a mesh stays lined up with the
                // piece's axes or turns only about z. A mesh tilted otherwise would need all eight
                // corners.
                for (const Engine::Vector3& corner : {bounds.min(), bounds.max()}) {
                    const float z = (m * Engine::Vector4(corner, 1)).z;
                    minZ = std::min(minZ, z);
                    maxZ = std::max(maxZ, z);
                }
            }
            EXPECT_NEAR(minZ, 0.0f, 1e-3f) << piece->prefab;
            EXPECT_NEAR(maxZ, 50.0f, 1e-3f) << piece->prefab;
            EXPECT_FLOAT_EQ(block->BlockLength(), 50.0f) << piece->prefab;
        }
    }
}

TEST_F(CourseCheck, ObstaclesStayOffThePieceEndsAndNeverCloseMoreThanThreeQuarters) {
    for (const Section& section : course().sections) {
        for (const Piece* piece : section.All()) {
            const PieceFootprint& bare = piece->bare;
            for (int row = 0; row < bare.rowCount(); ++row) {
                const float z = static_cast<float>(row) * PieceFootprint::rowLength;
                const std::size_t closed = bare.Blocked(row).count();
                // For a piece 50 long the rows before z 15 and after z 35 must be empty; rows at
                // exactly 15 and 35 may hold an obstacle.
                if (z < clearEnds || z > bare.length() - clearEnds) {
                    EXPECT_EQ(closed, 0u) << piece->name << " has an obstacle at z " << z;
                }
                EXPECT_LE(closed, static_cast<std::size_t>(Columns(maxClosedDegrees)))
                    << piece->name << " at z " << z;
            }
        }
    }
}

TEST_F(CourseCheck, GatesSpanTheWholeCircumference) {
    for (const Section& section : course().sections) {
        for (const Piece* piece : section.All()) {
            const bool hasGate =
                !piece->root().GetComponentsInChildren<Halvex::Spiralrun::SectionBreak>(true).empty();
            const std::size_t covered = piece->footprint.GateCover().count();
            if (hasGate) {
                EXPECT_EQ(covered, static_cast<std::size_t>(PieceFootprint::columns))
                    << piece->name << ": the craft can slip past its gate";
            } else {
                EXPECT_EQ(covered, 0u) << piece->name << " has interactable colliders but no gate";
            }
        }
    }
}

// Entry arcs a degree narrower than the guarantee, a degree apart, at every turn: every arc of the
// guaranteed width holds one of them, and reach only grows with the entry set.
TEST_F(CourseCheck, EveryRunPieceAtEveryTurnHandsOnTheGuaranteedArc) {
    // With 40 degrees needed and steps of one degree, the entry arcs are 39 degrees wide. An arc
    // from 10.4 to 50.4 degrees, for example, contains the tried one from 11 to 50, so passing for
    // that one covers it.
    const int need = Columns(guaranteedArcDegrees);
    const int step = Columns(1);
    for (const Section* section : RunSections()) {
        for (const Piece* piece : section->All()) {
            int worst = PieceFootprint::columns;
            std::string where;
            for (int turn = 0; turn < turns; ++turn) {
                // Starts within one turn, 0 to 44 degrees, are enough: only the angle between arc
                // and piece matters, and the eight turns of the piece carry these starts round the
                // whole circle.
                for (int start = 0; start < columnsPerTurn; start += step) {
                    const AngleSet exit =
                        piece->footprint.Pass(PieceFootprint::Arc(start, need - step), turn * columnsPerTurn);
                    const int width = PieceFootprint::WidestArc(exit);
                    if (width < worst) {
                        worst = width;
                        where = "turn " + std::to_string(turn * 45) + ", entry at " +
                                std::to_string(static_cast<float>(start) * PieceFootprint::degreesPerColumn) +
                                " deg";
                    }
                }
            }
            // The widest single arc is what counts, not the sum of the open angles, because the
            // next piece is promised one unbroken arc.
            EXPECT_GE(worst, need) << section->name << "/" << piece->name << " narrows the way to "
                                   << static_cast<float>(worst) * PieceFootprint::degreesPerColumn << " deg ("
                                   << where << ")";
        }
    }
}

TEST_F(CourseCheck, EveryNeighbourPairAtEveryTurnLeavesAWay) {
    std::vector<std::pair<const Piece*, const Piece*>> pairs;
    const auto run = RunSections();
    for (std::size_t s = 0; s < run.size(); ++s) {
        for (const Piece* piece : run[s]->All()) {
            for (const Piece* next : run[s]->Successors(piece)) pairs.emplace_back(piece, next);
        }
        // The last section wraps round to the first run section.
        const Section* following = run[(s + 1) % run.size()];
        // Across the border between sections any exit can meet any entry. With three run sections,
        // index 2 is followed by index 0, so the course is checked as a closed loop.
        for (const Piece* exit : run[s]->Exits()) {
            for (const Piece* entry : following->Entries()) pairs.emplace_back(exit, entry);
        }
    }
    ASSERT_FALSE(pairs.empty());
    for (const auto& [before, after] : pairs) {
        for (int a = 0; a < turns; ++a) {
            // Starting from the whole circle asks only whether some way through the pair exists;
            // narrow entries are covered by the test of the guaranteed arc. The result depends on
            // the first piece's turn alone, so it is worked out once for the eight turns of the
            // second.
            const AngleSet between = before->footprint.Pass(Everything(), a * columnsPerTurn);
            for (int b = 0; b < turns; ++b) {
                const AngleSet exit = after->footprint.Pass(between, b * columnsPerTurn);
                EXPECT_TRUE(exit.any()) << before->name << " at " << a * 45 << " deg then " << after->name
                                        << " at " << b * 45 << " deg closes the way";
            }
        }
    }
}

// This is the first link of the chain. The craft starts at a single roll, not with a 40 degree
// arc, so the opening piece has to let it spread that far; from there on each piece hands on what
// the next one needs.
TEST_F(CourseCheck, TheRunStartsWithTheGuaranteedArcInReach) {
    const Section& firstRun = course().sections.at(1);
    for (const Piece* piece : firstRun.Entries()) {
        for (int turn = 0; turn < turns; ++turn) {
            const AngleSet start = PieceFootprint::Arc(PieceFootprint::Column(craftStartDegrees), 1);
            const AngleSet exit = piece->footprint.Pass(start, turn * columnsPerTurn);
            EXPECT_GE(PieceFootprint::WidestArc(exit), Columns(guaranteedArcDegrees))
                << piece->name << " at " << turn * 45;
        }
    }
}

constexpr int seeds = 20;
// With pieces 50 long this is about 100 pieces per seed.
constexpr float generatedLength = 5000;
constexpr int halfTurn = PieceFootprint::columns / 2;

// Rounds to the nearest row, so a position a hair below a row boundary through float error still
// lands on its own row. RowZ is the way back.
int Row(float z) {
    return static_cast<int>(std::lround(z / PieceFootprint::rowLength));
}
float RowZ(int row) {
    return static_cast<float>(row) * PieceFootprint::rowLength;
}
// The angle is taken about the tube's axis from x and y; z plays no part. A point below the axis
// gives -90 degrees, the same direction as the 270 at which the craft starts.
int AngleColumn(const Engine::Vector3& v) {
    return PieceFootprint::Column(glm::degrees(std::atan2(v.y, v.x)));
}

// A generated run laid out along the craft's line: every placed piece's obstacles turned and shifted
// to where it sits, and the rows over which the craft may be moved to the other side of the wall.
class Stretch {
public:
    // The other two lists take their size from obstacles_, so it must stay declared before them.
    explicit Stretch(float length)
        : obstacles_(static_cast<std::size_t>(Row(length))),
          eitherSide_(obstacles_.size()),
          flips_(obstacles_.size()) {}

    void Place(const PieceFootprint& footprint, float z, int turnColumns, std::string label) {
        const int first = Row(z);
        for (int i = 0; i < footprint.rowCount(); ++i) {
            // Rows outside the stretch are dropped, both before its start and past its end.
            // Obstacles are merged into what is already there, so overlapping pieces add up. They
            // go in as they stand, and FirstClosedRow sweeps the probe over the joined course,
            // which lets an obstacle count across the seam between two pieces.
            if (const int row = first + i; Holds(row)) {
                obstacles_[static_cast<std::size_t>(row)] |=
                    PieceFootprint::Rotate(footprint.Obstacles(i), turnColumns);
            }
        }
        pieces_.emplace_back(first, std::move(label));
    }

    // Somewhere from `firstRow` to `lastRow` the craft jumps half a turn; until then either side counts.
    void SwitchSides(int firstRow, int lastRow) {
        for (int row = std::max(firstRow, 0); row <= lastRow && Holds(row); ++row) {
            eitherSide_[static_cast<std::size_t>(row)] = true;
        }
        // The jump is booked on the last row of the span, and not at all if that lies past the
        // end. It is a count, not a flag, so that two jumps on one row cancel out.
        if (Holds(lastRow)) ++flips_[static_cast<std::size_t>(lastRow)];
    }

    // The first row at which every roll is closed for a craft starting at `startColumn`, or -1.
    [[nodiscard]] int FirstClosedRow(int startColumn) const {
        const std::vector<AngleSet> blocked = PieceFootprint::Sweep(obstacles_, {});
        AngleSet reach = PieceFootprint::Arc(startColumn, 1);
        for (std::size_t i = 0; i < blocked.size(); ++i) {
            // The order within a row matters. Reach first widens by what the craft can roll over
            // one row, then loses the blocked columns, and only then jumps sides, so that this row
            // is still judged from the old side and the next one from the new.
            if (i > 0) reach = PieceFootprint::Spread(reach);
            reach &= ~blocked[i];
            // Where the moment of the jump is uncertain, a roll stays open only if it is free on
            // both sides: an obstacle at 90 degrees also closes 270.
            if (eitherSide_[i]) reach &= ~PieceFootprint::Rotate(blocked[i], halfTurn);
            if (flips_[i] % 2 == 1) reach = PieceFootprint::Rotate(reach, halfTurn);
            if (reach.none()) return static_cast<int>(i);
        }
        return -1;
    }

    [[nodiscard]] std::string PieceAt(int row) const {
        std::string label = "no piece";
        // Takes the last placed piece that begins at or before the row, so pieces must be placed
        // in order of rising z.
        for (const auto& [first, name] : pieces_) {
            if (first <= row) label = name;
        }
        return label;
    }

private:
    [[nodiscard]] bool Holds(int row) const { return row >= 0 && row < static_cast<int>(obstacles_.size()); }

    std::vector<AngleSet> obstacles_;
    std::vector<bool> eitherSide_;
    std::vector<int> flips_;
    std::vector<std::pair<int, std::string>> pieces_;
};

// A piece 300 long with one wall across the line at `wallZ` that leaves only the top quarter open
// (about 45 to 135 degrees): the craft, starting on the floor, needs some 135 units to get there.
struct ClosingWallCase {
    const char* name;
    float wallZ;
    int switchFromRow;  // -1: the craft stays on its side
    bool closed;
};

class StretchCheck : public ::testing::TestWithParam<ClosingWallCase> {
protected:
    PieceFootprint WallPiece(float wallZ) {
        Engine::GameObject* piece = harness.Create("Wall");
        piece->AddComponent<Halvex::Spiralrun::LevelBlock>()->length = 300;
        Engine::GameObject* wall = harness.Create("Block", piece->transform());
        // The box covers x from -20 to 20 and y from -20 to 5, leaving only what lies above y 5
        // open. Its depth of 1 puts its near face half a unit before wallZ.
        wall->transform()->localPosition({0, -7.5f, wallZ});
        wall->AddComponent<Engine::BoxCollider>()->size = {40, 25, 1};
        return PieceFootprint::Rasterise(*piece, {});
    }
    Testing::SceneHarness harness;
};

TEST_P(StretchCheck, FindsTheRowWhereEveryRollIsClosed) {
    const ClosingWallCase& c = GetParam();
    Stretch stretch(300);
    stretch.Place(WallPiece(c.wallZ), 0, 0, "Wall");
    // The crossing spans 40 rows. Starting at row 40, it ends at row 80 with a half turn that
    // takes the craft from 270 to 90 degrees, the middle of the opening. Starting at row 400 it
    // comes too late, as the wall has closed the way by then.
    if (c.switchFromRow >= 0) stretch.SwitchSides(c.switchFromRow, c.switchFromRow + 40);
    const int closed = stretch.FirstClosedRow(PieceFootprint::Column(craftStartDegrees));
    if (!c.closed) {
        EXPECT_EQ(closed, -1) << "closed at z " << RowZ(closed);
        return;
    }
    ASSERT_NE(closed, -1);
    // Where the probe's sweep first meets the wall's near face, grown by the craft's sphere.
    const PieceFootprint::Probe probe;
    // For a wall at 60 the near face is at 59.5. Growing it by the sphere and the margin brings it
    // nearer, and the probe meets it sooner still by its look-ahead and its own radius. One row of
    // tolerance allows for the grid.
    const float face = c.wallZ - 0.5f - probe.collisionRadius - probe.samplingMargin;
    EXPECT_NEAR(RowZ(closed), face - probe.collisionRadius - probe.lookAhead, PieceFootprint::rowLength);
    EXPECT_EQ(stretch.PieceAt(closed), "Wall");
}

INSTANTIATE_TEST_SUITE_P(Walls, StretchCheck,
                         ::testing::Values(ClosingWallCase{"TooCloseToRollTo", 60, -1, true},
                                           ClosingWallCase{"FarEnoughToRollTo", 200, -1, false},
                                           ClosingWallCase{"OpenOnceTheCraftIsMovedAcross", 60, 40, false},
                                           ClosingWallCase{"MovedAcrossOnlyAfterTheWall", 60, 400, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The whole game launched headless, with every service faked and no window or sound card.
class GeneratedCourse : public ::testing::Test {
protected:
    void SetUp() override {
        App::Options options;
        options.headless = true;
        runner = std::make_unique<Testing::GameRunner>(options);
        // The level manager and the craft are looked up only after this first frame, once the
        // scene's hooks have had a chance to run.
        StepNoTime();
        level = Halvex::Spiralrun::LevelManager::instance.Get();
        craft = runner->scene().FindObjectOfType<Halvex::Spiralrun::PlayerControl>(true);
    }
    // A frame in which no time passes: hooks and generation run, nothing moves.
    void StepNoTime() { runner->runtime().StepFrame(0.0); }

    // Back in the menus, as after a run, then a run started with generation reaching `generatedLength`
    // in one frame (the menus hold no generation at gates). Returns the craft's roll column at the start.
    int StartLongRun(std::uint64_t seed) {
        // The order is essential. The short menu length returns before the reset, so the menus do
        // not generate a long course. Start column and side are read after the craft's reset and
        // before the run can change them. The seed is set right before the start, so that earlier
        // runs do not influence the pieces drawn. The test must have stored menuTunnelLength
        // before the first call.
        level->tunnelLength = menuTunnelLength;
        level->Reset();
        StepNoTime();
        craft->Reset();
        const int startColumn = AngleColumn(craft->transform()->position());
        startsInside = craft->InsideTunnel();
        level->tunnelLength = generatedLength;
        Engine::Random::InitState(seed);
        level->StartGame();
        StepNoTime();
        return startColumn;
    }

    const PieceFootprint& FootprintOf(const Engine::GameObject& placed) {
        // Placed copies of one piece share a footprint, across seeds too, since Stretch::Place
        // adds each copy's depth and turn. This relies on objects of the same name having the same
        // shape.
        auto& slot = footprints_[placed.name()];
        if (!slot) slot = std::make_unique<PieceFootprint>(PieceFootprint::Rasterise(placed, {}));
        return *slot;
    }

    // Launch setup and log capture are declared before the runner, so they are there when the game
    // starts and outlast it when the fixture is destroyed.
    Testing::LaunchFixture launch;
    Engine::LogCapture log;
    std::unique_ptr<Testing::GameRunner> runner;
    Halvex::Spiralrun::LevelManager* level = nullptr;
    Halvex::Spiralrun::PlayerControl* craft = nullptr;
    float menuTunnelLength = 0;
    bool startsInside = true;

private:
    std::map<std::string, std::unique_ptr<PieceFootprint>> footprints_;
};

TEST_F(GeneratedCourse, NoGeneratedStretchIsClosedAtEveryRoll) {
    ASSERT_NE(level, nullptr);
    ASSERT_NE(craft, nullptr);
    menuTunnelLength = level->tunnelLength;
    const int tunnelRows = Row(menuTunnelLength);
    const int reach = PieceFootprint::RowsAhead({});
    int switchesSeen = 0;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        int startColumn = StartLongRun(seed);
        ASSERT_FALSE(level->activeBlocks.empty()) << "seed " << seed;
        // The last block is the farthest, so its far end shows whether the whole stretch was
        // filled; a short course would leave empty rows that look open.
        const auto& lastPlaced = *level->activeBlocks.back();
        ASSERT_GE(lastPlaced.transform()->position().z + lastPlaced.BlockLength(), generatedLength)
            << "seed " << seed << ": generation stopped short";

        Stretch stretch(generatedLength);
        bool inside = startsInside;
        int releaseRow = 0;  // where the last gate let generation go on
        for (const auto& placedRef : level->activeBlocks) {
            const Halvex::Spiralrun::LevelBlock& placed = *placedRef;
            const Engine::Transform& t = *placed.transform();
            const float z = t.position().z;
            // An unturned piece has its right along x, which is column 0; turned by 90 degrees its
            // right points along y, so the angle of this vector is the piece's turn.
            const int turn = AngleColumn(t.right());
            const PieceFootprint& footprint = FootprintOf(*placed.gameObject());
            const int degrees = turn / (PieceFootprint::columns / 360);
            stretch.Place(footprint, z, turn,
                          placed.gameObject()->name() + " turned " + std::to_string(degrees) + " deg at z " +
                              std::to_string(static_cast<int>(z)));

            const auto switches =
                placed.gameObject()->GetComponentsInChildren<Halvex::Spiralrun::SwitchInsideOutside>(true);
            // A switch names the side the craft is to be on, so one that names the present side
            // moves nothing. Only a real change is laid into the stretch.
            if (!switches.empty() && switches.front()->insideTunnel != inside) {
                inside = switches.front()->insideTunnel;
                ++switchesSeen;
                // A piece comes into being when the tube's far end reaches it or when the gate holding
                // generation is passed, and its switch moves the craft then. The gate is met up to the
                // probe's reach early and the piece made a frame later: over that span either side counts.
                const int created = std::max(Row(z) - tunnelRows, releaseRow);
                // A piece made by the start of the run moves the craft before it has flown a row,
                // so the start column itself turns, for example from 270 to 90 degrees. Any later
                // piece gets a span instead: created at row 1000 with a reach of 20, either side
                // counts from row 980 to 1040.
                if (created <= 0) {
                    startColumn = (startColumn + halfTurn) % PieceFootprint::columns;
                } else {
                    stretch.SwitchSides(created - reach, created + 2 * reach);
                }
            }
            // Updated only after this piece's own switch is handled, because a gate holds back the
            // pieces behind it and not the one it stands in.
            if (footprint.FirstGateRow() >= 0) releaseRow = Row(z) + footprint.FirstGateRow();
        }

        const int closed = stretch.FirstClosedRow(startColumn);
        EXPECT_EQ(closed, -1) << "seed " << seed << ": every roll is closed at z " << RowZ(closed) << ", in "
                              << stretch.PieceAt(closed);
    }
    // Without this check the test could pass with the side-switching part never exercised by any
    // of the seeds.
    EXPECT_GT(switchesSeen, 0) << "no stretch took the craft to the other side of the wall";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
