#pragma once

// The line a USB microphone's page shows while the unit has not taken the user's last change
// (a write it refused or did not answer), hidden again once a later change is taken. The
// page binds it to the shown slot through its own binding, so it goes with the page's other
// connections when the key changes; binding only reads.
//
// Message thread only.

#include "core/MicrophoneWriteState.h"
#include "core/Session.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

class WriteFailedLine : public juce::Label
{
public:
    static constexpr const char* text = "The microphone did not take the last change. Check its connection.";

    WriteFailedLine()
    {
        setText (juce::translate (text), juce::dontSendNotification);
        setFont (AppFonts::getFontWithPointHeight (11.0f, 0));
        setJustificationType (juce::Justification::centred);
        setMinimumHorizontalScale (0.7f);
        setColour (textColourId, AppColours::get (64));
        setVisible (false);
    }

    /** Follows the slot's unit through `binding` and shows its current state; hidden for a
        slot without a USB microphone. */
    void bind (RecordBinding& binding, Session::DeviceSlot& slot)
    {
        if (auto* failed = microphoneWriteFailed (slot))
            binding.followAndShow (*failed, [this] (bool f)
                                   { setVisible (f); });
        else
            setVisible (false);
    }

    void lookAndFeelChanged() override { setColour (textColourId, AppColours::get (64)); }
};
