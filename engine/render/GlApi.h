#pragma once
// The GL functions the renderer uses: libepoxy's loader over OpenGL 3.3 core on the desktop,
// the browser's WebGL 2 (OpenGL ES 3.0) on the web. The renderer keeps to what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::render {

// The first lines of every shader: the GLSL version of the platform's GL, and on the web the
// default precisions GLSL ES leaves undeclared. The shaders themselves are the same text.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

}  // namespace engine::render
