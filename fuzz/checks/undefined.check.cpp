// A planted fault that scripts/fuzz.sh must find before it trusts a campaign: a signed
// overflow on the input "overflow". Built twice, as the targets are and with recovery
// on, so that both ways a report can show (an ended run, a line in the log) are seen.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
volatile int g_Big = INT_MAX;
volatile int g_Sink = 0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 8 && std::memcmp(data, "overflow", 8) == 0)
        g_Sink = g_Big + static_cast<int>(size);
    return 0;
}
