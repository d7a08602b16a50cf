/*
 * Reads the system clock as whole milliseconds since its epoch, dropping any fraction.
 */
#include "server/SystemClock.h"

#include <chrono>

namespace Server {

std::int64_t SystemClock::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace Server
