/*
 * Swells and shrinks a widget by recomputing its box and font on each update from values captured
 * on enable. Nothing accumulates, so the size cannot drift, and disabling writes the captured
 * values back. Outside changes to them in between are overwritten.
 */
#include "progress/AttentionPulse.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Trig.h"
#include "platform/ui/Widgets.h"

void AttentionPulse::onEnable() {
  widget_ = gameObject().get<eng::Widget>();
  if (!widget_) return;
  basePos_ = widget_->pos;
  baseSize_ = widget_->size;
  baseFont_ = fontSize();
  startedAt_ = gameObject().engine().realTime();
}

void AttentionPulse::onUpdate() {
  if (!widget_ || period <= 0) return;
  double t = gameObject().engine().realTime() - startedAt_;
  // Growth runs from 0 up to amount at half a period and back: at 0.08, a 100 by 40 box peaks at
  // 108 by 43.2, moved by -4 and -1.6.
  float grow = amount * 0.5f * (1 - eng::trig::cos(static_cast<float>(t / period) * 6.2831853f));
  eng::Vec2 extra = baseSize_ * grow;
  widget_->size = baseSize_ + extra;
  widget_->pos = basePos_ - extra * 0.5f;
  setFontSize(baseFont_ * (1 + grow));
}

void AttentionPulse::onDisable() {
  if (!widget_) return;
  widget_->pos = basePos_;
  widget_->size = baseSize_;
  setFontSize(baseFont_);
}

// Text swells with its box: a label's box alone changes nothing on screen.
float AttentionPulse::fontSize() const {
  if (auto* l = dynamic_cast<eng::Label*>(widget_)) return l->fontSize;
  if (auto* b = dynamic_cast<eng::Button*>(widget_)) return b->fontSize;
  return 0;
}

void AttentionPulse::setFontSize(float size) {
  if (auto* l = dynamic_cast<eng::Label*>(widget_)) l->fontSize = size;
  if (auto* b = dynamic_cast<eng::Button*>(widget_)) b->fontSize = size;
}
