#pragma once

// The audio set-up of the Belvix USB and Arvola 5th Gen microphones: an overlay that dims the
// whole main window and holds the set-up panel in its middle. The microphone pages open it by
// setting `open`; the main component closes it when the page area turns to another device.
//
// Message thread only; the constructor and the destructor assert it.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class AudioSetupOverlay final : public juce::Component
{
public:
    /** The set-up panel's size, centred in the overlay. */
    static constexpr int panelWidth = 780, panelHeight = 422;

    /** Builds the overlay, hidden, over the session and the key of the device to set up
        (neither owned; both outlive it). */
    AudioSetupOverlay (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);
    ~AudioSetupOverlay() override;

    /** The overlay is visible exactly while this is true. */
    Property_Base<bool> open{false};

    /** Returns where the set-up panel sits for the overlay's current size. */
    juce::Rectangle<int> getPanelBounds() const;

    /** Dims everything under it: palette colour 0 at alpha 0x99. */
    void paint (juce::Graphics&) override;

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    sigslot::scoped_connection openConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSetupOverlay)
};
