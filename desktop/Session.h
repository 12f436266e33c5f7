// Recorded sessions are every front end's (shell/Session.h): the desktop records and
// replays them under these names.
#pragma once

#include "desktop/Result.h"
#include "shell/Session.h"

namespace desktop {

using shell::InputEvent;
using shell::kMaxSessionLineBytes;
using shell::InputType;
using shell::LoadSession;
using shell::Session;
using shell::SessionHeader;
using shell::SessionWriter;

} // namespace desktop
