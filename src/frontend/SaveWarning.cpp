/*
 * Polls the engine's store and the local game service each frame, and shows the message for as
 * long as either reports a failed save.
 */
#include "frontend/SaveWarning.h"

#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"

void SaveWarning::onUpdate() {
  eng::Widget* label = message.get();
  if (!label) return;
  eng::Engine& e = gameObject().engine();
  bool failing = e.store().saveFailed() || e.services().localGameService().saveFailed();
  if (label->gameObject().activeSelf() != failing) label->gameObject().setActive(failing);
}
