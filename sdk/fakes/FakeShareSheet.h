/*
 * Appends each share request to a public list, in call order, and shows nothing.
 */
#pragma once

#include <vector>

#include "sdk/share/ShareSheetService.h"

namespace Platform {

class FakeShareSheet final : public ShareSheetService {
public:
    std::vector<ShareRequest> shared;
    void Share(const ShareRequest& request) override { shared.push_back(request); }
};

}  // namespace Platform
