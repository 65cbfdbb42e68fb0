#pragma once

// The frame of the switcher's audio mixer window that holds the mixer: a dark rounded
// background, the mixer over its whole area, and its own on/off state passed on, so the
// mixer is shown, and follows the switcher, only while the window makes this panel active.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/panels/mixer/MixerPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;
class ZantorDialogues;

class AudioPanel : public juce::Component
{
public:
    /** Builds the mixer hidden with the same arguments; `dialogues` is where the mixer's
        processing pages prompt. */
    AudioPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, ZantorDialogues& dialogues);
    ~AudioPanel() override;

    /** Sets the mixer's own flag and shows it exactly while true. */
    Property_Base<bool> active{false};

    void paint (juce::Graphics&) override;
    void resized() override;

    MixerPanel& getMixerPanel() { return *mixer; }

private:
    void activeChanged (bool on);

    std::unique_ptr<MixerPanel> mixer;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPanel)
};
