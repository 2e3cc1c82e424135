#pragma once
/// Success, or the message of a failure: the form without a value of the project's one result type
/// (platform/scene/result.h).

#include "platform/scene/result.h"

namespace Engine {

/// `Status::Ok()`, `Status::Fail("what went wrong")` or `return Engine::Fail("...")`; test it as a
/// bool and read `Error()`.
using Status = Result<void>;

}  // namespace Engine
