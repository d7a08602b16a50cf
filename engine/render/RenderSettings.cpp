/*
 * Keeps the global fog values in one State object that the static getters and setters share.
 * Setters store what they are given, without checking that start lies before end.
 */
#include "engine/render/RenderSettings.h"

namespace Engine {
namespace {

struct State {
    bool fog = false;
    FogMode mode = FogMode::Linear;
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float start = 0.0f;
    float end = 300.0f;
};

// Created on first use, so it is ready even when called during another file's static
// initialisation.
State& Current() {
    static State state;
    return state;
}

}  // namespace

bool RenderSettings::fog() {
    return Current().fog;
}
void RenderSettings::fog(bool enabled) {
    Current().fog = enabled;
}
FogMode RenderSettings::fogMode() {
    return Current().mode;
}
void RenderSettings::fogMode(FogMode mode) {
    Current().mode = mode;
}
Color RenderSettings::fogColor() {
    return Current().color;
}
void RenderSettings::fogColor(const Color& color) {
    Current().color = color;
}
float RenderSettings::fogStartDistance() {
    return Current().start;
}
void RenderSettings::fogStartDistance(float distance) {
    Current().start = distance;
}
float RenderSettings::fogEndDistance() {
    return Current().end;
}
void RenderSettings::fogEndDistance(float distance) {
    Current().end = distance;
}
void RenderSettings::Reset() {
    // Assigning a fresh State restores the member initialisers, so a new field is reset without
    // touching this line.
    Current() = State{};
}

}  // namespace Engine
