#pragma once
/// Writes an amount of money into a label so that it always fits its box:
///
///   PlumekGameplay::ShowMoney(*label, "$", 1310455, "");   // "$1,310,455", else smaller, else "$1.31M"
///
/// The grouped text is shown while it fits; then its letters shrink down to two thirds of the
/// label's size (or to the designer's own minimum when the label already shrinks to fit); then
/// the shortest abbreviation that fits is shown at the largest size it fits ("$1.31M", "$1.3M").

#include <cstdint>
#include <string>

#include "platform/ui/text.h"

namespace PlumekGameplay {

/// Sets `label` to prefix + the grouped amount + suffix, with its abbreviated forms to fall back on.
void ShowMoney(Engine::Text& label, const std::string& prefix, std::int64_t amount, const std::string& suffix);

}  // namespace PlumekGameplay
