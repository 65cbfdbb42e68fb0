#pragma once

// The Processing page of the console configuration: two large buttons that ask the panel to
// open the master processors window at the compressor-limiter or the output delay. The page
// writes nothing to the console. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/console/processors/MasterProcessors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MasterProcessingConfig : public juce::Component
{
public:
    /** A processor's button: its name on a shaded face that darkens while pressed. */
    class ProcButton : public juce::Button
    {
    public:
        explicit ProcButton (int type);

        /** Returns the face colour painted for the pressed state or not. */
        static juce::Colour faceColour (bool down);

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Label label;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcButton)
    };

    /** Emits `openProcessor` on a click; follows `mainViewAccessible` for screen readers. */
    MasterProcessingConfig (sigslot::signal<MasterProcType>& openProcessor, Property_Base<bool>& mainViewAccessible);

    ProcButton& getButton (int type) { return *buttons[(size_t)type]; }

    void resized() override;

private:
    void accessibilityChanged (bool accessible);

    std::array<std::unique_ptr<ProcButton>, 2> buttons;
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterProcessingConfig)
};
