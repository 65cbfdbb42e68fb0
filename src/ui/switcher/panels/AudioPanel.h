#pragma once

// The audio mixer window's host of the mixer panel, and the mixer panel itself. The mixer
// panel follows the switcher only while its host makes it active. Their contents (mix
// selection, channel strips, master meter, processing view) belong to the mixer's panels;
// these hold the place, the device key, the dialogues and the active flag they share.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;
class ZantorDialogues;

class MixerPanel : public juce::Component
{
public:
    MixerPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, ZantorDialogues& dialogues);

    /** True while the mixer is shown; it follows the switcher only then. */
    Property_Base<bool> active{false};

    Session& getSession() { return session; }
    Property_Base<BaseSessionInfo::UID>& getDeviceUID() { return deviceUID; }
    ZantorDialogues& getDialogues() { return dialogues; }

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    ZantorDialogues& dialogues;
};

class AudioPanel : public juce::Component
{
public:
    AudioPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, ZantorDialogues& dialogues);
    ~AudioPanel() override;

    /** Sets the mixer panel's own flag and shows it exactly while true. */
    Property_Base<bool> active{false};

    void resized() override;

    MixerPanel& getMixerPanel() { return mixerPanel; }

private:
    MixerPanel mixerPanel;
    sigslot::scoped_connection activeConnection;
};
