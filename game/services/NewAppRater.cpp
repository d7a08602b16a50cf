/*
 * Registers the component and its ShowAppRate method with the engine's reflection.
 */
#include "game/services/NewAppRater.h"

#include "engine/reflect/TypeBuilder.h"

ENGINE_DEFINE_COMPONENT(NewAppRater)

void NewAppRater::Describe(Engine::TypeBuilder<NewAppRater>& type) {
    type.Name("NewAppRater").Method("ShowAppRate", &NewAppRater::ShowAppRate);
}
