#pragma once

#include "sdk/share/ShareSheetService.h"

namespace Platform {

// The browser's share sheet: the picture and the text go to the system's share sheet (the Web Share
// API) where the browser can share a PNG file; otherwise the picture downloads and the text goes on
// the clipboard, inside the player's tap. The popup then says what happened, once the browser has
// answered. Browser build only.
class WebShareSheet final : public ShareSheetService {
public:
    void Share(const ShareRequest& request) override;
};

}  // namespace Platform
