#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/cheats/CheatData.h"

namespace Halvex::Spiralrun {

class CheatUnlocker;

// The cheats of the developer menu: hands the accepted password digests (from the deployment
// settings) to the CheatUnlocker on the same object and runs the action of an accepted password.
class AllInOneCheats : public Engine::Component {
    ENGINE_COMPONENT(AllInOneCheats)
public:
    static void Describe(Engine::TypeBuilder<AllInOneCheats>& type);

    std::vector<CheatData> cheatsData;

    // The actions of the last cheat whose password this is, or null.
    [[nodiscard]] const Engine::ActionList* GetTargetMethod(const std::string& password) const;
    void OnSeqSuccess(const std::string& password);
    void OnSeqFailed(const std::string& error);
    void ShowMediation();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The digest the deployment settings keep for a cheat; empty when there is none.
    [[nodiscard]] static std::string DigestOf(const CheatData& cheat);

    Engine::Ref<CheatUnlocker> unlocker_;
};

}  // namespace Halvex::Spiralrun
