// Stand-in until the fight lands.
#include "scenes/PlayScene.h"

namespace kites {

void buildPlayFight(eng::Engine&, PlaySceneParts&) {}

}  // namespace kites
