// The play scene's world: a rooftop town, the sun, the player's kite on its string from
// the middle rooftop, the opponents circling over their own rooftops, the walls around
// the reachable sky and the three camera objects.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "match/EnemyRope.h"
#include "match/HelicopterController.h"
#include "match/KiteTextures.h"
#include "match/KitesSpawner.h"
#include "match/OpponentKiteController.h"
#include "match/RandomKites.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/Trig.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "scenes/Content.h"
#include "scenes/Palette.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayWorldLayout.h"
#include "scenes/Shapes.h"

namespace kites {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

constexpr int kColumns = 9;
constexpr float kFirstColumnX = -36;
constexpr float kFirstRowZ = -10;
constexpr float kStreet = 9;     // house pitch along both axes
constexpr float kHouseSize = 7;  // footprint
constexpr int kBaseRows = 5;
constexpr int kPlayerColumn = 4, kPlayerRow = 1;
constexpr int kOpenColumn = 4, kOpenRow = 0;  // left free so the main camera sees the anchor
constexpr float kFlyerHands = 1;              // a string anchor is this far above its roof
constexpr int kStringPoints = 12;
constexpr float kKiteSize = 4.5f;
constexpr float kKitePointBelow = 1.6f;  // from the kite's centre, towards the anchor

float columnX(int c) { return kFirstColumnX + kStreet * c; }
float rowZ(int r) { return kFirstRowZ + kStreet * r + (r > 0 ? r : 0); }  // rows 10 apart

// How an opponent flies. Each keeps to its own height band and pace so that the four
// read apart in the sky; the rings sit behind the player's string plane (z = 0) and the
// anchors in front of it, so every opponent string crosses that plane within reach of
// the player's string (9 to 24 units from its anchor, above the roofs).
struct OpponentDesign {
  int column, row;
  float roofHeight;
  Vec3 target;  // centre of its ring
  Vec2 ring, band;
  float idleSpeed, turnSpeed, switchSeconds, idleRatio;
  Vec2 anim, move, changeAnim, changeTarget;
  float delayStart;
};

// clang-format off
const std::array<OpponentDesign, 4> kDesigns = {{
    // Left of the player, middle height, steady.
    {2, 0, 9, {-10, 24, 8}, {2.5f, 5.5f}, {12, 36}, 3, 100, 1.2f, 0.25f,
     {1.2f, 2.6f}, {3.5f, 6}, {2, 4.5f}, {0.5f, 1.2f}, -1},
    // Right of the player, higher and slower.
    {6, 0, 11, {10, 28, 8}, {3, 6}, {16, 40}, 2.5f, 90, 1.5f, 0.35f,
     {1, 2.2f}, {3, 5}, {2.5f, 5}, {0.6f, 1.5f}, 0},
    // Far left, low and quick; its ring leans in towards the player's string.
    {1, 0, 8, {-15, 23, 6}, {2, 4}, {10, 32}, 3.5f, 130, 0.8f, 0.15f,
     {1.6f, 3.2f}, {4.5f, 7}, {1.5f, 3.5f}, {0.5f, 1.2f}, 0.5f},
    // Far right, highest and lazy; its ring leans in towards the player's string.
    {7, 0, 10, {13, 30, 6}, {2.5f, 5}, {20, 42}, 2.8f, 110, 2, 0.4f,
     {1, 2}, {2.5f, 4.5f}, {3, 6}, {0.6f, 1.4f}, -1},
}};
// clang-format on

float houseHeight(int c, int r) { return 6.0f + static_cast<float>((c * 7 + r * 13) % 6); }

eng::MeshRenderer& addMesh(GameObject* o, const eng::Mesh& mesh,
                           std::vector<eng::MaterialRef> materials, bool shadows = true) {
  auto& r = o->add<eng::MeshRenderer>();
  r.mesh = mesh;
  r.materials = std::move(materials);
  r.castShadows = shadows;
  return r;
}

GameObject* box(eng::Engine& e, GameObject* parent, const std::string& name, Vec3 localPos,
                Vec3 scale, std::vector<eng::MaterialRef> materials,
                const eng::Mesh& mesh = eng::unitCube()) {
  GameObject* o = e.create(name, parent);
  o->transform().setLocalPosition(localPos);
  o->transform().setLocalScale(scale);
  addMesh(o, mesh, std::move(materials));
  return o;
}

struct House {
  int column = 0, row = 0;
  float height = 0;
  GameObject* object = nullptr;  // unscaled; its body and rooftop things are children
};

// Wall and roof colours, shared by every house.
const std::vector<eng::MaterialRef>& houseLooks(bool roof) {
  static const auto make = [](bool trim) {
    const auto& colors = palette::kHouses;
    std::vector<eng::MaterialRef> v;
    for (size_t i = 0; i < colors.size(); ++i)
      v.push_back(eng::makeMaterial((trim ? "roof_" : "house_") + std::to_string(i),
                                    colors[(i + (trim ? 3 : 0)) % colors.size()]));
    return v;
  };
  static const auto walls = make(false), trims = make(true);
  return roof ? trims : walls;
}

// A stair hut's walls, roof and windows, from the roof colour of its house.
const std::vector<eng::MaterialRef>& hutLooks(size_t look) {
  static const auto all = [] {
    std::vector<std::vector<eng::MaterialRef>> v;
    for (const auto& trim : houseLooks(true)) v.push_back(shapes::houseMaterials(trim));
    return v;
  }();
  return all[look];
}

House buildHouse(eng::Engine& e, GameObject* town, int c, int r, float height, Vec3 offset) {
  House h;
  h.column = c;
  h.row = r;
  h.height = height;
  h.object = e.create("House " + std::to_string(r) + "," + std::to_string(c), town);
  h.object->transform().setPosition(Vec3(columnX(c), 0, rowZ(r)) + offset);
  const size_t look = static_cast<size_t>(c * 3 + r * 5) % palette::kHouses.size();
  box(e, h.object, "Body", {0, height / 2, 0}, {kHouseSize, height, kHouseSize},
      {houseLooks(false)[look]});
  // A low parapet and a stair hut make the roofs read as roofs from below.
  box(e, h.object, "Parapet", {0, height + 0.2f, 0}, {kHouseSize + 0.3f, 0.4f, kHouseSize + 0.3f},
      {houseLooks(true)[look]});
  if ((c + r) % 2 == 0)
    box(e, h.object, "Stair Hut", {2, height + 1.2f, 2}, {2.2f, 2.4f, 2.2f}, hutLooks(look),
        shapes::house());
  return h;
}

std::vector<House> buildTown(eng::Engine& e, GameObject* town, int rows) {
  auto street = eng::makeMaterial("street", palette::kStreet);
  float depth = kStreet * rows + 40;
  box(e, town, "Ground", {0, -0.15f, rowZ(0) + depth / 2 - 20},
      {kStreet * kColumns + 60, 0.4f, depth}, {street});

  std::vector<House> houses;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (c == kOpenColumn && r == kOpenRow) continue;
      float height = houseHeight(c, r);
      if (c == kPlayerColumn && r == kPlayerRow) height = world::kPlayerRoofY;
      for (const auto& d : kDesigns)
        if (d.column == c && d.row == r) height = d.roofHeight;
      houses.push_back(buildHouse(e, town, c, r, height, Vec3(0)));
    }
  }
  return houses;
}

// A house with its parapet, and its stair hut where it has one.
void addBounds(const House& h, std::vector<KiteSight::Box>& out) {
  const Vec3 base = h.object->transform().position();
  const float half = (kHouseSize + 0.3f) / 2;
  out.push_back({base + Vec3(-half, 0, -half), base + Vec3(half, h.height + 0.4f, half)});
  if ((h.column + h.row) % 2 == 0)
    out.push_back({base + Vec3(0.9f, h.height, 0.9f), base + Vec3(3.1f, h.height + 2.4f, 3.1f)});
}

House* findHouse(std::vector<House>& houses, int c, int r) {
  for (auto& h : houses)
    if (h.column == c && h.row == r) return &h;
  return nullptr;
}

// The string's end on a rooftop, with the flyer standing behind it.
GameObject* buildAnchor(eng::Engine& e, House& house, const std::string& name,
                        eng::MaterialRef flyerLook) {
  GameObject* anchor = e.create(name, house.object);
  anchor->transform().setLocalPosition({0, house.height + kFlyerHands, 0});
  box(e, house.object, name + " Flyer", {0, house.height + 0.8f, -0.5f}, {0.5f, 1.6f, 0.4f},
      {std::move(flyerLook)});
  return anchor;
}

void buildSun(eng::Engine& e) {
  GameObject* sun = e.create("Sun");
  sun->transform().setRotation(eng::lookRotation({-0.35f, -1, 0.55f}));
  sun->add<eng::Light>();
}

HelicopterController& buildPlayerKite(eng::Engine& e, PlaySceneParts& parts, House& house) {
  GameObject* anchor =
      buildAnchor(e, house, "RopePoint", eng::makeMaterial("flyer", palette::kFlyer));

  const float a = world::kStartAngle * eng::kDeg2Rad;
  const Vec3 along{eng::trig::cos(a), eng::trig::sin(a), 0};  // from the anchor to the kite
  GameObject* kite = e.create("PlayerKite");
  kite->setLayer(world::kPlayerKiteLayer);
  kite->transform().setPosition(world::kPlayerAnchor +
                                along * (world::kStartLength + kKitePointBelow));
  // Facing the flyer, top along the string: a climb then turns it about the anchor in
  // the screen plane.
  kite->transform().setRotation(eng::lookRotation(-eng::kForward, along));

  // First child: the picture, dressed by the kite shop's choice.
  GameObject* picture = e.create("Kite Picture", kite);
  picture->transform().setLocalRotation(eng::angleAxis(180, eng::kUp));  // not mirrored
  auto& sprite = picture->add<eng::SpriteRenderer>();
  sprite.picture = content::kitePictures()[0];
  sprite.size = {kKiteSize, kKiteSize};
  auto& looks = picture->add<KiteTextures>();
  looks.isPlayerTex = true;
  looks.kiteTextures = content::kitePictures();
  const std::array<const char*, 4> tailNames = {"Red Tail", "Yellow Tail", "Black Tail",
                                                "Blue Tail"};
  const std::array<const char*, 4> tailPictures = {"tail_red", "tail_yellow", "tail_black",
                                                   "tail_blue"};
  std::array<GameObject*, 4> tails{};
  for (size_t i = 0; i < tails.size(); ++i) {
    tails[i] = e.create(tailNames[i], picture);
    tails[i]->transform().setLocalPosition({0, -kKiteSize / 2 - 1.5f, 0.02f});
    auto& t = tails[i]->add<eng::SpriteRenderer>();
    t.picture = {tailPictures[i]};
    t.size = {0.9f, 3.2f};
    tails[i]->setActive(false);
  }
  looks.RedTail = tails[0];
  looks.YellowTail = tails[1];
  looks.BlackTail = tails[2];
  looks.BlueTail = tails[3];

  auto& body = kite->add<eng::RigidBody>();
  body.useGravity = false;
  body.mass = 1;
  body.drag = 2;  // a push from a wall dies out quickly: the flight places the kite
  body.angularDrag = 1.5f;
  auto& collider = kite->add<eng::BoxCollider>();
  collider.size = {kKiteSize * 0.8f, kKiteSize * 0.8f, 0.4f};
  kite->add<eng::Animator>().bend = shapes::kKiteFlap;

  // The string's end; its renderer (a knot) takes the thread's material from the fight.
  GameObject* point = e.create("Kite Point", kite);
  point->setTag("PlayerPoint");
  point->transform().setLocalPosition({0, -kKitePointBelow, 0});
  point->transform().setLocalScale({0.5f, 0.5f, 0.5f});
  addMesh(point, eng::unitCube(), {eng::makeMaterial("knot", palette::kKnot)}, false);

  // Both pivots on the kite's right axis: a sway spins the kite in place, and where the
  // spin leaves its face decides which way round the anchor the next climb goes.
  GameObject* right = e.create("Rotation Point Right", kite);
  right->transform().setLocalPosition({1.5f, 0, 0});
  GameObject* left = e.create("Rotation Point Left", kite);
  left->transform().setLocalPosition({-1.5f, 0, 0});

  GameObject* air = e.create("Air Effect", kite);
  air->transform().setLocalPosition({0, -1, 0.6f});
  auto& airSprite = air->add<eng::SpriteRenderer>();
  airSprite.picture = {"cloud"};
  airSprite.size = {7, 3.5f};
  airSprite.color = {1, 1, 1, 0.7f};
  air->setActive(false);

  auto& heli = kite->add<HelicopterController>();
  heli.HelicopterModel = &body;
  // Let go of FLY and the kite turns over slowly enough to watch: a fly turns it the way
  // its face shows, so a half turn (about two seconds) sends it back the other way.
  heli.MinTurnForce = 80;
  heli.MaxTurnForce = 100;
  heli.randomTurnForce = 90;
  heli.RopePoint = &anchor->transform();
  heli.KitePoint = &point->transform();
  heli.minRopeDistance = world::kMinRope;
  heli.MaxRopeDistance = world::kMaxRope;
  // 12 degrees a second: ten seconds of FLY from the start sweep the kite from low on
  // the right, over the top, to high on the left, never down into the roofs.
  heli.speed = 12;
  heli.dheelSpeed = 5;
  heli.DistanceText = parts.distanceText;
  heli.airEffect = air;
  heli.RotationPointRight = &right->transform();
  heli.RotationPoinLeft = &left->transform();
  heli.GmScript = parts.manager;
  heli.floorY = world::kRoofTopMaxY - 0.5f;

  parts.playerKite = kite;
  parts.airEffect = air;
  return heli;
}

// The falling kite a cut leaves behind: a root and its picture. The fight fills it in.
eng::Template cutKiteTemplate() {
  eng::Template t;
  t.name = "Cut Kite";
  t.build = [](eng::Engine& e) {
    GameObject* root = e.create("Cut Kite");
    GameObject* picture = e.create("Kite Picture", root);
    picture->add<eng::SpriteRenderer>().size = {kKiteSize, kKiteSize};
    return root;
  };
  return t;
}

// Opponents past the match's four (benchmarks) fly the same four designs in blocks of
// sky of their own beside and behind the town, so that each has its own airspace.
constexpr float kBlockPitchX = 80, kBlockPitchZ = 45;

Vec3 blockOffset(int i) {
  const int block = i / static_cast<int>(kDesigns.size());
  if (block == 0) return Vec3(0);
  static const float kAcross[] = {0, 1, -1, 2};
  return {kAcross[block % 4] * kBlockPitchX, 0, static_cast<float>(block / 4) * kBlockPitchZ};
}

GameObject* buildOpponent(eng::Engine& e, int i, const OpponentDesign& d, House& house,
                          const eng::Template& cutKite) {
  const std::string n = std::to_string(i);
  const auto& threads = content::threadPictures();
  GameObject* anchor = buildAnchor(
      e, house, "Enemy Anchor " + n,
      eng::makeMaterial("flyer " + n, palette::kHouses[(i * 3 + 1) % palette::kHouses.size()]));

  GameObject* target = e.create("Flying Target " + n);
  target->transform().setPosition(d.target);

  GameObject* kite = e.create("EnemyKite" + n);
  kite->setLayer(world::kOpponentLayer);
  const float mid = (d.ring.x + d.ring.y) / 2;
  kite->transform().setPosition(d.target + Vec3(i % 2 == 0 ? mid : -mid, 0, 0));
  kite->transform().setRotation(eng::lookRotation({0, 0, i % 2 == 0 ? 1.0f : -1.0f}));

  // First child: the picture, lying in the kite's own x-z plane with its top forward, so
  // that from the rooftops below it reads as a kite whichever way it heads.
  GameObject* picture = e.create("Kite Picture", kite);
  picture->transform().setLocalRotation(eng::angleAxis(90, eng::kRight));
  auto& sprite = picture->add<eng::SpriteRenderer>();
  sprite.picture = content::kitePictures()[0];
  sprite.size = {kKiteSize, kKiteSize};
  picture->add<RandomKites>().Kites = content::kitePictures();

  auto& body = kite->add<eng::RigidBody>();
  body.useGravity = false;
  body.mass = 1;
  body.angularDrag = 5;  // a knock must not set it spinning
  auto& animator = kite->add<eng::Animator>();
  animator.phase = static_cast<float>(i) * 0.9f;
  animator.bend = shapes::kKiteFlap;

  // The string's points: the kite's centre (also where a cut kite re-flies) and a small
  // ring under it, so the string reads as a bridle and a cord, and is easier to catch.
  std::vector<GameObject*> points;
  for (int k = 0; k < kStringPoints; ++k) {
    GameObject* p = e.create("String Point " + std::to_string(k), kite);
    if (k > 0) {
      float a = 2 * eng::kPi * static_cast<float>(k - 1) / (kStringPoints - 1);
      p->transform().setLocalPosition({0.9f * eng::trig::cos(a), -0.3f, 0.9f * eng::trig::sin(a)});
    }
    points.push_back(p);
  }

  auto& flight = kite->add<OpponentKiteController>();
  flight.idleSpeed = d.idleSpeed;
  flight.turnSpeed = d.turnSpeed;
  flight.switchSeconds = d.switchSeconds;
  flight.idleRatio = d.idleRatio;
  flight.animSpeedMinMax = d.anim;
  flight.moveSpeedMinMax = d.move;
  flight.changeAnimEveryFromTo = d.changeAnim;
  flight.changeTargetEveryFromTo = d.changeTarget;
  flight.homeTarget = &anchor->transform();
  flight.radiusMinMax = d.ring;
  flight.yMinMax = d.band;
  flight.delayStart = d.delayStart;
  flight.flyingTarget = &target->transform();
  // Pick a flight state and a heading on the first step rather than the second.
  flight.changeAnim = -1;
  flight.changeTarget = -1;

  auto& rope = kite->add<EnemyRope>();
  const auto& thread = threads[static_cast<size_t>(i) % threads.size()];
  rope.lineMat = eng::makeMaterial(thread.name, Color::rgb(0xffffff), thread);
  rope.points = points;
  rope.RopePoint = &anchor->transform();
  rope.CuttedKitePrefab = cutKite;
  // A cut kite comes back over its own ring, on the side away from the player's string.
  const std::array<Vec3, 3> reFly = {Vec3{d.ring.y, 0, 0}, Vec3{-d.ring.y, 0, 0},
                                     Vec3{0, 0, d.ring.y}};
  for (size_t k = 0; k < reFly.size(); ++k) {
    GameObject* p = e.create("Re-fly Point " + n + "." + std::to_string(k), target);
    p->transform().setLocalPosition(reFly[k]);
    rope.reFlyPoints.push_back(&p->transform());
  }

  anchor->add<KitesSpawner>().KiteToSpawn = kite;
  return kite;
}

// Invisible static walls around the sky the player can reach, and around extra blocks.
void buildWalls(eng::Engine& e, Vec3 lowest, Vec3 highest) {
  GameObject* walls = e.create("Walls");
  const float height = world::kWallTopY;
  const float leftX = world::kWallLeftX + lowest.x, rightX = world::kWallRightX + highest.x;
  const float frontZ = world::kWallFrontZ + lowest.z, backZ = world::kWallBackZ + highest.z;
  const float midX = (leftX + rightX) / 2, width = rightX - leftX;
  const float midZ = (frontZ + backZ) / 2, depth = backZ - frontZ;
  struct Side {
    const char* name;
    Vec3 centre, size;
  };
  const std::array<Side, 5> sides = {{
      {"Wall Left", {leftX - 1, height / 2, midZ}, {2, height + 4, depth + 4}},
      {"Wall Right", {rightX + 1, height / 2, midZ}, {2, height + 4, depth + 4}},
      {"Wall Top", {midX, world::kWallTopY + 1, midZ}, {width + 4, 2, depth + 4}},
      {"Wall Front", {midX, height / 2, frontZ - 1}, {width + 4, height + 4, 2}},
      {"Wall Back", {midX, height / 2, backZ + 1}, {width + 4, height + 4, 2}},
  }};
  for (const auto& s : sides) {
    GameObject* w = e.create(s.name, walls);
    w->setTag("Wall");
    w->transform().setPosition(s.centre);
    w->add<eng::BoxCollider>().size = s.size;
  }
}

void buildCameras(eng::Engine& e, PlaySceneParts& parts) {
  // Behind and below the anchor, looking up at the sky where the kites fly.
  GameObject* main = e.create("Main Camera");
  main->transform().setPosition({0, 12.5f, -27});
  main->transform().lookAt({0, 21, 6});
  main->add<eng::Camera>();

  // The alternative view: a rig near the kite carrying a closer camera that faces it.
  const Vec3 kite = parts.playerKite->transform().position();
  GameObject* rig = e.create("Alt Camera Rig");
  rig->transform().setPosition(kite);
  GameObject* alt = e.create("Alt Camera", rig);
  alt->transform().setLocalPosition({0, -3, -11});
  alt->transform().lookAt(kite);
  auto& cam = alt->add<eng::Camera>();
  cam.fieldOfView = 55;
  cam.depth = 1;  // draws over the main view while shown
  rig->setActive(false);
  alt->setActive(false);

  parts.cameras = {main, alt, rig};
}

template <class F>
void wireHold(eng::Button* button, eng::Ref<HelicopterController> heli, F call) {
  if (!button) return;
  button->onPress.subscribe([heli, call] {
    if (auto* h = heli.get()) (h->*call)(true);
  });
  button->onRelease.subscribe([heli, call] {
    if (auto* h = heli.get()) (h->*call)(false);
  });
}

}  // namespace

namespace world {

void buildPlayWorld(eng::Engine& engine, PlaySceneParts& parts, const WorldOptions& options) {
  GameObject* town = engine.create("Town");
  std::vector<House> houses = buildTown(engine, town, kBaseRows);
  buildSun(engine);

  HelicopterController& heli =
      buildPlayerKite(engine, parts, *findHouse(houses, kPlayerColumn, kPlayerRow));
  for (const House& h : houses) addBounds(h, parts.houses);

  const eng::Template cutKite = cutKiteTemplate();
  engine.physics().setLayersMeet(world::kOpponentLayer, world::kOpponentLayer, false);
  engine.physics().setLayersMeet(world::kPlayerKiteLayer, world::kOpponentLayer, false);
  Vec3 lowest{0}, highest{0};  // block offsets, for the walls
  std::vector<House> extraHouses;
  extraHouses.reserve(static_cast<size_t>(std::max(0, options.opponents)));
  for (int i = 0; i < options.opponents; ++i) {
    OpponentDesign d = kDesigns[static_cast<size_t>(i) % kDesigns.size()];
    House* house = nullptr;
    const Vec3 offset = blockOffset(i);
    if (offset == Vec3(0)) {
      house = findHouse(houses, d.column, d.row);
    } else {
      extraHouses.push_back(buildHouse(engine, town, d.column, d.row, d.roofHeight, offset));
      house = &extraHouses.back();
      d.target += offset;
    }
    lowest = glm::min(lowest, offset);
    highest = glm::max(highest, offset);
    parts.enemyKites.push_back(buildOpponent(engine, i, d, *house, cutKite));
  }
  buildWalls(engine, lowest, highest);
  buildCameras(engine, parts);

  eng::Ref<HelicopterController> ref(&heli);
  wireHold(parts.moveButton, ref, &HelicopterController::MoveCheck);
  wireHold(parts.dheelButton, ref, &HelicopterController::Dheel);
  wireHold(parts.kheenchButton, ref, &HelicopterController::Kheench);

  if (parts.manager) {
    parts.manager->Cameras = parts.cameras;
    parts.manager->EnemyKites = parts.enemyKites;
  }
}

}  // namespace world

void buildPlayWorld(eng::Engine& engine, PlaySceneParts& parts) {
  world::buildPlayWorld(engine, parts, world::WorldOptions{});
}

}  // namespace kites
