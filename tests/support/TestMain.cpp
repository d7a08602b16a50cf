#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

// Engine log lines go to captures only, unless SPIRALRUN_TEST_LOG is set.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleEnabled(std::getenv("SPIRALRUN_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
