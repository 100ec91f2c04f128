/*
 * Makes each kind of interface object in one call: a game object under its parent, one widget
 * component on it, then the fields that kind needs. The builders return a reference to the
 * component, so callers go on to set the rest, such as fontSize or picture. The game object holds
 * the component, and the reference is good only while that object lives.
 */
#include "scenes/UiBuild.h"

namespace kites::ui {

namespace {
// The shared first step of the widget builders. W must have pos and size fields; the object starts
// active, as node's default has it.
template <class W>
W& widget(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
  auto& w = node(e, parent, name)->add<W>();
  w.pos = pos;
  w.size = size;
  return w;
}
}  // namespace

GameObject* node(eng::Engine& e, GameObject* parent, const std::string& name, bool active) {
  GameObject* o = e.create(name, parent);
  // The object is created active and switched off afterwards, so whatever the caller adds later
  // joins an inactive object.
  if (!active) o->setActive(false);
  return o;
}

eng::Panel& panel(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                  Color color, bool active) {
  auto& p = widget<eng::Panel>(e, parent, name, pos, size);
  p.color = color;
  // Hidden only once the component is in place and coloured, since widget() makes its object
  // active.
  if (!active) p.gameObject().setActive(false);
  return p;
}

eng::Label& label(eng::Engine& e, GameObject* parent, const std::string& name,
                  const std::string& text, Vec2 pos, Vec2 size, float fontSize, eng::Align align,
                  Color color) {
  auto& l = widget<eng::Label>(e, parent, name, pos, size);
  l.text = text;
  l.fontSize = fontSize;
  l.align = align;
  l.color = color;
  return l;
}

eng::RichLabel& richLabel(eng::Engine& e, GameObject* parent, const std::string& name,
                          const std::string& text, Vec2 pos, Vec2 size, float fontSize) {
  auto& l = widget<eng::RichLabel>(e, parent, name, pos, size);
  l.text = text;
  l.fontSize = fontSize;
  return l;
}

eng::Image& image(eng::Engine& e, GameObject* parent, const std::string& name,
                  const eng::Picture& picture, Vec2 pos, Vec2 size) {
  auto& i = widget<eng::Image>(e, parent, name, pos, size);
  i.picture = picture;
  return i;
}

eng::Button& button(eng::Engine& e, GameObject* parent, const std::string& name,
                    const std::string& caption, Vec2 pos, Vec2 size, std::function<void()> onClick,
                    Color color) {
  auto& b = widget<eng::Button>(e, parent, name, pos, size);
  b.caption = caption;
  b.color = color;
  // An empty function is left out, because calling one would throw std::bad_function_call on the
  // first click.
  if (onClick) b.onClick.subscribe(std::move(onClick));
  return b;
}

eng::Button& holdButton(eng::Engine& e, GameObject* parent, const std::string& name,
                        const std::string& caption, Vec2 pos, Vec2 size,
                        std::function<void(bool)> onHold, Color color) {
  auto& b = widget<eng::Button>(e, parent, name, pos, size);
  b.caption = caption;
  b.color = color;
  // Press and release each hold their own copy of onHold, so state kept inside the callable by
  // value is not shared between them; capture a pointer or reference for that.
  if (onHold) {
    b.onPress.subscribe([onHold] { onHold(true); });
    b.onRelease.subscribe([onHold] { onHold(false); });
  }
  return b;
}

eng::Slider& slider(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                    Vec2 size, float minValue, float maxValue, float value) {
  auto& s = widget<eng::Slider>(e, parent, name, pos, size);
  s.fill = palette::kGreen;
  s.minValue = minValue;
  s.maxValue = maxValue;
  // Set last, so that the range is already in place when the value arrives.
  s.setValue(value);
  return s;
}

eng::Dropdown& dropdown(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                        Vec2 size, std::vector<std::string> options) {
  auto& d = widget<eng::Dropdown>(e, parent, name, pos, size);
  // The list came by value, so it can be moved in without a second copy.
  d.options = std::move(options);
  return d;
}

eng::TextField& textField(eng::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                          Vec2 size, const std::string& placeholder, size_t maxLength) {
  auto& t = widget<eng::TextField>(e, parent, name, pos, size);
  t.placeholder = placeholder;
  t.maxLength = maxLength;
  return t;
}

void closesOnBack(GameObject* layer, eng::Button* close) {
  // The component sits on the layer itself, while the button may be anywhere below it, as on the
  // no-video card.
  layer->add<eng::CloseOnBack>().close = close;
}

}  // namespace kites::ui
