#pragma once
// Text files under data/, loaded by name without extension ("Languages/en" reads
// data/Languages/en.txt). A missing file gives nothing and an error line.
#include <optional>
#include <string>

namespace eng {

class TextResources {
 public:
  explicit TextResources(std::string dataDir = defaultDataDir()) : dir_(std::move(dataDir)) {}
  std::optional<std::string> load(const std::string& name) const;
  const std::string& dataDir() const { return dir_; }
  // $KITES_DATA, else the data folder found next to the executable or in the source tree.
  static std::string defaultDataDir();

 private:
  std::string dir_;
};

}  // namespace eng
