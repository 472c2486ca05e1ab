/*
 * Builds shader programs and 2D textures as raw GL names that the caller then owns. A program's
 * two stages are compiled, attached and linked, and a failed compile or link becomes an exception
 * carrying the driver's log. A new texture stays bound to the active unit, replacing the earlier
 * binding there.
 */
#include "engine/render/GlResources.h"

#include <stdexcept>
#include <string>

#include "engine/render/GlApi.h"

namespace engine::render {

namespace {

unsigned CompileShader(GLenum type, const char* src, const char* name) {
    const GLuint s = glCreateShader(type);
    // GL joins the strings in order, so the prelude precedes the source; null lengths mean both
    // are zero-terminated.
    const char* parts[] = {kShaderPrelude, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("the ") + name + " shader does not compile: " + log);
    }
    return s;
}

}  // namespace

unsigned LinkShaderProgram(const char* vs, const char* fs, const char* name) {
    const GLuint v = CompileShader(GL_VERTEX_SHADER, vs, name);
    const GLuint f = CompileShader(GL_FRAGMENT_SHADER, fs, name);
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("the ") + name + " shaders do not link: " + log);
    }
    return p;
}

unsigned CreateTexture(int width, int height, const uint8_t* pixels, TexelFormat format, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed: with the default alignment of 4, a 5-pixel-wide R8 row would be
    // read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == TexelFormat::R8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Only level 0 exists, so the default mipmapped minifying filter would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace engine::render
