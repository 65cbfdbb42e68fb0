#include "ui/common/InteractionHold.h"

#include <unordered_map>
#include <utility>

namespace
{
/** Holds per flag; a flag has an entry only while it is held. */
std::unordered_map<const Property_Base<bool>*, int>& interactionHoldCounts()
{
    static std::unordered_map<const Property_Base<bool>*, int> counts;
    return counts;
}
} // namespace

InteractionHold::~InteractionHold()
{
    release();
}

void InteractionHold::hold (Property_Base<bool>& flag)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    if (held == &flag)
        return;

    release();
    held = &flag;
    ++interactionHoldCounts()[held];
    flag.set (false);
}

void InteractionHold::release()
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    if (held == nullptr)
        return;

    auto* flag = std::exchange (held, nullptr);
    auto& counts = interactionHoldCounts();
    if (const auto entry = counts.find (flag); entry != counts.end() && --entry->second > 0)
        return;
    counts.erase (flag);

    // Last, so that a slot of the flag that opens another dialog counts from a clean state.
    flag->set (true);
}
