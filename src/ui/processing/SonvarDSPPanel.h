#pragma once

// The simple view of a source's voice processing: three large knobs, "Depth", "Sparkle"
// and "Punch", from 0 to 100. It follows the processor panels' binding contract without
// their shape: while `active`, record changes move the knobs and `processing` greys them;
// the host's pullRotaryValues is the one way a turned knob reaches the record. The host
// shows and hides the panel. Message thread only.

#include "switcher/AudioInputSource.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Returns the face icon of a tone amount knob: 0 depth, 1 sparkle, 2 punch. */
std::unique_ptr<juce::Drawable> makeToneAmountIcon (int which);

class SonvarDSPPanel : public juce::Component
{
public:
    /** A knob with its icon in the face and its name below, the first letter in bold. */
    class Rotary : public juce::Slider
    {
    public:
        Rotary (const juce::String& name, std::unique_ptr<juce::Drawable> icon, const juce::Font& font, int iconInset, juce::Point<int> iconOffset);

        const juce::String name;
        /** The value arc's colour. */
        juce::Colour arcColour;

        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        const juce::Font font;
        const int iconInset;
        const juce::Point<int> iconOffset;
    };

    explicit SonvarDSPPanel (const juce::Font& font);
    ~SonvarDSPPanel() override;

    Property_Base<bool> active{false};
    ZantorAudioRecords::DspBlock settings;

    std::unique_ptr<Rotary> depth;
    std::unique_ptr<Rotary> sparkle;
    std::unique_ptr<Rotary> punch;

    /** Copies the knob values into the record where they differ. */
    void pullRotaryValues();

    void resized() override;

private:
    void bind (bool shouldBind);
    void setEnabledLook (bool on);

    RecordBinding bindings;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SonvarDSPPanel)
};
