#pragma once
// The engine: scene objects, the frame loop, time, routines, scenes and the platform
// services. One Engine is current at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/TextResources.h"

namespace eng {

class ProgressStore;
class PhysicsWorld;
class AudioBackend;
class PlatformServices;

// A template is a builder that creates an object tree; instantiate() places a copy.
struct Template {
  std::string name;
  std::function<GameObject*(Engine&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

struct SceneInfo {
  std::string name;
  std::function<void(Engine&)> build;
};

class Engine {
 public:
  // Ticks are counted in integers and game time in integer nanoseconds, so that waits
  // land on the same frame on every machine. One tick = 1/60 s.
  static constexpr double kTickSeconds = 1.0 / 60.0;
  // A frame that changed the store commits it, but at most this often by the wall clock
  // (not game or frame time: a headless run at 2000x would otherwise sync the disk every
  // few milliseconds), so a kill or a closed tab loses at most that moment.
  static constexpr int64_t kStoreCommitIntervalNs = 250'000'000;
  static constexpr int kMaxTicksPerFrame = 5;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine& current();
  static bool hasCurrent();

  // ---- objects ----
  GameObject* create(const std::string& name, GameObject* parent = nullptr);
  GameObject* instantiate(const Template& t, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  // Destroyed after the current step (tick, update pass, routine pass).
  void destroy(GameObject* obj);
  void destroy(Component* c);
  void keepOnLoad(GameObject* obj);  // root objects only
  // Every live object, in creation order.
  std::vector<GameObject*> objects() const;
  std::vector<GameObject*> roots() const;
  GameObject* findWithTag(const std::string& tag) const;  // first active
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  // "A/B/C" from a root, or a name unique among active objects.
  GameObject* findByPath(const std::string& path, std::string* why = nullptr) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->get<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->getAll<T>()) out.push_back(t);
    }
    return out;
  }

  // ---- scenes ----
  int addScene(std::string name, std::function<void(Engine&)> build);
  const std::vector<SceneInfo>& scenes() const { return scenes_; }
  // Requests a load at the end of the current frame (or loads at once between frames).
  void loadScene(int buildIndex);
  void loadScene(const std::string& name);
  // Loads immediately; for start-up and tests between frames.
  void loadSceneNow(int buildIndex);
  int sceneIndex() const { return sceneIndex_; }
  // Scene loads so far: a drawer can tell the frame in which a load took effect, whose
  // newcomers have not started yet.
  uint64_t scenesLoaded() const { return scenesLoaded_; }
  std::string sceneName() const;
  bool sceneLoadPending() const { return pendingScene_ >= 0; }
  // Whether a scene may load now (a page may still be fetching the files of the scenes
  // after the first). A load it refuses at a frame's end is held: the frame ends without
  // it, and loadHeldScene() makes it between frames once the gate lets it through.
  std::function<bool(const std::string& scene)> sceneLoadGate;
  bool sceneLoadHeld() const { return heldScene_; }
  // Makes the held load if the gate now lets it through; true when no load is held.
  bool loadHeldScene();

  // ---- time ----
  // Runs one frame of realDt seconds (1/60 in headless runs); a device with no clock of
  // its own moves its clock by realDt first. The order, once:
  //  1. input and UI events (the input pump: backend keys, replay events, clicks), then
  //     the notifications the platform services owe;
  //  2. fixed physics ticks for the scaled time accumulated, at most kMaxTicksPerFrame:
  //     each tick runs onTick on every behaviour, one physics step, then delivers the
  //     contacts found, once each;
  //  3. onUpdate on every behaviour (onStart runs first for newcomers);
  //  4. timed routines and delayed calls whose wait is over;
  //  5. onLateUpdate on every behaviour;
  //  6. a scene load requested this frame takes effect (it commits the store); otherwise
  //     the store commits what this frame changed, at most every kStoreCommitIntervalNs
  //     (with background commits on, the store's writer does, and the frame goes on);
  //  7. drawing (the draw hook of the windowed app).
  // Destroys requested during a step are applied right after that step.
  void runFrame(double realDt = kTickSeconds);
  std::function<void(Engine&)> inputPump;
  // Nanoseconds of a monotonic wall clock, for the store's commit pacing only (never game
  // state); the steady clock unless a test sets its own.
  std::function<int64_t()> wallClockNs;
  std::function<void(Engine&)> drawHook;

  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Width over height of the picture the cameras draw: the window's, 16:9 headless.
  float viewAspect() const { return viewAspect_; }
  void setViewAspect(float a) { viewAspect_ = a > 0.1f ? a : viewAspect_; }
  float deltaTime() const { return static_cast<float>(scaledDt_); }  // scaled frame step
  float unscaledDeltaTime() const { return static_cast<float>(realDt_); }
  float fixedDeltaTime() const { return static_cast<float>(kTickSeconds); }
  double gameTime() const { return gameNs_ * 1e-9; }
  int64_t gameTimeNs() const { return gameNs_; }
  double realTime() const { return realNs_ * 1e-9; }
  int64_t frameCount() const { return frame_; }
  int64_t tickCount() const { return ticks_; }
  bool inTick() const { return inTick_; }

  // ---- routines and delayed calls ----
  void startRoutine(Component* owner, Routine r);
  // Calls fn after `seconds` of game time, unless the owner is destroyed first.
  void after(Component* owner, double seconds, std::function<void()> fn);
  void stopRoutines(Component* owner);
  size_t pendingRoutineCount() const;

  // ---- services ----
  ProgressStore& store() { return *store_; }
  void setStore(std::unique_ptr<ProgressStore> s);
  PhysicsWorld& physics() { return *physics_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  DeviceServices& device() { return *device_; }
  // Returns the backend it replaces, so that a caller can wrap it.
  std::unique_ptr<DeviceServices> setDevice(std::unique_ptr<DeviceServices> d) {
    device_.swap(d);
    return d;
  }
  AudioBackend& audio() { return *audio_; }
  void setAudio(std::unique_ptr<AudioBackend> a);
  TextResources& resources() { return resources_; }
  // Ad networks, the game service and the OS level; pumped in the input phase.
  PlatformServices& services() { return *services_; }
  void setResources(TextResources r) { resources_ = std::move(r); }

  // App-state notification from the backend: flushes the store when going to the
  // background (waiting for its writer), then tells every active behaviour.
  void notifyAppPause(bool paused);
  bool appPaused() const { return appPaused_; }

  // Set by the app while it records the run: saves the run so far as a replay file.
  // Unset (headless, or a replay playing) it does nothing but say so.
  std::function<void()> replaySaver;
  void saveReplay();
  // Set by the app while it records the run: hands the run so far, as a link, to the
  // player to pass on. Unset, it does nothing but say so.
  std::function<void()> replaySharer;
  void shareReplay();
  // Set by the app: `done` gets the code of a match that has just ended (its score and
  // the state hash where a replay of the run ends, at the start of the next frame), so
  // that anyone can check it by playing that replay. Unset, `done` is never called.
  using CodeDone = std::function<void(const std::string& code)>;
  std::function<void(CodeDone done)> resultCoder;
  void codeResult(CodeDone done);
  // Called just before a scene is built, with its build index: a watcher keeps the random
  // numbers a shared match started from, to fly against it from the same start.
  std::function<void(Engine&, int buildIndex)> beforeSceneBuild;

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Engine-internal, used by GameObject.
  void onObjectActivated(GameObject& obj);
  void onObjectDeactivated(GameObject& obj);
  void onComponentAdded(Component& c);
  void onTagChanged(GameObject& obj, const std::string& oldTag);

 private:
  struct RoutineEntry {
    Ref<Component> owner;
    Routine::Handle handle;
    int64_t resumeGameNs = 0;
    int64_t resumeRealNs = 0;
    int64_t resumeFrame = 0;
    RoutineWait::Kind kind = RoutineWait::kNone;
  };
  struct DelayedCall {
    Ref<Component> owner;
    int64_t dueNs;
    std::function<void()> fn;
    uint64_t seq;
  };

  void awakeTree(GameObject& obj);
  void enableTree(GameObject& obj);
  void disableTree(GameObject& obj);
  void runStarts();
  // Started components that override a per-frame hook, ordered as objects_ and then as
  // each object's components: exactly the order of a walk over every object.
  struct HookList {
    std::vector<Component*> items;  // null where one went; tidied before the next pass
    bool holes = false;
    bool unsorted = false;
  };
  enum Hook { kTick, kUpdate, kLateUpdate, kAppPause, kHookCount };
  static uint8_t hookBit(Hook h);
  static bool hookBefore(const Component& a, const Component& b);
  void enlist(Component& c);
  void dropGoneFromHooks();
  template <class F>
  void runHook(Hook hook, F&& f);
  void untag(GameObject& obj, const std::string& tag);
  void applyDestroys();
  void destroyNow(GameObject* obj);
  void unloadScene();
  void schedule(RoutineEntry e);
  void resume(RoutineEntry e);
  void runRoutines();
  void flushAwakes();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> pendingStart_;
  int buildDepth_ = 0;  // > 0 while a scene or template builds: awakes wait
  std::vector<GameObject*> pendingAwake_;
  uint64_t seq_ = 0;  // creation order of objects and components
  HookList hooks_[kHookCount];
  int walking_ = 0;  // > 0 while a hook pass runs: lists are only tidied between passes
  // Tagged objects ("Untagged" is not indexed), in creation order.
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;

  std::vector<SceneInfo> scenes_;
  int sceneIndex_ = -1;
  uint64_t scenesLoaded_ = 0;
  int pendingScene_ = -1;
  bool heldScene_ = false;

  float timeScale_ = 1;
  float viewAspect_ = 16.0f / 9.0f;
  double scaledDt_ = 0, realDt_ = 0;
  int64_t gameNs_ = 0, realNs_ = 0;
  int64_t lastStoreCommitNs_ = INT64_MIN / 2;  // wall clock of the last frame-end commit
  double accTicks_ = 0;
  int64_t frame_ = 0, ticks_ = 0;
  bool inTick_ = false;
  bool quitRequested_ = false;
  bool appPaused_ = false;

  std::vector<RoutineEntry> routines_;
  std::vector<DelayedCall> delayed_;
  uint64_t delayedSeq_ = 0;

  std::unique_ptr<ProgressStore> store_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<DeviceServices> device_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<PlatformServices> services_;
  Input input_;
  Random random_;
  TextResources resources_;
  Engine* previous_ = nullptr;
};

}  // namespace eng
