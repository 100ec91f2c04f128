#pragma once
// Names of picture files under data/pictures (without ".png"); the renderer loads them.
#include <string>

namespace eng {

struct Picture {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const Picture& o) const { return name == o.name; }
  bool operator!=(const Picture& o) const { return name != o.name; }
};

}  // namespace eng
