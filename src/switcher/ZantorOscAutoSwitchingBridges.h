#pragma once

// Sends every change of the switcher's auto-switching set-up: the switcher-wide switch and
// the three values of each of the 13 items. Nothing received is routed here: the items
// reach the model only through the audio mixer state of a show.
//
// Threads: message thread only; the model's members and the connection are held, not
// owned, and outlive the set.

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorOscAudioBridges.h"
#include "switcher/ZantorOscBridgeSet.h"
#include "switcher/ZantorOscSendHold.h"
#include "transport/osc/TcpConnection.h"

#include <array>
#include <map>
#include <memory>

class ZantorOscAutoSwitchingBridges : public ZantorOscBridgeSet
{
public:
    using Items = std::array<ZantorInfo::AutoSwitchItem, ZantorInfo::numAutoSwitchItems>;

    /** The three bridges of one item, by key number 0, 1 and 2. */
    struct ItemBridges
    {
        ZantorOscBridgeList bridges;
    };

    /** Binds the switch, then items 0 to 12; sends nothing. Sends are dropped while `hold`
        is held. */
    ZantorOscAutoSwitchingBridges (Property_Base<bool>& autoSwitchingEnabled, Items& autoSwitchItems, Osc::TcpConnection& connection,
                                   ZantorOscSendHold& hold);
    ~ZantorOscAutoSwitchingBridges() override;

    /** Returns "/auto_switching/<k + 1>/<key word>" with the value as its argument(s). */
    juce::OSCMessage makeItemMessage (int k, int key, const juce::var& value) const;
    /** Sends "/auto_switching/enabled" with the switch's value. */
    void sendEnabled (bool enabled);

    /** Returns the number of bridges held. */
    size_t countBridges() const;

    std::array<std::unique_ptr<ItemBridges>, ZantorInfo::numAutoSwitchItems> items;
    std::map<int, juce::String> keyWords;

private:
    Osc::TcpConnection& connection;
    ZantorOscSendHold& sendHold;
    ZantorOscBridgeList switchBridge;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscAutoSwitchingBridges)
};
