/*
 * Filters runs and passes the wanted ones, encoded, to the run server's service; with no server
 * configured, both sending calls do nothing.
 */
#include "game/replay/RunUpload.h"

#include "game/replay/ReplayCodec.h"
#include "sdk/PlatformServices.h"
#include "sdk/online/RunServerService.h"

namespace Halvex::Spiralrun {

bool RunUpload::Wanted(const Replay& run) {
    return run.course.kind != Course::Kind::Free && !run.autopilot;
}

void RunUpload::Offer(const Replay& run) {
    Platform::RunServerService& server = Platform::PlatformServices::RunServer();
    // Encoding comes last, so a run that is unwanted or has no server is never encoded.
    if (server.Configured() && Wanted(run)) server.SubmitRun(ReplayCodec::Encode(run));
}

void RunUpload::SendWaiting() {
    Platform::RunServerService& server = Platform::PlatformServices::RunServer();
    if (server.Configured()) server.SendWaiting();
}

}  // namespace Halvex::Spiralrun
