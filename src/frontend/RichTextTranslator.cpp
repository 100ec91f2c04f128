#include "frontend/RichTextTranslator.h"

#include "frontend/GameMultiLang.h"
#include "platform/GameObject.h"
#include "platform/ui/Widgets.h"

void RichTextTranslator::onStart() {
  // The language files are ours, so their markup is meant to be read as markup.
  if (auto* label = gameObject().get<eng::RichLabel>())
    label->text = GameMultiLang::GetTraduction(key);
}
