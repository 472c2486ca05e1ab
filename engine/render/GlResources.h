#pragma once
// GL objects shared by the scene and interface renderers. Need a current GL context.
#include <cstdint>

namespace engine::render {

// Compiles and links a vertex and a fragment shader; throws std::runtime_error with the
// driver's log, naming the program, when either fails.
unsigned LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* name);

// Pixel layouts of CreateTexture: four bytes per pixel, or one (a coverage mask such as a font atlas).
enum class TexelFormat { Rgba8, R8 };

// A clamped 2D texture from tightly packed pixels; `smooth` picks linear over nearest filtering.
unsigned CreateTexture(int width, int height, const uint8_t* pixels, TexelFormat format, bool smooth);

}  // namespace engine::render
