#include "sdk/share/DesktopShareSheet.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"
#include "sdk/analytics/AnalyticsClock.h"

namespace Platform {

void DesktopShareSheet::Share(const ShareRequest& request) {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& file : request.files) files.push_back(file.string());
    file_.Append({{"time", AnalyticsClock::NowMilliseconds()},
                  {"title", request.title},
                  {"text", request.text},
                  {"files", files}});
    Engine::Log::Info("share: \"" + Engine::InputGates::PrintableForLog(request.title) + "\" with " +
                      std::to_string(request.files.size()) + " file(s), kept in " + file_.path().string());
}

}  // namespace Platform
