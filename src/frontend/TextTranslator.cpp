#include "frontend/TextTranslator.h"

#include "frontend/GameMultiLang.h"
#include "platform/GameObject.h"
#include "platform/ui/Widgets.h"

void TextTranslator::onStart() {
  if (auto* label = gameObject().get<eng::Label>()) {
    label->text = GameMultiLang::GetTraduction(key);
  } else if (auto* button = gameObject().get<eng::Button>()) {
    button->caption = GameMultiLang::GetTraduction(key);
  } else if (auto* field = gameObject().get<eng::TextField>()) {
    field->placeholder = GameMultiLang::GetTraduction(key);
  }
}
