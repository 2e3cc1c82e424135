/*
 * Flattens the rival name groups into one list, shuffles each manager's own copy in Init and deals
 * from that copy through an index that wraps.
 */
#include "gameplay/ranking/random_ai_name_manager.h"

#include "core/extensions/list_extensions.h"
#include "gameplay/ranking/rival_names.h"
#include "platform/scene/time.h"

namespace PlumekGameplay {

RandomAINameManager::RandomAINameManager() : m_nameList(BuiltInPool()) {}

const std::vector<std::string>& RandomAINameManager::BuiltInPool() {
  static const std::vector<std::string> s_pool = [] {
    std::vector<std::string> pool;
    for (const RivalNameGroup& group : RivalNameGroups()) pool.insert(pool.end(), group.names.begin(), group.names.end());
    return pool;
  }();
  return s_pool;
}

void RandomAINameManager::Init() {
  Engine::Random::Seed(static_cast<uint64_t>(Engine::Clock::TickCountMs()));
  PlumekCore::Extensions::ListExtensions::Shuffle(m_nameList);
}

std::string RandomAINameManager::GetRandomName() {
  std::string name = m_nameList.at(static_cast<size_t>(m_currentIndex));
  m_currentIndex += 1;
  // Wrapping now keeps the index valid for the next call: after dealing entry 252 of 253 it
  // becomes 253 and returns to 0.
  if (m_currentIndex >= static_cast<int>(m_nameList.size())) m_currentIndex = 0;
  return name;
}

}  // namespace PlumekGameplay
