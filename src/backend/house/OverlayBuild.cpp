/*
 * Builds overlay widgets from code instead of loading them: node() makes the object and sets its
 * layer, widget() adds one component and places it, and the public builders fill in the fields
 * peculiar to that component.
 */
#include "backend/house/OverlayBuild.h"

namespace eng::overlay {

namespace {
// The object starts active because node's last argument keeps its default; a builder that wants it
// hidden switches it off afterwards, as panel does.
template <class W>
W& widget(Engine& e, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
  auto& w = node(e, parent, name)->add<W>();
  w.pos = pos;
  w.size = size;
  return w;
}
}  // namespace

GameObject* node(Engine& e, GameObject* parent, const std::string& name, bool active) {
  GameObject* o = e.create(name, parent);
  o->setLayer(kOverlayLayer);
  if (!active) o->setActive(false);
  return o;
}

Panel& panel(Engine& e, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
             Color color, bool active) {
  auto& p = widget<Panel>(e, parent, name, pos, size);
  p.color = color;
  if (!active) p.gameObject().setActive(false);
  return p;
}

Label& label(Engine& e, GameObject* parent, const std::string& name, const std::string& text,
             Vec2 pos, Vec2 size, float fontSize, Align align, Color color) {
  auto& l = widget<Label>(e, parent, name, pos, size);
  l.text = text;
  l.fontSize = fontSize;
  l.align = align;
  l.color = color;
  return l;
}

Image& image(Engine& e, GameObject* parent, const std::string& name, const std::string& picture,
             Vec2 pos, Vec2 size) {
  auto& i = widget<Image>(e, parent, name, pos, size);
  i.picture = {picture};
  return i;
}

Button& button(Engine& e, GameObject* parent, const std::string& name, const std::string& caption,
               Vec2 pos, Vec2 size, Color color, std::function<void()> onClick) {
  auto& b = widget<Button>(e, parent, name, pos, size);
  b.caption = caption;
  b.color = color;
  // An empty function is not subscribed: calling an empty std::function would throw when the
  // button is pressed.
  if (onClick) b.onClick.subscribe(std::move(onClick));
  return b;
}

}  // namespace eng::overlay
