// Reading a fuzz input as a stream of choices: whole numbers in a range, floats of any
// bits, bytes up to a separator. Past the end every read answers zero, so any input,
// however short, is a complete program of choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_Data(data)
        , m_Size(size)
    {
    }

    bool empty() const { return m_Pos >= m_Size; }

    std::uint8_t byte() { return m_Pos < m_Size ? m_Data[m_Pos++] : 0; }

    std::uint32_t u32()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return value;
    }

    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    std::int64_t i64() { return static_cast<std::int64_t>(std::uint64_t(u32()) << 32 | u32()); }

    // Any bits, NaN and infinities included.
    float anyFloat()
    {
        const std::uint32_t bits = u32();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Bytes up to the next `separator` (not included) or the end.
    std::string text(char separator)
    {
        std::string out;
        while (m_Pos < m_Size && m_Data[m_Pos] != static_cast<std::uint8_t>(separator))
            out.push_back(static_cast<char>(m_Data[m_Pos++]));
        if (m_Pos < m_Size)
            ++m_Pos;
        return out;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
};

} // namespace fuzz
