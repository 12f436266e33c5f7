// Fuzz target: the settings file, opened by the settings store as a start-up opens
// it. Every value is read under every type; a file that is not a settings file is
// moved aside, which is then cleared away for the next input.
#include "engine/storage/SettingsStore.h"
#include "fuzz/support/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string folder = fuzz::Folder("settings");
    const std::string file = folder + "settings.txt";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    fuzz::WriteFile(file, data, size);

    zen::SettingsStore& store = zen::SettingsStore::instance();
    store.setProblemHandler([](zen::SettingsStore::Problem, const std::string&) {});
    store.open(file);
    for (const char* key : {"Mode1_Record", "Mode2_Record", "Top_Level", "Music", "Sound", "TipsTime", ""}) {
        (void)store.getIntegerForKey(key, -1);
        (void)store.getBoolForKey(key, true);
        (void)store.getFloatForKey(key, 0.5f);
        (void)store.getStringForKey(key, "none");
        (void)store.hasKey(key);
    }
    store.close();
    return 0;
}
