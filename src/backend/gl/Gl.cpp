/*
 * Builds shader programs and remembers where their uniforms are. build() gets both stages from
 * stage(), which calls compile() only for a body it has not met, then links them and hands the
 * program to the caller. uniform() answers from gUniforms, a table shared by the whole process,
 * which build() clears of entries under a reused program number. setEsContext must come before the
 * first build, because compile() puts the version line in front of each body.
 */
#include "backend/gl/Gl.h"

#include <string>
#include <vector>

#include "platform/Log.h"

namespace eng::gl {

namespace {

bool gEs = false;

// Uniform locations asked for by name, so that a draw costs no search of the driver's
// tables. Callers pass literals, so the name's address finds it; the text is compared
// too, in case an address is reused for another name.
struct CachedUniform {
  GLuint program;
  const char* address;
  std::string name;
  GLint location;
};
std::vector<CachedUniform> gUniforms;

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
    // A length of 0 still leaves one zero byte, so the log line gets an empty, terminated string.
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

ProgramBuilder::~ProgramBuilder() {
  for (const Stage& s : stages_)
    if (s.id) glDeleteShader(s.id);
}

GLuint ProgramBuilder::stage(const std::string& name, GLenum kind, const char* body) {
  for (const Stage& s : stages_)
    if (s.kind == kind && s.body == body) return s.id;
  // A failure is kept too, as id 0, so later programs with this body fail without another compile.
  stages_.push_back({kind, body, compile(name, kind, body)});
  return stages_.back().id;
}

GLuint ProgramBuilder::build(const std::string& name, const char* vertexBody,
                             const char* fragmentBody) {
  GLuint vs = stage(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fs = stage(name, GL_FRAGMENT_SHADER, fragmentBody);
  if (!vs || !fs) return 0;
  GLuint p = glCreateProgram();
  // A deleted program's number may come back: what was cached for it is stale.
  std::erase_if(gUniforms, [p](const CachedUniform& u) { return u.program == p; });
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // A shader still attached would outlive glDeleteShader until its program went; detached, it goes
  // with the builder.
  glDetachShader(p, vs);
  glDetachShader(p, fs);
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

GLint uniform(GLuint program, const char* name) {
  for (const CachedUniform& u : gUniforms)
    if (u.program == program && u.address == name && u.name == name) return u.location;
  for (CachedUniform& u : gUniforms)
    if (u.program == program && u.name == name) {
      // The same name came from another literal: the entry takes the newer address instead of a
      // second entry being added.
      u.address = name;
      return u.location;
    }
  GLint location = glGetUniformLocation(program, name);
  // A location of -1, for a name the program does not use, is cached as well; program 0, a failed
  // build, is not.
  if (program) gUniforms.push_back({program, name, name, location});
  return location;
}

}  // namespace eng::gl
