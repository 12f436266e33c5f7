/*
 * Stores each message as the last one, then passes it to the installed output or, with none
 * installed, to the platform's log, all under one mutex.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace zen {

namespace {

struct LogState {
    std::mutex mutex;
    std::string last;
    LogOutput output;
};

LogState& State()
{
    static LogState* state = new LogState; // outlives every static that logs at exit
    return *state;
}

void WriteToPlatform(LogLevel level, const std::string& message)
{
#ifdef __ANDROID__
    const int priority = level == LogLevel::Error     ? ANDROID_LOG_ERROR
                         : level == LogLevel::Warning ? ANDROID_LOG_WARN
                                                      : ANDROID_LOG_INFO;
    __android_log_write(priority, "zestora", message.c_str());
#else
    (void)level;
    std::fprintf(stderr, "zestora: %s\n", message.c_str());
#endif
}

} // namespace

void log(LogLevel level, const std::string& message)
{
    LogState& state = State();
    // Held while writing, so lines from two threads never interleave; an output must
    // not log.
    std::lock_guard lock(state.mutex);
    state.last = message;
    // The mutex is still held here, so an output that calls log(), lastLogMessage() or
    // setLogOutput() would lock it twice on one thread, which std::mutex does not allow.
    if (state.output)
        state.output(level, message);
    else
        WriteToPlatform(level, message);
}

std::string lastLogMessage()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.last;
}

LogOutput setLogOutput(LogOutput output)
{
    LogState& state = State();
    // Waits for a message being written, so the replaced output is no longer running when the
    // caller gets it back.
    std::lock_guard lock(state.mutex);
    std::swap(state.output, output);
    return output;
}

} // namespace zen
