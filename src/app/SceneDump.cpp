/*
 * Builds a JSON picture of the running game and writes it to a file. sceneDumpJson writes the
 * frame count, scene, time scale and store, then calls writeObject once for each object the engine
 * lists, all into one JsonWriter. The writeSceneDump overloads differ only in where the finished
 * text goes. Since the writer is shared and keys come just before their values, each begin call
 * needs its matching end call in the same order.
 */
#include "app/SceneDump.h"

#include "app/AppFiles.h"
#include "app/JsonWriter.h"
#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/Widgets.h"

namespace kites::app {

namespace {

// Writes one object in several passes over its components: type names, widget state, picture,
// facts, then screen rectangle. Keys such as "text", "value" and "picture" are left out when no
// component supplies them, so a reader must not expect them on each object.
void writeObject(JsonWriter& w, eng::GameObject& o) {
  w.beginObject(true);
  w.key("path");
  w.string(o.path());
  w.key("name");
  w.string(o.name());
  w.key("tag");
  w.string(o.tag());
  w.key("active");
  w.boolean(o.activeInHierarchy());
  w.key("components");
  w.beginArray();
  for (auto& c : o.components()) w.string(c->typeName());
  w.endArray();

  // The first widget of each kind decides; an object rarely carries two.
  bool hasText = false, hasInteractable = false, hasValue = false;
  // Gathered first and written after the loop, because text, interactable and value may come from
  // different components.
  std::string text;
  bool interactable = false;
  float floatValue = 0;
  int intValue = 0;
  bool valueIsInt = false;
  for (auto& c : o.components()) {
    eng::Component* comp = c.get();
    // Component order decides: a Label listed before a Button supplies the text, while a Button
    // listed first makes its caption the text and the Label is passed over. The Button still
    // supplies "interactable" in both cases.
    if (auto* l = dynamic_cast<eng::Label*>(comp); l && !hasText) {
      text = l->text;
      hasText = true;
    } else if (auto* b = dynamic_cast<eng::Button*>(comp)) {
      if (!hasText) text = b->caption, hasText = true;
      if (!hasInteractable) interactable = b->interactable, hasInteractable = true;
    } else if (auto* f = dynamic_cast<eng::TextField*>(comp)) {
      if (!hasText) text = f->text(), hasText = true;
      if (!hasInteractable) interactable = f->interactable, hasInteractable = true;
    } else if (auto* s = dynamic_cast<eng::Slider*>(comp)) {
      if (!hasInteractable) interactable = s->interactable, hasInteractable = true;
      if (!hasValue) floatValue = s->value(), hasValue = true;
    } else if (auto* d = dynamic_cast<eng::Dropdown*>(comp)) {
      if (!hasInteractable) interactable = d->interactable, hasInteractable = true;
      // A dropdown's value is a whole number and a slider's is a float, so valueIsInt picks the
      // matching writer call further down.
      if (!hasValue) intValue = d->value(), valueIsInt = true, hasValue = true;
    }
  }
  // The picture an object shows (a kite's looks, an image, a pictured button or panel).
  std::string picture;
  // Unlike the loop above, a component with an empty picture name does not end the search; the
  // next one gets its turn.
  for (auto& c : o.components()) {
    eng::Component* comp = c.get();
    if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(comp)) picture = sr->picture.name;
    if (auto* i = dynamic_cast<eng::Image*>(comp)) picture = i->picture.name;
    if (auto* b = dynamic_cast<eng::Button*>(comp)) picture = b->picture.name;
    if (auto* p = dynamic_cast<eng::Panel*>(comp)) picture = p->picture.name;
    if (!picture.empty()) break;
  }
  if (!picture.empty()) {
    w.key("picture");
    w.string(picture);
  }
  if (hasText) {
    w.key("text");
    w.string(text);
  }
  if (hasInteractable) {
    w.key("interactable");
    w.boolean(interactable);
  }
  if (hasValue) {
    w.key("value");
    if (valueIsInt)
      w.integer(intValue);
    else
      w.number(floatValue);
  }
  // Facts by component: {"KiteSight": {"seen": true}}.
  std::vector<eng::Fact> facts;
  // The "facts" object is opened at the first component that has any, so an object without facts
  // gets no such key and nothing to close.
  bool anyFacts = false;
  for (auto& c : o.components()) {
    // The vector is reused, so it is emptied first; otherwise facts of one component could show up
    // under the next.
    facts.clear();
    c->facts(facts);
    if (facts.empty()) continue;
    if (!anyFacts) {
      w.key("facts");
      w.beginObject(true);
      anyFacts = true;
    }
    w.key(c->typeName());
    w.beginObject(true);
    for (const eng::Fact& f : facts) {
      w.key(f.key);
      // The last branch takes the value as a string, and std::get throws if it holds something
      // else. A new value type in Fact needs its own branch before it.
      if (const bool* b = std::get_if<bool>(&f.value))
        w.boolean(*b);
      else if (const int64_t* i = std::get_if<int64_t>(&f.value))
        w.integer(*i);
      else if (const double* d = std::get_if<double>(&f.value))
        w.number(*d);
      else
        w.string(std::get<std::string>(f.value));
    }
    w.endObject();
  }
  if (anyFacts) w.endObject();
  // Where the widget lies on the screen: canvas units (1280x720, anchors applied) and
  // the pixels of the screen the interface is laid out for.
  for (auto& c : o.components()) {
    auto* widget = dynamic_cast<eng::Widget*>(c.get());
    if (!widget) continue;
    const eng::Vec2 at = widget->canvasPos(), size = widget->canvasSize();
    const eng::ScreenShape& screen = eng::ScreenShape::current;
    const eng::CanvasFit fit = eng::CanvasFit::forWindow(screen.width, screen.height);
    const eng::Vec2 px = fit.toWindow(at);
    // Writes one named array in the order x, y, width, height.
    auto rect = [&w](const char* name, float x, float y, float width, float height) {
      w.key(name);
      w.beginArray();
      for (float v : {x, y, width, height}) w.number(v);
      w.endArray();
    };
    rect("rect", at.x, at.y, size.x, size.y);
    // The position goes through toWindow, while the size is a length and is only multiplied by the
    // scale. At a scale of 1.5 a width of 200 units becomes 300 pixels.
    rect("pixels", px.x, px.y, size.x * fit.scale, size.y * fit.scale);
    // The first widget gives the rectangle; further ones on the same object are not written.
    break;
  }
  eng::Vec3 p = o.transform().position();
  w.key("position");
  w.beginArray();
  w.number(p.x);
  w.number(p.y);
  w.number(p.z);
  w.endArray();
  w.endObject();
}

}  // namespace

std::string sceneDumpJson(eng::Engine& engine, int64_t framesRun) {
  JsonWriter w;
  w.beginObject();
  w.key("frame");
  w.integer(framesRun);
  w.key("scene");
  w.beginObject(true);
  w.key("index");
  w.integer(engine.sceneIndex());
  w.key("name");
  w.string(engine.sceneName());
  w.endObject();
  w.key("timeScale");
  w.number(engine.timeScale());

  w.key("store");
  w.beginObject();
  w.key("ints");
  w.beginObject();
  for (auto& [k, v] : engine.store().ints()) {
    w.key(k);
    w.integer(v);
  }
  w.endObject();
  w.key("strings");
  w.beginObject();
  for (auto& [k, v] : engine.store().strings()) {
    w.key(k);
    w.string(v);
  }
  w.endObject();
  w.endObject();

  w.key("objects");
  w.beginArray();
  // Nothing is filtered out here; "active" tells whether an object is active in its hierarchy.
  for (eng::GameObject* o : engine.objects()) writeObject(w, *o);
  w.endArray();
  w.endObject();
  return w.text();
}

bool writeSceneDump(eng::Engine& engine, int64_t framesRun, const std::string& path,
                    std::string& error) {
  // The whole text is built before writeOutputFile is called, so the file step starts with a
  // complete dump.
  return writeOutputFile(path, sceneDumpJson(engine, framesRun), error);
}

bool writeSceneDump(eng::Engine& engine, int64_t framesRun, const OutputFolder& folder,
                    const std::string& relative, std::string& error) {
  return folder.write(relative, sceneDumpJson(engine, framesRun), error);
}

}  // namespace kites::app
