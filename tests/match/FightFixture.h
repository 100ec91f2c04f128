/*
 * Builds a whole fight in code and lets a test step it frame by frame. The Fight constructor fills
 * the store, registers the scenes and loads the first one, whose build function creates the
 * objects, links their scripts to one another and leaves plain pointers to them in the public
 * members. A test can then call warmUp, entangle and cut, in that order, and read the outcome
 * through fallingKites, showing and the scripts themselves. The objects live in the engine's
 * scene, so the pointers are good only as long as those objects exist.
 */
#pragma once
// A small fight scene: the player's kite on its string from an anchor, with its health
// bar, flight and cut buttons, the match manager with its menus, the chat, and two
// opponents far off to the side (so that no real contact happens unless a test makes one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/DestroyCutKite.h"
#include "match/EnemyRope.h"
#include "match/HelicopterController.h"
#include "match/KitesSpawner.h"
#include "match/PlayerHealth.h"
#include "match/PlayerRope.h"
#include "match/SPGameManager.h"
#include "match/chat.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Shapes.h"
#include "support/LogCapture.h"

namespace fight_test {

using namespace eng;

// Plain pointers into the scene, null until build has filled them.
struct Opponent {
  GameObject* kite = nullptr;
  GameObject* anchor = nullptr;
  EnemyRope* rope = nullptr;
  RigidBody* body = nullptr;
  Animator* animator = nullptr;
  // The box a player's string would touch.
  BoxCollider* segment() const { return rope->holders[0]->child(0)->get<BoxCollider>(); }
};

struct FightOptions {
  int gameMode = 0;
  // Saved as ThreadTexture. Six thread materials are made, so 0 to 5 each have one.
  int thread = 0;
  int points = 3;
  uint32_t seed = 5;
  // When false, ThreadTexture is left out of the store altogether, which is not the same as a
  // saved 0.
  bool setThread = true;
};

// The scene function and the falling kite template both keep this, so a Fight must not be copied
// or moved once it is built.
class Fight {
 public:
  Engine e;
  SPGameManager* manager = nullptr;
  GameObject* kite = nullptr;
  GameObject* kitePoint = nullptr;
  GameObject* anchor = nullptr;
  PlayerRope* rope = nullptr;
  PlayerHealth* health = nullptr;
  HelicopterController* heli = nullptr;
  RigidBody* kiteBody = nullptr;
  Slider* bar = nullptr;
  GameObject* cutButton = nullptr;
  std::vector<GameObject*> flightButtons;
  GameObject* collected = nullptr;
  chat* chatScript = nullptr;
  Opponent opponents[2];
  std::vector<MaterialRef> threads;
  MeshRenderer* reel = nullptr;
  MaterialRef reelWood = makeMaterial("wood", Color::rgb(0x8b5a2b));
  MaterialRef reelThread = makeMaterial("reel thread", Color::rgb(0xffffff), {"reel_default"});
  // Counts runs of the falling kite template, so it still tells how many were made after the kites
  // themselves are gone.
  int fallingKitesMade = 0;

  explicit Fight(FightOptions o = {}) {
    // The seed and the store are set before the scene loads, so that scripts find them from their
    // very first call.
    e.random().seed(o.seed);
    e.store().setInt("GameMode", o.gameMode);
    e.store().setInt("TutorialWatched", 1);
    if (o.setThread) e.store().setInt("ThreadTexture", o.thread);
    // Each name and texture ends in the index, so a test can tell which thread was picked.
    for (int i = 0; i < 6; ++i)
      threads.push_back(
          makeMaterial("thread " + std::to_string(i), Color{}, {"thread_" + std::to_string(i)}));
    e.addScene("fight", [this, o](Engine& en) { build(en, o); });
    // Empty, at index 1: somewhere to go when a test leaves the fight.
    e.addScene("other", [](Engine&) {});
    e.loadSceneNow(0);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) e.runFrame();
  }
  // Past the first second, when the string starts to count contacts.
  void warmUp() { frames(61); }
  // The cast is to a reference, so on another kind of device it throws instead of returning a
  // wrong count.
  int vibrations() { return dynamic_cast<HeadlessDevice&>(e.device()).vibrations; }
  // Hands the opponent's box straight to the string's handler; the kites themselves stay far
  // apart.
  void entangle(int which = 0) { rope->onTriggerEnter(*opponents[which].segment()); }
  void cut(int presses = PlayerRope::kCutPresses) {
    // ASSERT_TRUE returns from this function only: after a refused press the remaining ones are
    // skipped, but the calling test carries on.
    for (int i = 0; i < presses; ++i) ASSERT_TRUE(cutButton->get<Button>()->click());
  }
  // False for null, and also for an object that is active itself but has an inactive parent.
  bool showing(GameObject* o) const { return o && o->activeInHierarchy(); }
  std::vector<GameObject*> fallingKites() { return e.findAllWithTag("FallingKite"); }

 private:
  // The manager, the widgets and the anchor come before the kite, because the kite's scripts are
  // given pointers to them.
  void build(Engine& en, const FightOptions& o) {
    GameObject* managerObj = en.create("GameManager");
    manager = &managerObj->add<SPGameManager>();
    manager->LevelEnemys = {3, 3, 3};
    GameObject* canvas = en.create("Canvas");
    // Panels start hidden, so finding one shown means that a script opened it.
    auto panel = [&](const std::string& name) {
      GameObject* p = en.create(name, canvas);
      p->add<Panel>();
      p->setActive(false);
      return p;
    };
    manager->GameOverMenu = panel("GameOverMenu");
    manager->PauseMenu = panel("PauseMenu");
    manager->PlayResultPanel = panel("PlayResultPanel");
    manager->Tutorial = panel("Tutorial");
    collected = panel("KiteCollectedPanel");

    for (const char* name : {"MoveCheck", "Dheel", "Kheench"}) {
      GameObject* b = en.create(name, canvas);
      b->add<Button>();
      flightButtons.push_back(b);
    }
    cutButton = en.create("CutButton", canvas);
    // Hidden from the start, so that its appearance can be tested.
    cutButton->setActive(false);
    bar = &en.create("healthSlider", canvas)->add<Slider>();

    GameObject* chatObj = en.create("Chat", canvas);
    chatScript = &chatObj->add<chat>();
    for (int i = 0; i < 8; ++i) chatScript->Imojies.push_back({"emoji_" + std::to_string(i)});
    GameObject* op = en.create("OpImoji", canvas);
    chatScript->OpImojiToShow = &op->add<Image>();
    op->setActive(false);

    anchor = en.create("RopePoint");
    anchor->transform().setPosition({0, 1, 0});
    GameObject* reelObj = en.create("Reel", anchor);
    reel = &reelObj->add<MeshRenderer>();
    reel->mesh = kites::shapes::reel();
    reel->materials = {reelWood, reelThread};

    kite = en.create("PlayerKite");
    kite->transform().setPosition({0, 12, 0});
    kiteBody = &kite->add<RigidBody>();
    // Without gravity the kite does not sink while a test waits.
    kiteBody->useGravity = false;
    kitePoint = en.create("Kite Point", kite);
    kitePoint->setTag("PlayerPoint");
    kitePoint->transform().setLocalPosition({0, -1, 0});
    kitePoint->add<MeshRenderer>().materials = {makeMaterial("knot", Color{})};
    heli = &kite->add<HelicopterController>();
    heli->RopePoint = &anchor->transform();
    heli->KitePoint = &kitePoint->transform();
    // The string starts 10 long, from the anchor at y 1 to the kite point at 12 - 1 = 11, well
    // inside both limits.
    heli->minRopeDistance = 1;
    heli->MaxRopeDistance = 100;
    heli->GmScript = manager;
    health = &kite->add<PlayerHealth>();
    health->healthSlider = bar;
    rope = &kite->add<PlayerRope>();
    // Linked afterwards, as the flight script is added before the string exists.
    heli->setRopeScript(rope);
    rope->ThreadMaterial = threads;
    rope->GmScript = manager;
    rope->PeachButton = cutButton;
    rope->KiteCollectedPanel = collected;
    rope->MoveButtons = flightButtons;
    rope->FirkiMat = reel;
    rope->chatScript = chatScript;
    for (int i = 0; i < o.points; ++i) {
      GameObject* p = en.create("String Start " + std::to_string(i), anchor);
      // Three points, the default, start at x 0, 0.2 and 0.4 beside the anchor.
      p->transform().setLocalPosition({0.2f * i, 0, 0});
      rope->points.push_back(p);
    }
    // The click handler keeps a reference that empties with the string, so a late click does
    // nothing instead of using a dead pointer.
    Ref<PlayerRope> ropeRef(rope);
    cutButton->add<Button>().onClick.subscribe([ropeRef] {
      if (auto* r = ropeRef.get()) r->CutButton();
    });

    Template falling;
    falling.name = "Falling";
    // Runs anew for each falling kite, so no two share an object.
    falling.build = [this](Engine& en2) {
      ++fallingKitesMade;
      GameObject* root = en2.create("Falling Kite");
      // fallingKites finds them by this tag.
      root->setTag("FallingKite");
      en2.create("Picture", root)->add<SpriteRenderer>();
      root->add<DestroyCutKite>();
      return root;
    };
    for (int i = 0; i < 2; ++i) {
      Opponent& op2 = opponents[i];
      // 60 and 80, far from the player's kite at x 0.
      const float x = 60.0f + 20.0f * i;
      op2.anchor = en.create("Enemy Anchor " + std::to_string(i));
      op2.anchor->transform().setPosition({x, 1, 0});
      op2.kite = en.create("EnemyKite" + std::to_string(i));
      op2.kite->transform().setPosition({x, 15, 0});
      GameObject* pic = en.create("Kite Picture", op2.kite);
      pic->add<SpriteRenderer>().picture = {"kite_" + std::to_string(10 + i)};
      op2.body = &op2.kite->add<RigidBody>();
      op2.body->useGravity = false;
      op2.animator = &op2.kite->add<Animator>();
      // Left at the kite's own position. One point gives one holder, the one segment() reads.
      GameObject* point = en.create("String Point", op2.kite);
      op2.rope = &op2.kite->add<EnemyRope>();
      op2.rope->points = {point};
      op2.rope->RopePoint = &op2.anchor->transform();
      op2.rope->CuttedKitePrefab = falling;
      // On the anchor and not on the kite, because it has to bring the kite back while the kite is
      // inactive.
      op2.anchor->add<KitesSpawner>().KiteToSpawn = op2.kite;
    }
  }
};

// Collects log lines for the life of the object.
}  // namespace fight_test
