#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/online/RunServerClient.h"
#include "sdk/online/RunServerOutbox.h"
#include "sdk/online/RunServerService.h"
#include "sdk/online/ServerCall.h"

namespace Platform {

// The server named by the deployment settings' "runServer" (or --server): runs go out through the
// outbox in the data folder, the board comes over a call of its own. With none named it does
// nothing and says so.
class DesktopRunServer final : public RunServerService {
public:
    DesktopRunServer(std::string server, std::filesystem::path dataFolder,
                     RunServerOutbox::UnixClock clock = SystemSeconds);

    [[nodiscard]] bool Configured() const override { return !server_.empty(); }
    void SubmitRun(const std::string& replay) override;
    void SendWaiting() override;
    void LoadDailyBoard(const std::string& date,
                        std::function<void(const RunServerClient::Board&)> done) override;
    void FinishPendingWork() override;
    [[nodiscard]] std::string PlayerId() const override;

    [[nodiscard]] RunServerOutbox* Outbox() { return outbox_.get(); }
    // Waits for the board's request under way (tests).
    void Complete() { boardCall_.Complete(); }
    [[nodiscard]] static std::int64_t SystemSeconds();

private:
    [[nodiscard]] const RunServerClient* Client(std::string& problem);

    std::string server_;
    std::filesystem::path dataFolder_;
    std::shared_ptr<RunServerOutbox> outbox_;
    std::optional<RunServerClient> client_;
    ServerCall boardCall_;
    std::vector<std::function<void(const RunServerClient::Board&)>> boardWaiting_;
};

}  // namespace Platform
