// Laying out the opponents' strings, as every frame of a match does: kites that fly
// (every segment moves) or that hang still (nothing to lay out again).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "match/EnemyRope.h"
#include "platform/Engine.h"

using namespace eng;

namespace {

constexpr int kPointsPerKite = 9;

// The vectors point at components that live in the engine; the scene's builder fills them while
// loadSceneNow runs. The builder captures this and appends, so the field must stay where it was
// made and load its scene once.
struct StringField {
  Engine engine;
  std::vector<EnemyRope*> ropes;
  std::vector<Transform*> kites;
  int tick = 0;

  explicit StringField(int count) {
    engine.addScene("bench", [this, count](Engine& e) {
      for (int k = 0; k < count; ++k) {
        float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(count);
        GameObject* anchor = e.create("anchor" + std::to_string(k));
        // Anchor and kite share an angle, so each string runs 10 units inwards and 14 up.
        anchor->transform().setPosition(Vec3(40 * std::cos(a), 0, 40 * std::sin(a)));
        GameObject* kite = e.create("kite" + std::to_string(k));
        kite->transform().setPosition(Vec3(30 * std::cos(a), 14, 30 * std::sin(a)));
        std::vector<GameObject*> points;
        for (int p = 0; p < kPointsPerKite; ++p) {
          GameObject* point = e.create("point", kite);
          // The points stand 40 degrees apart on a ring of radius 0.9 round the kite.
          float b = 2 * kPi * static_cast<float>(p) / kPointsPerKite;
          point->transform().setLocalPosition(Vec3(0.9f * std::cos(b), -0.3f, 0.9f * std::sin(b)));
          points.push_back(point);
        }
        auto& rope = kite->add<EnemyRope>();
        rope.points = points;
        rope.RopePoint = &anchor->transform();
        ropes.push_back(&rope);
        kites.push_back(&kite->transform());
      }
    });
    engine.loadSceneNow(0);
  }

  // Calls redraw directly without running an engine frame, so the timing holds just the kites'
  // moves and the strings.
  void frame(bool fly) {
    ++tick;
    if (fly)
      for (size_t k = 0; k < kites.size(); ++k) {
        const float t = static_cast<float>(tick) / 60.0f + static_cast<float>(k);
        // Each step is 0.05 long and turns by 1/60 radian, so a kite circles with a radius of
        // about 3 and does not drift away from its anchor.
        kites[k]->setPosition(kites[k]->position() +
                              Vec3(0.05f * std::cos(t), 0, 0.05f * std::sin(t)));
      }
    for (EnemyRope* r : ropes) r->redraw();
  }
};

// The argument: 1 when the kites fly, 0 when they hang still.
void BM_RedrawOpponentStrings(benchmark::State& state) {
  StringField field(8);
  const bool fly = state.range(0) == 1;
  for (auto _ : state) field.frame(fly);
  // The 8 must match the count given to the field above.
  state.counters["segments"] = 8.0 * kPointsPerKite;
}
BENCHMARK(BM_RedrawOpponentStrings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
