#include "frontend/OverlayTranslator.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"

void OverlayTranslator::onStart() {
  eng::Engine& e = gameObject().engine();
  for (const auto& [path, key] : texts) {
    // Quiet about paths: a build without house ads simply has none of these.
    eng::GameObject* o = e.findByPath(path);
    if (!o) continue;
    if (auto* label = o->get<eng::Label>())
      label->text = eng::Translations::getOr(key, label->text);
    else if (auto* button = o->get<eng::Button>())
      button->caption = eng::Translations::getOr(key, button->caption);
  }
  // The sentences those screens write as they run.
  for (const auto& [path, key] : phrases) {
    eng::GameObject* o = e.findByPath(path);
    eng::Phrases* p = o ? o->get<eng::Phrases>() : nullptr;
    if (p && eng::Translations::current && eng::Translations::current->count(key))
      p->texts.emplace(key, std::string());  // filled in just below
  }
  for (eng::Phrases* p : e.findObjectsOfType<eng::Phrases>(true))
    for (auto& [key, text] : p->texts) text = eng::Translations::getOr(key, text);
}
