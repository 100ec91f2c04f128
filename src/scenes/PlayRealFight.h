#pragma once
// The "Real fight" mode's parts of the play scene: the tension meter, the wind and its
// indicator, and the switch on the pause card.
#include "scenes/PlayScene.h"

namespace kites {

void buildRealFight(eng::Engine& e, PlaySceneParts& parts);

}  // namespace kites
