/*
 * Appends each record to a file as one line of compact JSON, and reports failed appends to the
 * engine's log.
 */
#include "sdk/analytics/JsonLinesFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/InputGates.h"

namespace Platform {

JsonLinesFile::JsonLinesFile(std::filesystem::path file, std::string owner)
    : file_(std::move(file)), owner_(std::move(owner)) {}

void JsonLinesFile::Append(const nlohmann::json& record) {
    const std::string problem = Engine::BoundedFile::Append(file_, record.dump() + '\n');
    if (problem.empty()) {
        // A success rearms the log: of fail, fail, success, fail, the first and the fourth are
        // logged.
        failureLogged_ = false;
        return;
    }
    if (!failureLogged_) {
        Engine::Log::Error(owner_ + ": cannot append to " +
                           Engine::InputGates::PrintableForLog(file_.string()) + " (" + problem +
                           "); events are dropped");
    }
    failureLogged_ = true;
}

}  // namespace Platform
