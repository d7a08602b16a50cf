#include "game/services/NewAppRater.h"

void NewAppRater::Describe(Engine::TypeBuilder<NewAppRater>& type) {
    type.Name("NewAppRater").Method("ShowAppRate", &NewAppRater::ShowAppRate);
}
