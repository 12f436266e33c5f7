// How a front end says that something failed (the desktop's everywhere in desktop/).
//
// A Failure is one line for the player (without the "zestora: " every message of the
// binary starts with) and the exit status the binary ends with if it gives up there.
// Result<T> is a value or the Failure that kept it from being made; Result<> is done
// or a Failure. Warnings the run goes on after are not failures: they are written
// where they happen.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace shell {

// The binary's exit statuses (its --help says them too).
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadCommandLine = 2;

struct Failure {
    std::string message;
    int exitStatus = kExitFailed;
};

template <typename T = void>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_State(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Failure failure)
        : m_State(std::in_place_index<1>, std::move(failure))
    {
    }

    bool ok() const { return m_State.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& operator*() { return std::get<0>(m_State); }
    const T& operator*() const { return std::get<0>(m_State); }
    T* operator->() { return &std::get<0>(m_State); }
    const T* operator->() const { return &std::get<0>(m_State); }
    const Failure& failure() const { return std::get<1>(m_State); }

private:
    std::variant<T, Failure> m_State;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure)
        : m_Failure(std::move(failure))
    {
    }

    bool ok() const { return !m_Failure; }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *m_Failure; }

private:
    std::optional<Failure> m_Failure;
};

// The failure's line, or "" when it went well: for a message that shows either.
template <typename T>
std::string MessageOf(const Result<T>& result)
{
    return result ? std::string() : result.failure().message;
}

} // namespace shell
