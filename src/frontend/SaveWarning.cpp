/*
 * Polls the store's save state each frame and switches the message only when its visibility has to
 * change.
 */
#include "frontend/SaveWarning.h"

#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"

void SaveWarning::onUpdate() {
  eng::Widget* label = message.get();
  if (!label) return;
  bool failing = gameObject().engine().store().saveFailed();
  if (label->gameObject().activeSelf() != failing) label->gameObject().setActive(failing);
}
