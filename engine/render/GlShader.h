#pragma once
// Shader programs for the GL renderers (scene and interface). Needs a current GL context.
namespace engine::render {

// Compiles and links a vertex and a fragment shader; throws std::runtime_error with the
// driver's log, naming the program, when either fails.
unsigned LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* name);

}  // namespace engine::render
