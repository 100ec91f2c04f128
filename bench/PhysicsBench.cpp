// One physics step over kites with strings of thin solid boxes, as the play scene has
// them: each string segment sits under a holder that game code re-lays every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Physics.h"

using namespace eng;

namespace {

constexpr int kSegmentsPerKite = 10;

struct KiteField {
  Engine engine;
  std::vector<Transform*> holders;  // kite-major: kite k owns holders [10k, 10k + 10)
  std::vector<RigidBody*> bodies;
  int tick = 0;

  // `townBoxes` still static boxes stand in a grid below the kites, as the town's roofs do.
  explicit KiteField(int kites, int townBoxes = 0) {
    engine.addScene("bench", [this, kites, townBoxes](Engine& e) {
      for (int b = 0; b < townBoxes; ++b) {
        GameObject* roof = e.create("roof", e.create("house"));
        roof->transform().setLocalPosition(
            Vec3(static_cast<float>(b % 20) * 6 - 57, 2, static_cast<float>(b / 20) * 6 - 57));
        roof->add<BoxCollider>().size = Vec3(4, 4, 4);
      }
      for (int k = 0; k < kites; ++k) {
        float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(kites);
        GameObject* kite = e.create("kite" + std::to_string(k));
        kite->transform().setPosition(
            Vec3(30 * std::cos(a), 12 + static_cast<float>(k % 5), 30 * std::sin(a)));
        auto& body = kite->add<RigidBody>();
        body.useGravity = false;
        bodies.push_back(&body);
        kite->add<BoxCollider>().size = Vec3(1, 1, 0.1f);
        for (int i = 0; i < kSegmentsPerKite; ++i) {
          GameObject* holder = e.create("holder", kite);
          GameObject* seg = e.create("seg", holder);
          seg->setTag("Enemy");
          seg->transform().setLocalPosition(Vec3(0, 1, 0));
          seg->transform().setLocalScale(Vec3(0.02f, 1, 0.02f));
          seg->add<BoxCollider>();
          holders.push_back(&holder->transform());
        }
      }
      // The player's kite: kinematic, with a trigger on its first string segment.
      GameObject* player = e.create("player");
      player->transform().setPosition(Vec3(0, 8, 0));
      player->add<RigidBody>().setKinematic(true);
      GameObject* first = e.create("first", player);
      auto& trigger = first->add<BoxCollider>();
      trigger.isTrigger = true;
      trigger.size = Vec3(0.05f, 8, 0.05f);
      for (int w = 0; w < 4; ++w) {
        GameObject* wall = e.create("wall");
        wall->setTag("Wall");
        float a = kPi / 2 * static_cast<float>(w);
        wall->transform().setPosition(Vec3(60 * std::cos(a), 10, 60 * std::sin(a)));
        wall->transform().setRotation(angleAxis(90.0f * static_cast<float>(w) + 90.0f, kUp));
        wall->add<BoxCollider>().size = Vec3(120, 40, 1);
      }
      GameObject* ground = e.create("ground");
      ground->setTag("Finish");
      auto& zone = ground->add<BoxCollider>();
      zone.isTrigger = true;
      zone.size = Vec3(120, 1, 120);
    });
    engine.loadSceneNow(0);
    for (int i = 0; i < 3; ++i) step(static_cast<int>(holders.size()));
  }

  // Stretches segment holders from their kite towards its anchor, swaying with time.
  void relayout(int count) {
    float t = static_cast<float>(tick) / 60.0f;
    for (int n = 0; n < count && n < static_cast<int>(holders.size()); ++n) {
      int i = n % kSegmentsPerKite;
      float f = static_cast<float>(i) / kSegmentsPerKite;
      Vec3 anchor(0.3f * std::sin(t + static_cast<float>(n)), -10, 0.5f);
      Vec3 point = anchor * f + Vec3(0.2f * std::sin(2 * t + f), 0, 0);
      Vec3 towardEnd = anchor - point;
      float length = glm::length(towardEnd);
      Transform& h = *holders[n];
      h.setLocalPosition(point);
      h.setLocalRotation(glm::rotation(kUp, towardEnd / length));
      h.setLocalScale(Vec3(1, 0.5f * length, 1));
    }
  }

  // Opponents steer round a ring, as their controllers set velocities every tick.
  void steer() {
    for (RigidBody* b : bodies) {
      Vec3 p = b->transform().position();
      Vec3 radial = glm::normalize(Vec3(p.x, 0, p.z));
      b->setVelocity(Vec3(-radial.z, 0, radial.x) * 2.0f +
                     radial * (30 - glm::length(Vec3(p.x, 0, p.z))));
    }
  }

  void step(int moving) {
    ++tick;
    steer();
    relayout(moving);
    engine.physics().step(static_cast<float>(Engine::kTickSeconds));
    engine.physics().deliverContacts();
  }
};

// 200 thin boxes on 20 kites; the argument is how many of them move each step.
void BM_StepThinBoxes(benchmark::State& state) {
  KiteField field(20);
  int moving = static_cast<int>(state.range(0));
  for (auto _ : state) field.step(moving);
  state.counters["boxes"] = static_cast<double>(field.holders.size());
}
BENCHMARK(BM_StepThinBoxes)->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The busiest play scene: 64 opponents, every string re-laid every step.
void BM_StepPlayScene(benchmark::State& state) {
  KiteField field(64);
  for (auto _ : state) field.step(static_cast<int>(field.holders.size()));
  state.counters["boxes"] = static_cast<double>(field.holders.size());
}
BENCHMARK(BM_StepPlayScene)->Unit(benchmark::kMicrosecond);

// Five opponents over a town of still boxes (the argument): what the town costs a step
// that only the kites and strings move in.
void BM_StepOverTown(benchmark::State& state) {
  KiteField field(5, static_cast<int>(state.range(0)));
  for (auto _ : state) field.step(static_cast<int>(field.holders.size()));
  state.counters["townBoxes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StepOverTown)->Arg(0)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
