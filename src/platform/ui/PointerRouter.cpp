/*
 * Turns pointer positions and key names into presses, releases, clicks, slider values and list
 * choices on the widgets now shown. A pointer going down is hit-tested from the top of the draw
 * order, climbs to the enclosing control and leaves a grab under its id; later moves and the up
 * event work from that grab and do nothing without one. Keys keep grabs in a second map, and a
 * hold button goes up only when no grab in either map names it. A grab leaves its map before the
 * release or click it causes, so listeners find the router already updated.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>
#include <cctype>

#include "platform/Engine.h"

namespace eng {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be.
std::string lowerKey(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool stopsPointers(const Widget& w) {
  if (!w.touchable) return false;
  if (dynamic_cast<const Label*>(&w)) return false;
  if (auto* p = dynamic_cast<const Panel*>(&w)) return p->color.a > 0.01f || !p->picture.empty();
  return true;
}

}  // namespace

void PointerRouter::tell(RouterAction a, const std::string& path, float value) {
  if (observer) observer(a, path, value);
}

std::string PointerRouter::pathFor(const Widget& w) const {
  return observer ? w.gameObject().path() : std::string();
}

// The pointer's place along the width becomes a value, clamped so that a drag past an end gives
// that end. With the slider at x 100, 200 wide and ranging 0 to 10, a pointer at 150 gives f =
// 0.25 and value 2.5. A slider without width reads as its minimum. The observer hears only real
// changes.
void PointerRouter::slide(Slider& s, Vec2 p) {
  Vec2 pos = s.canvasPos();
  float f = s.size.x > 0 ? std::clamp((p.x - pos.x) / s.size.x, 0.0f, 1.0f) : 0.0f;
  float before = s.value();
  s.setValue(s.minValue + f * (s.maxValue - s.minValue));
  if (s.value() != before) tell(RouterAction::kSlide, pathFor(s), s.value());
}

void PointerRouter::select(Dropdown& d, int i) {
  // Read before setValue, whose listeners may move or remove the drop-down.
  std::string path = pathFor(d);
  d.setValue(i);
  tell(RouterAction::kSelect, path, static_cast<float>(i));
}

namespace {
// Depth first, so that a widget added later to an earlier panel still draws under the
// dialogs that come after that panel.
void collectDrawOrder(GameObject& o, std::vector<Widget*>& out) {
  // An inactive object hides its whole subtree, while a disabled widget hides only itself and its
  // children are still walked.
  if (!o.activeSelf() || o.destroyed()) return;
  for (Widget* w : o.getAll<Widget>())
    if (w->enabled()) out.push_back(w);
  for (Transform* child : o.transform().children()) collectDrawOrder(child->gameObject(), out);
}
}  // namespace

std::vector<Widget*> PointerRouter::drawOrder(Engine& e) {
  std::vector<Widget*> out;
  // Only a root's layer is looked at: a child on the overlay layer under an ordinary root stays in
  // that root's place.
  std::vector<Widget*> overlay;
  for (GameObject* root : e.roots())
    collectDrawOrder(*root, root->layer() == kOverlayLayer ? overlay : out);
  out.insert(out.end(), overlay.begin(), overlay.end());
  return out;
}

// The left and top edges belong to the widget and the right and bottom ones do not, so neighbours
// that touch never both claim a point.
bool PointerRouter::contains(const Widget& w, Vec2 p) {
  Vec2 a = w.canvasPos();
  const Vec2 size = w.canvasSize();
  return p.x >= a.x && p.y >= a.y && p.x < a.x + size.x && p.y < a.y + size.y;
}

Widget* PointerRouter::hitTest(Engine& e, Vec2 p) {
  std::vector<Widget*> order = drawOrder(e);
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (stopsPointers(**it) && contains(**it, p)) return *it;
  return nullptr;
}

CloseOnBack* PointerRouter::topmostCloseOnBack(Engine& e) {
  std::vector<Widget*> order = drawOrder(e);
  // The topmost marked layer, then the topmost marked layer shown inside it, and so on:
  // a list open in a screen closes before the screen, even where the screen's own
  // buttons draw over the list.
  CloseOnBack* found = nullptr;
  for (;;) {
    CloseOnBack* inner = nullptr;
    for (auto it = order.rbegin(); it != order.rend() && !inner; ++it) {
      for (GameObject* o = &(*it)->gameObject(); o; o = o->parent()) {
        // Stopping at the layer already found keeps it from being chosen again, so each pass goes
        // strictly deeper and the loop ends.
        if (found && o == &found->gameObject()) break;
        if (auto* c = o->get<CloseOnBack>()) {
          if (!found || o->transform().isChildOf(&found->gameObject().transform())) inner = c;
          break;
        }
      }
    }
    if (!inner) return found;
    found = inner;
  }
}

void PointerRouter::listEntryRect(const Dropdown& d, int i, Vec2& pos, Vec2& size) {
  Vec2 box = d.canvasPos();
  size = d.size;
  int n = static_cast<int>(d.options.size());
  // The list opens below when it fits there or when there is no room above either. With a box at y
  // 300, 40 high, and 5 entries, entry 0 is at 340 when below; when above, entry 0 is at 100 and
  // entry 4 at 260, touching the box.
  bool below = box.y + d.size.y * (n + 1) <= kCanvasHeight || box.y < d.size.y * n;
  pos = {box.x, below ? box.y + d.size.y * (i + 1) : box.y - d.size.y * (n - i)};
}

// The control that a pointer on `hit` works: the widget itself or the nearest
// ancestor that is a control, so that a picture on a button presses the button.
Widget* PointerRouter::controlFor(Widget* hit) {
  // Whether the control is interactable is not asked here, so a locked button is still returned
  // and takes the press instead of passing it to something behind it.
  for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
    for (Widget* w : o->getAll<Widget>()) {
      if (!w->visible()) continue;
      if (dynamic_cast<Button*>(w) || dynamic_cast<Slider*>(w) || dynamic_cast<Dropdown*>(w) ||
          dynamic_cast<TextField*>(w))
        return w;
    }
  }
  return nullptr;
}

void PointerRouter::pointerDown(Engine& e, int64_t id, Vec2 p) {
  if (pointers_.count(id)) pointerUp(e, id, p);  // a lost up event
  if (Dropdown* d = dropdown_.get()) {
    // Closed before the choice is made, so a listener of the new value sees no open list. A press
    // outside every entry only closes it.
    dropdown_ = nullptr;
    if (d->visible() && d->interactable) {
      for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
        Vec2 pos, size;
        listEntryRect(*d, i, pos, size);
        if (p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y) {
          select(*d, i);
          break;
        }
      }
    }
    return;  // the press that closes a list does nothing else
  }
  Widget* control = controlFor(hitTest(e, p));
  // A press on empty space has a null control and so drops the focus too.
  if (focused_.get() && control != focused_.get()) focused_ = nullptr;
  if (!control) return;
  if (auto* b = dynamic_cast<Button*>(control)) {
    if (!b->interactable) return;
    if (isHoldButton(*b)) {
      std::string path = pathFor(*b);
      // Asked before this pointer's own grab is stored, so any match is another holder and the
      // button is already down.
      if (!othersHold(b, nullptr)) b->press();
      tell(RouterAction::kPress, path);  // the finger is down, whoever else holds it
    }
    pointers_[id] = Grab{b};
  } else if (auto* s = dynamic_cast<Slider*>(control)) {
    if (!s->interactable) return;
    // The press itself moves the slider to the pointer, before any move event.
    pointers_[id] = Grab{s};
    slide(*s, p);
  } else if (auto* d = dynamic_cast<Dropdown*>(control)) {
    if (d->interactable && !d->options.empty()) dropdown_ = d;
  } else if (auto* t = dynamic_cast<TextField*>(control)) {
    if (t->interactable) focused_ = t;
  }
}

void PointerRouter::pointerMove(Engine&, int64_t id, Vec2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // The grab decides, not the position, so a finger that strays off the slider keeps moving it.
  if (auto* s = dynamic_cast<Slider*>(it->second.widget.get()))
    if (s->visible() && s->interactable) slide(*s, p);
}

void PointerRouter::pointerUp(Engine& e, int64_t id, Vec2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Grab g = it->second;
  pointers_.erase(it);
  let(g, true, e, p, true, true);
}

bool PointerRouter::othersHold(const Widget* w, const Grab* except) const {
  for (auto& [id, g] : pointers_)
    if (&g != except && g.widget.get() == w) return true;
  for (auto& [k, list] : keys_)
    for (const Grab& g : list)
      if (&g != except && g.widget.get() == w) return true;
  return false;
}

// Ends a grab: a hold button is released once nothing else holds it; a click lands
// when the pointer comes up over the button it went down on (keys always click).
void PointerRouter::let(Grab& g, bool click, Engine& e, Vec2 p, bool atPoint, bool finger) {
  auto* b = dynamic_cast<Button*>(g.widget.get());
  if (!b) return;
  std::string path = finger ? pathFor(*b) : std::string();
  // Taken before the release, whose listeners may change what is held.
  bool stillHeld = othersHold(b, &g);
  if (isHoldButton(*b)) {
    if (b->pressed() && !stillHeld) b->release();
    if (finger) tell(RouterAction::kRelease, path);
  }
  // With a finger and a key on one plain button, the first to let go does nothing and the last one
  // clicks.
  if (!click || stillHeld) return;
  if (atPoint && controlFor(hitTest(e, p)) != b) return;
  if (b->click() && finger) tell(RouterAction::kClick, path);
}

void PointerRouter::hold(Button& b) {
  if (!othersHold(&b, nullptr)) b.press();
  // Scripted ids count down from kFirstScriptFinger, which is how letGo and releaseAll tell them
  // from real pointers. Two holds of one button need two letGo calls.
  pointers_[nextScriptFinger_--] = Grab{&b};
}

bool PointerRouter::letGo(Button& b) {
  for (auto it = pointers_.begin(); it != pointers_.end(); ++it) {
    if (it->first > kFirstScriptFinger || it->second.widget.get() != &b) continue;
    pointers_.erase(it);
    if (!b.pressed() || othersHold(&b, nullptr)) return true;
    return b.release();
  }
  return b.release();  // a held button always gets its release
}

void PointerRouter::keyDown(Engine& e, const std::string& key) {
  std::string k = lowerKey(key);
  // A key already holding buttons is ignored, so the repeats a keyboard sends do not press again.
  if (k.empty() || keys_.count(k)) return;
  std::vector<Grab> grabs;
  // No hit test is made for keys: a button covered by another widget still answers its hotkey.
  for (Widget* w : drawOrder(e)) {
    auto* b = dynamic_cast<Button*>(w);
    if (!b || !b->interactable || lowerKey(b->hotkey) != k) continue;
    if (isHoldButton(*b) && !othersHold(b, nullptr)) b->press();
    grabs.push_back(Grab{b});
  }
  // A key that found no button is not recorded, so its next down event searches again.
  if (!grabs.empty()) keys_[k] = grabs;
}

void PointerRouter::keyUp(Engine& e, const std::string& key) {
  auto it = keys_.find(lowerKey(key));
  if (it == keys_.end()) return;
  std::vector<Grab> grabs = it->second;
  keys_.erase(it);
  for (Grab& g : grabs) let(g, true, e, {}, false, false);
}

void PointerRouter::releaseAll() {
  // Nothing clicks here: hold buttons get their release and other grabs are just dropped. The
  // pressed() test keeps a button with several grabs from being released twice. Text focus stays.
  std::vector<Grab> all, fingers;
  for (auto& [id, g] : pointers_) (id > kFirstScriptFinger ? fingers : all).push_back(g);
  for (auto& [k, list] : keys_) all.insert(all.end(), list.begin(), list.end());
  pointers_.clear();
  keys_.clear();
  dropdown_ = nullptr;
  all.insert(all.end(), fingers.begin(), fingers.end());
  for (Grab& g : all)
    if (auto* b = dynamic_cast<Button*>(g.widget.get()))
      if (isHoldButton(*b) && b->pressed()) b->release();
  for (Grab& g : fingers)  // the fingers came up
    if (auto* b = dynamic_cast<Button*>(g.widget.get()); b && isHoldButton(*b))
      tell(RouterAction::kRelease, pathFor(*b));
}

// A grab whose reference reads null would match a null w, hence the test.
bool PointerRouter::held(const Widget* w) const { return w && othersHold(w, nullptr); }

}  // namespace eng
