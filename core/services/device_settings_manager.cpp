/*
 * Derives the lower-case language and upper-case region from LANG once, at construction, so later
 * changes to the environment are not picked up.
 */
#include "core/services/device_settings_manager.h"

#include <cctype>
#include <cstdlib>

namespace PlumekCore {

DeviceSettings::DeviceSettings() {
  const char* lang = std::getenv("LANG");
  ParseLocale(lang != nullptr ? lang : "", m_languageCode, m_region);
}

void DeviceSettings::ParseLocale(const std::string& locale, std::string& language, std::string& region) {
  // With neither '.' nor '@' present the search gives npos, and substr keeps the whole text.
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  language.clear();
  region.clear();
  if (base.empty() || base == "C" || base == "POSIX") {
    language = "en";
    return;
  }
  size_t split = base.find_first_of("_-");
  language = base.substr(0, split);
  if (split != std::string::npos) region = base.substr(split + 1);
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "_GB" leaves the language empty, so it becomes "en" while the region stays "GB".
  if (language.empty()) language = "en";
}

}  // namespace PlumekCore
