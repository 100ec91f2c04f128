/*
 * Reduces the state of a run to one 64-bit number, so that two runs can be compared by a short
 * line. hashOf feeds scene, time scale, objects and store into one Fnv, and stateHash and
 * matchHash choose whether objects under the overlay layer count. The result depends on the order
 * of the feeding, so moving, adding or dropping a step changes the hashes.
 */
#include "app/StateHash.h"

#include <cstdio>
#include <cstring>

#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"

namespace kites::app {

namespace {

// FNV-1a: stable across runs, builds and machines, which std::hash is not.
struct Fnv {
  uint64_t h = 14695981039346656037ull;
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void text(const std::string& s) {
    uint64_t n = s.size();
    bytes(&n, sizeof n);  // the length keeps "ab"+"c" apart from "a"+"bc"
    bytes(s.data(), s.size());
  }
  // Hashes the exact bits, so 0.0 and -0.0 differ although they compare equal.
  void f(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bytes(&bits, sizeof bits);
  }
  template <class T>
  void value(T v) {
    // The width of T counts: the same number as int and as int64_t gives different hashes.
    bytes(&v, sizeof v);
  }
};

}  // namespace

namespace {

bool onOverlay(const eng::GameObject* o) {
  while (o->parent()) o = o->parent();
  // The topmost ancestor's layer decides, whatever layer the object itself has.
  return o->layer() == eng::kOverlayLayer;
}

uint64_t hashOf(eng::Engine& engine, bool windowScreens) {
  Fnv h;
  h.value(engine.sceneIndex());
  h.f(engine.timeScale());
  for (eng::GameObject* o : engine.objects()) {
    if (!windowScreens && onOverlay(o)) continue;
    h.text(o->path());
    h.value(o->activeInHierarchy());
    eng::Vec3 p = o->transform().position();
    eng::Quat q = o->transform().rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.f(v);
  }
  for (auto& [k, v] : engine.store().ints()) {
    h.text(k);
    h.value(v);
  }
  for (auto& [k, v] : engine.store().strings()) {
    h.text(k);
    h.text(v);
  }
  return h.h;
}

}  // namespace

uint64_t stateHash(eng::Engine& engine) { return hashOf(engine, true); }

// Leaves out the overlay objects, but the store and time scale still count.
uint64_t matchHash(eng::Engine& engine) { return hashOf(engine, false); }

std::string stateHashLine(eng::Engine& engine, int64_t framesRun) {
  // Sixteen hex digits and the closing NUL.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stateHash(engine)));
  return "state hash at frame " + std::to_string(framesRun) + ": " + hex;
}

std::string resultCode(eng::Engine& engine) {
  const SPGameManager* match = engine.findObjectOfType<SPGameManager>();
  if (!match) return "";
  char buf[48];
  // Keeps the upper 32 bits: TargetEnemy 3 and a hash starting 0a1b2c3d give "3-0a1b2c3d".
  std::snprintf(buf, sizeof buf, "%d-%08x", static_cast<int>(match->TargetEnemy),
                static_cast<unsigned>(matchHash(engine) >> 32));
  return buf;
}

}  // namespace kites::app
