#pragma once
// A named, tagged node of a scene, carrying a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace eng {

class Engine;

class GameObject : public Lifetime {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const;
  // Slash-separated names from the root, e.g. "Canvas/PauseMenu/Resume".
  std::string path() const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInTree_ && !destroyed_; }
  void setActive(bool on);
  bool destroyed() const { return destroyed_; }
  Engine& engine() const { return engine_; }

  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // First component of type T on this object or the nearest ancestor that has one.
  template <class T>
  T* getInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  // First component of type T on this object or any descendant (depth first).
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (T* t = get<T>()) return t;
    for (Transform* c : transform_.children()) {
      GameObject& g = c->gameObject();
      if (!includeInactive && !g.activeSelf()) continue;
      if (T* t = g.getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene-tree helpers.
  GameObject* child(size_t i) const;
  GameObject* findChild(const std::string& name) const;    // direct child
  GameObject* findPath(const std::string& relPath) const;  // "A/B" below this object

 private:
  friend class Engine;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  // Re-reads activeInTree_ from the parent, and below while it changes.
  void refreshActiveInTree();

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  bool keepOnLoad_ = false;
  bool activeInTree_ = true;  // this object and every ancestor active (cached)
  uint64_t seq_ = 0;          // creation order
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
