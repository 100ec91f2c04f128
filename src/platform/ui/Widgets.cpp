/*
 * Works out where widgets lie on the canvas and changes the values of controls. Positions and
 * sizes are computed on demand from ScreenShape::current, so replacing that shape moves anchored
 * and screen-filling widgets without touching their stored fields; growForFingers, in contrast,
 * rewrites those fields. The value setters clean or clamp first, store next and signal last, and
 * only when the value changed, so a listener that reads the control back gets the new value.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace eng {

// Moves each channel three quarters of the way to the colour's brightness and cuts the alpha to
// 60%. Opaque red has brightness 0.299 and becomes about (0.47, 0.22, 0.22, 0.6).
Color greyedOut(const Color& c) {
  const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  const float t = 0.75f;
  return {c.r + (g - c.r) * t, c.g + (g - c.g) * t, c.b + (g - c.b) * t, c.a * 0.6f};
}

ScreenShape ScreenShape::current;

ScreenShape ScreenShape::forWindow(float width, float height, float insetLeft, float insetTop,
                                   float insetRight, float insetBottom) {
  // An inset of 40% of its side or more is past reason (a page not laid out yet): none.
  auto inset = [](float v, float side) {
    return std::isfinite(v) && v > 0 && v < side * 0.4f ? v : 0.0f;
  };
  const float l = inset(insetLeft, width), r = inset(insetRight, width);
  const float t = inset(insetTop, height), b = inset(insetBottom, height);
  // Each inset is under 40% of its side, so two opposite ones still leave over a fifth of it.
  const float safeW = width - l - r, safeH = height - t - b;
  ScreenShape s;
  s.width = width;
  s.height = height;
  // The floor keeps the divisions by scale below away from zero in a tiny window.
  s.scale = std::max(0.01f, std::min(safeW / kCanvasWidth, safeH / kCanvasHeight));
  const float canvasW = kCanvasWidth * s.scale, canvasH = kCanvasHeight * s.scale;
  s.offset = {l + (safeW - canvasW) * 0.5f, t + (safeH - canvasH) * 0.5f};
  // These four margins end at the safe area, the bleeds further down at the window's edge. With a
  // left inset of 60, offset 100 and scale 2, left is 20 and bleedLeft is 50.
  s.left = (s.offset.x - l) / s.scale;
  s.right = (width - r - s.offset.x - canvasW) / s.scale;
  s.top = (s.offset.y - t) / s.scale;
  s.bottom = (height - b - s.offset.y - canvasH) / s.scale;
  s.bleedLeft = s.offset.x / s.scale;
  s.bleedRight = (width - s.offset.x - canvasW) / s.scale;
  s.bleedTop = s.offset.y / s.scale;
  s.bleedBottom = (height - s.offset.y - canvasH) / s.scale;
  return s;
}

// Canvas y runs downwards, so top anchors move by -top and bottom ones by +bottom.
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
  return {size.x + s.bleedLeft + s.bleedRight, size.y + s.bleedTop + s.bleedBottom};
}

Vec2 Widget::canvasPos() const {
  Vec2 p = pos;
  // Matches the growth in canvasSize, so the extra width and height spread to both sides.
  if (fillsScreen) p -= Vec2{ScreenShape::current.bleedLeft, ScreenShape::current.bleedTop};
  // The nearest anchor up the chain wins and is applied once; adding every ancestor's shift would
  // move nested anchored widgets twice.
  Anchor held = anchor;
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (Widget* w = o->get<Widget>()) {
      p += w->pos;
      if (held == Anchor::kNone) held = w->anchor;
    }
  return p + ScreenShape::current.shift(held);
}

namespace {

// A button counts by touchable, so one that is locked for now still grows; a slider that takes no
// input keeps its size.
bool isFingerControl(const Widget& w) {
  if (auto* b = dynamic_cast<const Button*>(&w)) return b->touchable;
  if (auto* s = dynamic_cast<const Slider*>(&w)) return s->interactable;
  return dynamic_cast<const Dropdown*>(&w) || dynamic_cast<const TextField*>(&w);
}

// The widget whose rectangle `o`'s is relative to.
Widget* widgetParent(GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (Widget* w = p->get<Widget>()) return w;
  return nullptr;
}

// Grows `w` by `grow` about its centre; a child as large as it grows along, any other
// keeps its place on it.
void growAbout(Widget& w, Vec2 grow) {
  // Kept because children are compared with the size before growth. Growing a 40-wide widget by
  // 20, a child at 0 and 40 wide ends at 0 and 60 wide, while one at 15 and 10 wide moves to 25,
  // still centred.
  const Vec2 old = w.size;
  w.pos -= grow * 0.5f;
  w.size += grow;
  for (Transform* t : w.gameObject().transform().children()) {
    Widget* c = t->gameObject().get<Widget>();
    if (!c) continue;
    Vec2 g{0, 0};
    if (c->pos.x == 0 && c->size.x == old.x) g.x = grow.x;
    if (c->pos.y == 0 && c->size.y == old.y) g.y = grow.y;
    c->pos += grow * 0.5f;
    if (g.x > 0 || g.y > 0) growAbout(*c, g);
  }
}

}  // namespace

void growForFingers(GameObject& root) {
  std::vector<GameObject*> stack = {&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (Widget* w : o->getAll<Widget>()) {
      // A control laid out with no room is one the build has put away for good.
      if (!isFingerControl(*w) || w->size.x <= 0 || w->size.y <= 0) continue;
      const Vec2 grow{std::max(0.0f, kFingerUnits - w->size.x),
                      std::max(0.0f, kFingerUnits - w->size.y)};
      if (grow.x <= 0 && grow.y <= 0) continue;
      growAbout(*w, grow);
      if (Widget* p = widgetParent(*o)) {
        // Growth about the centre can push a control over its parent's edge, so it is moved back
        // in. A control larger than its parent is left alone, as clamp needs an upper bound not
        // below the lower.
        if (w->size.x <= p->size.x) w->pos.x = std::clamp(w->pos.x, 0.0f, p->size.x - w->size.x);
        if (w->size.y <= p->size.y) w->pos.y = std::clamp(w->pos.y, 0.0f, p->size.y - w->size.y);
      }
    }
    // Children come after their parent, so they are measured with any growth it passed down.
    for (Transform* t : o->transform().children()) stack.push_back(&t->gameObject());
  }
}

bool Button::click() {
  if (!visible() || !interactable) return false;
  onClick.emit();
  return true;
}

// Pressing a button that is already down signals again; callers with several holders check that
// first, as PointerRouter does.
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
  // The ends are sorted because clamp requires it, so a slider whose minimum exceeds its maximum
  // works too.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.emit(value_);
}

void Slider::setMax(float m) {
  maxValue = m;
  // Lowering the maximum below the value signals the change through setValue; raising it changes
  // no value.
  if (value_ > m) setValue(m);
}

void Dropdown::setValue(int v) {
  // With no options the upper bound is 0, so any index becomes 0.
  int hi = std::max(0, static_cast<int>(options.size()) - 1);
  v = std::clamp(v, 0, hi);
  if (v == value_) return;
  value_ = v;
  onValueChanged.emit(value_);
}

void TextField::setText(const std::string& t) {
  // Cleaned before the comparison, so input that differs only in what is removed raises no signal.
  std::string clean = sanitizeUtf8(t, maxLength);
  if (clean == text_) return;
  text_ = clean;
  onValueChanged.emit(text_);
}

std::string RichLabel::escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    // The ampersand must be escaped too: a typed &lt; becomes &amp;lt; and parseRichText shows it
    // as typed. A > needs nothing, since only < opens a tag.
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
