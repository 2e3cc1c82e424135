#pragma once
/// Small text helpers shared by the save data, the preferences extension and the JSON reader.

#include <cstdint>
#include <string>
#include <string_view>

namespace PlumekCore::Utils {

/// Parses a signed decimal 64-bit integer that fills the whole text: one optional "+" or "-",
/// then one or more digits 0-9 (no spaces, no second sign). False on anything else and on
/// overflow; `out` is written only on success.
bool ParseDecimalInt64(std::string_view text, std::int64_t& out);

/// The text between double quotes, as log lines name keys and buckets ("key" ...). No escaping.
std::string Quoted(std::string_view text);

}  // namespace PlumekCore::Utils
