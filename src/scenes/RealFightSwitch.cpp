#include "scenes/RealFightSwitch.h"

#include <string>

#include "match/PlayerRope.h"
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

// A stored on/off setting and the two captions that say which it is.
struct Setting {
  const char* name;  // the button's
  const char* key;   // stored: 1 on, 0 off
  const char *onKey, *onText, *offKey, *offText;
  bool on() const { return prefs::getInt(key) == 1; }
  // The first caption comes through a translator (the table may still be loading when
  // the scene is built); each click reads the table itself.
  const char* captionKey() const { return on() ? onKey : offKey; }
  std::string caption() const {
    return on() ? eng::Translations::getOr(onKey, onText)
                : eng::Translations::getOr(offKey, offText);
  }
};

eng::Button& addSwitch(eng::Engine& e, eng::GameObject* parent, const Setting& s, eng::Vec2 pos,
                       eng::Vec2 size, eng::AudioSource* click) {
  auto& b = ui::button(e, parent, s.name, s.caption(), pos, size, {}, palette::kButtonAlt);
  b.fontSize = 19;
  keyed(b, s.captionKey());
  eng::Button* self = &b;
  eng::Ref<eng::AudioSource> sound(click);
  b.onClick.subscribe([self, s, sound] {
    if (eng::AudioSource* a = sound.get()) a->play();
    prefs::setInt(s.key, s.on() ? 0 : 1);
    self->caption = s.caption();
  });
  return b;
}

}  // namespace

eng::Button& addRealFightSwitch(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos,
                                eng::Vec2 size, eng::AudioSource* click) {
  static const Setting s{"RealFightSwitch", prefs::key::kRealFight, "fight_switch_on",
                         "Real fight: ON",  "fight_switch_off",     "Real fight: off"};
  return addSwitch(e, parent, s, pos, size, click);
}

eng::Button& addHoldToCutSwitch(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos,
                                eng::Vec2 size, eng::AudioSource* click) {
  static const Setting s{"HoldToCutSwitch", PlayerRope::kHoldToCutKey, "hold_to_cut_on",
                         "Hold to cut: ON", "hold_to_cut_off",         "Hold to cut: off"};
  return addSwitch(e, parent, s, pos, size, click);
}

}  // namespace kites
