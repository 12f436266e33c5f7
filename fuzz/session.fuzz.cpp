// Fuzz target: recorded sessions, loaded as a replay loads them. A session is a
// reason or a header with its events; never a crash on a damaged or hostile file.
#include "desktop/Session.h"
#include "fuzz/support/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::Folder("session") + "session.rec";
    fuzz::WriteFile(file, data, size);
    const auto session = desktop::LoadSession(file);
    if (!session && session.failure().message.empty())
        __builtin_trap(); // a refusal always says why
    return 0;
}
