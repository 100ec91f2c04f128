/*
 * Looks the key up once at start, fills in the args, and writes the result to the first it finds
 * of a label, a button and a text field.
 */
#include "frontend/TextTranslator.h"

#include <utility>

#include "frontend/GameMultiLang.h"
#include "platform/GameObject.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Widgets.h"

std::string TextTranslator::text() const {
  std::string t = GameMultiLang::GetTraduction(key);
  // With no args the text skips fillMarks.
  return args.empty() ? t : eng::fillMarks(std::move(t), args);
}

void TextTranslator::onStart() {
  if (auto* label = gameObject().get<eng::Label>()) {
    label->text = text();
  } else if (auto* button = gameObject().get<eng::Button>()) {
    button->caption = text();
  } else if (auto* field = gameObject().get<eng::TextField>()) {
    field->placeholder = text();
  }
}
