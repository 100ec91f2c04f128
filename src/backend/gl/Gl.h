#pragma once
// OpenGL for the window backend: core 3.3 on the desktop, kept within what OpenGL ES
// 3.0 and WebGL 2 offer, so that only a shader's #version line changes between them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

namespace eng::gl {

// "#version 330 core" on the desktop, "#version 300 es" on phones and browsers.
const char* shaderVersionLine();
void setEsContext(bool es);

// Compiles and links a program from bodies without a #version line; 0 on failure
// (the compiler's message goes to the log).
GLuint buildProgram(const std::string& name, const char* vertexBody, const char* fragmentBody);
// The location of a uniform, looked up once per program and name.
GLint uniform(GLuint program, const char* name);

}  // namespace eng::gl
