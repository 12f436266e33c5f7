// A broken promise found by a fuzz target: says which one on standard error, then
// ends the run as a crash does, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, promise)                                                              \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, promise);       \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)
