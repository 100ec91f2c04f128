// The kites executable; everything but the game's scene list lives in runApp.
#include <string>
#include <vector>

#include "app/App.h"
#include "scenes/Scenes.h"
#if defined(__EMSCRIPTEN__) && defined(KITES_HAS_WINDOW)
#include "backend/web/WebPage.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = kites::app::runApp(args, kites::registerScenes);
#if defined(__EMSCRIPTEN__) && defined(KITES_HAS_WINDOW)
  eng::web::runEnded(status);  // a run in the page never gets here; a refused one does
#endif
  return status;
}
