// Fuzz target: the desktop's leaderboards file, read as the desktop host reads it
// when it starts over a data folder that holds it.
#include "desktop/host/DesktopHost.h"
#include "engine/io/FileUtils.h"
#include "fuzz/support/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string folder = fuzz::Folder("leaderboards");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    fuzz::WriteFile(folder + "leaderboards.txt", data, size);
    zen::FileUtils::instance().setWritablePath(folder);

    DesktopHost host(
        DesktopHostOptions{}, {}, {}, [](const std::string&) {}, [](int, int) {});
    for (int board = -1; board <= 3; ++board)
        (void)host.bestScore(board);
    return 0;
}
