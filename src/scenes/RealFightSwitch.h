#pragma once
// The switches of stored fight settings: one tap turns the setting on or off, the caption
// says which. "Real fight" sits on the settings panel and on the pause card (stored
// "RealFight"); "Hold to cut" on the settings panel (stored "HoldToCut").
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
eng::Button& addHoldToCutSwitch(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos,
                                eng::Vec2 size, eng::AudioSource* click = nullptr);

}  // namespace kites
