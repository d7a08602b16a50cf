#pragma once

#include <memory>
#include <string>

#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Sprite;
}

// One interface language of the language button: its picture and its code in the localization tables.
struct LanguageData {
    static void Describe(Engine::TypeBuilder<LanguageData>& type);

    std::shared_ptr<Engine::Sprite> sprite;
    std::string key;
};
