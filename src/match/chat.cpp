/*
 * Puts the picked picture in the bubble, closes the picker and queues a hide on the engine's
 * game-time timer, which stands still at time scale 0.
 */
#include "match/chat.h"

#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

void chat::showImoji(eng::Image* image) {
  if (imojiToShow) {
    imojiToShow->gameObject().setActive(true);
    if (image) imojiToShow->picture = image->picture;
  }
  if (chatBox) chatBox->setActive(false);
  gameObject().engine().after(this, kShowSeconds, [this] { hide(); });
}

void chat::hide() {
  if (imojiToShow) imojiToShow->gameObject().setActive(false);
}
