#include "gameplay/ranking/ranking.h"

#include <algorithm>

#include "core/utils/utf8.h"
#include "platform/scene/errors.h"
#include "platform/scene/reset_list.h"
#include "platform/scene/world.h"

namespace PlumekGameplay {

namespace {

struct RankingState {
  std::vector<Engine::Ref<RankedPlayer>> list;
  Engine::Ref<Ranking> live;
  int sorts = 0;
};

RankingState& State() {
  static RankingState s_state = [] {
    Engine::ResetList::Add([] { State() = RankingState{}; });
    return RankingState{};
  }();
  return s_state;
}

// Broken bytes read as U+FFFD, so every name still compares.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    char32_t cp;
    p += PlumekCore::Utils::Utf8::Decode(p, end, cp);
    out.push_back(cp);
  }
  return out;
}

char32_t Fold(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  return c;
}

}  // namespace

const std::vector<Engine::Ref<RankedPlayer>>& Ranking::RankedPlayers() { return State().list; }

void Ranking::OnSingletonCreated() { State().live = this; }

void Ranking::RegisterElement(RankedPlayer* rankedElement) {
  auto& list = State().list;
  if (std::find(list.begin(), list.end(), Engine::Ref<RankedPlayer>(rankedElement)) == list.end())
    list.emplace_back(rankedElement);
  ScoreChanged();
}

void Ranking::DeregisterElement(RankedPlayer* rankedElement) {
  auto& list = State().list;
  auto it = std::find(list.begin(), list.end(), Engine::Ref<RankedPlayer>(rankedElement));
  if (it != list.end()) list.erase(it);
}

void Ranking::Clear() { State().list.clear(); }

void Ranking::ScoreChanged() {
  Ranking* live = State().live.Get();
  if (live == nullptr)
    if (Engine::World* world = Engine::World::CurrentOrNull()) live = world->FindFirstActive<Ranking>();
  if (live == nullptr) throw Engine::InvalidOperationError("no Ranking in the scene to re-sort the ranked players");
  live->m_scoreChanged = true;
}

int Ranking::CompareNames(const std::string& a, const std::string& b) {
  std::vector<char32_t> x = CodePoints(a), y = CodePoints(b);
  size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    char32_t fx = Fold(x[i]), fy = Fold(y[i]);
    if (fx != fy) return fx < fy ? -1 : 1;
  }
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  // Same letters: lower case first, as a culture's comparison orders "anna" before "Anna".
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return x[i] > y[i] ? -1 : 1;
  return 0;
}

int Ranking::Compare(const RankedPlayer& x, const RankedPlayer& y) {
  if (x.Points() != y.Points()) return y.Points() > x.Points() ? 1 : -1;
  if (&x == &y) return 0;
  // Two local players (a misconfigured scene) fall through to their names, so the order stays
  // consistent for the sort.
  if (x.IsLocalPlayer() != y.IsLocalPlayer()) return x.IsLocalPlayer() ? -1 : 1;
  return CompareNames(y.GetName(), x.GetName());
}

void Ranking::SendRankingChangedEvent() {
  if (RankingChanged.Count() > 0) RankingChanged.Raise();
}

int Ranking::SortCount() { return State().sorts; }

void Ranking::SortNow() {
  auto& list = State().list;
  std::erase_if(list, [](const Engine::Ref<RankedPlayer>& p) { return !p; });
  std::sort(list.begin(), list.end(), [](const Engine::Ref<RankedPlayer>& a, const Engine::Ref<RankedPlayer>& b) {
    return Compare(*a.Get(), *b.Get()) < 0;
  });
  ++State().sorts;
  SendRankingChangedEvent();
}

void Ranking::OnLateUpdate() {
  if (!m_scoreChanged) return;
  m_scoreChanged = false;
  SortNow();
}

}  // namespace PlumekGameplay
