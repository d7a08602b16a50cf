#include "game/services/NewAppRater.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_TYPE(NewAppRater)

void NewAppRater::Describe(Engine::TypeBuilder<NewAppRater>& type) {
    type.Name("NewAppRater").Method("ShowAppRate", &NewAppRater::ShowAppRate);
}
