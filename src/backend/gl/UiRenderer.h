#pragma once
// Draws the interface model with Dear ImGui on the 1280x720 reference canvas, scaled
// uniformly to the window and centred. Text typed into a focused text field is handed
// back as pending edits, applied in the next frame's input phase. The window loop owns
// ImGui's platform side (its input and clock); this class only gets sizes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/gl/DrawBatcher.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/Widgets.h"

struct ImFont;
struct ImDrawList;
struct ImDrawData;
struct ImDrawVert;

namespace eng {

class Engine;
class PictureCache;
class PointerRouter;

class UiRenderer {
 public:
  explicit UiRenderer(PictureCache& pictures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ok() const { return ok_; }
  // Lays out every shown widget for this frame; the platform side's new frame has run.
  // window: its size in points (layout and pointer); pixels: the framebuffer's. mouse:
  // canvas position of the mouse for hover looks, or a negative value when none. Returns
  // a key of what the frame shows: the same key, the same pixels.
  uint64_t build(Engine& engine, PointerRouter& router, Vec2 mouse, Vec2 window, Vec2 pixels);
  // Draws what build laid out over the bound framebuffer.
  void render(Vec2 pixels);
  // An opaque panel hides the whole window (size in points): the 3D view need not be drawn.
  bool coversWindow(Engine& engine, Vec2 window) const;
  // Text edits of the focused field since the last call.
  std::vector<std::pair<Ref<TextField>, std::string>> takeEdits();
  // The window's own message, drawn over everything near the bottom; empty = none.
  std::string notice;

 private:
  void rebuildFonts(float scale);
  ImFont* font(bool bold, float px) const;
  void drawPanel(ImDrawList* dl, const Panel& p);
  void drawImage(ImDrawList* dl, const Image& i);
  void drawLabel(ImDrawList* dl, const Label& l);
  void drawNotice(ImDrawList* dl);
  void drawRichLabel(ImDrawList* dl, const RichLabel& l);
  void drawButton(ImDrawList* dl, const Button& b, bool held, bool hover);
  void drawSlider(ImDrawList* dl, const Slider& s);
  void drawDropdown(ImDrawList* dl, const Dropdown& d);
  void drawDropdownList(ImDrawList* dl, const Dropdown& d, Vec2 mouse);
  void drawTextField(ImDrawList* dl, const TextField& t, bool focused);
  void editField(TextField& t, PointerRouter& router);
  void drawPicture(ImDrawList* dl, const std::string& name, Vec2 a, Vec2 b, unsigned tint,
                   bool frame, float degrees = 0);

  // A frame picture's colours row by row where its middle columns are the same colour
  // across (plain stripes): the pieces cut from those columns are drawn as flat bands,
  // with no texture to sample. Empty when the middle is not striped.
  const std::vector<unsigned>& stripes(const std::string& name);
  void drawStripes(ImDrawList* dl, const std::vector<unsigned>& rows, Vec2 a, Vec2 b, float v0,
                   float v1, unsigned tint);

  // Heights and untinted colours where a striped piece's blend bends.
  static std::vector<std::pair<float, unsigned>> stripeBands(const std::vector<unsigned>& rows,
                                                             float v0, float v1, float squeeze);
  struct StripeBands {
    const std::vector<unsigned>* rows;
    float v0, v1, squeeze;
    std::vector<std::pair<float, unsigned>> bands;
  };

  PictureCache& pictures_;
  std::unordered_map<std::string, std::vector<unsigned>> stripes_;
  std::vector<StripeBands> bands_;  // the pieces drawn lately
  bool ok_ = false;
  // Our own drawing of the interface's triangles: flat fills skip the texture fetch,
  // opaque ones the blending, and widgets that do not overlap share draw calls.
  void buildUiPrograms();
  void renderDrawData(ImDrawData* data);
  static uint64_t drawDataKey(const ImDrawData* data);
  struct Program {
    unsigned id = 0;
    int scale = -1, offset = -1;  // uniform locations
  };
  // Flat fill, picture (colour times texel) and text (the atlas holds coverage only).
  Program flat_, picture_, text_;
  // A few buffers in turn, so that a frame never writes into one the last frame may
  // still be reading; each keeps its storage while it is large enough.
  struct Buffers {
    unsigned vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
  };
  Buffers ring_[3];
  int ringAt_ = 0;
  std::vector<ImDrawVert> vertices_;
  std::vector<unsigned> runIndices_;
  DrawBatcher batcher_;
  std::vector<char> hidden_;  // per widget of the draw order: behind an opaque panel
  unsigned atlasTexture_ = 0;
  CanvasFit fit_;
  float fontScale_ = 0;
  std::vector<ImFont*> regular_, bold_;
  Ref<TextField> editing_;
  std::string editText_;
  bool focusNext_ = false;
  std::vector<std::pair<Ref<TextField>, std::string>> edits_;
};

}  // namespace eng
