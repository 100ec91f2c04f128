#pragma once
// OpenGL for the window backend: core 3.3 on the desktop, kept within what OpenGL ES
// 3.0 and WebGL 2 offer, so that only a shader's #version line changes between them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>
#include <vector>

namespace eng::gl {

// "#version 330 core" on the desktop, "#version 300 es" on phones and browsers.
const char* shaderVersionLine();
void setEsContext(bool es);

// Builds programs from bodies without a #version line, compiling a stage that several
// of them share once. A program is 0 on failure (the compiler's message goes to the log,
// once for a stage).
class ProgramBuilder {
 public:
  ProgramBuilder() = default;
  ~ProgramBuilder();  // the stages go; the programs linked from them stay
  ProgramBuilder(const ProgramBuilder&) = delete;
  ProgramBuilder& operator=(const ProgramBuilder&) = delete;

  GLuint build(const std::string& name, const char* vertexBody, const char* fragmentBody);

 private:
  struct Stage {
    GLenum kind;
    std::string body;
    GLuint id;  // 0: it does not compile
  };
  GLuint stage(const std::string& name, GLenum kind, const char* body);
  std::vector<Stage> stages_;
};

// What a frame clears: the stencil goes with the depth, though nothing draws with it, as
// a software rasteriser clears depth alone by keeping every pixel's stencil bits, one by
// one.
inline constexpr GLbitfield kClearFrame =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// The location of a uniform, looked up once per program and name.
GLint uniform(GLuint program, const char* name);

}  // namespace eng::gl
