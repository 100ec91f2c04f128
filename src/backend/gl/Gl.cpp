#include "backend/gl/Gl.h"

#include <vector>

#include "platform/Log.h"

namespace eng::gl {

namespace {

bool gEs = false;

GLuint compile(const std::string& name, GLenum kind, const char* body) {
  std::string src = std::string(shaderVersionLine()) + "\n" + body;
  const char* text = src.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> msg(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, msg.data());
    log::error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + msg.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

const char* shaderVersionLine() { return gEs ? "#version 300 es" : "#version 330 core"; }
void setEsContext(bool es) { gEs = es; }

GLuint buildProgram(const std::string& name, const char* vertexBody, const char* fragmentBody) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> msg(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, msg.data());
    log::error("shader " + name + " does not link: " + msg.data());
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace eng::gl
