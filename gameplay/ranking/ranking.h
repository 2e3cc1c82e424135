#pragma once
/// The live ranking: every RankedPlayer registers here, and one shared list is kept sorted best
/// first. Any number of point changes within a frame cost one sort, after the frame's updates,
/// followed by one RankingChanged.
///
/// Order: more points first; on equal points the local player first, then names in descending
/// order ("Zoe" before "Anna"). Names are compared the same way on every device: letters by
/// their code points with case folded, then lower case before upper case, then byte by byte
/// (an invariant ordering rather than the device's locale, so the ranking reads the same
/// everywhere). The sort is not stable.
///
/// The single instance must be in the scene before participants register or score: those calls
/// reach it but never create it.

#include <string>
#include <vector>

#include "core/bootstrap/scene_singleton.h"
#include "gameplay/ranking/ranked_player.h"
#include "platform/scene/event.h"

namespace PlumekGameplay {

class Ranking : public PlumekCore::SceneSingleton<Ranking> {
public:
  using BasicDelegate = Engine::Event<void()>;
  /// After each re-sort.
  static inline Engine::StaticEvent<void()> RankingChanged;

  /// The shared list, in ranking order after each re-sort.
  static const std::vector<Engine::Ref<RankedPlayer>>& RankedPlayers();
  /// Appends a participant unless listed, then asks for a re-sort.
  static void RegisterElement(RankedPlayer* rankedElement);
  /// Removes a listed participant; no re-sort, no event.
  static void DeregisterElement(RankedPlayer* rankedElement);
  /// Empties the list; no re-sort, no event.
  static void Clear();
  /// Asks the single instance for a re-sort after this frame's updates; throws
  /// InvalidOperationError when there is no ranking in the scene.
  static void ScoreChanged();
  /// The ranking order: negative puts x first.
  static int Compare(const RankedPlayer& x, const RankedPlayer& y);
  /// -1, 0 or 1 as `a` sorts before, with or after `b` by the name rule above.
  static int CompareNames(const std::string& a, const std::string& b);
  static void SendRankingChangedEvent();

  /// Number of re-sorts so far (for tests and benchmarks).
  static int SortCount();
  /// Sorts the list now and raises RankingChanged (what the late step does when a sort is due).
  static void SortNow();

  void OnLateUpdate() override;

protected:
  void Init() override {}
  void OnSingletonCreated() override;

private:
  bool m_scoreChanged = false;
};

}  // namespace PlumekGameplay
