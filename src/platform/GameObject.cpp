/*
 * Implements a scene node that owns its components and caches whether it and all its ancestors are
 * active. Changes of tag, activity and components are stored first and then reported to the
 * Engine, which therefore reads the new state. Parent and child links live in the Transform, whose
 * results are turned back into objects here.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Cleared by hand so that component destructors run before endLife() and while the other members
  // still exist.
  components_.clear();
  endLife();
}

GameObject* GameObject::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->gameObject() : nullptr;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (GameObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
  return p;
}

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(t);
  engine_.onTagChanged(*this, old);
}

void GameObject::refreshActiveInTree() {
  const GameObject* p = parent();
  bool now = active_ && (!p || p->activeInTree_);
  // Children derive their value from this one, so an unchanged value lets the whole subtree be
  // skipped.
  if (now == activeInTree_) return;
  activeInTree_ = now;
  for (Transform* c : transform_.children()) c->gameObject().refreshActiveInTree();
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  // Switching on a child of an inactive parent changes active_ but leaves both was and now false,
  // so the engine is not told.
  bool was = activeInHierarchy();
  active_ = on;
  refreshActiveInTree();  // before any hook runs, so that every hook sees the new state
  bool now = activeInHierarchy();
  if (!was && now) engine_.onObjectActivated(*this);
  if (was && !now) engine_.onObjectDeactivated(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  ref.onAttach();
  engine_.onComponentAdded(ref);
}

GameObject* GameObject::child(size_t i) const {
  Transform* t = transform_.child(i);
  return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::findChild(const std::string& name) const {
  Transform* t = transform_.find(name);
  return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::findPath(const std::string& relPath) const {
  const GameObject* cur = this;
  size_t start = 0;
  // For "A/B" start is 0, then 2; a trailing slash gives a last, empty segment that is looked up
  // like any other.
  while (cur && start <= relPath.size()) {
    size_t slash = relPath.find('/', start);
    std::string seg =
        relPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    cur = cur->findChild(seg);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

}  // namespace eng
