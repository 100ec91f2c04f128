/*
 * Builds JSON text in out_ as the calls arrive, with no tree in between. Each value first goes
 * through beforeValue, which uses the stack of open levels and the afterKey_ flag to place commas
 * and line breaks. Inside an object the caller must alternate key and value, and each end call
 * needs a matching begin.
 */
#include "app/JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Utf8.h"

namespace kites::app {

void JsonWriter::appendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      size_t n = eng::decodeUtf8(s, i).length;
      // An invalid byte becomes one replacement character and is skipped alone, so decoding
      // resumes at the next byte.
      if (n == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

void JsonWriter::newline() {
  out_ += '\n';
  out_.append(stack_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
  // The key was already counted as the entry, so its value adds no comma and stays on the same
  // line.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (stack_.empty()) return;
  Level& l = stack_.back();
  if (l.count++ > 0) out_ += l.oneLine ? ", " : ",";
  if (!l.oneLine) newline();
}

void JsonWriter::open(char c, bool object, bool oneLine) {
  beforeValue();
  // Inside a one-line level everything nested stays on that line, whatever the caller asks for.
  bool inherited = !stack_.empty() && stack_.back().oneLine;
  out_ += c;
  stack_.push_back({object, oneLine || inherited});
}

void JsonWriter::close(char c) {
  // Copied before the pop, which must come first so that the bracket is indented at the parent's
  // depth. An empty level gives "{}" or "[]".
  Level l = stack_.back();
  stack_.pop_back();
  if (!l.oneLine && l.count > 0) newline();
  out_ += c;
  if (stack_.empty()) out_ += '\n';
}

void JsonWriter::beginObject(bool oneLine) { open('{', true, oneLine); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray(bool oneLine) { open('[', false, oneLine); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view k) {
  beforeValue();
  appendQuoted(out_, k);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::string(std::string_view s) {
  beforeValue();
  appendQuoted(out_, s);
}

void JsonWriter::integer(int64_t n) {
  beforeValue();
  out_ += std::to_string(n);
}

void JsonWriter::real(double d, bool asFloat) {
  beforeValue();
  // JSON has no NaN or infinity.
  if (!std::isfinite(d)) {
    out_ += "null";
    return;
  }
  char buf[40];
  // Takes the fewest digits tried that read back to the same value: 0.1f prints as 0.1, while a
  // double 1/3 fails at 15 digits and passes at 16. 17 digits are enough for any double.
  for (int precision = asFloat ? 6 : 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    for (char* p = buf; *p; ++p)
      if (*p == ',') *p = '.';  // a decimal comma from a foreign C locale
    double back = std::strtod(buf, nullptr);
    if (asFloat ? static_cast<float>(back) == static_cast<float>(d) : back == d) break;
  }
  out_ += buf;
}

void JsonWriter::number(float f) { real(f, true); }
void JsonWriter::number(double d) { real(d, false); }

void JsonWriter::boolean(bool b) {
  beforeValue();
  out_ += b ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  out_ += "null";
}

}  // namespace kites::app
