#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Platform {

// The desktop's in-game rating sheet: one to five stars, or "Not now".
class RatingSheet : public Engine::Component {
    ENGINE_COMPONENT(RatingSheet)
public:
    static constexpr int maxStars = 5;

    static void Describe(Engine::TypeBuilder<RatingSheet>& type);

    // `onDone` gets the stars chosen, or 0 for "Not now".
    static RatingSheet* Open(std::function<void(int stars)> onDone);

    // Closes the sheet with a choice, as its buttons do.
    void Choose(int stars);
    // Answers "Not now" for a sheet being shown, if any, and says whether there was one.
    static bool DismissShown();

private:
    std::function<void(int)> onDone_;
    bool done_ = false;
};

}  // namespace Platform
