#pragma once
// A component lives on one scene object. Behaviours override the hooks they need.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/Ref.h"

namespace eng {

class GameObject;
class Transform;
class BoxCollider;
struct Collision;

// One named value a component reports for dumps and tests (what a camera sees, which step
// a guide is on): facts that no transform or widget shows.
struct Fact {
  std::string key;
  std::variant<bool, int64_t, double, std::string> value;
};

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Readable class name (for dumps and logs).
  std::string typeName() const;

  // Life-cycle hooks, in the order the engine calls them; see Engine::runFrame.
  virtual void onAwake() {}   // once, when the object first becomes active
  virtual void onEnable() {}  // each time it becomes active and enabled
  virtual void onStart() {}   // once, before its first tick or frame update
  // The per-frame hooks are opt-in: the empty base hook tells the engine that this
  // component has nothing to do there, and the engine stops calling it.
  virtual void onTick() { skipHooks_ |= kTickHook; }      // every physics tick (1/60 s)
  virtual void onUpdate() { skipHooks_ |= kUpdateHook; }  // every frame
  virtual void onLateUpdate() { skipHooks_ |= kLateUpdateHook; }
  virtual void onDisable() {}
  virtual void onDestroy() {}  // only if onAwake ran
  virtual void onTriggerEnter(BoxCollider& /*other*/) {}
  virtual void onTriggerLeave(BoxCollider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*c*/) {}
  // The app went to the background (true) or came back to the foreground (false).
  virtual void onAppPause(bool /*paused*/) { skipHooks_ |= kAppPauseHook; }

  // Facts for the JSON dump; most components have none.
  virtual void facts(std::vector<Fact>& /*out*/) const {}

  // Engine-internal: called right after the owner is set and right before removal.
  virtual void onAttach() {}
  virtual void onDetach() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable delivered and not yet matched by onDisable
  bool destroyed_ = false;

  enum : uint8_t { kTickHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAppPauseHook = 8 };
  uint8_t skipHooks_ = 0;  // hooks found empty
  uint64_t seq_ = 0;       // order of adding, engine-wide: orders the hook passes
};

}  // namespace eng
