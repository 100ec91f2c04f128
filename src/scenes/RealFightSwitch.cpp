#include "scenes/RealFightSwitch.h"

#include "match/RealFight.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {
const char* caption() { return RealFight::modeOn() ? "Real fight: ON" : "Real fight: off"; }
}  // namespace

eng::Button& addRealFightSwitch(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos,
                                eng::Vec2 size, eng::AudioSource* click) {
  auto& b = ui::button(e, parent, "RealFightSwitch", caption(), pos, size, {}, palette::kButtonAlt);
  b.fontSize = 19;
  eng::Button* self = &b;
  eng::Ref<eng::AudioSource> sound(click);
  b.onClick.subscribe([self, sound] {
    if (eng::AudioSource* s = sound.get()) s->play();
    prefs::setInt(RealFight::kModeKey, RealFight::modeOn() ? 0 : 1);
    self->caption = caption();
  });
  return b;
}

}  // namespace kites
