#pragma once

// The record and stream status of the followed switcher, 232 x 66: a "REC" and a "LIVE"
// mark, each lit while the switcher records or streams, with the running times under them.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class Session;

class RecStreamViewPanel : public juce::Component
{
public:
    RecStreamViewPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID);
    ~RecStreamViewPanel() override;

    void paint (juce::Graphics& g) override;

    bool isRecording() const { return recording; }
    bool isLive() const { return live; }

private:
    void follow (BaseSessionInfo::UID key);
    void readState();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    BaseSessionInfo::UID followed = emptySessionKey;
    bool recording = false;
    bool live = false;
    juce::String recordTime;
    juce::String streamTime;
    sigslot::scoped_connection keyConnection;
    std::vector<sigslot::scoped_connection> deviceConnections;
};
