// The desktop's failures are the front ends' own (shell/Result.h), under the names
// desktop/ has always used.
#pragma once

#include "shell/Result.h"

namespace desktop {

using shell::Failure;
using shell::kExitBadCommandLine;
using shell::kExitDone;
using shell::kExitFailed;
using shell::MessageOf;
using shell::Result;

} // namespace desktop
