/*
 * Writes the per-unit gem and coin amounts into whichever labels are set.
 */
#include "progress/DailyGift.h"

#include <string>

#include "platform/ui/Widgets.h"

void DailyGift::onEnable() {
  if (GemsText) GemsText->text = std::to_string(kGemsPerUnit);
  if (coinsText) coinsText->text = std::to_string(kCoinsPerUnit);
}
