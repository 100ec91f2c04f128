// The kites executable: the windowed game, and the headless runner with --headless;
// everything but the game's scene list and its window lives in runApp.
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameWindow.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const eng::WindowBackends& window = eng::gameWindow();
  int status = kites::app::runApp(args, kites::registerScenes, std::cout, std::cerr, &window);
  // A page's run never gets here (the browser runs its frames); a refused one does.
  if (window.reportExit) window.reportExit(status);
  return status;
}
