#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Platform {

// The share sheet's word to the player: what became of the picture and the text, one line each, in
// the player's language. Closes with its button or by itself after a while.
class SharePopup : public Engine::Component {
    ENGINE_COMPONENT(SharePopup)
public:
    static constexpr float secondsShown = 8.0f;

    static void Describe(Engine::TypeBuilder<SharePopup>& type);

    // Replaces a popup still showing. The title is a term of the language tables.
    static SharePopup* Open(const std::vector<std::string>& lines,
                            const std::string& titleTerm = "Share/Title");

    void Close();
    // Closes the popup being shown, if any, and says whether there was one.
    static bool CloseShown();
    void OnUpdate() override;

private:
    float shownSeconds_ = 0;
};

}  // namespace Platform
