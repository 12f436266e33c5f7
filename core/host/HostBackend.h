// The one seam between the game and its host application.
//
// A host answers static operations looked up by name and JNI-style signature
// ("(II)V", "()I"): every operation the game uses takes only ints and returns void
// or an int. Back ends: JniHost (core/host/jni/, a real Java VM), DesktopHost
// (desktop/host/) and RecordingHost (tests and the headless stage).
#pragma once

#include <optional>
#include <span>
#include <string_view>

class HostBackend {
public:
    virtual ~HostBackend() = default;

    // Looks the operation up and, when found, calls it with `args`. nullopt when the
    // lookup failed (nothing was called); otherwise the int result, 0 for "V" ones.
    virtual std::optional<int> callStatic(std::string_view method, std::string_view signature,
                                          std::span<const int> args) = 0;
};
