// Frame time of the windowed game on a scene like a match: a town of rooftops, kites
// with tails on long strings, birds, a light with shadows and the match's interface.
// Runs offscreen (SDL_VIDEODRIVER=offscreen); reports the median frame as the time and
// the 99th percentile and CPU time as counters. Skipped when no GL window can open.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/GameWindow.h"
#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "scenes/Shapes.h"

namespace {

using namespace eng;

// The string is a chain of straight pieces along the line between its ends, lowered by a half
// sine: the ends stay where they are given and the middle hangs 4 units lower.
void addString(Engine& e, GameObject* parent, Vec3 from, Vec3 to, int segments) {
  for (int i = 0; i < segments; ++i) {
    float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
    auto at = [&](float t) { return glm::mix(from, to, t) - Vec3(0, std::sin(t * kPi) * 4.0f, 0); };
    Vec3 a = at(t0), b = at(t1);
    GameObject* seg = e.create("Segment", parent);
    // The ends come in world coordinates although the pieces are children of the kite, hence
    // setPosition and not setLocalPosition.
    seg->transform().setPosition((a + b) * 0.5f);
    seg->transform().setRotation(lookRotation(b - a));
    // The length goes on z because the rotation above points that axis along b - a.
    seg->transform().setLocalScale({0.05f, 0.05f, glm::length(b - a)});
    auto& mr = seg->add<MeshRenderer>();
    mr.thinLine = true;
    mr.castShadows = false;
    mr.materials.push_back(makeMaterial("string", Color::rgb(0x202020), Picture{"thread_1"}));
  }
}

// Nothing here is random: places, sizes and colours come from constants and loop indices, so runs
// draw the same scene and can be compared.
void buildMatchLikeScene(Engine& e) {
  GameObject* cam = e.create("Main Camera");
  cam->transform().setPosition({0, 16, -12});
  cam->transform().setRotation(euler(-12, 0, 0));
  cam->add<Camera>().farClip = 1500;
  GameObject* sun = e.create("Sun");
  sun->transform().setRotation(euler(55, -35, 0));
  sun->add<Light>();

  const unsigned walls[] = {0xe8d5b0, 0xd9b38c, 0xc9d6df, 0xf0e0c8, 0xb8c8a8, 0xe0c0b0};
  for (int z = 0; z < 6; ++z)
    for (int x = -3; x <= 3; ++x) {
      GameObject* h = e.create("House");
      // The remainder takes the sign of its left side, so heights run from 2 to 14: x = -2, z = 0
      // gives -14 % 5 = -4 and 8 - 6 = 2, while x = 3, z = 1 gives 34 % 5 = 4 and 14. The camera
      // at 16 stays above them.
      float height = 8.0f + static_cast<float>((x * 7 + z * 13) % 5) * 1.5f;
      h->transform().setPosition({x * 14.0f, height * 0.5f, z * 14.0f});
      h->transform().setLocalScale({11, height, 11});
      auto& mr = h->add<MeshRenderer>();
      mr.mesh = kites::shapes::house();
      // Adding 3 keeps the index from going negative when x is -3.
      mr.materials =
          kites::shapes::houseMaterials(makeMaterial("wall", Color::rgb(walls[(x + 3 + z) % 6])));
    }
  GameObject* reel = e.create("Reel");
  reel->transform().setPosition({0, 13.2f, -4});
  reel->add<MeshRenderer>().mesh = kites::shapes::reel();

  // This array shares its name with the namespace, but a name before :: is not looked up among
  // variables, so kites::shapes still compiles below.
  const Vec3 kites[] = {{0, 34, 40}, {-30, 40, 70}, {25, 44, 80}, {-12, 50, 110}, {40, 36, 60}};
  for (int i = 0; i < 5; ++i) {
    GameObject* kite = e.create("Kite");
    kite->transform().setPosition(kites[i]);
    auto& flap = kite->add<Animator>();
    flap.speed = 1 + 0.2f * i;
    flap.bend = kites::shapes::kKiteFlap;
    GameObject* pic = e.create("Picture", kite);
    auto& sr = pic->add<SpriteRenderer>();
    sr.picture = {"kite_" + std::to_string(i * 7)};
    sr.size = {4, 4};
    GameObject* tail = e.create("Tail", kite);
    tail->transform().setLocalPosition({0, -3.2f, 0.05f});
    auto& tr = tail->add<SpriteRenderer>();
    tr.picture = {"tail_red"};
    tr.size = {0.8f, 3.2f};
    // The first string starts just above the reel, as the player's own; the others start lower and
    // nearer than their kites, so the kite at (-30, 40, 70) is held from (-18, 12, 28).
    Vec3 anchor = i == 0 ? Vec3(0, 13.5f, -4) : Vec3(kites[i].x * 0.6f, 12, kites[i].z * 0.4f);
    // Five strings of 40 pieces make 200 objects, each with its own renderer and material.
    addString(e, kite, anchor, kites[i] - Vec3(0, 2, 0), 40);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* bird = e.create("Bird");
    bird->transform().setPosition({-20.0f + i * 18, 28.0f + i * 3, 50.0f + i * 10});
    auto& sr = bird->add<SpriteRenderer>();
    sr.picture = {"bird"};
    sr.size = {2, 1};
  }

  // The interface is laid out for a width of 1280: the distance label, at 540 and 200 wide, is
  // centred on 640, and so is the health bar.
  GameObject* canvas = e.create("Canvas");
  auto& top = e.create("TopBar", canvas)->add<Panel>();
  top.pos = {0, 0};
  top.size = {1280, 70};
  top.color = Color::rgb(0x1d2b53, 0.6f);
  auto& coins = e.create("Coins", &top.gameObject())->add<Label>();
  coins.pos = {20, 10};
  coins.size = {260, 50};
  coins.text = "Coins 1250";
  coins.align = Align::kLeft;
  auto& dist = e.create("Distance", &top.gameObject())->add<Label>();
  dist.pos = {540, 10};
  dist.size = {200, 50};
  dist.text = "123 MT";
  auto& health = e.create("Health", canvas)->add<Slider>();
  health.pos = {440, 84};
  health.size = {400, 26};
  health.interactable = false;
  health.fill = Color::rgb(0xe53935);
  health.setValue(0.7f);
  const char* holds[] = {"Climb", "Dheel", "Kheench"};
  const char* keys[] = {"w", "d", "s"};
  for (int i = 0; i < 3; ++i) {
    auto& b = e.create(holds[i], canvas)->add<Button>();
    // The buttons start at 30, 200 and 370, which leaves 20 between them.
    b.pos = {30.0f + (i == 0 ? 0 : 170.0f * i), 560};
    b.size = {150, 130};
    b.caption = holds[i];
    b.hotkey = keys[i];
    b.color = Color::rgb(0x2e9bd6);
    b.onPress.subscribe([] {});
    b.onRelease.subscribe([] {});
  }
  auto& cut = e.create("Cut", canvas)->add<Button>();
  cut.pos = {1090, 520};
  cut.size = {160, 160};
  cut.picture = {"cut_button"};
  auto& pause = e.create("Pause", canvas)->add<Button>();
  pause.pos = {1190, 8};
  pause.size = {80, 54};
  pause.caption = "II";
  auto& avatar = e.create("Avatar", canvas)->add<Image>();
  avatar.pos = {1100, 80};
  avatar.size = {80, 80};
  avatar.picture = {"avatar_2"};
  auto& chat = e.create("Chat", canvas)->add<RichLabel>();
  chat.pos = {860, 170};
  chat.size = {400, 40};
  chat.fontSize = 24;
  chat.text = "<b>Opponent</b> <color=#ffd23f>is ready</color>";
}

void BM_MatchFrame(benchmark::State& state) {
  // Without a display, draw offscreen; without a sound device, stay silent.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The final 0 keeps a value that the caller has already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double p99 = 0, cpu = 0;
  for (auto _ : state) {
    // A new engine for each iteration keeps one run's scene and state out of the next.
    Engine e;
    e.addScene("match", buildMatchLikeScene);
    e.loadSceneNow(0);
    FrameTimes times;
    WindowOptions o;
    o.benchFrames = 240;
    o.benchResult = &times;
    if (runWindowed(e, o) == kNoWindowExitCode) {
      state.SkipWithError("no OpenGL window can open here");
      return;
    }
    // The library wants seconds: a median of 8 ms is handed over as 0.008.
    state.SetIterationTime(times.medianMs / 1000.0);
    // These two are overwritten by each iteration, so the counters show the last run.
    p99 = times.p99Ms;
    cpu = times.cpuMedianMs;
  }
  state.counters["p99_ms"] = p99;
  state.counters["cpu_median_ms"] = cpu;
}
// The count is fixed because an iteration draws 240 frames but reports the time of one; left to
// fill a minimum time, the library would repeat it far too often.
BENCHMARK(BM_MatchFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
