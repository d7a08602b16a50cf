/*
 * Turns each choice on the difficulty panel into a run: the four press handlers differ only in the
 * RunCourse value they hand to RunControl's StartCourse. None of them closes the panel, while the
 * back key closes it without starting anything.
 */
#include "game/ui/DifficultyPanel.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/settings/RunCourse.h"
#include "game/ui/RunControl.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(DifficultyPanel)

void DifficultyPanel::Describe(Engine::TypeBuilder<DifficultyPanel>& type) {
    type.Name("Halvex.Spiralrun.DifficultyPanel")
        .Base<MenuPanel>()
        .Method("EasyPressed", &DifficultyPanel::EasyPressed)
        .Method("MediumPressed", &DifficultyPanel::MediumPressed)
        .Method("HardPressed", &DifficultyPanel::HardPressed)
        .Method("DailyPressed", &DifficultyPanel::DailyPressed);
}

// The run hides the panel as it starts, with the menus.
void DifficultyPanel::EasyPressed() {
    RunControl::Current().StartCourse(RunCourse::easy);
}

void DifficultyPanel::MediumPressed() {
    RunControl::Current().StartCourse(RunCourse::medium);
}

void DifficultyPanel::HardPressed() {
    RunControl::Current().StartCourse(RunCourse::hard);
}

// Takes the same path as the fixed difficulties, so only the course value marks the run as daily.
void DifficultyPanel::DailyPressed() {
    RunControl::Current().StartCourse(RunCourse::daily);
}

void DifficultyPanel::OnBackKey() {
    PutAway();
}

}  // namespace Halvex::Spiralrun
