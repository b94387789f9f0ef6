#pragma once

#include <epoxy/gl.h>

#include <initializer_list>
#include <string>

namespace Engine {

// A linked vertex + fragment program. Needs a current OpenGL context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Each stage is compiled from its pieces in order. False with the compiler's or linker's message.
    bool Build(std::initializer_list<const char*> vertexSource,
               std::initializer_list<const char*> fragmentSource, std::string* error);
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

}  // namespace Engine
