#pragma once
// The user-interface model: widgets are components on scene objects, laid out on a
// 1280x720 reference canvas. Behaviours and replays only touch this model; the windowed
// app draws it and routes mouse and touch to it.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Utf8.h"
#include "platform/render/Picture.h"

namespace eng {

inline constexpr float kCanvasWidth = 1280;
inline constexpr float kCanvasHeight = 720;
// Objects on this layer draw, and take pointers, above every other widget: the services'
// own screens (house ads, the game service) over whatever scene is loaded.
inline constexpr int kOverlayLayer = 31;

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  void subscribe(Fn f) { fns_.push_back(std::move(f)); }
  void clear() { fns_.clear(); }
  size_t size() const { return fns_.size(); }
  void emit(Args... args) const {
    auto copy = fns_;  // a handler may change the subscriptions
    for (auto& f : copy) f(args...);
  }

 private:
  std::vector<Fn> fns_;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color rgb(unsigned hex, float alpha = 1) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
  }
};

// How a control that cannot be used is shown: its colour mostly greyed, and fainter.
Color greyedOut(const Color& c);

enum class Align { kLeft, kCenter, kRight };

// Base of every widget: a rectangle in canvas units relative to the parent widget's
// rectangle (top-left origin), or to the canvas for a widget with no widget parent.
// The edge or corner of the screen a widget holds to when the screen is wider or taller
// than the canvas (20:9, 4:3): it moves with that edge, inside the safe area. kNone
// follows the parent (the canvas's centre at the root).
enum class Anchor {
  kNone,
  kTopLeft,
  kTop,
  kTopRight,
  kLeft,
  kRight,
  kBottomLeft,
  kBottom,
  kBottomRight
};

// Where the canvas sits on the screen: scaled to fit the safe area (the screen less the
// insets the platform reports) and centred in it; the room between the canvas and the
// safe area's edges, in canvas units, is what an anchored widget moves by. The window
// sets it from its size every frame; headless it is a 16:9 screen unless told otherwise.
struct ScreenShape {
  float left = 0, top = 0, right = 0, bottom = 0;
  // The room to the screen's own edges, insets and all: what a backdrop covers.
  float bleedLeft = 0, bleedTop = 0, bleedRight = 0, bleedBottom = 0;
  float width = kCanvasWidth, height = kCanvasHeight;  // the screen, in pixels
  float scale = 1;                                     // pixels per canvas unit
  Vec2 offset{0, 0};  // the canvas's top-left corner on the screen, in pixels

  // A window of width x height pixels, with insets in pixels.
  static ScreenShape forWindow(float width, float height, float insetLeft = 0, float insetTop = 0,
                               float insetRight = 0, float insetBottom = 0);
  Vec2 shift(Anchor a) const;

  static ScreenShape current;
};

class Widget : public Component {
 public:
  Anchor anchor = Anchor::kNone;
  Vec2 pos{0, 0};
  Vec2 size{100, 40};
  Color color{1, 1, 1, 1};
  // Degrees, counter-clockwise on screen, about the rectangle's centre. Turns the
  // widget's picture, or a label's text; a button's caption, the children and the touch
  // area stay upright.
  float rotation = 0;
  // False for a marker drawn over the scene (a tag following a kite): a finger on it
  // lands on whatever lies beneath.
  bool touchable = true;
  // A backdrop as large as the canvas that covers the whole screen, the room beside or
  // above and below the canvas too (a dimmed layer under a dialog, the sky).
  bool fillsScreen = false;
  // Rectangle on the canvas after adding the parents' offsets, and the move of the
  // nearest anchor (this widget's or an ancestor's) to its screen edge.
  Vec2 canvasPos() const;
  // Its size on the canvas: `size`, grown by the screen's room beyond the canvas when it
  // fills the screen.
  Vec2 canvasSize() const;
  // Shown on screen: object active in the hierarchy and component enabled.
  bool visible() const { return isActiveAndEnabled(); }
};

// A coloured (or pictured) backdrop that groups widgets; hidden and shown as a whole.
class Panel : public Widget {
 public:
  Picture picture;  // empty = flat colour
};

class Label : public Widget {
 public:
  // For text that is not ours (the player's name): a rich label shows it literally.
  virtual void setPlainText(const std::string& s) { text = s; }
  std::string text;
  float fontSize = 28;  // canvas units
  Align align = Align::kCenter;
  bool outline = true;
};

// A label whose text may carry <b>, <i>, <color=#rrggbb> and <size=N> markup. Text from
// the player must go through setPlainText so that it is never read as markup.
class RichLabel : public Label {
 public:
  void setPlainText(const std::string& s) override { text = escape(s); }
  static std::string escape(const std::string& s);
  // Text with markup removed and escapes resolved: what a reader sees.
  std::string visibleText() const;
};

class Image : public Widget {
 public:
  Picture picture;
  bool preserveAspect = true;
};

class Button : public Widget {
 public:
  bool interactable = true;
  Picture picture;      // empty = rounded flat button
  std::string caption;  // drawn on the button; a child Label may carry the text instead
  float fontSize = 26;
  std::string hotkey;  // key name that acts like a press (shown on the button)
  Signal<> onClick;
  Signal<> onPress;    // hold buttons: finger or mouse goes down
  Signal<> onRelease;  // ... and comes up
  bool pressed() const { return pressed_; }
  // Each returns false (and does nothing) when the button is hidden or not interactable.
  bool click();
  bool press();
  bool release();

 private:
  bool pressed_ = false;
};

class Slider : public Widget {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Color fill{1, 1, 1, 1};  // the filled part of the track
  Signal<float> onValueChanged;
  float value() const { return value_; }
  // Clamped to [minValue, maxValue]; notifies subscribers when the value changes.
  void setValue(float v);
  void setMax(float m);

 private:
  float value_ = 0;
};

class Dropdown : public Widget {
 public:
  std::vector<std::string> options;
  bool interactable = true;
  Signal<int> onValueChanged;
  int value() const { return value_; }
  // Out-of-range indexes are clamped into the options; notifies on change.
  void setValue(int v);
  void setValueWithoutNotify(int v) { value_ = v; }

 private:
  int value_ = 0;
};

class TextField : public Widget {
 public:
  std::string placeholder;
  size_t maxLength = 0;  // in code points; 0 = unlimited
  bool interactable = true;
  float fontSize = 28;
  Signal<const std::string&> onValueChanged;
  const std::string& text() const { return text_; }
  // Keeps whole UTF-8 characters only, cut to maxLength; invalid bytes are dropped.
  void setText(const std::string& t);

 private:
  std::string text_;
};

// Marks a panel, card or screen that the back key closes while it is the topmost one
// shown: the key presses its close button, so the click and every side effect are the
// button's own. With no button the key is taken and nothing closes (a screen that
// cannot be left by hand, such as a video playing).
class CloseOnBack : public Component {
 public:
  Button* close = nullptr;
};

// The least a control a finger hits may measure each way, in canvas units: 48 dp on the
// densest phone the canvas is fitted to (a 2400x1080 6.5-inch screen, 1.5 px a unit, 81
// units), with room for a gesture bar or notch that shrinks the canvas by a twentieth.
inline constexpr float kFingerUnits = 86;

// Every control under `root` (buttons, sliders, drop-downs, text fields, shown or not;
// not one of no size) grows to kFingerUnits each way about its centre, kept inside the widget it
// lies on when it fits; what it holds keeps its place on it. Scenes run it once they are built.
void growForFingers(GameObject& root);

}  // namespace eng
