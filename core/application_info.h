#pragma once
/// Facts about the application build that stored data records.

#include <string_view>

namespace PlumekCore {

/// The application's embedded version, written into every bucket record and the usage statistics.
inline constexpr std::string_view APPLICATION_VERSION = "0.0.1.0";

}  // namespace PlumekCore
