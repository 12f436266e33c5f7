// A scratch folder for fuzz targets that hand their input to a reader as a file: made
// once per process and reused for every input, in TMPDIR when it is set (scripts/fuzz.sh
// gives each run one of its own, which it removes however the run ends) or else on
// /dev/shm when there is one, so the many writes stay in memory. The folder goes at
// exit; a crash skips that, which is why the script's own folder is the sure way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

inline std::string ScratchBase()
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp == '/')
        return tmp;
    return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

inline const std::string& Folder(const char* name)
{
    static const std::string path = [name] {
        std::string pattern = ScratchBase() + "/zestora-" + name + "-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/";
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }) == 0;
    }();
    (void)removedAtExit;
    return path;
}

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        std::abort();
}

} // namespace fuzz
