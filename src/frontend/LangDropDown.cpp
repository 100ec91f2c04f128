/*
 * Ties the drop-down to the stored language: waking shows the saved entry and subscribes, and a
 * change stores the entry with its code, then loads the menu scene again.
 */
#include "frontend/LangDropDown.h"

#include "frontend/SceneIds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"

namespace prefs = kites::prefs;

void LangDropDown::onAwake() {
  drp = gameObject().get<eng::Dropdown>();
  if (!drp) return;
  // Set before subscribing, so that showing the stored choice is not a change.
  drp->setValue(prefs::getInt(prefs::key::kLanguageIndex, 0));
  drp->onValueChanged.subscribe([this](int) { changed(); });
}

void LangDropDown::onDestroy() {
  // The subscription captures this object, so it is dropped before the object goes.
  if (drp) drp->onValueChanged.clear();
}

void LangDropDown::changed() {
  index = drp->value();
  if (index < 0 || index >= static_cast<int>(myLangs.size())) {
    eng::log::error("language drop-down entry " + std::to_string(index) +
                    " has no language code; nothing changed");
    return;
  }
  const std::string& code = myLangs[static_cast<size_t>(index)];
  // The index restores the drop-down's entry; the code picks the language file. Both are stored
  // before the reload reads them.
  prefs::setInt(prefs::key::kLanguageIndex, index);
  prefs::setString(prefs::key::kLanguage, code);
  eng::log::info("language changed to " + code);
  ApplyLanguageChanges();
}

void LangDropDown::ApplyLanguageChanges() { gameObject().engine().loadScene(kites::kMenuScene); }
