// The headless runner on its own: it loads no window, sound or GL library, and so starts
// and runs a headless match sooner.
#include <string>
#include <vector>

#include "app/App.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kites::app::runApp(args, kites::registerScenes);
}
