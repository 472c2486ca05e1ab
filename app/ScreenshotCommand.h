#pragma once
// `wobbleton screenshot --scene NAME --at SECONDS --out FILE.png [--stats]`: renders one
// frame of a scene, interface included, to a PNG through an off-screen framebuffer.
// Works without a screen (a private Xvfb with software GL). Returns the exit code: 0 on
// success, 1 with one message on stderr otherwise.
#include <string>

int RunScreenshotCommand(const std::string& scene, double atSeconds, const std::string& out,
                         bool printStats = false, int width = 1280, int height = 720);
