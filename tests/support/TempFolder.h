// A temporary folder of its own for each test (tests run in parallel processes),
// removed with everything in it when the test ends. The name may carry non-ASCII
// characters, as players' folders do.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zen::test {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "zestora")
    {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return file(name); }
    std::string file(const std::string& name) const { return (m_Path / name).string(); }

    // Writes bytes to a file below the folder, making the folders on the way.
    std::string write(const std::string& name, std::string_view bytes) const
    {
        const std::filesystem::path file = m_Path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_Path;
};

} // namespace zen::test
