#pragma once
/// Base64 of the save records: the standard alphabet with "=" padding, no line breaks.

#include <string>
#include <string_view>

#include "platform/scene/status.h"

namespace PlumekCore::Utils::Base64 {

/// Appends the Base64 text of `bytes` to `out`.
void Encode(std::string_view bytes, std::string& out);

/// Decodes Base64 text into `out` (replaced; a buffer the caller may reuse). Refuses characters
/// outside the alphabet, a length that is not a multiple of 4 and padding anywhere but the end; the
/// failure names the offset, and `out` is then empty.
Engine::Status Decode(std::string_view text, std::string& out);

}  // namespace PlumekCore::Utils::Base64
