// The interface's drawing, in this order: shaders and colour helpers; fonts
// (rebuildFonts); the frame (draw: which widgets show); our own GL drawing of ImGui's
// triangles (buildUiPrograms, renderDrawData); frame pictures and their flat striped
// pieces (drawPicture, stripes, drawStripes); one function per widget kind; the editor
// of the focused text field (editField).
#include "backend/gl/UiRenderer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <iterator>

#include "backend/gl/FontAtlas.h"
#include "backend/gl/FrameKey.h"
#include "backend/gl/Gl.h"
#include "backend/gl/PictureCache.h"
#include "backend/gl/Png.h"
#include "backend/gl/ShaderSources.h"  // made from shaders/ at build time
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RichText.h"

namespace eng {

namespace {

// The clamp comes after the scaling, so a shade above 1 saturates a channel at 255 and cannot
// spill into its neighbour's byte. Shade touches the colour channels but not alpha. A channel of
// 0.5 gives 127.5 + 0.5, so 128.
ImU32 toU32(const Color& c, float alphaScale = 1, float shade = 1) {
  auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(ch(c.r * shade), ch(c.g * shade), ch(c.b * shade), ch(c.a * alphaScale));
}

// Blends in a straight line from a (t = 0) to b (t = 1), alpha included. A caller that must keep
// its alpha puts the same alpha into b, as the greying of dropdowns and text fields does.
Color mixColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The weights add up to 1, so white gives 1 and black 0. Widgets compare the result with a
// threshold to choose between dark and white letters.
float luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

ImVec2 iv(Vec2 v) { return {v.x, v.y}; }

// The point at offset (x, y) from m, turned about m by `degrees` counter-clockwise on
// screen (y grows downwards).
struct Turn {
  Vec2 m;
  float c, s;
  Turn(Vec2 about, float degrees)
      : m(about),
        c(std::cos(degrees * 3.14159265f / 180.0f)),
        s(std::sin(degrees * 3.14159265f / 180.0f)) {}
  // The sine's signs follow from y growing downwards. At 90 degrees c is 0 and s is 1, so the
  // offset (1, 0) lands at (m.x, m.y - 1): right turns to up, which is counter-clockwise to the
  // eye.
  ImVec2 operator()(float x, float y) const { return {m.x + x * c + y * s, m.y - x * s + y * c}; }
};

// `top` laid over an opaque `under`, as one opaque colour: a software rasteriser draws
// an opaque fill without blending, so a sheen on a solid face costs no blend. Over a
// see-through colour `top` is kept as it is, to be blended.
ImU32 over(ImU32 under, ImU32 top) {
  if ((under >> IM_COL32_A_SHIFT & 0xff) != 0xff) return top;
  unsigned a = top >> IM_COL32_A_SHIFT & 0xff, out = 0xffu << IM_COL32_A_SHIFT;
  for (int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT}) {
    unsigned u = under >> shift & 0xff, t = top >> shift & 0xff;
    // Source-over blending in whole numbers, where 127 rounds to nearest. White at alpha 40 over a
    // channel of 100 gives (100 * 215 + 255 * 40 + 127) / 255 = 124.
    out |= ((u * (255 - a) + t * a + 127) / 255) << shift;
  }
  return out;
}

// Pictures named like frames are drawn in nine pieces so that their corners keep shape.
bool isFramePicture(const std::string& name) {
  // rfind with start position 0 can match at the front alone, so this is a prefix test that does
  // not search the rest of the name.
  return name.rfind("button", 0) == 0 || name.rfind("panel", 0) == 0;
}

std::string upper(std::string s) {
  // The cast matters: toupper is undefined for negative values, which the bytes of a non-ASCII
  // character can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// One laid-out line as a view into the string given to breakLines. It owns nothing, so that string
// must outlive it unchanged. The end stops before trailing spaces, and the width is measured to
// there.
struct Line {
  const char* begin;
  const char* end;
  float width;
};

// Letters, digits and the bytes of any non-ASCII character: what a word is made of.
bool inWord(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || std::isalnum(u);
}

// Breaks text at newlines and to fit wrapWidth; widths in pixels at size px. `brokeWord`
// tells whether a word too wide for a line had to be cut between two letters.
std::vector<Line> breakLines(const ImFont* f, float px, const std::string& text, float wrapWidth,
                             bool* brokeWord = nullptr) {
  std::vector<Line> lines;
  if (brokeWord) *brokeWord = false;
  const char* s = text.c_str();
  const char* end = s + text.size();
  // The wrapping call takes a scale relative to the font's own size, while the measuring call
  // below takes pixels, so both forms of the size are needed.
  float scale = px / f->FontSize;
  // The test is <= so that empty text still yields one empty line, and text ending in a newline
  // yields an empty last line: "a\n" gives "a" and "". The break after the last piece ends the
  // loop. A wrapWidth of 0 or less breaks at newlines alone.
  while (s <= end) {
    const char* nl = std::find(s, end, '\n');
    const char* p = s;
    do {
      const char* cut = wrapWidth > 0 ? f->CalcWordWrapPositionA(scale, p, nl, wrapWidth) : nl;
      if (cut == p && p < nl) cut = p + 1;  // never stall on a glyph wider than the box
      // A cut counts as breaking a word when the bytes on both sides of it belong to words; a cut
      // after a space or a hyphen does not. Testing cut < nl first keeps a line's natural end from
      // counting.
      if (brokeWord && cut > p && cut < nl && inWord(cut[-1]) && inWord(*cut)) *brokeWord = true;
      const char* lineEnd = cut;
      while (lineEnd > p && lineEnd[-1] == ' ') --lineEnd;
      // Measured without the trailing spaces, so that centred and right-aligned lines are placed
      // by their visible letters.
      float w = f->CalcTextSizeA(px, FLT_MAX, 0, p, lineEnd).x;
      lines.push_back({p, lineEnd, w});
      p = cut;
      while (p < nl && *p == ' ') ++p;
    } while (p < nl);
    if (nl == end) break;
    s = nl + 1;
  }
  return lines;
}

// Text with an optional dark edge (a drop shadow: cheap on a software rasteriser, still
// readable over a bright sky) and a slant for italics.
void drawText(ImDrawList* dl, const ImFont* f, float px, ImVec2 pos, ImU32 col, const char* b,
              const char* e, bool outline, bool italic) {
  // Remembers where this text's vertices begin, so that the slant below moves the shadow and the
  // letters together and leaves earlier shapes in the list alone.
  int first = dl->VtxBuffer.Size;
  if (outline) {
    float r = std::max(1.0f, px / 16.0f);
    int alpha = static_cast<int>((col >> IM_COL32_A_SHIFT) & 0xff);
    // The shadow has three quarters of the letters' alpha, so fading text takes its shadow along:
    // 255 gives 191.
    ImU32 dark = IM_COL32(20, 24, 40, alpha * 3 / 4);
    dl->AddText(f, px, {pos.x + r * 0.6f, pos.y + r * 1.1f}, dark, b, e);
  }
  dl->AddText(f, px, pos, col, b, e);
  if (italic) {
    float base = pos.y + px * 0.8f;
    for (int i = first; i < dl->VtxBuffer.Size; ++i)
      dl->VtxBuffer[i].pos.x += (base - dl->VtxBuffer[i].pos.y) * 0.2f;
  }
}

// A panel keeps square corners where it meets the canvas's edge.
struct PanelShape {
  float radius = 0;
  ImDrawFlags corners = ImDrawFlags_RoundCornersNone;
};
// The scale chooses the unit of the radius: drawPanel passes the window's scale to get pixels,
// hiddenArea passes 1 to stay in canvas units. The edge tests are in canvas units either way, with
// half a unit of tolerance.
PanelShape panelShape(const Widget& p, float scale) {
  Vec2 a = p.canvasPos(), b = a + p.canvasSize();
  bool left = a.x <= 0.5f, top = a.y <= 0.5f, right = b.x >= kCanvasWidth - 0.5f,
       bottom = b.y >= kCanvasHeight - 0.5f;
  PanelShape s;
  // At most 14 canvas units, and no more than half of either side, so that opposite corners cannot
  // overlap on a small panel.
  s.radius = std::min({14.0f * scale, p.size.x * scale * 0.5f, p.size.y * scale * 0.5f});
  // A corner is rounded when neither of its two edges meets the canvas's edge. A panel flush with
  // the left edge alone keeps its two right corners round.
  ImDrawFlags f = 0;
  if (!left && !top) f |= ImDrawFlags_RoundCornersTopLeft;
  if (!right && !top) f |= ImDrawFlags_RoundCornersTopRight;
  if (!left && !bottom) f |= ImDrawFlags_RoundCornersBottomLeft;
  if (!right && !bottom) f |= ImDrawFlags_RoundCornersBottomRight;
  // ImGui reads corner flags of 0 as all corners rounded, so having no round corner must be said
  // explicitly.
  s.corners = f ? f : ImDrawFlags_RoundCornersNone;
  return s;
}

// The canvas rectangle that an opaque flat panel surely hides (its rounded corners
// left out), or false for panels that let anything show through.
bool hiddenArea(const Widget& w, Vec2& a, Vec2& b) {
  auto* p = dynamic_cast<const Panel*>(&w);
  // A picture may have clear pixels whatever its tint, so a panel with one never counts as hiding
  // anything.
  if (!p || !p->picture.empty() || p->color.a < 0.999f) return false;
  PanelShape s = panelShape(*p, 1);
  a = p->canvasPos();
  b = a + p->canvasSize();
  // Taking a strip of the radius's width off a side removes both of that side's corners, so the
  // full height can stay. A panel 200 by 100 with four round corners surely hides x from 14 to
  // 186.
  if (s.corners & (ImDrawFlags_RoundCornersTopLeft | ImDrawFlags_RoundCornersBottomLeft))
    a.x += s.radius;
  if (s.corners & (ImDrawFlags_RoundCornersTopRight | ImDrawFlags_RoundCornersBottomRight))
    b.x -= s.radius;
  // False when the strips leave nothing. a and b are already written by then, so callers must look
  // at the result before using them.
  return b.x > a.x && b.y > a.y;
}

// How a run of triangles is shaded; opaque fills need no blending.
enum Shading { kOpaque, kFill, kText, kPicture };

// ImGui calls this after an edit, with the field passed as user data. A maxLength of 0 means no
// limit. The surplus goes through DeleteChars so that ImGui's own length and cursor stay in step
// with the buffer.
int editCallback(ImGuiInputTextCallbackData* data) {
  auto* field = static_cast<TextField*>(data->UserData);
  if (!field || field->maxLength == 0) return 0;
  // Keep whole characters up to the field's length.
  const auto len = static_cast<size_t>(data->BufTextLen);
  const size_t keep = utf8Prefix({data->Buf, len}, field->maxLength);
  if (keep < len) data->DeleteChars(static_cast<int>(keep), static_cast<int>(len - keep));
  return 0;
}

}  // namespace

UiRenderer::UiRenderer(PictureCache& pictures) : pictures_(pictures) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Without file names ImGui neither reads nor writes its settings and log files beside the
  // program.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGuiStyle& style = ImGui::GetStyle();
  // No padding or borders, so that the editor's window fits a field's box exactly. The clear frame
  // colours below let the box drawn by drawTextField show through it.
  style.WindowPadding = {0, 0};
  style.WindowBorderSize = 0;
  style.FrameBorderSize = 0;
  style.Colors[ImGuiCol_FrameBg] = {0, 0, 0, 0};
  style.Colors[ImGuiCol_FrameBgHovered] = {0, 0, 0, 0};
  style.Colors[ImGuiCol_FrameBgActive] = {0, 0, 0, 0};
  style.Colors[ImGuiCol_Text] = {0.1f, 0.12f, 0.18f, 1};
  style.Colors[ImGuiCol_TextSelectedBg] = {0.25f, 0.55f, 1, 0.45f};
  // We draw the triangles ourselves (renderDrawData), offsets into the vertices included.
  io.BackendRendererName = "kites";
  // Tells ImGui that a draw list may pass 65536 vertices even with 16-bit indices, by giving
  // commands a vertex offset. renderDrawData must then add VtxOffset to the indices it reads.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  buildUiPrograms();
  // All three programs are needed. When one is missing, build returns 0 and render does nothing,
  // so neither reaches ImGui's frame calls.
  ok_ = flat_.id && picture_.id && text_.id;
  if (!ok_) log::error("interface drawing could not start");
}

// Needs the GL context to be current still. Buffers that were never made have the name 0, which
// the delete calls ignore.
UiRenderer::~UiRenderer() {
  for (const Program* p : {&flat_, &picture_, &text_})
    if (p->id) glDeleteProgram(p->id);
  for (const Buffers& b : ring_) {
    GLuint vao = b.vao, buffers[2] = {b.vbo, b.ibo};
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
  }
  GLuint atlas = atlasTexture_;
  if (atlas) glDeleteTextures(1, &atlas);
  ImGui::DestroyContext();
}

// Must run outside an ImGui frame, since the atlas is locked during one; build calls it before
// NewFrame. With fonts made at scale 1, build keeps them for scales from 0.7 to 1.15 and comes
// here beyond that, so dragging a window's edge does not rebuild them at each step.
void UiRenderer::rebuildFonts(float scale) {
  auto started = std::chrono::steady_clock::now();
  ImGuiIO& io = ImGui::GetIO();
  // The data folder is the parent of the folder the pictures are in.
  const std::string data = std::filesystem::path(pictures_.folder()).parent_path().string();
  FontSet set;
  FontPixels pixels;
  std::string why;
  // The asset program's atlas where its letters are this scale's; rasterised otherwise.
  bool loaded = false;
  // The page is not sent the atlas (it seldom fits a page's size).
#ifndef __EMSCRIPTEN__
  if (sameFontPixels(scale)) {
    loaded = loadFontAtlasFile(*io.Fonts, data, scale, set, pixels, why);
    if (!loaded)
      log::info(fontAtlasFile(data) + " is not used (" + why +
                "); rasterising the fonts instead (the assets target writes it anew)");
  }
#endif
  if (!loaded && !bakeFonts(*io.Fonts, data, scale, set, pixels, why))
    log::error(why + "; drawing with the built-in font");
  regular_ = std::move(set.regular);
  bold_ = std::move(set.bold);
  // The texture's name is made once and then refilled, so the id known to ImGui, which
  // renderDrawData compares commands with, stays the same over a rebuild.
  GLuint tex = atlasTexture_;
  if (!tex) glGenTextures(1, &tex);
  atlasTexture_ = tex;
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows of one-byte pixels need not be a multiple of four bytes long. With the default alignment
  // of 4, GL would expect padding and the letters would shear. The default is put back after the
  // upload for other code.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, pixels.width, pixels.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               pixels.alpha.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)));
  fontScale_ = scale;
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  log::info(std::string("interface fonts ") + (loaded ? "loaded" : "built") + " in " +
            std::to_string(static_cast<int>(ms + 0.5)) + " ms (" + std::to_string(pixels.width) +
            "x" + std::to_string(pixels.height) + " atlas)");
}

// Takes the first font that is at least 92 percent of the wanted size, so letters are mostly
// scaled down and at most slightly up. With sizes 20 and 40, 21 pixels uses the 20 and 22 pixels
// the 40. Larger requests get the last font, so the set must not be empty.
ImFont* UiRenderer::font(bool bold, float px) const {
  const auto& set = bold ? bold_ : regular_;
  for (ImFont* f : set)
    if (f->FontSize >= px * 0.92f) return f;
  return set.back();
}

// Lays out the whole interface without drawing to the screen, and returns a key of the result by
// which a caller can tell whether anything changed. render then draws it. The mouse is in canvas
// units, and a negative x means there is no pointer over the window.
uint64_t UiRenderer::build(Engine& engine, PointerRouter& router, Vec2 mouse, Vec2 window,
                           Vec2 pixels) {
  if (!ok_) return 0;
  // The widget functions convert through fit_, so it has to be set before any of them runs.
  fit_ = CanvasFit::forWindow(window.x, window.y);
  // Fonts follow the window's size so that large windows get crisp text; a smaller
  // window draws from the letters it has until they would shimmer.
  if (fontScale_ <= 0 || fit_.scale > fontScale_ * 1.15f || fit_.scale < fontScale_ * 0.7f)
    rebuildFonts(fit_.scale);

  ImGuiIO& io = ImGui::GetIO();
  // The sizes must be set before NewFrame, which reads them. The framebuffer scale is left as it
  // was for a window with no area, which avoids dividing by zero.
  io.DisplaySize = {window.x, window.y};
  if (window.x > 0 && window.y > 0)
    io.DisplayFramebufferScale = {pixels.x / window.x, pixels.y / window.y};
  ImGui::NewFrame();
  // The background list lies beneath ImGui's windows, so the text editor's window appears over the
  // widgets. The open dropdown's entries and the notice go into the foreground list, above both.
  ImDrawList* dl = ImGui::GetBackgroundDrawList();

  std::vector<Widget*> order = PointerRouter::drawOrder(engine);
  Widget* hoverControl = nullptr;
  if (mouse.x >= 0) {
    // Walks from the topmost widget down. Labels and invisible panels let the pointer through; the
    // first other widget under it decides.
    for (auto it = order.rbegin(); it != order.rend() && !hoverControl; ++it) {
      Widget* wd = *it;
      if (!PointerRouter::contains(*wd, mouse)) continue;
      if (dynamic_cast<Label*>(wd)) continue;
      if (auto* p = dynamic_cast<Panel*>(wd); p && p->color.a <= 0.01f && p->picture.empty())
        continue;
      // Climbs from the widget that was hit through its parents, so that an icon or a panel inside
      // a button lights up the button.
      for (GameObject* o = &wd->gameObject(); o && !hoverControl; o = o->parent())
        if (Button* b = o->get<Button>(); b && b->visible()) hoverControl = b;
      // Stops at the first solid hit even when it belongs to no button, so a button lying behind a
      // panel is not lit.
      break;
    }
  }

  // Widgets wholly behind a later opaque panel are not drawn: menus stack full-screen
  // panels, and every layer costs a software rasteriser a full screen of blending.
  std::vector<char>& hidden = hidden_;
  hidden.assign(order.size(), 0);
  // Counts down without letting the unsigned index wrap below 0. Each panel that hides something
  // marks the widgets drawn before it, never later ones. A widget must lie wholly inside a single
  // panel's area; two panels covering half of it each do not hide it.
  for (size_t j = order.size(); j-- > 0;) {
    Vec2 ha, hb;
    if (!hiddenArea(*order[j], ha, hb)) continue;
    for (size_t i = 0; i < j; ++i) {
      Vec2 a = order[i]->canvasPos(), b = a + order[i]->canvasSize();
      if (a.x >= ha.x && a.y >= ha.y && b.x <= hb.x && b.y <= hb.y) hidden[i] = 1;
    }
  }
  TextField* focused = router.focusedField();
  for (size_t i = 0; i < order.size(); ++i) {
    if (hidden[i]) continue;
    Widget* wd = order[i];
    // The first cast that succeeds decides, so a widget type derived from another in this chain
    // has to be tested before its base.
    if (auto* b = dynamic_cast<Button*>(wd)) {
      drawButton(dl, *b, router.held(b) || b->pressed(), hoverControl == b);
    } else if (auto* rl = dynamic_cast<RichLabel*>(wd)) {
      drawRichLabel(dl, *rl);
    } else if (auto* l = dynamic_cast<Label*>(wd)) {
      drawLabel(dl, *l);
    } else if (auto* p = dynamic_cast<Panel*>(wd)) {
      drawPanel(dl, *p);
    } else if (auto* i = dynamic_cast<Image*>(wd)) {
      drawImage(dl, *i);
    } else if (auto* s = dynamic_cast<Slider*>(wd)) {
      drawSlider(dl, *s);
    } else if (auto* d = dynamic_cast<Dropdown*>(wd)) {
      drawDropdown(dl, *d);
    } else if (auto* t = dynamic_cast<TextField*>(wd)) {
      drawTextField(dl, *t, t == focused);
    }
  }
  if (Dropdown* d = router.openDropdown(); d && d->visible())
    drawDropdownList(ImGui::GetForegroundDrawList(), *d, mouse);

  if (focused && focused->visible() && focused->interactable) {
    editField(*focused, router);
  } else {
    // Forgetting the field makes editField load the text afresh the next time, even when the same
    // field gets the focus again.
    editing_ = nullptr;
  }
  if (!notice.empty()) drawNotice(ImGui::GetForegroundDrawList());

  // Closes the frame. The draw data stays valid until the next NewFrame, so render can draw it
  // again without another build.
  ImGui::Render();
  return drawDataKey(ImGui::GetDrawData());
}

// Draws the result of the last build, which must have run before. pixels is the framebuffer's
// size, not the window's.
void UiRenderer::render(Vec2 pixels) {
  if (!ok_) return;
  glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
  renderDrawData(ImGui::GetDrawData());
}

// Every vertex, index and command: the triangles, their colours, pictures and clipping.
uint64_t UiRenderer::drawDataKey(const ImDrawData* data) {
  FrameKey k;
  k.add(data->DisplaySize);
  k.add(data->FramebufferScale);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    k.add(list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
    k.add(list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
    // The fields are added one by one, not as raw bytes, because a command also holds a callback
    // and may have padding. Textures count by id, so new contents under an old id leave the key
    // unchanged.
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      k.add(cmd.ClipRect);
      k.add(cmd.TextureId);
      k.add(cmd.VtxOffset);
      k.add(cmd.IdxOffset);
      k.add(cmd.ElemCount);
    }
  }
  return k.value();
}

void UiRenderer::buildUiPrograms() {
  gl::ProgramBuilder builder;
  auto build = [&builder](Program& p, const char* name, const char* fs) {
    // The three programs share one vertex shader, so the same vertex layout and uniforms serve
    // them all. A failed build leaves the id 0, which the constructor checks.
    p.id = builder.build(name, gl::shaders::kUiVert, fs);
    if (!p.id) return;
    p.scale = gl::uniform(p.id, "uScale");
    p.offset = gl::uniform(p.id, "uOffset");
    glUseProgram(p.id);
    if (GLint tex = gl::uniform(p.id, "uTex"); tex >= 0) glUniform1i(tex, 0);
  };
  build(flat_, "interface fill", gl::shaders::kUiFlatFrag);
  build(picture_, "interface", gl::shaders::kUiPictureFrag);
  build(text_, "interface text", gl::shaders::kUiTextFrag);
  glUseProgram(0);
  for (Buffers& b : ring_) {
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    // Bound before the index buffer, because a vertex array records the element buffer bound while
    // it is current, along with the attribute pointers. renderDrawData can then set up both by
    // binding the array alone.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so the four colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    b.vao = vao;
    b.vbo = vbo;
    b.ibo = ibo;
  }
}

namespace {

// Copies into a buffer whose storage is kept from frame to frame: reallocating it would
// cost the driver fresh pages every frame. It grows by half again when too small.
void upload(GLenum target, size_t& capacity, const void* data, size_t bytes) {
  if (bytes > capacity) {
    capacity = std::max(bytes + bytes / 2, size_t{64} << 10);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Turns ImGui's lists into few GL calls: vertices are joined, triangles sorted into runs by
// shading, runs gathered by the batcher, and the batches drawn with a state change where one
// differs from the last.
void UiRenderer::renderDrawData(ImDrawData* data) {
  int fbW = static_cast<int>(data->DisplaySize.x * data->FramebufferScale.x);
  int fbH = static_cast<int>(data->DisplaySize.y * data->FramebufferScale.y);
  if (fbW <= 0 || fbH <= 0 || data->CmdListsCount == 0) return;
  const auto atlas = static_cast<uint32_t>(atlasTexture_);
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  const ImVec2 clipAt = data->DisplayPos, clipScale = data->FramebufferScale;

  // Every list into one vertex array; each command's triangles split into runs by how
  // they are shaded, which the batcher then gathers across widgets.
  vertices_.clear();
  batcher_.clear();
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    // Indices in a list count from that list's first vertex. This base, plus the command's own
    // offset, moves them to places in the joined array, which is why the indices sent to GL are 32
    // bits wide.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), list->VtxBuffer.begin(), list->VtxBuffer.end());
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;  // we add none; ImGui's reset needs nothing here
      float x0 = std::max(0.0f, (cmd.ClipRect.x - clipAt.x) * clipScale.x);
      float y0 = std::max(0.0f, (cmd.ClipRect.y - clipAt.y) * clipScale.y);
      float x1 = std::min(static_cast<float>(fbW), (cmd.ClipRect.z - clipAt.x) * clipScale.x);
      float y1 = std::min(static_cast<float>(fbH), (cmd.ClipRect.w - clipAt.y) * clipScale.y);
      if (x1 <= x0 || y1 <= y0) continue;
      DrawBatcher::State state;
      state.clip[0] = static_cast<int>(x0);
      // GL measures the scissor box from the bottom edge. In a framebuffer 720 high, a clip from y
      // 100 to 300 starts at 420 and is 200 high.
      state.clip[1] = static_cast<int>(fbH - y1);
      state.clip[2] = static_cast<int>(x1 - x0);
      state.clip[3] = static_cast<int>(y1 - y0);
      const auto texture = static_cast<uint32_t>(reinterpret_cast<intptr_t>(cmd.TextureId));
      const bool fromAtlas = texture == atlas;
      const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
      const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
      const uint32_t offset = base + cmd.VtxOffset;
      DrawBatcher::Box box{};
      int shading = -1;
      // Ends the current run and hands it to the batcher with the box its triangles cover. Fills
      // sample nothing, so they carry texture 0, which lets fills from commands with different
      // textures share a state.
      auto flush = [&] {
        if (runIndices_.empty()) return;
        state.shading = shading;
        state.texture = shading == kText || shading == kPicture ? texture : 0;
        batcher_.add(state, box, runIndices_.data(), static_cast<uint32_t>(runIndices_.size()));
        runIndices_.clear();
      };
      for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
        const ImDrawVert& a = vtx[idx[e]];
        const ImDrawVert& b = vtx[idx[e + 1]];
        const ImDrawVert& c = vtx[idx[e + 2]];
        int kind = kPicture;
        if (fromAtlas) {
          // ImGui points the corners of plain shapes at one white pixel of the atlas, so three
          // such corners mean a fill and anything else from the atlas is a letter.
          auto isWhite = [&](const ImDrawVert& v) {
            return v.uv.x == white.x && v.uv.y == white.y;
          };
          auto solid = [](const ImDrawVert& v) { return (v.col >> IM_COL32_A_SHIFT) == 0xff; };
          // An opaque shape with smoothed edges splits here: its inside counts as opaque, while
          // its rim, whose outer vertices are clear, goes to the blended fills.
          if (isWhite(a) && isWhite(b) && isWhite(c))
            kind = solid(a) && solid(b) && solid(c) ? kOpaque : kFill;
          else
            kind = kText;
        }
        DrawBatcher::Box t{
            std::min({a.pos.x, b.pos.x, c.pos.x}), std::min({a.pos.y, b.pos.y, c.pos.y}),
            std::max({a.pos.x, b.pos.x, c.pos.x}), std::max({a.pos.y, b.pos.y, c.pos.y})};
        // A change of shading ends the run, with the triangles kept in order. The flush must come
        // before shading is replaced, because it reads the old value.
        if (kind != shading) {
          flush();
          shading = kind;
          box = t;
        } else {
          box = {std::min(box.x0, t.x0), std::min(box.y0, t.y0), std::max(box.x1, t.x1),
                 std::max(box.y1, t.y1)};
        }
        runIndices_.push_back(idx[e] + offset);
        runIndices_.push_back(idx[e + 1] + offset);
        runIndices_.push_back(idx[e + 2] + offset);
      }
      flush();
    }
  }
  // The batches and indices are read after finish, once the batcher has received every run.
  batcher_.finish();
  const auto& batches = batcher_.batches();
  if (batches.empty()) return;

  // Three buffer sets are used in turn, so that filling one seldom has to wait for the GPU to
  // finish drawing an earlier frame from it.
  Buffers& buf = ring_[ringAt_];
  ringAt_ = (ringAt_ + 1) % 3;
  glBindVertexArray(buf.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buf.vbo);
  upload(GL_ARRAY_BUFFER, buf.vboBytes, vertices_.data(), vertices_.size() * sizeof(ImDrawVert));
  const auto& indices = batcher_.indices();
  upload(GL_ELEMENT_ARRAY_BUFFER, buf.iboBytes, indices.data(), indices.size() * sizeof(unsigned));

  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that blending does not make an opaque target see-through: a
  // half-clear source over alpha 1 gives 0.5 + 1 * 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbW, fbH);
  glActiveTexture(GL_TEXTURE0);
  // Maps display units to GL's -1 to 1, with y turned over. At a width of 1280, x = 0 gives -1,
  // 640 gives 0 and 1280 gives 1.
  float sx = 2.0f / data->DisplaySize.x, sy = -2.0f / data->DisplaySize.y;
  float ox = -1.0f - data->DisplayPos.x * sx, oy = 1.0f - data->DisplayPos.y * sy;
  for (const Program* p : {&flat_, &picture_, &text_}) {
    glUseProgram(p->id);
    glUniform2f(p->scale, sx, sy);
    glUniform2f(p->offset, ox, oy);
  }
  // The loop above ends with the text program in use, and this start value relies on it. Changing
  // that loop's order means changing this too, or the first batch may be drawn with the wrong
  // program.
  GLuint program = text_.id, texture = 0;
  // -1 equals neither on nor off, so the first batch sets blending whatever the state was. The
  // null clip does the same for the scissor box.
  int blend = -1;
  const int* clip = nullptr;
  for (const DrawBatcher::Batch& b : batches) {
    const int shading = b.state.shading;
    const Program& want = shading == kText ? text_ : shading == kPicture ? picture_ : flat_;
    if (want.id != program) glUseProgram(program = want.id);
    if (int on = shading != kOpaque; on != blend) {
      if (on)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
      blend = on;
    }
    // Texture 0 means the batch samples nothing, so the bound texture stays and a later batch that
    // uses it again needs no new binding.
    if (b.state.texture && b.state.texture != texture)
      glBindTexture(GL_TEXTURE_2D, texture = b.state.texture);
    if (!clip || !std::equal(clip, clip + 4, b.state.clip)) {
      clip = b.state.clip;
      glScissor(clip[0], clip[1], clip[2], clip[3]);
    }
    glDrawRangeElements(GL_TRIANGLES, b.minIndex, b.maxIndex, static_cast<GLsizei>(b.count),
                        GL_UNSIGNED_INT, reinterpret_cast<void*>(b.first * sizeof(unsigned)));
  }
  // The scissor test also limits glClear, so leaving it on would make a later clear miss most of
  // the window.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Tells whether one opaque panel alone fills the window, to within half a pixel. It works out its
// own fit instead of using fit_, so it does not depend on a build at this size.
bool UiRenderer::coversWindow(Engine& engine, Vec2 window) const {
  CanvasFit fit = CanvasFit::forWindow(window.x, window.y);
  for (Widget* wd : PointerRouter::drawOrder(engine)) {
    Vec2 a, b;
    if (!hiddenArea(*wd, a, b)) continue;
    Vec2 wa = fit.toWindow(a), wb = fit.toWindow(b);
    if (wa.x <= 0.5f && wa.y <= 0.5f && wb.x >= window.x - 0.5f && wb.y >= window.y - 0.5f)
      return true;
  }
  return false;
}

// Hands the edits over and leaves the list empty, so an edit is given out once.
std::vector<std::pair<Ref<TextField>, std::string>> UiRenderer::takeEdits() {
  std::vector<std::pair<Ref<TextField>, std::string>> out;
  out.swap(edits_);
  return out;
}

// a and b are opposite corners in window pixels, and tint multiplies the picture's colours. One of
// three ways is taken: a turned quad, the whole picture, or nine pieces.
void UiRenderer::drawPicture(ImDrawList* dl, const std::string& name, Vec2 a, Vec2 b, unsigned tint,
                             bool frame, float degrees) {
  const GlPicture& pic = pictures_.get(name);
  auto tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pic.texture));
  if (degrees != 0) {
    // Turned about the centre; a turned frame picture is drawn whole.
    const Vec2 h = (b - a) * 0.5f;
    const Turn at((a + b) * 0.5f, degrees);
    dl->AddImageQuad(tex, at(-h.x, -h.y), at(h.x, -h.y), at(h.x, h.y), at(-h.x, h.y), {0, 0},
                     {1, 0}, {1, 1}, {0, 1}, tint);
    return;
  }
  if (!frame || pic.missing) {
    dl->AddImage(tex, iv(a), iv(b), {0, 0}, {1, 1}, tint);
    return;
  }
  // Nine pieces: corners keep their shape, edges and middle stretch.
  float bw = std::min({(b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f, 40.0f * fit_.scale,
                       std::min(b.x - a.x, b.y - a.y) * 0.3f});
  // The border is 0.3 of the texture on each side, and stripes examines the columns between 0.3
  // and 0.7, so the two must change together. On screen the border bw is the smallest of several
  // limits: a box 200 by 50 at scale 1 gets min(100, 25, 40, 15) = 15.
  const float t = 0.3f;
  float xs[4] = {a.x, a.x + bw, b.x - bw, b.x}, ys[4] = {a.y, a.y + bw, b.y - bw, b.y};
  float us[4] = {0, t, 1 - t, 1};
  const std::vector<unsigned>& rows = stripes(name);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      // The middle column of a striped picture has the same colour all along each row, so it can
      // be drawn as plain blends that sample no texture. The side columns hold the corners and
      // still use the picture.
      if (i == 1 && !rows.empty())
        drawStripes(dl, rows, {xs[1], ys[j]}, {xs[2], ys[j + 1]}, us[j], us[j + 1], tint);
      else
        dl->AddImage(tex, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], us[j]},
                     {us[i + 1], us[j + 1]}, tint);
    }
}

// Returns one colour per row when the middle of the picture is the same from left to right,
// otherwise an empty list. Both answers are remembered, an unreadable file included, so a picture
// is read from disk once. drawStripes recognises a list by its address, so entries must stay in
// place.
const std::vector<unsigned>& UiRenderer::stripes(const std::string& name) {
  auto it = stripes_.find(name);
  if (it != stripes_.end()) return it->second;
  std::vector<unsigned> rows;
  PixelImage img;
  if (readPng(pictures_.folder() + "/" + name + ".png", img)) {
    // Rounded outwards so that no column the middle touches is missed: a width of 64 examines
    // columns 19 to 44.
    const int x0 = static_cast<int>(std::floor(img.width * 0.3f)),
              x1 = static_cast<int>(std::ceil(img.width * 0.7f));
    bool striped = x1 > x0;
    for (int y = 0; y < img.height && striped; ++y) {
      const uint8_t* first = img.at(x0, y);
      for (int x = x0 + 1; x < x1 && striped; ++x) {
        const uint8_t* p = img.at(x, y);
        // A difference of one level per channel from the row's first pixel is let through.
        for (int k = 0; k < 4; ++k) striped = striped && std::abs(p[k] - first[k]) <= 1;
      }
      rows.push_back(IM_COL32(first[0], first[1], first[2], first[3]));
    }
    if (!striped) rows.clear();
    // Clear rows take their colour from the nearest row that shows, as the texture's
    // filtering does, so that a fading edge does not darken.
    for (int pass = 0; pass < 2; ++pass)
      for (size_t k = 1; k < rows.size(); ++k) {
        // The first pass carries colours down, the second up. With four rows, pass 0 fills rows 1,
        // 2, 3 from 0, 1, 2 and pass 1 fills rows 2, 1, 0 from 3, 2, 1.
        size_t to = pass ? rows.size() - 1 - k : k, from = pass ? to + 1 : to - 1;
        // A filled row gets alpha 1 as a mark, so that it counts as showing and passes its colour
        // on to the next clear row. The loop after the passes sets the mark back to 0.
        if ((rows[to] >> IM_COL32_A_SHIFT) == 0 && (rows[from] >> IM_COL32_A_SHIFT) != 0)
          rows[to] = (rows[from] & 0x00ffffffu) | (1u << IM_COL32_A_SHIFT);
      }
    for (unsigned& c : rows)
      if ((c >> IM_COL32_A_SHIFT) == 1) c &= 0x00ffffffu;
  }
  return stripes_.emplace(name, std::move(rows)).first->second;
}

// The piece [a, b] showing texture rows v0..v1 of a striped picture: one band between
// each pair of row centres, as linear filtering would blend them, and neighbouring bands
// that lie on one straight blend merged. The bands of a piece are worked out once.
void UiRenderer::drawStripes(ImDrawList* dl, const std::vector<unsigned>& rows, Vec2 a, Vec2 b,
                             float v0, float v1, unsigned tint) {
  const int n = static_cast<int>(rows.size());
  // Texture rows per pixel: a piece drawn smaller than its rows averages them, as the
  // texture's smaller copies would. Close sizes share their bands.
  const float squeeze =
      std::max(1.0f, std::round((v1 - v0) * n / std::max(1.0f, b.y - a.y) * 20) / 20);
  const StripeBands* found = nullptr;
  for (const StripeBands& c : bands_)
    if (c.rows == &rows && c.v0 == v0 && c.v1 == v1 && c.squeeze == squeeze) {
      found = &c;
      break;
    }
  if (!found) {
    // The store is emptied when it reaches 64 entries, which bounds it while a window is being
    // resized. found is taken after push_back because growing the vector may move its entries.
    if (bands_.size() >= 64) bands_.clear();
    bands_.push_back({&rows, v0, v1, squeeze, stripeBands(rows, v0, v1, squeeze)});
    found = &bands_.back();
  }
  auto channel = [](unsigned c, int shift) { return static_cast<float>(c >> shift & 0xff); };
  // Multiplies each channel by the tint's, as a textured draw multiplies by its vertex colour, so
  // stripes match the pieces beside them. Tinting comes after the store, so one set of bands
  // serves all tints.
  auto tinted = [&](unsigned c) {
    unsigned out = 0;
    for (int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT, IM_COL32_A_SHIFT})
      out |= static_cast<unsigned>(channel(c, shift) * channel(tint, shift) / 255.0f + 0.5f)
             << shift;
    return out;
  };
  auto yAt = [&](float v) { return a.y + (v - v0) / (v1 - v0) * (b.y - a.y); };
  const auto& bands = found->bands;
  for (size_t k = 1; k < bands.size(); ++k) {
    unsigned top = tinted(bands[k - 1].second), bottom = tinted(bands[k].second);
    // The colours run clockwise from the top left. These rectangles use the atlas's white pixel,
    // so renderDrawData treats them as fills, without blending where both ends are opaque.
    dl->AddRectFilledMultiColor({a.x, yAt(bands[k - 1].first)}, {b.x, yAt(bands[k].first)}, top,
                                top, bottom, bottom);
  }
}

// Returns heights in the texture with their colours, from v0 first to v1 last. Two neighbours
// bound one band, and its colour runs straight between them.
std::vector<std::pair<float, unsigned>> UiRenderer::stripeBands(const std::vector<unsigned>& rows,
                                                                float v0, float v1, float squeeze) {
  const int n = static_cast<int>(rows.size());
  auto channel = [](unsigned c, int shift) { return static_cast<float>(c >> shift & 0xff); };
  const int shifts[4] = {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT, IM_COL32_A_SHIFT};
  auto filtered = [&](float v) {  // the texture's colour at height v
    float sum[4] = {0, 0, 0, 0};
    if (squeeze > 1) {
      // Averages a window of squeeze rows around v, each row weighted by the part of it inside.
      // With squeeze 2 and v * n = 10.5 the window is 9.5 to 11.5, so rows 9, 10 and 11 count a
      // quarter, a half and a quarter.
      float lo = v * n - squeeze * 0.5f, hi = v * n + squeeze * 0.5f;
      for (int r = static_cast<int>(std::floor(lo)); r < hi; ++r) {
        float w = std::min(hi, r + 1.0f) - std::max(lo, static_cast<float>(r));
        // Rows past either end repeat the edge row, as clamping does for a texture.
        unsigned c = rows[std::clamp(r, 0, n - 1)];
        for (int k = 0; k < 4; ++k) sum[k] += w / squeeze * channel(c, shifts[k]);
      }
    } else {
      // Row r has its centre at (r + 0.5) / n, hence the half taken off. With 10 rows, v = 0.5
      // gives 4.5: an even mix of rows 4 and 5.
      float r = std::clamp(v * n - 0.5f, 0.0f, n - 1.0f);
      int lo = static_cast<int>(r), hi = std::min(lo + 1, n - 1);
      float f = r - lo;
      for (int k = 0; k < 4; ++k)
        sum[k] = channel(rows[lo], shifts[k]) * (1 - f) + channel(rows[hi], shifts[k]) * f;
    }
    unsigned out = 0;
    for (int k = 0; k < 4; ++k) out |= static_cast<unsigned>(sum[k] + 0.5f) << shifts[k];
    return out;
  };
  // Heights where the blend may bend: the ends and every row centre between them.
  std::vector<std::pair<float, unsigned>> at;
  at.push_back({v0, filtered(v0)});
  for (int r = static_cast<int>(v0 * n - 0.5f) + 1; r < n; ++r) {
    float v = (r + 0.5f) / n;
    if (v >= v1) break;
    if (v > v0) at.push_back({v, filtered(v)});
  }
  at.push_back({v1, filtered(v1)});
  // Whether every height strictly between i and j lies on the straight blend of the two.
  auto straight = [&](size_t i, size_t j) {
    for (size_t k = i + 1; k < j; ++k) {
      float t = (at[k].first - at[i].first) / (at[j].first - at[i].first);
      for (int shift : shifts) {
        float want = channel(at[i].second, shift) * (1 - t) + channel(at[j].second, shift) * t;
        // One level of difference out of 255 is allowed, which also absorbs the rounding of the
        // stored colours.
        if (std::abs(want - channel(at[k].second, shift)) > 1) return false;
      }
    }
    return true;
  };
  std::vector<std::pair<float, unsigned>> bands{at.front()};
  size_t from = 0;
  for (size_t k = 1; k < at.size(); ++k) {
    // Stretches the current band as long as the next height still fits one straight blend, then
    // closes it here and starts another. The last height fails the first test and is kept, so the
    // result ends at v1. A plain gradient shrinks to its two ends.
    if (k + 1 < at.size() && straight(from, k + 1)) continue;
    bands.push_back(at[k]);
    from = k;
  }
  return bands;
}

void UiRenderer::drawPanel(ImDrawList* dl, const Panel& p) {
  Vec2 a = fit_.toWindow(p.canvasPos()), b = fit_.toWindow(p.canvasPos() + p.canvasSize());
  if (!p.picture.empty()) {
    drawPicture(dl, p.picture.name, a, b, toU32(p.color), isFramePicture(p.picture.name),
                p.rotation);
    return;
  }
  if (p.color.a <= 0.003f) return;
  PanelShape shape = panelShape(p, fit_.scale);
  dl->AddRectFilled(iv(a), iv(b), toU32(p.color), shape.radius, shape.corners);
}

void UiRenderer::drawImage(ImDrawList* dl, const Image& im) {
  Vec2 a = fit_.toWindow(im.canvasPos()), b = fit_.toWindow(im.canvasPos() + im.size);
  // An image without a picture is a flat rectangle of its colour, drawn upright whatever its
  // rotation.
  if (im.picture.empty()) {
    dl->AddRectFilled(iv(a), iv(b), toU32(im.color));
    return;
  }
  if (im.preserveAspect) {
    float aspect = pictures_.get(im.picture.name).aspect();
    Vec2 size = b - a;
    // Shrinks the longer direction to the picture's width over height, then centres it. A box 200
    // by 100 with a square picture gives 100 by 100, moved 50 to the right.
    Vec2 fitSize =
        size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
    a += (size - fitSize) * 0.5f;
    b = a + fitSize;
  }
  drawPicture(dl, im.picture.name, a, b, toU32(im.color), false, im.rotation);
}

void UiRenderer::drawNotice(ImDrawList* dl) {
  float px = std::max(4.0f, 26 * fit_.scale);
  ImFont* f = font(false, px);
  ImVec2 size = f->CalcTextSizeA(px, FLT_MAX, 0, notice.c_str());
  float pad = 14 * fit_.scale;
  // The text's bottom edge stays 110 canvas units above the canvas's, so a notice of several lines
  // grows upwards.
  Vec2 bottom = fit_.toWindow({kCanvasWidth / 2, kCanvasHeight - 110});
  ImVec2 a{bottom.x - size.x / 2 - pad, bottom.y - size.y - pad};
  ImVec2 b{bottom.x + size.x / 2 + pad, bottom.y + pad};
  dl->AddRectFilled(a, b, IM_COL32(0, 0, 0, 200), 12 * fit_.scale);
  dl->AddText(f, px, {a.x + pad, a.y + pad}, IM_COL32(255, 255, 255, 255), notice.c_str());
}

void UiRenderer::drawLabel(ImDrawList* dl, const Label& l) {
  if (l.text.empty()) return;
  Vec2 a = fit_.toWindow(l.canvasPos());
  Vec2 size = l.size * fit_.scale;
  float px = std::max(4.0f, l.fontSize * fit_.scale);
  // Chosen once for the first size; the smaller sizes tried below scale the same font down.
  ImFont* f = font(true, px);
  std::vector<Line> lines;
  // Shrinks a little when the block would spill out of the box, and further while a word
  // is too wide for a line of its own: a word is never cut in two if it can be helped.
  for (int attempt = 0;; ++attempt) {
    bool brokeWord = false;
    lines = breakLines(f, px, l.text, size.x, &brokeWord);
    float widest = 0;
    for (const Line& ln : lines) widest = std::max(widest, ln.width);
    float tall = px * lines.size();
    // A pixel of slack takes up rounding in the widths, and the block may be a quarter taller than
    // its box before that counts as spilling out.
    const bool fits = widest <= size.x + 1 && tall <= size.y * 1.25f + 1;
    // Each try is 0.9 of the size before. A block that is merely too big can stop after five cuts,
    // at about 59 percent, while one that still cuts a word may go on to eleven, about 31 percent.
    if ((fits && !brokeWord) || attempt == (brokeWord ? 11 : 5)) break;
    px *= 0.9f;
  }
  float y = a.y + (size.y - px * lines.size()) * 0.5f;
  ImU32 col = toU32(l.color);
  const int first = dl->VtxBuffer.Size;
  for (const Line& ln : lines) {
    float x = l.align == Align::kLeft    ? a.x
              : l.align == Align::kRight ? a.x + size.x - ln.width
                                         : a.x + (size.x - ln.width) * 0.5f;
    drawText(dl, f, px, {x, y}, col, ln.begin, ln.end, l.outline, false);
    y += px;
  }
  if (l.rotation != 0) {
    // Laid out upright, then turned about the box's centre as a picture is.
    const Turn turn(a + size * 0.5f, l.rotation);
    for (int i = first; i < dl->VtxBuffer.Size; ++i) {
      ImVec2& v = dl->VtxBuffer[i].pos;
      v = turn(v.x - turn.m.x, v.y - turn.m.y);
    }
  }
}

void UiRenderer::drawRichLabel(ImDrawList* dl, const RichLabel& l) {
  std::vector<TextRun> runs = parseRichText(l.text);
  if (runs.empty()) return;
  Vec2 a = fit_.toWindow(l.canvasPos());
  Vec2 size = l.size * fit_.scale;
  // A word, a stretch of spaces or a newline, with the style it is drawn in. run points into runs,
  // so that vector must not change while pieces are in use.
  struct Piece {
    std::string text;
    const TextRun* run;
    ImFont* font;
    float px, width;
    bool newline, space;
  };
  std::vector<Piece> pieces;
  for (const TextRun& r : runs) {
    float px = std::max(4.0f, (r.size > 0 ? r.size : l.fontSize) * fit_.scale);
    ImFont* f = font(r.bold, px);
    size_t i = 0;
    while (i < r.text.size()) {
      char c = r.text[i];
      size_t j = i + 1;
      if (c == '\n') {
        pieces.push_back({"", &r, f, px, 0, true, false});
        i = j;
        continue;
      }
      bool space = c == ' ';
      while (j < r.text.size() && r.text[j] != '\n' && (r.text[j] == ' ') == space) ++j;
      std::string t = r.text.substr(i, j - i);
      float w = f->CalcTextSizeA(px, FLT_MAX, 0, t.c_str(), t.c_str() + t.size()).x;
      pieces.push_back({t, &r, f, px, w, false, space});
      i = j;
    }
  }
  // Greedy lines: a word that does not fit starts a new line.
  struct RLine {
    size_t first, last;  // pieces [first, last)
    float width, height;
  };
  std::vector<RLine> lines;
  RLine cur{0, 0, 0, 0};
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (p.newline) {
      cur.last = i;
      // The newline's own size counts, which gives an empty line between two paragraphs its
      // height.
      cur.height = std::max(cur.height, p.px);
      lines.push_back(cur);
      cur = {i + 1, i + 1, 0, 0};
      continue;
    }
    // Requiring some width already on the line keeps a word wider than the box from starting new
    // lines for ever: it takes a line of its own and sticks out.
    if (!p.space && cur.width > 0 && cur.width + p.width > size.x + 1) {
      cur.last = i;
      // Spaces before the break leave the line's width again, so that centred and right-aligned
      // lines are placed by their words.
      while (cur.last > cur.first && pieces[cur.last - 1].space)
        cur.width -= pieces[--cur.last].width;
      lines.push_back(cur);
      cur = {i, i, 0, 0};
    }
    // Spaces at the start of a line are dropped by moving its first piece past them.
    if (p.space && cur.width == 0) {
      cur.first = i + 1;
      continue;
    }
    cur.width += p.width;
    cur.height = std::max(cur.height, p.px);
  }
  cur.last = pieces.size();
  lines.push_back(cur);
  float total = 0;
  for (RLine& ln : lines) {
    // A line without pieces, such as the one after a final newline, has no height yet and takes
    // the label's own font size.
    if (ln.height == 0) ln.height = l.fontSize * fit_.scale;
    total += ln.height;
  }
  float y = a.y + (size.y - total) * 0.5f;
  for (const RLine& ln : lines) {
    float x = l.align == Align::kLeft    ? a.x
              : l.align == Align::kRight ? a.x + size.x - ln.width
                                         : a.x + (size.x - ln.width) * 0.5f;
    for (size_t i = ln.first; i < ln.last && i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      if (p.newline) continue;
      Color c = p.run->hasColor ? p.run->color : l.color;
      c.a *= l.color.a;
      if (!p.space)
        drawText(dl, p.font, p.px, {x, y + (ln.height - p.px) * 0.8f}, toU32(c), p.text.c_str(),
                 p.text.c_str() + p.text.size(), l.outline, p.run->italic);
      x += p.width;
    }
    y += ln.height;
  }
}

void UiRenderer::drawButton(ImDrawList* dl, const Button& b, bool held, bool hover) {
  Vec2 a = fit_.toWindow(b.canvasPos()), z = fit_.toWindow(b.canvasPos() + b.size);
  bool disabled = !b.interactable;
  float s = fit_.scale;
  Color base = disabled ? greyedOut(b.color) : b.color;
  // Holding wins over hovering. Values above 1 brighten, up to the clamp in toU32, and a disabled
  // button does not react to the pointer's hover.
  float shade = held ? 0.78f : hover && !disabled ? 1.08f : 1.0f;
  // The height of the edge under the face: 5 scaled units, or 12 percent of a low button. Held,
  // the face sinks by 0.7 of it, so a thin strip of edge stays in sight.
  float drop = std::min(5.0f * s, (z.y - a.y) * 0.12f);
  Vec2 push = held ? Vec2(0, drop * 0.7f) : Vec2(0, 0);
  if (!b.picture.empty()) {
    drawPicture(dl, b.picture.name, a + push, z + push, toU32(base, 1, shade),
                isFramePicture(b.picture.name), b.rotation);
  } else if (base.a > 0.003f) {
    float r = std::min(16.0f * s, (z.y - a.y) * 0.35f);
    // A chunky edge under the face; pressing pushes the face down onto it. The face hides
    // all of the edge but its bottom strip, so only that strip is filled when the face is
    // solid and the button tall enough for the edge's top corners to lie behind it too.
    ImU32 face = toU32(base, 1, shade);
    // Starts the strip one radius above the face's bottom, so that it fills the notches beside the
    // face's round lower corners. At scale 1 a button 100 high has drop 5 and r 16, so the strip
    // starts at 79, well below the limit of 21.
    float stripTop = z.y - drop - r;
    if (stripTop >= a.y + drop + r && (face >> IM_COL32_A_SHIFT & 0xff) == 0xff)
      dl->AddRectFilled({a.x, stripTop}, iv(z), toU32(base, 1, 0.62f), r,
                        ImDrawFlags_RoundCornersBottom);
    else
      dl->AddRectFilled(iv(a + Vec2(0, drop)), iv(z), toU32(base, 1, 0.62f), r);
    dl->AddRectFilled(iv(a + push), iv(z - Vec2(0, drop) + push), face, r);
    // A lighter sheen over the upper part of the face, inset by half the radius to stay within the
    // round corners. It moves with the face when pressed.
    Vec2 hiA = a + push + Vec2(r * 0.5f, 2 * s),
         hiB = Vec2(z.x - r * 0.5f, a.y + (z.y - a.y - drop) * 0.45f) + push;
    if (hiB.y > hiA.y)
      dl->AddRectFilled(iv(hiA), iv(hiB), over(face, IM_COL32(255, 255, 255, disabled ? 18 : 40)),
                        r * 0.7f);
  }
  if (!b.caption.empty()) {
    float px = std::max(4.0f, b.fontSize * s);
    ImFont* f = font(true, px);
    float avail = (z.x - a.x) - 10 * s;
    float w = f->CalcTextSizeA(px, FLT_MAX, 0, b.caption.c_str()).x;
    if (w > avail && w > 0) {
      // A wide caption shrinks to the room there is, but not below 55 percent of its size; past
      // that it runs over the margins. 200 pixels of text in 150 is drawn at three quarters. The
      // width is measured again for centring.
      px *= std::max(0.55f, avail / w);
      w = f->CalcTextSizeA(px, FLT_MAX, 0, b.caption.c_str()).x;
    }
    // A button with a picture has no edge below its face, so its caption is centred in the full
    // height.
    float faceH = (z.y - a.y) - (b.picture.empty() ? drop : 0);
    Vec2 p = Vec2(a.x + ((z.x - a.x) - w) * 0.5f, a.y + (faceH - px) * 0.5f) + push;
    // White letters on coloured buttons, dark ones on pale buttons.
    bool pale = b.picture.empty() && luminance(base) > 0.72f && base.a > 0.5f;
    ImU32 ink = pale       ? IM_COL32(30, 36, 56, disabled ? 150 : 255)
                : disabled ? IM_COL32(235, 235, 235, 170)
                           : IM_COL32_WHITE;
    drawText(dl, f, px, iv(p), ink, b.caption.c_str(), nullptr, !pale, false);
  }
  if (!b.hotkey.empty()) {
    std::string k = upper(b.hotkey);
    float px = std::max(9.0f, 15.0f * s);
    ImFont* f = font(true, px);
    float w = f->CalcTextSizeA(px, FLT_MAX, 0, k.c_str()).x;
    Vec2 tr = Vec2(z.x, a.y) + push;
    // The badge hangs from the top right corner and is the key's width plus 8 scaled units, which
    // leaves 4 on either side of the letters.
    Vec2 ka = tr + Vec2(-w - 12 * s, 4 * s), kb = tr + Vec2(-4 * s, 4 * s + px + 4 * s);
    dl->AddRectFilled(iv(ka), iv(kb), IM_COL32(15, 20, 35, 150), 5 * s);
    dl->AddRect(iv(ka), iv(kb), IM_COL32(255, 255, 255, 120), 5 * s);
    dl->AddText(f, px, {ka.x + 4 * s, ka.y + 2 * s}, IM_COL32(255, 255, 255, 230), k.c_str());
  }
}

void UiRenderer::drawSlider(ImDrawList* dl, const Slider& sl) {
  Vec2 a = fit_.toWindow(sl.canvasPos()), z = fit_.toWindow(sl.canvasPos() + sl.size);
  float range = sl.maxValue - sl.minValue;
  // The share of the track that is filled. An empty range gives 0 instead of a division by zero,
  // and a value outside the range stays at an end.
  float f = range != 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0.0f;
  float h = z.y - a.y;
  // A slider that cannot be moved fills its whole height, like a progress bar, and gets no knob.
  float trackH = sl.interactable ? std::min(h, 16.0f * fit_.scale) : h;
  Vec2 ta(a.x, a.y + (h - trackH) * 0.5f), tz(z.x, ta.y + trackH);
  float r = trackH * 0.5f;
  dl->AddRectFilled(iv(ta), iv(tz),
                    toU32(mixColor({0.05f, 0.07f, 0.12f, 0.55f}, sl.color, 0.15f), sl.color.a), r);
  float fx = ta.x + (tz.x - ta.x) * f;
  if (fx > ta.x + 0.5f) {
    ImU32 fill = toU32(sl.fill, sl.color.a);
    // The fill is at least as wide as its two round ends, so that a small value keeps its shape,
    // but never wider than the track.
    dl->AddRectFilled(iv(ta), {std::max(fx, ta.x + std::min(2 * r, tz.x - ta.x)), tz.y}, fill, r);
    dl->AddRectFilled({ta.x + r * 0.6f, ta.y + trackH * 0.15f},
                      {std::max(ta.x + r, fx - r * 0.6f), ta.y + trackH * 0.4f},
                      over(fill, IM_COL32(255, 255, 255, 55)), r * 0.5f);
  }
  dl->AddRect(iv(ta), iv(tz), IM_COL32(255, 255, 255, 70), r, 0, std::max(1.0f, fit_.scale));
  if (sl.interactable) {
    // A finger-tall slider keeps a knob of the usual size on its thin track.
    float kr = std::max(trackH * 0.9f, std::min(h * 0.42f, 20.0f * fit_.scale));
    Vec2 c(fx, (ta.y + tz.y) * 0.5f);
    dl->AddCircleFilled(iv(c + Vec2(0, 2 * fit_.scale)), kr, IM_COL32(0, 0, 0, 70));
    dl->AddCircleFilled(iv(c), kr, IM_COL32(250, 250, 252, 255));
    dl->AddCircle(iv(c), kr, toU32(sl.fill), 0, std::max(1.5f, 2.5f * fit_.scale));
  }
}

void UiRenderer::drawDropdown(ImDrawList* dl, const Dropdown& d) {
  Vec2 a = fit_.toWindow(d.canvasPos()), z = fit_.toWindow(d.canvasPos() + d.size);
  float s = fit_.scale;
  float r = std::min(10.0f * s, (z.y - a.y) * 0.3f);
  Color bg = d.color;
  // The grey takes the background's own alpha, so mixing changes the colour and not how
  // see-through the box is.
  if (!d.interactable) bg = mixColor(bg, {0.6f, 0.6f, 0.6f, bg.a}, 0.5f);
  dl->AddRectFilled(iv(a), iv(z), toU32(bg), r);
  dl->AddRect(iv(a), iv(z), IM_COL32(0, 0, 0, 60), r, 0, std::max(1.0f, s));
  ImU32 ink = luminance(bg) > 0.6f ? IM_COL32(25, 30, 45, 255) : IM_COL32_WHITE;
  float h = z.y - a.y;
  float px = std::max(6.0f, std::min(h * 0.55f, 28.0f * s));
  // A value that points at no option leaves the box blank instead of reading outside the list.
  if (d.value() >= 0 && d.value() < static_cast<int>(d.options.size())) {
    const std::string& t = d.options[d.value()];
    ImFont* f = font(false, px);
    // The text is cut off one box height before the right edge, which keeps a square free for the
    // arrow.
    ImVec4 clip(a.x, a.y, z.x - h, z.y);
    dl->AddText(f, px, {a.x + 12 * s, a.y + (h - px) * 0.5f}, ink, t.c_str(), nullptr, 0, &clip);
  }
  float cx = z.x - h * 0.5f, cy = a.y + h * 0.5f, tw = h * 0.18f;
  dl->AddTriangleFilled({cx - tw, cy - tw * 0.5f}, {cx + tw, cy - tw * 0.5f}, {cx, cy + tw * 0.7f},
                        ink);
}

void UiRenderer::drawDropdownList(ImDrawList* dl, const Dropdown& d, Vec2 mouse) {
  float s = fit_.scale;
  ImU32 ink = IM_COL32(25, 30, 45, 255);
  for (int i = 0; i < static_cast<int>(d.options.size()); ++i) {
    Vec2 pos, size;
    PointerRouter::listEntryRect(d, i, pos, size);
    Vec2 a = fit_.toWindow(pos), z = fit_.toWindow(pos + size);
    // The right and bottom edges do not count, so a pointer on the border between two entries
    // lights one of them.
    bool hover = mouse.x >= pos.x && mouse.y >= pos.y && mouse.x < pos.x + size.x &&
                 mouse.y < pos.y + size.y;
    ImU32 bg = i == d.value() ? IM_COL32(200, 225, 255, 250)
               : hover        ? IM_COL32(230, 240, 255, 250)
                              : IM_COL32(250, 251, 253, 250);
    dl->AddRectFilled(iv(a), iv(z), bg);
    dl->AddLine({a.x, z.y}, {z.x, z.y}, IM_COL32(0, 0, 0, 35));
    float h = z.y - a.y;
    float px = std::max(6.0f, std::min(h * 0.55f, 28.0f * s));
    const std::string& t = d.options[i];
    dl->AddText(font(i == d.value(), px), px, {a.x + 12 * s, a.y + (h - px) * 0.5f}, ink,
                t.c_str());
  }
}

void UiRenderer::drawTextField(ImDrawList* dl, const TextField& t, bool focused) {
  Vec2 a = fit_.toWindow(t.canvasPos()), z = fit_.toWindow(t.canvasPos() + t.size);
  float s = fit_.scale;
  float r = std::min(10.0f * s, (z.y - a.y) * 0.3f);
  Color bg = t.interactable ? t.color : mixColor(t.color, {0.7f, 0.7f, 0.7f, t.color.a}, 0.5f);
  dl->AddRectFilled(iv(a), iv(z), toU32(bg), r);
  dl->AddRect(iv(a), iv(z), focused ? IM_COL32(60, 140, 255, 255) : IM_COL32(0, 0, 0, 70), r, 0,
              focused ? std::max(2.0f, 3 * s) : std::max(1.0f, s));
  if (focused) return;  // the editor draws the text
  float h = z.y - a.y;
  // The same size formula and left inset of 12 as in editField, so that the text does not jump
  // when the field gains or loses the focus. Change them together.
  float px = std::max(6.0f, std::min(t.fontSize * s, h * 0.8f));
  bool empty = t.text().empty();
  const std::string& shown = empty ? t.placeholder : t.text();
  ImVec4 clip(a.x, a.y, z.x - 6 * s, z.y);
  ImU32 ink = luminance(bg) > 0.55f ? IM_COL32(25, 30, 45, 255) : IM_COL32_WHITE;
  // The placeholder keeps the ink's colour but is fainter, with alpha 110 in place of 255. The
  // loop at the end also slants it, as drawText does for italics.
  if (empty) ink = (ink & 0x00ffffff) | (110u << IM_COL32_A_SHIFT);
  int first = dl->VtxBuffer.Size;
  dl->AddText(font(false, px), px, {a.x + 12 * s, a.y + (h - px) * 0.5f}, ink, shown.c_str(),
              nullptr, 0, &clip);
  if (empty)
    for (int i = first; i < dl->VtxBuffer.Size; ++i)
      dl->VtxBuffer[i].pos.x += (a.y + h * 0.5f + px * 0.3f - dl->VtxBuffer[i].pos.y) * 0.2f;
}

// The focused field gets a real text editor over its box.
void UiRenderer::editField(TextField& t, PointerRouter& router) {
  // A field that has just got the focus: its text is copied into the editor's own string, which
  // ImGui changes from then on. The field itself is not written here.
  if (editing_.get() != &t) {
    editing_ = &t;
    editText_ = t.text();
    focusNext_ = true;
  }
  Vec2 a = fit_.toWindow(t.canvasPos()), z = fit_.toWindow(t.canvasPos() + t.size);
  float s = fit_.scale;
  float h = z.y - a.y;
  float px = std::max(6.0f, std::min(t.fontSize * s, h * 0.8f));
  ImFont* f = font(false, px);
  ImGui::SetNextWindowPos(iv(a));
  ImGui::SetNextWindowSize(iv(z - a));
  // The padding puts the text 12 scaled units from the left and in the middle of the height, where
  // drawTextField draws it.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {12 * s, std::max(0.0f, (h - px) * 0.5f)});
  ImGui::Begin("##field", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoNav);
  ImGui::PushFont(f);
  // Scales the chosen font to the exact size wanted, since font returns the nearest suitable one
  // and not one of px.
  ImGui::SetWindowFontScale(px / f->FontSize);
  ImGui::SetNextItemWidth(-1);
  if (focusNext_) {
    // Asks for the keyboard once, right before the input it is meant for, because the request goes
    // to the next item.
    ImGui::SetKeyboardFocusHere();
    focusNext_ = false;
  }
  bool enter = ImGui::InputText(
      "##text", &editText_, ImGuiInputTextFlags_CallbackEdit | ImGuiInputTextFlags_EnterReturnsTrue,
      editCallback, &t);
  ImGui::PopFont();
  ImGui::End();
  ImGui::PopStyleVar();
  // Reports the text while it differs from the field's, so the same edit is added again on each
  // build until whoever takes the edits has set the field's text.
  if (editText_ != t.text()) edits_.push_back({Ref<TextField>(&t), editText_});
  // Comes after the edit is stored, so the text typed before Enter is still delivered.
  if (enter) router.clearFocus();
}

}  // namespace eng
