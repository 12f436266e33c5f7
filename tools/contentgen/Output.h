// Where the generated files go: every file is written under one content folder,
// creating subfolders (EXP/, DeleteAccount/) as needed, and the writer remembers
// the first failure so that the generator can exit with an error. Safe to call
// from several threads. Also a small
// XML property-list builder, since atlases and particles are property lists.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace zcg {

class Output {
public:
    explicit Output(std::filesystem::path root)
        : m_Root(std::move(root))
    {
    }

    void write(const std::string& name, const std::vector<unsigned char>& bytes);
    void write(const std::string& name, const std::string& text);

    bool ok() const { return m_Error.empty(); }
    const std::string& error() const { return m_Error; }
    int count() const { return m_Count; }

private:
    std::mutex m_Lock;
    std::filesystem::path m_Root;
    std::string m_Error;
    int m_Count = 0;
};

// Builds the text of an XML property list; values are added in the order given.
class PlistWriter {
public:
    PlistWriter();

    void beginDict();
    void endDict();
    void beginArray();
    void endArray();
    void key(const std::string& k);
    void string(const std::string& v);
    void integer(long long v);
    void real(double v);
    void boolean(bool v);

    std::string finish();

private:
    void line(const std::string& text);

    std::string m_Text;
    int m_Depth = 1;
};

// "%g"-like text of a real with at most six decimals and no exponent, so that
// every reader parses it the same way.
std::string realText(double v);
std::string escapeXml(const std::string& s);

} // namespace zcg
