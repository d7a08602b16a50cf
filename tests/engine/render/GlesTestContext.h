#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GlesDevice.h"
#include "engine/render/Window.h"

namespace Testing {

// One offscreen window and GLES device for the whole test program: making contexts is slow, and
// every test draws into a fresh frame anyway.
class GlesTestContext {
public:
    static constexpr int width = 160;
    static constexpr int height = 120;

    // Null (with the test failed) when no context can be made.
    static Engine::GlesDevice* Device() {
        // Kept to the end of the process: tearing the context down unloads Mesa's driver, whose
        // few unfreed bytes the leak checker then cannot attribute.
        static GlesTestContext* context = new GlesTestContext();
        if (!context->device_) ADD_FAILURE() << "no GLES context: " << context->error_;
        return context->device_.get();
    }

private:
    GlesTestContext() {
        window_ = Engine::Window::Create({width, height, false, "render tests"}, error_);
        if (window_) device_ = std::make_unique<Engine::GlesDevice>(*window_);
    }

    std::string error_;
    std::unique_ptr<Engine::Window> window_;
    std::unique_ptr<Engine::GlesDevice> device_;
};

}  // namespace Testing
