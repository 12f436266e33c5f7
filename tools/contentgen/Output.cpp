// File output and property-list text (see Output.h).
#include "tools/contentgen/Output.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace zcg {

// Writes generated files and builds property-list text. Every write takes one lock for its whole
// length, and once m_Error is set later calls return at once, so the message keeps naming the
// first cause and m_Count holds only completed files. PlistWriter appends indented lines to one
// string; begin and end calls move m_Depth, so callers must pair them and put a key before each
// value in a dict. finish adds the closing tag to a copy.
void Output::write(const std::string& name, const std::vector<unsigned char>& bytes)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Error.empty())
        return;
    const std::filesystem::path path = m_Root / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        m_Error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failure at that late point also reaches the
    // check below.
    out.close();
    if (!out) {
        m_Error = "cannot write " + path.string();
        return;
    }
    ++m_Count;
}

void Output::write(const std::string& name, const std::string& text)
{
    write(name, std::vector<unsigned char>(text.begin(), text.end()));
}

PlistWriter::PlistWriter()
{
    m_Text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n";
}

void PlistWriter::line(const std::string& text)
{
    m_Text.append(static_cast<size_t>(m_Depth) * 2, ' ');
    m_Text += text;
    m_Text += '\n';
}

void PlistWriter::beginDict()
{
    line("<dict>");
    ++m_Depth;
}

void PlistWriter::endDict()
{
    // The depth drops before the line is written, so the closing tag lines up with its opening
    // tag.
    --m_Depth;
    line("</dict>");
}

void PlistWriter::beginArray()
{
    line("<array>");
    ++m_Depth;
}

void PlistWriter::endArray()
{
    --m_Depth;
    line("</array>");
}

void PlistWriter::key(const std::string& k)
{
    line("<key>" + escapeXml(k) + "</key>");
}
void PlistWriter::string(const std::string& v)
{
    line("<string>" + escapeXml(v) + "</string>");
}
void PlistWriter::integer(long long v)
{
    line("<integer>" + std::to_string(v) + "</integer>");
}
void PlistWriter::real(double v)
{
    line("<real>" + realText(v) + "</real>");
}
void PlistWriter::boolean(bool v)
{
    line(v ? "<true/>" : "<false/>");
}

std::string PlistWriter::finish()
{
    return m_Text + "</plist>\n";
}

std::string realText(double v)
{
    // Anything that would round to zero becomes plain zero, so -0.0000001 does not print with a
    // minus sign.
    if (std::fabs(v) < 5e-7)
        v = 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    // Stripping stops at the decimal point: 100.000000 becomes "100." and then "100", while
    // 0.250000 becomes "0.25".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string escapeXml(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace zcg
