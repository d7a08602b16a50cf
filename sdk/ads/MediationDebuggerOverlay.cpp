/*
 * Shows a text report on its own canvas and rewrites it each frame until the close button destroys
 * it. The text comes from a function given to Open, so the overlay knows nothing about the network
 * it describes.
 */
#include "sdk/ads/MediationDebuggerOverlay.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/overlay/OverlayBuilder.h"

namespace Platform {

ENGINE_DEFINE_COMPONENT(MediationDebuggerOverlay)

void MediationDebuggerOverlay::Describe(Engine::TypeBuilder<MediationDebuggerOverlay>& type) {
    type.Name("Platform.MediationDebuggerOverlay");
}

MediationDebuggerOverlay* MediationDebuggerOverlay::Open(std::function<std::string()> report) {
    Engine::GameObject* root = OverlayBuilder::CreateCanvas("MediationDebugger", {0.0f, 0.0f, 0.0f, 0.85f});
    auto* overlay = root->AddComponent<MediationDebuggerOverlay>();
    // Called every frame from OnUpdate, so the function must stay callable for as long as the
    // overlay is open.
    overlay->report_ = std::move(report);
    OverlayBuilder::Label(*root, "Title", "Mediation Debugger", 64, {0, 440}, {1400, 100});
    Engine::GameObject* panel =
        OverlayBuilder::Panel(*root, "Panel", {0, -40}, {1400, 760}, {0.08f, 0.10f, 0.18f, 1.0f});
    Engine::Text* body = OverlayBuilder::Label(*panel, "State", "", 36, {0, 0}, {1320, 700});
    body->alignment = Engine::TextAnchor::UpperLeft;
    overlay->body_ = body;
    Engine::Button* close = OverlayBuilder::Button(*root, "CloseButton", "Close", {790, 460}, {240, 100});
    close->OnClicked.Add([overlay] { overlay->Close(); });
    // Fills the text now, so the panel is not blank before its first frame update.
    overlay->OnUpdate();
    return overlay;
}

void MediationDebuggerOverlay::Close() {
    Engine::Object::Destroy(gameObject());
}

std::string MediationDebuggerOverlay::Shown() const {
    return body_ ? body_->text : std::string();
}

void MediationDebuggerOverlay::OnUpdate() {
    // Calling an empty std::function throws, so a missing report leaves the text as it is.
    if (body_ && report_) body_->text = report_();
}

}  // namespace Platform
