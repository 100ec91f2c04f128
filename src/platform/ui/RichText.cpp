/*
 * Cuts label markup into styled runs in one pass from left to right. Plain characters gather in a
 * pending string, and each tag first flushes that string under the style in force, then changes
 * the style. Bold and italic are depth counters while colours and sizes are stacks, so closing an
 * inner tag brings the outer style back.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace eng {

namespace {

bool parseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Checked digit by digit because strtoul would stop quietly at the first bad character. On
  // failure out is left as it was.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
  if (s.size() == 7) {
    out = Color::rgb(static_cast<unsigned>(v));
  } else {
    // The last two digits are the alpha: #ff000080 gives colour 0xff0000 and alpha 128 / 255,
    // about 0.5.
    out = Color::rgb(static_cast<unsigned>(v >> 8), (v & 255) / 255.0f);
  }
  return true;
}

// The match is exact, so the caller lowers the name first. Note that green is 0x008000; full green
// is lime.
bool namedColor(const std::string& s, Color& out) {
  static const std::pair<const char*, unsigned> kNames[] = {
      {"red", 0xff0000},   {"green", 0x008000},   {"blue", 0x0000ff},   {"yellow", 0xffff00},
      {"white", 0xffffff}, {"black", 0x000000},   {"orange", 0xffa500}, {"purple", 0x800080},
      {"cyan", 0x00ffff},  {"magenta", 0xff00ff}, {"grey", 0x808080},   {"gray", 0x808080},
      {"brown", 0xa52a2a}, {"lime", 0x00ff00},    {"navy", 0x000080},   {"silver", 0xc0c0c0},
  };
  for (auto& [name, hex] : kNames)
    if (s == name) {
      out = Color::rgb(hex);
      return true;
    }
  return false;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Style {
  bool bold = false, italic = false, hasColor = false;
  Color color;
  float size = 0;
};

}  // namespace

std::vector<TextRun> parseRichText(const std::string& text) {
  std::vector<TextRun> runs;
  int boldDepth = 0, italicDepth = 0;
  // An unreadable colour is pushed too, so that its closing tag removes it and not the outer one.
  // In <color=red><color=zzz>a</color>b</color> both a and b are red.
  std::vector<std::pair<bool, Color>> colors;  // (valid, colour) per open <color>
  std::vector<float> sizes;                    // 0 for an unreadable <size>
  std::string pending;

  auto current = [&] {
    Style s;
    s.bold = boldDepth > 0;
    s.italic = italicDepth > 0;
    for (auto it = colors.rbegin(); it != colors.rend(); ++it)
      if (it->first) {
        s.hasColor = true;
        s.color = it->second;
        break;
      }
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
      if (*it > 0) {
        s.size = *it;
        break;
      }
    return s;
  };
  auto flush = [&] {
    if (pending.empty()) return;
    Style s = current();
    // A tag pair around nothing must not split the text: a<b></b>b ends as the single run ab. The
    // colour is compared only when the style has one.
    if (!runs.empty()) {
      TextRun& last = runs.back();
      bool same = last.bold == s.bold && last.italic == s.italic && last.hasColor == s.hasColor &&
                  last.size == s.size &&
                  (!s.hasColor || (last.color.r == s.color.r && last.color.g == s.color.g &&
                                   last.color.b == s.color.b && last.color.a == s.color.a));
      if (same) {
        last.text += pending;
        pending.clear();
        return;
      }
    }
    TextRun r;
    r.text = pending;
    r.bold = s.bold;
    r.italic = s.italic;
    r.hasColor = s.hasColor;
    r.color = s.color;
    r.size = s.size;
    runs.push_back(r);
    pending.clear();
  };

  for (size_t i = 0; i < text.size();) {
    char ch = text[i];
    if (ch == '<') {
      size_t close = text.find('>', i);
      // A < that nothing closes is shown as text with all that follows, and escapes in that rest
      // stay as written.
      if (close == std::string::npos) {
        pending += text.substr(i);
        break;
      }
      std::string tag = text.substr(i + 1, close - i - 1);
      std::string low = lower(tag);
      i = close + 1;
      flush();
      if (low == "b") {
        ++boldDepth;
      } else if (low == "/b") {
        // The floor at zero keeps a stray closing tag from cancelling a later opening one.
        boldDepth = std::max(0, boldDepth - 1);
      } else if (low == "i") {
        ++italicDepth;
      } else if (low == "/i") {
        italicDepth = std::max(0, italicDepth - 1);
      } else if (low.rfind("color=", 0) == 0) {
        std::string value = tag.substr(6);
        // A quoted value loses its first and last characters, so "red" is looked up as red.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
          value = value.substr(1, value.size() - 2);
        Color c;
        bool ok = parseHexColor(value, c) || namedColor(lower(value), c);
        colors.push_back({ok, c});
      } else if (low == "/color") {
        if (!colors.empty()) colors.pop_back();
      } else if (low.rfind("size=", 0) == 0) {
        char* end = nullptr;
        float v = std::strtof(tag.c_str() + 5, &end);
        // Reading stops at the first character that is no part of a number, so 20px counts as 20.
        // Anything not above 0 and below 1000 becomes 0, which current() skips in favour of the
        // next size out.
        sizes.push_back(end && end != tag.c_str() + 5 && v > 0 && v < 1000 ? v : 0);
      } else if (low == "/size") {
        if (!sizes.empty()) sizes.pop_back();
      }
      continue;
    }
    // Each escape is decoded once and stepped over: &amp;lt; shows as &lt; and does not become <.
    // Other entities stay as typed.
    if (text.compare(i, 4, "&lt;") == 0) {
      pending += '<';
      i += 4;
    } else if (text.compare(i, 5, "&amp;") == 0) {
      pending += '&';
      i += 5;
    } else {
      pending += ch;
      ++i;
    }
  }
  flush();
  return runs;
}

// The markup's one reading gives the label's words too.
std::string RichLabel::visibleText() const {
  std::string out;
  for (const TextRun& run : parseRichText(text)) out += run.text;
  return out;
}

}  // namespace eng
