#pragma once
// The "Real fight" switch, on the settings panel and on the pause card: one tap turns
// the mode on or off (stored "RealFight"), its caption says which.
#include "platform/Math.h"

namespace eng {
class AudioSource;
class Button;
class Engine;
class GameObject;
}  // namespace eng

namespace kites {

// `click` plays on a tap; null where the scene gives every button its sound.
eng::Button& addRealFightSwitch(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos,
                                eng::Vec2 size, eng::AudioSource* click = nullptr);

}  // namespace kites
