/*
 * Keeps one process-wide list of participants and re-sorts it lazily. Registering or scoring only
 * sets a flag on the live Ranking; OnLateUpdate sees the flag, sorts once and raises
 * RankingChanged. Until then readers of the list see the previous order, with newcomers at the
 * end.
 */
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
    // Registered once, on first use. The callback calls State() itself, so it must not run before
    // this initialisation has finished.
    Engine::ResetList::Add([] { State() = RankingState{}; });
    return RankingState{};
  }();
  return s_state;
}

char32_t Fold(char32_t c) {
  // In ASCII and Latin-1 a capital lies 32 below its small letter, so 0xC9 becomes 0xE9. 0xD7 is
  // the multiplication sign inside that range and has no case; characters of other scripts pass
  // unchanged.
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
  // The search covers a participant that registers before the Ranking has recorded itself in
  // OnSingletonCreated.
  Engine::Ref<Ranking> live = State().live;
  if (!live)
    if (Engine::World* world = Engine::World::CurrentOrNull()) live = world->FindFirstActive<Ranking>();
  if (!live) throw Engine::InvalidOperationError("no Ranking in the scene to re-sort the ranked players");
  live->m_scoreChanged = true;
}

int Ranking::CompareNames(const std::string& a, const std::string& b) {
  // Decoded as it goes: the sort compares names often, and most differ early.
  auto compare = [&](bool folded) {
    const auto* p = reinterpret_cast<const unsigned char*>(a.data());
    const auto* q = reinterpret_cast<const unsigned char*>(b.data());
    const auto* pe = p + a.size();
    const auto* qe = q + b.size();
    while (p < pe && q < qe) {
      char32_t x, y;
      if (*p < 0x80) x = *p++;
      else p += PlumekCore::Utils::Utf8::Decode(p, pe, x);
      if (*q < 0x80) y = *q++;
      else q += PlumekCore::Utils::Utf8::Decode(q, qe, y);
      if (folded) {
        x = Fold(x);
        y = Fold(y);
        if (x != y) return x < y ? -1 : 1;
      } else if (x != y) {
        // Same letters: lower case first, as a culture's comparison orders "anna" before "Anna".
        return x > y ? -1 : 1;
      }
    }
    // One name is a prefix of the other here, and the shorter sorts first: "Ann" before "Anna".
    if (p < pe) return 1;
    if (q < qe) return -1;
    return 0;
  };
  if (int byLetters = compare(true); byLetters != 0) return byLetters;
  return compare(false);
}

int Ranking::Compare(const RankedPlayer& x, const RankedPlayer& y) {
  if (x.Points() != y.Points()) return y.Points() > x.Points() ? 1 : -1;
  if (&x == &y) return 0;
  // Two local players (a misconfigured scene) fall through to their names, so the order stays
  // consistent for the sort.
  if (x.IsLocalPlayer() != y.IsLocalPlayer()) return x.IsLocalPlayer() ? -1 : 1;
  // The arguments are swapped to get descending names: for x "Zoe" and y "Anna" this compares
  // "Anna" with "Zoe", gives -1 and puts Zoe first.
  return CompareNames(y.GetName(), x.GetName());
}

void Ranking::SendRankingChangedEvent() {
  if (RankingChanged.Count() > 0) RankingChanged.Raise();
}

int Ranking::SortCount() { return State().sorts; }

void Ranking::SortNow() {
  auto& list = State().list;
  // Handles are resolved once, not at every comparison.
  std::vector<RankedPlayer*> players;
  players.reserve(list.size());
  for (const auto& p : list)
    if (RankedPlayer* live = p.Get()) players.push_back(live);
  std::sort(players.begin(), players.end(),
            [](const RankedPlayer* a, const RankedPlayer* b) { return Compare(*a, *b) < 0; });
  // Writing back only the resolved players also drops handles whose object is gone.
  list.assign(players.begin(), players.end());
  ++State().sorts;
  SendRankingChangedEvent();
}

void Ranking::OnLateUpdate() {
  if (!m_scoreChanged) return;
  // Cleared before sorting, so a point change made by a RankingChanged handler sets it again and
  // gets its own sort at a later late update.
  m_scoreChanged = false;
  SortNow();
}

}  // namespace PlumekGameplay
