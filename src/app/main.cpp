// The kites executable; everything but the game's scene list lives in runApp.
#include <string>
#include <vector>

#include "app/App.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kites::app::runApp(args, kites::registerScenes);
}
