#include "frontend/OverlayTranslator.h"

#include "frontend/GameMultiLang.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Widgets.h"

void OverlayTranslator::onStart() {
  eng::Engine& e = gameObject().engine();
  for (const auto& [path, key] : texts) {
    // Quiet about paths: a build without house ads simply has none of these.
    eng::GameObject* o = e.findByPath(path);
    if (!o) continue;
    if (auto* label = o->get<eng::Label>())
      label->text = GameMultiLang::TextOr(key, label->text);
    else if (auto* button = o->get<eng::Button>())
      button->caption = GameMultiLang::TextOr(key, button->caption);
  }
  // The sentences those screens write as they run.
  for (const auto& [path, key] : phrases) {
    eng::GameObject* o = e.findByPath(path);
    eng::Phrases* p = o ? o->get<eng::Phrases>() : nullptr;
    if (p && GameMultiLang::Fields && GameMultiLang::Fields->count(key))
      p->texts.emplace(key, std::string());  // filled in just below
  }
  for (eng::Phrases* p : e.findObjectsOfType<eng::Phrases>(true))
    for (auto& [key, text] : p->texts) text = GameMultiLang::TextOr(key, text);
}
