#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace eng {

Vec2 Widget::canvasPos() const {
  Vec2 p = pos;
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (Widget* w = o->get<Widget>()) p += w->pos;
  return p;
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

std::string RichLabel::visibleText() const {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close == std::string::npos) {
        out += text.substr(i);
        break;
      }
      i = close + 1;  // a tag: not shown
    } else if (text.compare(i, 4, "&lt;") == 0) {
      out += '<';
      i += 4;
    } else if (text.compare(i, 5, "&amp;") == 0) {
      out += '&';
      i += 5;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string sanitizeUtf8(const std::string& s, size_t maxCodePoints) {
  std::string out;
  size_t count = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = p[i];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) {
      ++i;  // stray or truncated byte
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xc0) != 0x80) ok = false;
      cp = (cp << 6) | (p[i + k] & 0x3f);
    }
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      ++i;
      continue;
    }
    if (cp < 0x20 || cp == 0x7f) {  // control characters have no place in a label
      i += len;
      continue;
    }
    if (maxCodePoints && count == maxCodePoints) break;
    out.append(s, i, len);
    ++count;
    i += len;
  }
  return out;
}

size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) ++n;
  return n;
}

}  // namespace eng
