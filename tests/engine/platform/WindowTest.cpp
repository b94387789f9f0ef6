/*
 * Checks how many drawing threads a software renderer is given for a core count, and that
 * preparing the driver leaves alone an LP_NUM_THREADS already set.
 */
#include "engine/platform/Window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "PlatformTestSupport.h"

using Engine::Window;
using PlatformTest::ScopedEnv;

namespace {

TEST(WindowDriverTest, ASoftwareRendererGetsTwoDrawingThreadsACoreOnlyOnOneOrTwoCores) {
    struct Case {
        int cores;
        int threads;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{2, 4}, Case{3, 0}, Case{4, 0}, Case{15, 0}})
        EXPECT_EQ(Window::SoftwareDrawingThreads(c.cores), c.threads) << c.cores << " cores";
}

TEST(WindowDriverTest, AThreadCountTheUserSetIsKept) {
    for (const char* set : {"1", "7", ""}) {
        ScopedEnv env("LP_NUM_THREADS", set);
        Window::PrepareDriver();
        // Fatal on null, because building a std::string from a null pointer is undefined.
        ASSERT_NE(getenv("LP_NUM_THREADS"), nullptr);
        EXPECT_EQ(std::string(getenv("LP_NUM_THREADS")), set);
    }
}

}  // namespace
