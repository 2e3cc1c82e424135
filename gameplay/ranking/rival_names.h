#pragma once
/// The rival names of the built-in pool, in ten groups.

#include <string>
#include <vector>

namespace PlumekGameplay {

struct RivalNameGroup {
  const char* what;
  std::vector<std::string> names;
};

/// The groups in pool order: male groups first, then female.
const std::vector<RivalNameGroup>& RivalNameGroups();

}  // namespace PlumekGameplay
