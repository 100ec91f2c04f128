// Temporary in-memory stand-in until the SQLite store lands.
#include "platform/store/ProgressStore.h"

namespace eng {
struct ProgressStore::Db {};
ProgressStore::ProgressStore() = default;
ProgressStore::~ProgressStore() = default;
bool ProgressStore::open(const std::string& path) { path_ = path; return true; }
int32_t ProgressStore::getInt(const std::string& k, int32_t d) const {
  auto it = ints_.find(k); return it == ints_.end() ? d : it->second; }
void ProgressStore::setInt(const std::string& k, int32_t v) { ints_[k] = v; }
std::string ProgressStore::getString(const std::string& k, const std::string& d) const {
  auto it = strings_.find(k); return it == strings_.end() ? d : it->second; }
void ProgressStore::setString(const std::string& k, const std::string& v) { strings_[k] = v; }
bool ProgressStore::hasKey(const std::string& k) const { return ints_.count(k) || strings_.count(k); }
void ProgressStore::deleteKey(const std::string& k) { ints_.erase(k); strings_.erase(k); }
void ProgressStore::deleteAll() { ints_.clear(); strings_.clear(); }
void ProgressStore::flush() {}
std::string ProgressStore::defaultPath() { return "progress.db"; }
}  // namespace eng
