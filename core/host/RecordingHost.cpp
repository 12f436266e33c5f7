// The scriptable recording host.
#include "core/host/RecordingHost.h"

#include "core/host/HostBridge.h"

#include <algorithm>

std::optional<int> RecordingHost::callStatic(std::string_view method, std::string_view signature,
                                             std::span<const int> args)
{
    // The views and the span may end with the call, so the record takes its own copies.
    Call call{std::string(method), std::string(signature), std::vector<int>(args.begin(), args.end())};
    // A failed lookup is recorded and returns before answerFor, so it uses up no queued answer and
    // the observer does not run.
    if (!provides(method, signature, args.size())) {
        call.skipped = true;
        m_Calls.push_back(std::move(call));
        return std::nullopt;
    }
    // The answer is settled before the observer runs, so answers it queues serve later calls only.
    // A "V" operation takes nothing from the queue.
    const int answer = signature.ends_with(")I") ? answerFor(call.method) : 0;
    // Stored before the observer runs, so calls it makes in turn are listed after this one. It is
    // copied, not moved, because the observer still needs it.
    m_Calls.push_back(call);
    // The observer may call the bridge again or replace itself: it runs from a copy,
    // with a copy of the record.
    if (m_Observer) {
        const auto observer = m_Observer;
        observer(call);
    }
    return answer;
}

void RecordingHost::queueAnswers(const std::string& method, std::vector<int> answers)
{
    // New answers go behind those still waiting: queueing {1} and then {2, 3} answers 1, 2, 3.
    auto& queue = m_QueuedAnswers[method];
    queue.insert(queue.end(), answers.begin(), answers.end());
}

std::vector<std::string> RecordingHost::madeCalls() const
{
    std::vector<std::string> names;
    for (const Call& call : m_Calls)
        if (!call.skipped)
            names.push_back(call.method);
    return names;
}

std::vector<std::string> RecordingHost::skippedCalls() const
{
    std::vector<std::string> names;
    for (const Call& call : m_Calls)
        if (call.skipped)
            names.push_back(call.method);
    return names;
}

int RecordingHost::countOf(const std::string& method) const
{
    return static_cast<int>(std::count_if(m_Calls.begin(), m_Calls.end(),
                                          [&](const Call& call) { return !call.skipped && call.method == method; }));
}

bool RecordingHost::provides(std::string_view method, std::string_view signature, const std::size_t argCount) const
{
    // Removal goes by name alone and is tested first, so a removed operation fails whatever its
    // signature.
    return !m_Removed.contains(std::string(method)) && IsHostOperation(method, signature, argCount);
}

int RecordingHost::answerFor(const std::string& method)
{
    // With {2, 1} queued and a steady answer of 5, calls get 2, 1, 5, 5. A drained queue stays in
    // the map, so the empty test is needed before front().
    if (auto queued = m_QueuedAnswers.find(method); queued != m_QueuedAnswers.end() && !queued->second.empty()) {
        const int answer = queued->second.front();
        queued->second.pop_front();
        return answer;
    }
    if (auto steady = m_SteadyAnswers.find(method); steady != m_SteadyAnswers.end())
        return steady->second;
    return m_DefaultAnswer;
}
