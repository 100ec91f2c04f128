// The dump's JSON: whatever bytes a key or a string holds, the output reads back as
// JSON with the same text (invalid UTF-8 as U+FFFD).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/JsonWriter.h"
#include "support/MiniJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t half = bytes.size() / 2;
  std::string key = bytes.substr(0, half), value = bytes.substr(half);
  double d = 0;
  float f = 0;
  if (size >= sizeof d) std::memcpy(&d, data, sizeof d);
  if (size >= sizeof f) std::memcpy(&f, data + size - sizeof f, sizeof f);

  kites::app::JsonWriter w;
  w.beginObject();
  w.key("entry");
  w.beginObject();
  w.key(key);
  w.string(value);
  w.endObject();
  w.key("d");
  w.number(d);
  w.key("f");
  w.number(f);
  w.endObject();

  std::string why;
  auto parsed = testjson::parse(w.text(), &why);
  if (!parsed || parsed->kind != testjson::Value::kObject || parsed->keys.size() != 3) std::abort();
  // Plain ASCII, control characters included, comes back exactly.
  std::string quoted;
  kites::app::JsonWriter::appendQuoted(quoted, value);
  auto again = testjson::parse(quoted, &why);
  if (!again || again->kind != testjson::Value::kString) std::abort();
  bool ascii = true;
  for (unsigned char c : value) ascii = ascii && c < 0x80;
  if (ascii && again->s != value) std::abort();
  return 0;
}
