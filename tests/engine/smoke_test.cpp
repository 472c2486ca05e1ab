/*
 * Runs a single 16 ms frame of an empty world and checks that it is counted.
 */
#include <gtest/gtest.h>
#include "engine/core/World.h"
TEST(Smoke, Frame) { engine::World w; w.Frame(0.016f); EXPECT_EQ(w.frameCount(), 1); }
