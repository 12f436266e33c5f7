// The summary line is every front end's (shell/Summary.h).
#pragma once

#include "shell/Summary.h"

namespace desktop {

using shell::FormatSummary;
using shell::ReadSummary;
using shell::RunSummary;

} // namespace desktop
