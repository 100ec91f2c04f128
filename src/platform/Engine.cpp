/*
 * Runs the scene: it owns the objects and their components, takes them through awake, enable,
 * start, the per-frame hooks and destruction, and drives physics, routines, scene loads and store
 * commits from runFrame. Building a scene or template raises buildDepth_, which holds back the
 * awakes until the whole tree stands. Destruction comes in two steps: destroy only marks and
 * queues, and applyDestroys, called between the passes of a frame, runs the callbacks and frees
 * the memory. Callbacks may therefore create or destroy things while a pass is under way, and new
 * components join the hook passes once runStarts has reached them.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/store/ProgressStore.h"

namespace eng {

namespace {
Engine* gCurrent = nullptr;
// Whole nanoseconds make the due-time comparisons exact; 1/60 s becomes 16666667.
int64_t toNs(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e9)); }
}  // namespace

Engine::Engine()
    : store_(std::make_unique<ProgressStore>()),
      physics_(std::make_unique<PhysicsWorld>()),
      device_(std::make_unique<HeadlessDevice>()),
      audio_(std::make_unique<NullAudio>()),
      services_(std::make_unique<PlatformServices>()) {
  // Engines nest like a stack: each remembers the one before it and its destructor puts that one
  // back, so they must be destroyed in the reverse order of their creation.
  previous_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  // Both stores copy their logs into their files on their writers while the scene goes:
  // closing them then has little left to do.
  if (store_) store_->checkpointInBackground();
  services_->localGameService().checkpointInBackground();
  ++buildDepth_;  // nothing wakes up while everything goes
  // Marking and queueing leaves objects_ unchanged, so it can be walked here. Roots are enough, as
  // destroy marks their subtrees.
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent()) destroy(o.get());
  applyDestroys();
  // Coroutine frames still suspended are freed here while the objects exist, since locals in them
  // may refer to those objects.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  objects_.clear();
  // Comes after the scene's onDisable and onDestroy callbacks, so that what they wrote to the
  // store is included.
  if (store_) store_->flush();
  gCurrent = previous_;
}

Engine& Engine::current() { return *gCurrent; }
bool Engine::hasCurrent() { return gCurrent != nullptr; }

void Engine::setStore(std::unique_ptr<ProgressStore> s) { store_ = std::move(s); }
void Engine::setAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }

// ---- objects ----

GameObject* Engine::create(const std::string& name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject* o = objects_.back().get();
  // Objects and components draw from one growing counter. It orders the tag lists and the hook
  // passes by age, and objects_ stays in the same order because new objects are appended.
  o->seq_ = ++seq_;
  if (parent) o->transform().setParent(&parent->transform(), false);
  if (buildDepth_ > 0) pendingAwake_.push_back(o);
  return o;
}

GameObject* Engine::instantiate(const Template& t, Vec3 position, Quat rotation,
                                GameObject* parent) {
  if (!t.build) {
    log::error("instantiate: template '" + t.name + "' has no builder");
    return nullptr;
  }
  // The raised depth keeps onAwake from running until the root has its parent, position and
  // rotation. If the builder instantiates another template, the depth goes from 2 back to 1
  // without a flush, and the outermost call wakes both trees together.
  ++buildDepth_;
  GameObject* root = t.build(*this);
  if (root) {
    if (parent) root->transform().setParent(&parent->transform(), false);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
  }
  --buildDepth_;
  if (buildDepth_ == 0) flushAwakes();
  return root;
}

// Wakes what a build queued, in two passes, so that each onEnable can count on the awakes of the
// whole batch. The list is moved out first because a callback may instantiate something, which
// queues and flushes a batch of its own. Objects that are inactive are skipped and wake on
// activation instead.
void Engine::flushAwakes() {
  auto list = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (GameObject* o : list) {
    // Indexed, with the size read afresh each time, because onAwake may add components to this
    // object and so reallocate the vector.
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    // Components of this object only; children are in the list themselves.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      // The flag is set before the call, so neither a nested flush nor an object queued twice can
      // wake the component again.
      if (!c->awoken_) {
        c->awoken_ = true;
        c->onAwake();
      }
    }
  }
  for (GameObject* o : list) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_ || !c->enabled_ || c->enabledCalled_ || !c->awoken_) continue;
      c->enabledCalled_ = true;
      c->onEnable();
      // A component that is enabled a second time has already started and must not be queued
      // again.
      if (!c->started_) pendingStart_.push_back(c);
    }
  }
}

void Engine::onComponentAdded(Component& c) {
  c.seq_ = ++seq_;
  if (buildDepth_ > 0) return;  // flushAwakes handles it with the whole tree
  GameObject& o = c.gameObject();
  if (!o.activeInHierarchy()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.onAwake();
  }
  // Checked after onAwake, which may have disabled or destroyed the component. Its onStart waits
  // for the next runStarts.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_) {
    c.enabledCalled_ = true;
    c.onEnable();
  }
  if (!c.started_) pendingStart_.push_back(&c);
}

// Wakes a parent's components before its children and stops at an inactive child, whose subtree
// wakes when that child is activated. onObjectActivated runs this over the whole tree before
// enableTree, the same order as flushAwakes keeps.
void Engine::awakeTree(GameObject& obj) {
  if (obj.destroyed_ || !obj.active_) return;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (!c->awoken_ && !c->destroyed_) {
      c->awoken_ = true;
      c->onAwake();
    }
  }
  auto kids = obj.transform().children();
  for (Transform* t : kids) awakeTree(t->gameObject());
}

void Engine::enableTree(GameObject& obj) {
  if (obj.destroyed_ || !obj.active_) return;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (c->destroyed_ || !c->enabled_ || c->enabledCalled_ || !c->awoken_) continue;
    c->enabledCalled_ = true;
    c->onEnable();
    if (!c->started_) pendingStart_.push_back(c);
  }
  auto kids = obj.transform().children();
  for (Transform* t : kids) enableTree(t->gameObject());
}

// Inactive children are passed over, having been disabled when they were switched off. The flag of
// obj itself is not tested, since this runs for an object that has just been deactivated. Clearing
// enabledCalled_ pairs each onDisable with one onEnable and lets enableTree call onEnable again
// later.
void Engine::disableTree(GameObject& obj) {
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    stopRoutines(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
  auto kids = obj.transform().children();
  for (Transform* t : kids)
    if (t->gameObject().active_) disableTree(t->gameObject());
}

void Engine::onObjectActivated(GameObject& obj) {
  // The subtree is queued along with the object, because flushAwakes handles only the objects in
  // its list. Entries that are there twice do no harm, thanks to the awoken_ and enabledCalled_
  // flags.
  if (buildDepth_ > 0) {
    // Objects created earlier in this build are already queued; others wake at the end.
    pendingAwake_.push_back(&obj);
    std::vector<Transform*> stack(obj.transform().children().begin(),
                                  obj.transform().children().end());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      pendingAwake_.push_back(&t->gameObject());
      for (Transform* c : t->children()) stack.push_back(c);
    }
    return;
  }
  awakeTree(obj);
  enableTree(obj);
}

void Engine::onObjectDeactivated(GameObject& obj) { disableTree(obj); }

// Marks the whole subtree at once, so searches skip it from now on, but queues only the top
// object, as destroyNow goes down by itself. Destroying a child after its parent in the same frame
// does nothing: the child is already marked.
void Engine::destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  pendingDestroy_.push_back(obj);
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  pendingComponentDestroy_.push_back(c);
}

void Engine::keepOnLoad(GameObject* obj) {
  if (!obj) return;
  if (obj->parent()) {
    log::error("keepOnLoad: '" + obj->path() + "' is not a root object");
    return;
  }
  obj->keepOnLoad_ = true;
}

// Takes the tree apart from the leaves up. onDisable and onDestroy run only for components that
// were enabled and awoken. The memory stays until applyDestroys erases the object, so pointers
// held during the callbacks remain valid.
void Engine::destroyNow(GameObject* obj) {
  // A separate copy of the child list, because each child detaches itself from this object in the
  // recursive call.
  auto kids = obj->transform().children();
  for (Transform* t : kids) destroyNow(&t->gameObject());
  for (auto& c : obj->components_) {
    stopRoutines(c.get());
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
    if (c->awoken_) c->onDestroy();
    c->onDetach();
  }
  obj->transform().setParent(nullptr, false);
  obj->destroyed_ = true;
}

void Engine::onTagChanged(GameObject& obj, const std::string& oldTag) {
  untag(obj, oldTag);
  if (obj.tag_ == "Untagged") return;
  // Kept sorted by seq_, so an object tagged late still takes its place by age and findWithTag
  // returns the oldest active match, as a walk over objects_ would. "Untagged" has no list, and
  // the finders scan for it.
  auto& list = tagged_[obj.tag_];
  auto at = std::upper_bound(list.begin(), list.end(), obj.seq_,
                             [](uint64_t seq, const GameObject* o) { return seq < o->seq_; });
  list.insert(at, &obj);
}

void Engine::untag(GameObject& obj, const std::string& tag) {
  if (tag == "Untagged") return;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &obj), list.end());
  if (list.empty()) tagged_.erase(it);
}

// Finishes the queued destroys. Components go first, except those whose object is going too; then
// whole objects are torn down, and erased together at the end. Before memory is freed, the start
// queue, the hook lists and the tag lists must let go of their raw pointers. Call it only between
// passes, never while a component of the pass may still be in use.
void Engine::applyDestroys() {
  if (pendingComponentDestroy_.empty() && pendingDestroy_.empty()) return;
  // Queued starts must not outlive what is freed below.
  auto purgeStarts = [this] {
    pendingStart_.erase(
        std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                       [](Component* c) { return c->destroyed_ || c->owner_->destroyed_; }),
        pendingStart_.end());
  };
  purgeStarts();
  if (!pendingComponentDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    dropGoneFromHooks();  // before any of them is freed
    for (Component* c : comps) {
      GameObject& o = c->gameObject();
      if (o.destroyed_) continue;  // goes with its object
      stopRoutines(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
      if (c->awoken_) c->onDestroy();
      c->onDetach();
      auto& v = o.components_;
      v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }
  }
  if (pendingDestroy_.empty()) return;
  while (!pendingDestroy_.empty()) {
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (GameObject* o : list) destroyNow(o);  // onDestroy may destroy more
  }
  // Needed a second time, since onDisable and onDestroy may have queued starts or destroyed
  // objects after the first purge.
  purgeStarts();
  dropGoneFromHooks();
  for (auto& o : objects_)
    if (o->destroyed_) untag(*o, o->tag_);
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
      objects_.end());
}

std::vector<GameObject*> Engine::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent()) out.push_back(o.get());
  return out;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
  if (tag == "Untagged") {
    for (auto& o : objects_)
      if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (!o->destroyed_ && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  if (tag == "Untagged") {
    for (auto& o : objects_)
      if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (GameObject* o : it->second)
    if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
  return out;
}

namespace {

// Whether o->path() is longer than `suffix` and ends with it, read off the names up the
// tree rather than built: the search tries every object.
bool pathEndsWith(const GameObject* o, const std::string& suffix) {
  size_t left = suffix.size();  // characters of the suffix still to match, from its end
  for (const GameObject* g = o; g; g = g->parent()) {
    const std::string& name = g->name();
    // Compares from the end, one name at a time. For suffix "/b/c" and object a/b/c, "c" matches
    // and the slash before it is used up, then "b" and its slash; left reaches 0, and the parent
    // "a" shows that the path is longer. If b were a root, the missing parent would make it false.
    const size_t take = std::min(left, name.size());
    if (suffix.compare(left - take, take, name, name.size() - take, take) != 0) return false;
    left -= take;
    if (left == 0) return take < name.size() || g->parent();  // more of the path before it
    if (!g->parent() || suffix[left - 1] != '/') return false;
    if (--left == 0) {
      const GameObject* up = g->parent();
      return !up->name().empty() || up->parent();
    }
  }
  return false;
}

}  // namespace

// Resolves a path from the roots first and, failing that, as the unique ending of an active
// object's path. A bare name must be unique among active objects, or, when no active one has it,
// among inactive ones. Text goes to why only on failure.
GameObject* Engine::findByPath(const std::string& path, std::string* why) const {
  auto fail = [&](const std::string& w) -> GameObject* {
    if (why) *why = w;
    return nullptr;
  };
  if (path.empty()) return fail("empty object name");
  if (path.find('/') != std::string::npos) {
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.substr(path.find('/') + 1);
    GameObject* found = nullptr;
    for (GameObject* r : roots()) {
      if (r->name() != first) continue;
      if (GameObject* g = r->findPath(rest)) {
        // Several roots may share the first name. The first hit is kept unless it is inactive and
        // a later one is active.
        if (!found || (g->activeInHierarchy() && !found->activeInHierarchy())) found = g;
      }
    }
    if (found) return found;
    // Not from a root: accept a unique active object whose path ends with it.
    std::vector<GameObject*> hits;
    // The leading slash makes the match begin at a whole name, so "b/c" does not find "ab/c".
    std::string suffix = "/" + path;
    for (auto& o : objects_) {
      if (o->destroyed_ || !o->activeInHierarchy()) continue;
      if (pathEndsWith(o.get(), suffix)) hits.push_back(o.get());
    }
    if (hits.size() == 1) return hits[0];
    return fail(hits.empty() ? "no object at path '" + path + "'"
                             : "path '" + path + "' is ambiguous");
  }
  std::vector<GameObject*> hits;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name() == path && o->activeInHierarchy()) hits.push_back(o.get());
  if (hits.size() == 1) return hits[0];
  if (hits.empty()) {
    // An inactive object can still be named (a click on it then does nothing).
    GameObject* inactive = nullptr;
    int count = 0;
    for (auto& o : objects_)
      if (!o->destroyed_ && o->name() == path) {
        inactive = o.get();
        ++count;
      }
    if (count == 1) return inactive;
    return fail(count == 0 ? "no object named '" + path + "'"
                           : "no active object named '" + path + "' (several inactive)");
  }
  return fail("name '" + path + "' is not unique among active objects; use its path");
}

// ---- scenes ----

int Engine::addScene(std::string name, std::function<void(Engine&)> build) {
  scenes_.push_back({std::move(name), std::move(build)});
  return static_cast<int>(scenes_.size()) - 1;
}

std::string Engine::sceneName() const {
  return sceneIndex_ >= 0 && sceneIndex_ < static_cast<int>(scenes_.size())
             ? scenes_[sceneIndex_].name
             : std::string();
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    log::error("scene build index " + std::to_string(buildIndex) + " does not exist");
    return;
  }
  // Only noted here; runFrame loads it at the end of the frame, when no hook is running. A later
  // request in the same frame replaces this one.
  pendingScene_ = buildIndex;
}

void Engine::loadScene(const std::string& name) {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return loadScene(static_cast<int>(i));
  log::error("scene '" + name + "' does not exist");
}

void Engine::unloadScene() {
  // keepOnLoad_ is read on roots only, and children stay or go with their root.
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent() && !o->keepOnLoad_) destroy(o.get());
  applyDestroys();
}

// Retries a load that the gate refused. False means the gate still refuses; true means nothing is
// held any longer, whether or not a scene was loaded by this call.
bool Engine::loadHeldScene() {
  if (!heldScene_) return true;
  if (pendingScene_ < 0) {
    heldScene_ = false;
    return true;
  }
  if (sceneLoadGate && !sceneLoadGate(scenes_[pendingScene_].name)) return false;
  loadSceneNow(pendingScene_);
  return true;
}

void Engine::loadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    log::error("scene build index " + std::to_string(buildIndex) + " does not exist");
    return;
  }
  // Cleared before any callback runs, so that a loadScene called from the old scene's onDestroy or
  // the new scene's onAwake survives to be handled later.
  pendingScene_ = -1;
  heldScene_ = false;
  // The old scene goes before the commit, so values written in its onDestroy are part of it.
  unloadScene();
  store_->flushInBackground();
  sceneIndex_ = buildIndex;
  ++scenesLoaded_;
  if (beforeSceneBuild) beforeSceneBuild(*this, buildIndex);
  ++buildDepth_;
  scenes_[buildIndex].build(*this);
  --buildDepth_;
  if (buildDepth_ == 0) flushAwakes();
}

// ---- frame ----

uint8_t Engine::hookBit(Hook h) {
  // Indexed by Hook, so the entries must stay in the order of that enum.
  static constexpr uint8_t kBits[kHookCount] = {Component::kTickHook, Component::kUpdateHook,
                                                Component::kLateUpdateHook,
                                                Component::kAppPauseHook};
  return kBits[h];
}

bool Engine::hookBefore(const Component& a, const Component& b) {
  return a.owner_->seq_ != b.owner_->seq_ ? a.owner_->seq_ < b.owner_->seq_ : a.seq_ < b.seq_;
}

// Called once for a component, just before its onStart, which is why components that have not
// started get no hooks. Appending keeps the list sorted in the usual case; a component added to an
// older object sorts before the last entry and sets the flag for a later sort.
void Engine::enlist(Component& c) {
  for (int h = 0; h < kHookCount; ++h) {
    if (c.skipHooks_ & hookBit(static_cast<Hook>(h))) continue;
    HookList& list = hooks_[h];
    // Mostly a newcomer comes last; a hole at the end hides the order, so sort then too.
    if (!list.items.empty() && (!list.items.back() || hookBefore(c, *list.items.back())))
      list.unsorted = true;
    list.items.push_back(&c);
  }
}

// Components about to be freed leave the lists (a pass skips them anyway).
void Engine::dropGoneFromHooks() {
  for (HookList& list : hooks_)
    for (Component*& c : list.items)
      if (c && (c->destroyed_ || c->owner_->destroyed_)) {
        c = nullptr;
        list.holes = true;
      }
}

// One pass of a per-frame hook. What a hook adds, enables or destroys follows the rules of
// a walk over every object: newcomers wait for their start, and every component is
// checked as it is reached.
template <class F>
void Engine::runHook(Hook hook, F&& f) {
  HookList& list = hooks_[hook];
  // Tidying moves entries, which would upset the index of an outer pass, so it waits until no pass
  // is running. During a pass, slots are set to null instead.
  if (walking_ == 0) {
    if (list.holes) {
      list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr),
                       list.items.end());
      list.holes = false;
    }
    if (list.unsorted) {
      std::sort(list.items.begin(), list.items.end(),
                [](const Component* a, const Component* b) { return hookBefore(*a, *b); });
      list.unsorted = false;
    }
  }
  ++walking_;
  const size_t n = list.items.size();  // newcomers are not started yet
  // Indexed because a callback may enlist components and reallocate the vector.
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || c->destroyed_ || !c->enabled_) continue;
    const GameObject* o = c->owner_;
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    f(*c);
    // A component whose skip bit is set after the call leaves this hook's list and is not visited
    // again.
    if (c->skipHooks_ & hookBit(hook)) {
      list.items[i] = nullptr;
      list.holes = true;
    }
  }
  --walking_;
}

void Engine::runStarts() {
  // Repeats because onStart may add components, which then start within this same call. Destroys
  // are applied between rounds, once no pointer from the round is in use.
  while (!pendingStart_.empty()) {
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : list) {
      // Drops duplicates and components that are not active now. One whose object went inactive is
      // queued again by enableTree on reactivation.
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      enlist(*c);
      c->onStart();
    }
    applyDestroys();
  }
}

void Engine::runFrame(double realDt) {
  realDt_ = realDt;
  scaledDt_ = realDt * timeScale_;
  int64_t realStepNs = toNs(realDt);
  int64_t scaledStepNs = toNs(realDt * timeScale_);
  realNs_ += realStepNs;
  gameNs_ += scaledStepNs;
  ++frame_;
  device_->advanceFrame(realDt);

  input_.beginFrame();
  if (inputPump) inputPump(*this);
  services_->pump(*this);
  applyDestroys();

  runStarts();
  // Accumulated in ticks, not nanoseconds, so that scaled steps add up to whole ticks.
  accTicks_ += realDt * timeScale_ / kTickSeconds;
  int ticks = 0;
  // The small tolerance accepts a sum that rounding left just short of 1; the tiny negative
  // remainder is carried on.
  while (accTicks_ >= 1.0 - 1e-6 && ticks < kMaxTicksPerFrame) {
    accTicks_ -= 1.0;
    ++ticks;
    ++ticks_;
    inTick_ = true;
    runHook(kTick, [](Component& c) { c.onTick(); });
    inTick_ = false;
    applyDestroys();
    // Physics steps after onTick, so it works with what the components set in this tick. Objects
    // destroyed there are gone before the step, and new components start before the next tick.
    physics_->step(static_cast<float>(kTickSeconds));
    physics_->deliverContacts();
    applyDestroys();
    runStarts();
  }
  // After a frame at the limit, a backlog of 7.4 ticks is cut to 1, so game ticks fall behind
  // instead of piling up.
  if (ticks == kMaxTicksPerFrame) accTicks_ = std::min(accTicks_, 1.0);  // no spiral

  runStarts();
  runHook(kUpdate, [](Component& c) { c.onUpdate(); });
  applyDestroys();

  runRoutines();
  applyDestroys();

  runHook(kLateUpdate, [](Component& c) { c.onLateUpdate(); });
  applyDestroys();

  if (pendingScene_ >= 0 && sceneLoadGate && !sceneLoadGate(scenes_[pendingScene_].name)) {
    // pendingScene_ stays set, so the gate is asked again on the next frame or by loadHeldScene.
    heldScene_ = true;
    store_->flush();  // as the load would have
  } else if (pendingScene_ >= 0) {
    loadSceneNow(pendingScene_);  // commits the store itself
  } else if (store_->hasPending()) {
    int64_t now = wallClockNs ? wallClockNs()
                              : std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
    // Pending changes are gathered and committed at most once per interval here; a scene load or
    // an app pause commits without waiting for it.
    if (now - lastStoreCommitNs_ >= kStoreCommitIntervalNs) {
      store_->flushInBackground();
      lastStoreCommitNs_ = now;
    }
  }

  if (drawHook) drawHook(*this);
}

void Engine::saveReplay() {
  if (replaySaver) {
    replaySaver();
  } else {
    log::info("no replay is being recorded in this run, so none was saved");
  }
}

void Engine::shareReplay() {
  if (replaySharer) {
    replaySharer();
  } else {
    log::info("no replay is being recorded in this run, so there is nothing to share");
  }
}

void Engine::codeResult(CodeDone done) {
  if (resultCoder) resultCoder(std::move(done));
}

void Engine::notifyAppPause(bool paused) {
  appPaused_ = paused;
  if (paused) store_->flush();
  services_->appStateChanged(paused);
  runHook(kAppPause, [paused](Component& c) { c.onAppPause(paused); });
  applyDestroys();
}

// ---- routines ----

void Engine::schedule(RoutineEntry e) {
  auto& w = e.handle.promise().wait;
  e.kind = w.kind;
  // Even a wait of zero seconds lasts until the next frame. With gameNs_ at 2.0 s, a game wait of
  // 0.5 s is due at 2.5 s, and not before that frame either.
  e.resumeFrame = frame_ + 1;
  if (w.kind == RoutineWait::kGame) e.resumeGameNs = gameNs_ + toNs(w.seconds);
  if (w.kind == RoutineWait::kReal) e.resumeRealNs = realNs_ + toNs(w.seconds);
  routines_.push_back(std::move(e));
}

// Takes over the handle: a finished coroutine is destroyed, and a suspended one is queued by its
// new wait. While it runs, the entry is in no list, so a stopRoutines call made from inside cannot
// destroy a running coroutine.
void Engine::resume(RoutineEntry e) {
  e.handle.resume();
  if (e.handle.done()) {
    e.handle.destroy();
    return;
  }
  schedule(std::move(e));
}

void Engine::startRoutine(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  // release has handed over ownership, so a refused coroutine must be destroyed here or its frame
  // would leak. An accepted one runs at once, up to its first wait, before startRoutine returns.
  if (!owner || !owner->isActiveAndEnabled()) {
    h.destroy();
    return;
  }
  RoutineEntry e;
  e.owner = Ref<Component>(owner);
  e.handle = h;
  resume(std::move(e));
}

// Counts game time, so timeScale_ stretches the delay and a scale of 0 holds it. stopRoutines does
// not cancel these calls; they are dropped when the owner is gone.
void Engine::after(Component* owner, double seconds, std::function<void()> fn) {
  delayed_.push_back(
      {Ref<Component>(owner), gameNs_ + toNs(seconds), std::move(fn), delayedSeq_++});
}

void Engine::stopRoutines(Component* owner) {
  for (auto& r : routines_) {
    if (r.handle && r.owner.get() == owner) {
      r.handle.destroy();
      // The empty entry stays in the list; runRoutines drops it and pendingRoutineCount leaves it
      // out.
      r.handle = {};
    }
  }
}

size_t Engine::pendingRoutineCount() const {
  size_t n = delayed_.size();
  for (auto& r : routines_)
    if (r.handle) ++n;
  return n;
}

void Engine::runRoutines() {
  // Moved out so that routines resumed or started during the walk go into a fresh list and are not
  // visited again in this frame.
  auto list = std::move(routines_);
  routines_.clear();
  for (auto& e : list) {
    if (!e.handle) continue;
    if (!e.owner) {
      e.handle.destroy();
      continue;
    }
    bool ready = frame_ >= e.resumeFrame &&
                 (e.kind != RoutineWait::kGame || gameNs_ >= e.resumeGameNs) &&
                 (e.kind != RoutineWait::kReal || realNs_ >= e.resumeRealNs);
    if (ready) {
      resume(std::move(e));
    } else {
      routines_.push_back(std::move(e));
    }
  }

  // Sorted out before anything is called, because a call may use after and so append to delayed_.
  std::vector<DelayedCall> due;
  std::vector<DelayedCall> keep;
  for (auto& d : delayed_) {
    if (!d.owner) continue;
    if (d.dueNs <= gameNs_) {
      due.push_back(std::move(d));
    } else {
      keep.push_back(std::move(d));
    }
  }
  delayed_ = std::move(keep);
  // By due time, then by order of request: if calls due at 1.2 s and 1.0 s are both found at 1.25
  // s, the one for 1.0 s runs first.
  std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.dueNs != b.dueNs ? a.dueNs < b.dueNs : a.seq < b.seq;
  });
  // The owner is tested again, since an earlier call in this loop may have done away with it.
  for (auto& d : due)
    if (d.owner) d.fn();
}

}  // namespace eng
