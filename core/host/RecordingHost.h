// A scriptable host for tests and the headless stage.
//
// It offers every operation of kHostOperations under its declared signature; a call
// with another name, signature or argument count fails its lookup, as it would on a
// real host.
// Every call is recorded in order, including the skipped ones (marked so). Answers
// of int operations come, in this order, from the operation's queue of scripted
// answers, its steady answer, or the default answer. Any operation can be removed
// (its lookups fail) and put back. An observer can run on every call made, e.g. to
// deliver the host callback a real host would send.
#pragma once

#include "core/host/HostBackend.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class RecordingHost final : public HostBackend {
public:
    struct Call {
        std::string method;
        std::string signature;
        std::vector<int> args;
        bool skipped = false; // the lookup failed; nothing was called
        bool operator==(const Call&) const = default;
    };

    std::optional<int> callStatic(std::string_view method, std::string_view signature,
                                  std::span<const int> args) override;

    void setDefaultAnswer(int value) { m_DefaultAnswer = value; }
    void setAnswer(const std::string& method, int value) { m_SteadyAnswers[method] = value; }
    // Answered one per call before the steady or default answer applies again.
    void queueAnswers(const std::string& method, std::vector<int> answers);

    void removeOperation(const std::string& method) { m_Removed.insert(method); }
    void restoreOperation(const std::string& method) { m_Removed.erase(method); }

    // Runs after every call that was made (not for skipped ones), with its record.
    void setObserver(std::function<void(const Call&)> observer) { m_Observer = std::move(observer); }

    const std::vector<Call>& calls() const { return m_Calls; }
    // Names of the calls made, in order; skipped ones are left out.
    std::vector<std::string> madeCalls() const;
    std::vector<std::string> skippedCalls() const;
    int countOf(const std::string& method) const;
    void clearCalls() { m_Calls.clear(); }

private:
    bool provides(std::string_view method, std::string_view signature, std::size_t argCount) const;
    int answerFor(const std::string& method);

    std::vector<Call> m_Calls;
    std::map<std::string, std::deque<int>> m_QueuedAnswers;
    std::map<std::string, int> m_SteadyAnswers;
    std::set<std::string> m_Removed;
    std::function<void(const Call&)> m_Observer;
    int m_DefaultAnswer = 0;
};
