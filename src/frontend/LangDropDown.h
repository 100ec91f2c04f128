#pragma once
// The language drop-down: shows the stored choice, and on a new one stores its code and
// reloads the menu, whose labels then read the new language.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace eng {
class Dropdown;
}

class LangDropDown : public eng::Component {
 public:
  std::vector<std::string> myLangs;  // one code per entry, entry 0 the default language
  eng::Dropdown* drp = nullptr;      // the drop-down on this object
  int index = 0;                     // the entry chosen last

  void ApplyLanguageChanges();

  void onAwake() override;
  void onDestroy() override;

 protected:
  void changed();
};
