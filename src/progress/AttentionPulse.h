#pragma once
// The "look here" animation of a ready reward: the widget on its object (and its text)
// swells and shrinks about its centre while the component is enabled, and is put back
// exactly as it was when disabled. Runs on real time, so a paused game does not freeze it.
#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Widget;
}

class AttentionPulse : public eng::Component {
 public:
  float amount = 0.08f;  // largest growth, as a share of the widget's size
  float period = 0.9f;   // seconds per swell

  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  float fontSize() const;
  void setFontSize(float size);

  eng::Widget* widget_ = nullptr;
  eng::Vec2 basePos_{0, 0}, baseSize_{0, 0};
  float baseFont_ = 0;
  double startedAt_ = 0;
};
