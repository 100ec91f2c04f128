#pragma once
// A small JSON writer for the runner's dumps: correct string escaping, UTF-8 passed
// through (invalid bytes become U+FFFD), and only finite numbers (others are null).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kites::app {

class JsonWriter {
 public:
  // A one-line container keeps everything inside it on one line (positions, and one
  // line per scene object in a dump).
  void beginObject(bool oneLine = false);
  void endObject();
  void beginArray(bool oneLine = false);
  void endArray();
  // Inside an object: the key of the next value.
  void key(std::string_view k);

  void string(std::string_view s);
  void integer(int64_t n);
  // Shortest text that reads back as the same float or double.
  void number(float f);
  void number(double d);
  void boolean(bool b);
  void null();

  // The text so far; complete once every container is closed.
  const std::string& text() const { return out_; }

  // Appends s as a quoted JSON string.
  static void appendQuoted(std::string& out, std::string_view s);

 private:
  struct Level {
    bool object;
    bool oneLine;
    int count = 0;
  };
  void beforeValue();
  void open(char c, bool object, bool oneLine);
  void close(char c);
  void newline();
  void real(double d, bool asFloat);

  std::string out_;
  std::vector<Level> stack_;
  bool afterKey_ = false;
};

}  // namespace kites::app
