/*
 * Opens the file afresh for each record, so no handle is held between appends.
 */
#include "sdk/analytics/JsonLinesFile.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Platform {

JsonLinesFile::JsonLinesFile(std::filesystem::path file, std::string owner)
    : file_(std::move(file)), owner_(std::move(owner)) {}

void JsonLinesFile::Append(const nlohmann::json& record) {
    std::ofstream out(file_, std::ios::app);
    out << record.dump() << '\n';
    // Forces buffered bytes out, so a full disk shows in the check below.
    out.flush();
    if (out) {
        // A success re-arms the log message for a later run of failures.
        failureLogged_ = false;
        return;
    }
    if (!failureLogged_)
        Engine::Log::Error(owner_ + ": cannot append to " + file_.string() + "; events are dropped");
    failureLogged_ = true;
}

}  // namespace Platform
