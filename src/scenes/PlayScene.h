#pragma once
// The play scene is composed in steps that share these parts: the interface and the
// match manager, the world (town, kites, strings, cameras), then the fight.
#include <vector>

#include "match/KiteSight.h"

namespace eng {
class Engine;
class GameObject;
class Button;
class Label;
}  // namespace eng

class SPGameManager;

namespace kites {

struct PlaySceneParts {
  // Filled by the interface step (PlayHud.cpp).
  eng::GameObject* canvas = nullptr;
  eng::GameObject* markers = nullptr;  // under the canvas: tags that follow kites
  SPGameManager* manager = nullptr;
  eng::Button* moveButton = nullptr;     // "MoveCheck" hold button
  eng::Button* dheelButton = nullptr;    // "Dheel" hold button
  eng::Button* kheenchButton = nullptr;  // "Kheench" hold button
  eng::Label* distanceText = nullptr;    // "123 MT"
  // Filled by the world step (PlayWorld.cpp).
  eng::GameObject* playerKite = nullptr;
  std::vector<eng::GameObject*> enemyKites;
  std::vector<eng::GameObject*> cameras;  // 0 main camera; 1 and 2 the alternative view
  eng::GameObject* airEffect = nullptr;
  std::vector<KiteSight::Box> houses;  // every house's bounds, for what hides the kite
  // Filled by the fight step (PlayFight.cpp).
  eng::Button* cutButton = nullptr;          // "CutButton", shown during an entanglement
  std::vector<eng::GameObject*> crashZones;  // static triggers tagged "Finish"
};

// Interface and match manager: canvas, panels, labels, buttons.
void buildPlayHud(eng::Engine& engine, PlaySceneParts& parts);
// Town, rooftops, walls, the player's kite, the opponents and their strings, cameras.
void buildPlayWorld(eng::Engine& engine, PlaySceneParts& parts);
// The player's string and the fight: cut button, health, crash zones, falling kites,
// result panel, chat, camera followers and birds.
void buildPlayFight(eng::Engine& engine, PlaySceneParts& parts);
// The shared match's kite on its recorded path, when the player flies against it.
void buildPlayGhost(eng::Engine& engine, PlaySceneParts& parts);
// What guides a new player: the tag on their kite and the arrow to it off screen, the
// first level's steps, the tags on falling kites.
void buildPlayGuide(eng::Engine& engine, PlaySceneParts& parts);
// The sound effects, and a sound on every button built by the steps before.
void buildPlaySounds(eng::Engine& engine, PlaySceneParts& parts);

}  // namespace kites
