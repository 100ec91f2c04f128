// Every GL program compiles and links in both kinds of context the game runs in: the
// desktop's core 3.3 and the ES 3.0 of phones and browsers, whose compilers are
// stricter (precision, conversions), from the same sources but for the #version line.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "backend/gl/Gl.h"
#include "backend/gl/PictureCache.h"
#include "backend/gl/SceneRenderer.h"
#include "backend/gl/UiRenderer.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

struct ContextKind {
  const char* name;
  int profile, major, minor;
  bool es;
};
void PrintTo(const ContextKind& kind, std::ostream* os) { *os << kind.name; }

class ShaderPrograms : public ::testing::TestWithParam<ContextKind> {};

TEST_P(ShaderPrograms, EveryProgramBuildsWithNothingLogged) {
  const ContextKind& kind = GetParam();
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
  SDL_Window* window =
      SDL_CreateWindow("shaders", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::string why = SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    GTEST_SKIP() << "no " << kind.name << " context can be created on this machine: " << why;
  }
  gl::setEsContext(kind.es);
  {
    LogCapture log;
    PictureCache pictures("no-pictures");
    SceneRenderer scene(pictures);
    UiRenderer ui(pictures);
    EXPECT_TRUE(scene.ok());
    EXPECT_TRUE(ui.ok());
    for (const std::string& line : log.errors) ADD_FAILURE() << line;
  }
  gl::setEsContext(false);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(
    , ShaderPrograms,
    ::testing::Values(ContextKind{"Core33", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                      ContextKind{"Es30", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}),
    [](const ::testing::TestParamInfo<ContextKind>& info) { return std::string(info.param.name); });

}  // namespace
