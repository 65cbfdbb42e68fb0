/*
 * Turns each change of the auto-switching switch, or of an item's enabled flag, priority or links
 * mask, into one OSC message. The constructor ties a bridge to each property; an item's change
 * runs through its lambda into makeItemMessage, the switch's through sendEnabled. Both paths look
 * at the send hold at the moment of the change, so a change made under the hold is not sent later.
 */
#include "switcher/ZantorOscAutoSwitchingBridges.h"

#include "switcher/ZantorOscUtilities.h"
#include "sync/OSCPropertyBridge.h"

ZantorOscAutoSwitchingBridges::ZantorOscAutoSwitchingBridges (Property_Base<bool>& autoSwitchingEnabled, Items& autoSwitchItems,
                                                              Osc::TcpConnection& c, ZantorOscSendHold& hold)
    : connection (c)
    , sendHold (hold)
{
    // These numbers must match the keys the item lambdas below pass to sendItem, since
    // makeItemMessage finds the address word by them.
    keyWords = {{0, "enabled"}, {1, "priority"}, {2, "links_mask"}};

    switchBridge.push_back (std::make_unique<ZantorOscOwned<OSCPropertyBridge<bool, bool>>> (&autoSwitchingEnabled, [this] (bool on)
                                                                                             { sendEnabled (on); }));

    for (int k = 0; k < ZantorInfo::numAutoSwitchItems; ++k)
    {
        auto& item = autoSwitchItems[(size_t)k];
        auto bridges = std::make_unique<ItemBridges>();
        // Captures k by value and is copied into the item's three bridges, which outlive this loop
        // pass.
        const auto sendItem = [this, k] (int key, const juce::var& value)
        {
            if (!sendHold.isHeld())
                connection.send (makeItemMessage (k, key, value));
        };
        bridges->bridges.push_back (std::make_unique<ZantorOscOwned<OSCPropertyBridge<bool, bool>>> (&item.enabled, [sendItem] (bool on)
                                                                                                     { sendItem (0, juce::var (on)); }));
        bridges->bridges.push_back (std::make_unique<ZantorOscOwned<OSCPropertyBridge<ZantorInfo::AutoSwitchingPriority, ZantorInfo::AutoSwitchingPriority>>> (
            &item.priority, [sendItem] (ZantorInfo::AutoSwitchingPriority priority)
            { sendItem (1, juce::var ((int)priority)); }));
        // The cast keeps all 64 bits: a mask with only bit 63 set travels as the lowest negative
        // int64.
        bridges->bridges.push_back (std::make_unique<ZantorOscOwned<OSCPropertyBridge<uint64_t, uint64_t>>> (&item.linksMask, [sendItem] (uint64_t mask)
                                                                                                             { sendItem (2, juce::var ((juce::int64)mask)); }));
        items[(size_t)k] = std::move (bridges);
    }
}

ZantorOscAutoSwitchingBridges::~ZantorOscAutoSwitchingBridges() = default;

// The key must be 0, 1 or 2. Item 2 with key 1 gives "/auto_switching/3/priority", as
// appendIndexSegment adds the one-based number with a slash on both sides.
juce::OSCMessage ZantorOscAutoSwitchingBridges::makeItemMessage (int k, int key, const juce::var& value) const
{
    const auto word = keyWords.find (key);
    jassert (word != keyWords.end());
    juce::OSCMessage message{juce::OSCAddressPattern (appendIndexSegment ("/auto_switching", k) + (word != keyWords.end() ? word->second : juce::String()))};
    appendVarArgument (message, value);
    return message;
}

void ZantorOscAutoSwitchingBridges::sendEnabled (bool enabled)
{
    if (sendHold.isHeld())
        return;
    juce::OSCMessage message{juce::OSCAddressPattern ("/auto_switching/enabled")};
    appendVarArgument (message, juce::var (enabled));
    connection.send (message);
}

// With all 13 items bound this gives 1 + 13 * 3 = 40; an empty entry counts as nothing.
size_t ZantorOscAutoSwitchingBridges::countBridges() const
{
    size_t count = switchBridge.size();
    for (const auto& item : items)
        if (item != nullptr)
            count += item->bridges.size();
    return count;
}
