/*
 * Offers recorded runs to a fake run server and checks which of them are submitted. Each table row
 * pairs a course with the autopilot flag, the server switch and the expected outcome. Fresh fakes
 * are installed for each row before its run is offered, so one row's submissions cannot count
 * towards the next.
 */
#include <gtest/gtest.h>

#include "game/replay/ReplayCodec.h"
#include "game/replay/RunUpload.h"
#include "game/replay/SimulationVersion.h"
#include "tests/support/ServiceFakes.h"

namespace Halvex::Spiralrun {
namespace {

// Everything except the course and the autopilot flag is fixed, so a difference between rows comes
// from those two or from the server switch.
Replay RunOn(const Course& course, bool autopilot) {
    Replay run;
    run.simulationVersion = SimulationVersion::Current();
    run.course = course;
    run.autopilot = autopilot;
    run.steer.assign(50, 3);
    run.track.push_back({0, 90, true});
    run.distance = 12;
    return run;
}

TEST(RunUploadTest, OnlyDailyAndSeededRunsAPlayerSteeredGoToAServerThatIsSet) {
    Course seeded;
    seeded.kind = Course::Kind::Seeded;
    seeded.seed = 5;
    const struct {
        const char* what;
        Course course;
        bool autopilot;
        bool serverSet;
        bool sent;
    } rows[] = {
        {"today's course", Course::Daily("2026-03-01", 1.0f), false, true, true},
        {"a seeded course", seeded, false, true, true},
        {"a free run: no board rides it", Course{}, false, true, false},
        {"the autopilot's run", Course::Daily("2026-03-01", 1.0f), true, true, false},
        {"no server set", Course::Daily("2026-03-01", 1.0f), false, false, false},
    };
    for (const auto& row : rows) {
        Testing::ServiceFakes fakes = Testing::InstallFakes();
        fakes.runServer->configured = row.serverSet;
        const Replay run = RunOn(row.course, row.autopilot);
        RunUpload::Offer(run);
        ASSERT_EQ(fakes.runServer->submitted.size(), row.sent ? 1U : 0U) << row.what;
        if (row.sent) {
            // Encoding the same run again must give an equal result, or this comparison fails.
            EXPECT_EQ(fakes.runServer->submitted[0], ReplayCodec::Encode(run)) << row.what;
        }
    }
    // The services are reached statically and outlive the test, so the fakes are taken out again
    // here.
    Platform::PlatformServices::Reset();
}

}  // namespace
}  // namespace Halvex::Spiralrun
