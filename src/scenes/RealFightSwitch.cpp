#include "scenes/RealFightSwitch.h"

#include <string>

#include "match/RealFight.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {
// The first caption comes through a translator (the table may still be loading when the
// scene is built); each click reads the table itself.
const char* captionKey() { return RealFight::modeOn() ? "fight_switch_on" : "fight_switch_off"; }
std::string caption() {
  return RealFight::modeOn() ? eng::Translations::getOr("fight_switch_on", "Real fight: ON")
                             : eng::Translations::getOr("fight_switch_off", "Real fight: off");
}
}  // namespace

eng::Button& addRealFightSwitch(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos,
                                eng::Vec2 size, eng::AudioSource* click) {
  auto& b = ui::button(e, parent, "RealFightSwitch", caption(), pos, size, {}, palette::kButtonAlt);
  b.fontSize = 19;
  keyed(b, captionKey());
  eng::Button* self = &b;
  eng::Ref<eng::AudioSource> sound(click);
  b.onClick.subscribe([self, sound] {
    if (eng::AudioSource* s = sound.get()) s->play();
    prefs::setInt(prefs::key::kRealFight, RealFight::modeOn() ? 0 : 1);
    self->caption = caption();
  });
  return b;
}

}  // namespace kites
