#pragma once
/// Deals rival names from a built-in pool of 253 entries (250 distinct: English given names,
/// Chinese names in Han characters, Japanese given names in hiragana, Korean given names in
/// Hangul and gamer handles, male and female). The pool is shuffled once when the manager is set
/// up; every entry is dealt once before the same order starts again.
///
///   std::string rival = PlumekGameplay::RandomAINameManager::Instance()->GetRandomName();

#include <string>
#include <vector>

#include "core/bootstrap/scene_singleton.h"

namespace PlumekGameplay {

class RandomAINameManager : public PlumekCore::SceneSingleton<RandomAINameManager> {
public:
  RandomAINameManager();

  /// The next entry of the shuffled pool; after the last, the first again.
  std::string GetRandomName();
  /// The pool in its current order.
  const std::vector<std::string>& NameList() const { return m_nameList; }

  /// The built-in pool, in its written order.
  static const std::vector<std::string>& BuiltInPool();

protected:
  /// Seeds the engine's random generator with the millisecond tick count and shuffles the pool.
  void Init() override;

private:
  int m_currentIndex = 0;
  std::vector<std::string> m_nameList;
};

}  // namespace PlumekGameplay
