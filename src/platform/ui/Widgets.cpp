#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace eng {

Color greyedOut(const Color& c) {
  const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  const float t = 0.75f;
  return {c.r + (g - c.r) * t, c.g + (g - c.g) * t, c.b + (g - c.b) * t, c.a * 0.6f};
}

ScreenShape ScreenShape::current;

ScreenShape ScreenShape::forWindow(float width, float height, float insetLeft, float insetTop,
                                   float insetRight, float insetBottom) {
  const float scale = std::max(0.01f, std::min(width / kCanvasWidth, height / kCanvasHeight));
  const float bandX = (width - kCanvasWidth * scale) * 0.5f;
  const float bandY = (height - kCanvasHeight * scale) * 0.5f;
  ScreenShape s;
  s.width = width;
  s.height = height;
  s.left = std::max(0.0f, bandX - insetLeft) / scale;
  s.right = std::max(0.0f, bandX - insetRight) / scale;
  s.top = std::max(0.0f, bandY - insetTop) / scale;
  s.bottom = std::max(0.0f, bandY - insetBottom) / scale;
  return s;
}

Vec2 ScreenShape::shift(Anchor a) const {
  switch (a) {
    case Anchor::kNone:
      return {0, 0};
    case Anchor::kTopLeft:
      return {-left, -top};
    case Anchor::kTop:
      return {0, -top};
    case Anchor::kTopRight:
      return {right, -top};
    case Anchor::kLeft:
      return {-left, 0};
    case Anchor::kRight:
      return {right, 0};
    case Anchor::kBottomLeft:
      return {-left, bottom};
    case Anchor::kBottom:
      return {0, bottom};
    case Anchor::kBottomRight:
      return {right, bottom};
  }
  return {0, 0};
}

Vec2 Widget::canvasSize() const {
  if (!fillsScreen) return size;
  const ScreenShape& s = ScreenShape::current;
  return {size.x + s.left + s.right, size.y + s.top + s.bottom};
}

Vec2 Widget::canvasPos() const {
  Vec2 p = pos;
  if (fillsScreen) p += ScreenShape::current.shift(Anchor::kTopLeft);
  Anchor held = anchor;
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (Widget* w = o->get<Widget>()) {
      p += w->pos;
      if (held == Anchor::kNone) held = w->anchor;
    }
  return p + ScreenShape::current.shift(held);
}

bool Button::click() {
  if (!visible() || !interactable) return false;
  onClick.emit();
  return true;
}

bool Button::press() {
  if (!visible() || !interactable) return false;
  pressed_ = true;
  onPress.emit();
  return true;
}

bool Button::release() {
  // A release always reaches a held button, so a hold never sticks when it hides.
  if (!pressed_ && (!visible() || !interactable)) return false;
  pressed_ = false;
  onRelease.emit();
  return true;
}

void Slider::setValue(float v) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.emit(value_);
}

void Slider::setMax(float m) {
  maxValue = m;
  if (value_ > m) setValue(m);
}

void Dropdown::setValue(int v) {
  int hi = std::max(0, static_cast<int>(options.size()) - 1);
  v = std::clamp(v, 0, hi);
  if (v == value_) return;
  value_ = v;
  onValueChanged.emit(value_);
}

void TextField::setText(const std::string& t) {
  std::string clean = sanitizeUtf8(t, maxLength);
  if (clean == text_) return;
  text_ = clean;
  onValueChanged.emit(text_);
}

std::string RichLabel::escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    if (ch == '&') {
      out += "&amp;";
    } else if (ch == '<') {
      out += "&lt;";
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace eng
