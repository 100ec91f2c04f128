// Rich-text markup reaches labels from language files and names: any bytes parse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/RichText.h"
#include "platform/ui/Widgets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string markup(reinterpret_cast<const char*>(data), size);
  eng::parseRichText(markup);
  std::string clean = eng::sanitizeUtf8(markup, 64);
  eng::parseRichText(eng::RichLabel::escape(clean));
  return 0;
}
