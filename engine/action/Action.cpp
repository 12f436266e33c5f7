#include "engine/action/Action.h"

#include <algorithm>
#include <array>
#include <new>

namespace zen {

namespace {
std::size_t g_LiveActions = 0;

// Sanitizer builds take every action from the heap, so that a use after its end is
// still caught there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Free blocks by size class (multiples of 16 bytes up to kLargestPooled), each list
// threaded through the blocks themselves. Blocks are never handed back to the heap: the
// pool holds what the busiest moment needed. One pool a thread, so no locks.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestPooled = 512;
constexpr std::size_t kBlocksPerChunk = 64;

struct FreeBlock {
    FreeBlock* next;
};

thread_local std::array<FreeBlock*, kLargestPooled / kGrain + 1> t_FreeBlocks{};

std::size_t sizeClass(std::size_t size)
{
    return (size + kGrain - 1) / kGrain;
}

void refill(std::size_t sizeClassIndex)
{
    const std::size_t blockSize = sizeClassIndex * kGrain;
    auto* chunk = static_cast<unsigned char*>(::operator new(blockSize* kBlocksPerChunk));
    for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        block->next = t_FreeBlocks[sizeClassIndex];
        t_FreeBlocks[sizeClassIndex] = block;
    }
}

} // namespace

void* Action::operator new(std::size_t size)
{
    if (!kPooled || size > kLargestPooled) {
        return ::operator new(size);
    }
    const std::size_t index = sizeClass(size);
    if (!t_FreeBlocks[index]) {
        refill(index);
    }
    FreeBlock* block = t_FreeBlocks[index];
    t_FreeBlocks[index] = block->next;
    return block;
}

void Action::operator delete(void* block, std::size_t size) noexcept
{
    if (!block) {
        return;
    }
    if (!kPooled || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    const std::size_t index = sizeClass(size);
    freed->next = t_FreeBlocks[index];
    t_FreeBlocks[index] = freed;
}

Action::Action()
{
    ++g_LiveActions;
}
Action::~Action()
{
    --g_LiveActions;
}
std::size_t Action::liveCount()
{
    return g_LiveActions;
}

void Action::startWithTarget(Node* target)
{
    m_Target = target;
    m_OriginalTarget = target;
}

void Action::stop()
{
    m_Target = nullptr;
}

bool ActionInterval::initWithDuration(float duration)
{
    m_Duration = std::max(duration, 0.0f);
    m_Elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_Elapsed = 0.0;
}

void ActionInterval::step(float dt)
{
    m_Elapsed += dt;
    advance(m_Elapsed);
}

void ActionInterval::advance(double seconds)
{
    double t = (m_Duration > 0.0f && seconds < m_Duration) ? seconds / m_Duration : 1.0;
    update(static_cast<float>(std::max(0.0, t)));
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_Done = false;
}

void ActionInstant::step(float dt)
{
    (void)dt;
    m_Done = true;
    update(1.0f);
}

} // namespace zen
