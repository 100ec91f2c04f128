// Language files may be edited by translators: any bytes load into the table, and no
// key comes out holding the separator or a line break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/ui/Translations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::log::setQuiet(true), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  eng::Translations::Table table;
  eng::Translations::parse(text, "fuzz.txt", table);
  for (const auto& [key, value] : table)
    if (key.find('=') != std::string::npos || key.find('\n') != std::string::npos) std::abort();
  return 0;
}
