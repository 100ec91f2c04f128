/*
 * Gives the game keyed access to the running engine's store, which is looked up on every call and
 * not kept. Writes go to the store at once, while the flush to disk is separate: flush asks for
 * one, and open FlushTogether scopes hold it back through a shared counter.
 */
#include "progress/Prefs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "progress/PlayerName.h"

namespace kites::prefs {

namespace {
eng::ProgressStore& store() { return eng::Engine::current().store(); }
}  // namespace

std::string indexed(const std::string& prefix, int index) { return prefix + std::to_string(index); }

int32_t getInt(const std::string& key, int32_t def) { return store().getInt(key, def); }
void setInt(const std::string& key, int32_t value) { store().setInt(key, value); }
std::string getString(const std::string& key, const std::string& def) {
  return store().getString(key, def);
}
void setString(const std::string& key, const std::string& value) { store().setString(key, value); }
std::string getName(const std::string& key) { return cleanName(getString(key)); }

int32_t increment(const std::string& key) {
  // Stops at the largest count, as the balances do: a wrap would turn a total negative.
  int32_t old = getInt(key);
  int32_t v = old == std::numeric_limits<int32_t>::max() ? old : old + 1;
  setInt(key, v);
  return v;
}

// A stored 250 is clamped to 100 and gives 1.0; a stored 40 gives 0.4.
float volume(const std::string& key) {
  return static_cast<float>(std::clamp(getInt(key, 100), 0, 100)) / 100.0f;
}

void setVolume(const std::string& key, float volume) {
  // Rounds to the nearest percent: 0.678 is stored as 68, where a plain cast would give 67.
  setInt(key, static_cast<int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)));
}

namespace {
int gHeldFlushes = 0;  // FlushTogether scopes open
}  // namespace

void flush() {
  // A request made inside a scope is dropped, not queued; the flush at the end of the outermost
  // scope covers it.
  if (gHeldFlushes == 0) store().flushInBackground();
}

FlushTogether::FlushTogether() { ++gHeldFlushes; }
FlushTogether::~FlushTogether() {
  // With two nested scopes the inner end takes the count from 2 to 1 and does nothing; the outer
  // end reaches 0 and flushes, even if no one called flush in between.
  if (--gHeldFlushes == 0) store().flushInBackground();
}
void deleteAll() { store().deleteAll(); }

}  // namespace kites::prefs
