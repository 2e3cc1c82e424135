#include "platform/scene/time.h"

#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/scene/application.h"
#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
struct TimeState {
  float delta = 0.0f;
  float frameDelta = 0.0f;
  double game = 0.0;
  double sceneLoadedAt = 0.0;
  double real = 0.0;
  float fixedStep = 1.0f / 50.0f;
  int64_t frames = 0;
  float scale = 1.0f;
};
TimeState& T() {
  static TimeState s_state;
  return s_state;
}

struct ClockState {
  double shiftSeconds = 0.0;
  int64_t fixedUtc = -1;
};
ClockState& C() {
  static ClockState s_state;
  return s_state;
}

std::mt19937_64& Rng() {
  static std::mt19937_64 s_rng(Random::DEFAULT_SEED);
  return s_rng;
}
}  // namespace

float Time::DeltaTime() { return T().delta; }
double Time::GameTime() { return T().game; }
double Time::TimeSinceSceneLoad() { return T().game - T().sceneLoadedAt; }
double Time::RealTime() { return T().real; }
float Time::FixedStep() { return T().fixedStep; }
void Time::SetFixedStep(float seconds) {
  if (seconds > 0.0f) T().fixedStep = seconds;
}
int64_t Time::FrameCount() { return T().frames; }
float Time::TimeScale() { return T().scale; }
void Time::SetTimeScale(float scale) { T().scale = scale < 0.0f ? 0.0f : scale; }

void Time::BeginFrame(float dt, double realNow) {
  auto& t = T();
  if (t.frames > 0) t.game += t.frameDelta;
  t.frameDelta = dt * t.scale;
  t.delta = t.frameDelta;
  t.real = realNow;
  ++t.frames;
}

void Time::SetPhysicsDelta(bool insidePhysics) { T().delta = insidePhysics ? T().fixedStep : T().frameDelta; }
void Time::MarkSceneLoaded() { T().sceneLoadedAt = T().game; }
void Time::Reset() { T() = TimeState{}; }

int64_t Clock::UtcNowMs() {
  auto& c = C();
  int64_t base = c.fixedUtc >= 0 ? c.fixedUtc
                                 : std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
  return base + static_cast<int64_t>(std::llround(c.shiftSeconds * 1000.0));
}

int64_t Clock::TickCountMs() {
  auto& c = C();
  const int64_t shift = static_cast<int64_t>(std::llround(c.shiftSeconds * 1000.0));
  // Wall time would make a headless run (a report, a soak, a test) differ from the last one with
  // the same seed; game time repeats exactly.
  if (Application::IsHeadless()) return static_cast<int64_t>(std::llround(Time::GameTime() * 1000.0)) + shift;
  // The system's reading (on Linux the monotonic clock, counting from boot), not one started at the
  // first call: whatever is seeded from it at start-up must differ from one start to the next.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
             .count() +
         shift;
}

void Clock::Shift(double seconds) { C().shiftSeconds += seconds; }
void Clock::SetFixedUtcMs(int64_t ms) { C().fixedUtc = ms; }
void Clock::Reset() {
  C().shiftSeconds = 0.0;
  C().fixedUtc = -1;
}

void Random::Seed(uint64_t seed) { Rng().seed(seed); }
std::mt19937_64& Random::Generator() { return Rng(); }

float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Rng()); }

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Rng());
}

glm::vec3 Random::InsideUnitSphere() {
  while (true) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  while (true) {
    glm::vec3 p = InsideUnitSphere();
    float length = glm::length(p);
    if (length > 1e-4f) return p / length;
  }
}

}  // namespace Engine
