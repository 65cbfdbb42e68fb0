#pragma once

// Polls one switcher's level meters over an OSC connection of its own while metering is
// enabled: about 30 requests a second carry the two request masks, and each reply's blob is
// decoded into the meter table.
//
// Threads: the "ZantorOscMetersClient" time-slice thread sends the requests (it reads the
// masks whole and sends through the connection, which locks its own socket). The message
// thread sets host and meteringEnabled and runs handleReply.

#include "switcher/ZantorMetersClient.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "transport/osc/TcpConnection.h"

#include <juce_events/juce_events.h>

#include <vector>

class ZantorOscMetersClient : public ZantorMetersClient,
                              public juce::TimeSliceThread,
                              public juce::TimeSliceClient
{
public:
    /** Connects its slots and starts its thread; nothing is polled until metering is on. */
    explicit ZantorOscMetersClient (Osc::TcpConnection::Settings settings = {}, Clock& clock = Clock::system());
    ~ZantorOscMetersClient() override;

    /** The switcher's IPv4 address text; takes effect at the next enabling. */
    Property_Base<juce::String> host;
    Osc::TcpConnection connection;
    const int requestRate = 30;

    /** Stops polling and disconnects; with on and a usable host connects and polls again. */
    void setConnected (bool on);

    /** Sends one request; returns the milliseconds to the next. */
    int useTimeSlice() override;

    /** Decodes a "/meters/reply" into the table; false for anything else or a short reply. */
    bool handleReply (juce::OSCMessage message);

    /** Returns the 16 request bytes: the two masks, little-endian. */
    juce::MemoryBlock requestBlob() const;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscMetersClient)
};
