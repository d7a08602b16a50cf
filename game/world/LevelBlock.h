#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"
#include "game/world/TunnelTextureData.h"

namespace Halvex::Spiralrun {

// One piece of tube: the shell and its obstacles, origin at the near end, `length` along +z.
// Prepared templates measure themselves, widen their visible meshes for the bend and follow the theme.
class LevelBlock : public Engine::Component {
    ENGINE_COMPONENT(LevelBlock)
public:
    static void Describe(Engine::TypeBuilder<LevelBlock>& type);

    float length = 50;
    // Set by Init on prepared templates only; not copied, so placed pieces have none.
    std::vector<TunnelTextureData> tunnelTexturesData;

    void Init(const std::vector<TunnelTextureData>& textures);
    void OnThemeUpdated(int themeIndex);
    void UpdateTexture();
    [[nodiscard]] std::shared_ptr<Engine::Texture2D> GetOverrideTexture() const;
    void CalcBounds();
    [[nodiscard]] float BlockLength() const { return length; }

    // Templates in the hidden pool are never awakened and get no destroy hook, so the theme
    // subscription ends with the object itself.
    ~LevelBlock() override;

private:
    bool subscribed_ = false;
};

}  // namespace Halvex::Spiralrun
