#include "game/services/NewAppRater.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(NewAppRater)

void NewAppRater::Describe(Engine::TypeBuilder<NewAppRater>& type) {
    type.Name("NewAppRater").Method("ShowAppRate", &NewAppRater::ShowAppRate);
}
