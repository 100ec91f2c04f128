#pragma once
// Rich-label markup split into styled runs: <b>, <i>, <color=#rrggbb[aa]> (or a colour
// name), <size=N>, their closing tags, and the &lt; and &amp; escapes. Any other <...>
// is a tag that shows nothing. The one reading of the markup: the renderer draws these
// runs and RichLabel::visibleText() joins them.
#include <string>
#include <vector>

#include "platform/ui/Widgets.h"

namespace eng {

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool hasColor = false;
  Color color;
  float size = 0;  // canvas units; 0 = the label's own size
};

// Adjacent runs of the same style are merged; empty runs are dropped.
std::vector<TextRun> parseRichText(const std::string& markup);

}  // namespace eng
