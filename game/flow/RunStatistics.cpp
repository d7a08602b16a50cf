#include "game/flow/RunStatistics.h"

namespace Halvex::Spiralrun {

RunStatistics& RunStatistics::Instance() {
    static RunStatistics statistics;
    return statistics;
}

}  // namespace Halvex::Spiralrun
