/*
 * Formats the local time to the second, so two shares within one second get the same name.
 */
#include "sdk/share/SharePictureName.h"

#include <chrono>
#include <ctime>

namespace Platform {

std::string SharePictureName::Now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // Fifteen characters and the terminator fit.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string("spiralrun-") + text;
}

}  // namespace Platform
