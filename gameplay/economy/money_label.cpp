#include "gameplay/economy/money_label.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/utils/number_format.h"

namespace PlumekGameplay {

void ShowMoney(Engine::Text& label, const std::string& prefix, std::int64_t amount, const std::string& suffix) {
  if (!label.m_bestFit) {
    // Smaller than two thirds of its size a balance reads as a different, lesser kind of text; an
    // abbreviation at a good size reads better.
    label.m_bestFit = true;
    label.m_minFontSize = std::max(1, label.m_fontSize * 2 / 3);
  }
  std::vector<std::string> shorter;
  for (const std::string& form : PlumekCore::Utils::AbbreviatedForms(amount)) shorter.push_back(prefix + form + suffix);
  label.SetText(prefix + PlumekCore::Utils::FormatGrouped(amount) + suffix, std::move(shorter));
}

}  // namespace PlumekGameplay
