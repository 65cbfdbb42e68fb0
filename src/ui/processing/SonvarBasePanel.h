#pragma once

// The shape every processor panel of the switcher's audio processing shares: a black graph
// area on the left with the processor's response, a grid of knobs on the right, and a grey
// "DEACTIVATED" notice while the processor is off.
//
// A panel edits its own copy of the processor's record; its host links that copy with the
// switcher's model (linkProperty) and sets `active` on the panel it shows. Only an active
// panel is bound: record changes then move the knobs, and the host's periodic
// pullRotaryValues is the one way a turned knob reaches the record. Building, binding and
// pulling unchanged values never set a record member.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/processing/PanelLayout.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class SonvarBasePanel : public juce::Component
{
public:
    /** A hidden, inactive panel drawing its texts in `font`, following the processor's
        on/off flag `enabledFlag` (a member of the panel's own record). */
    SonvarBasePanel (const juce::Font& font, Property_Base<bool>* enabledFlag);
    ~SonvarBasePanel() override;

    /** True while the panel is shown and bound to its record. */
    Property_Base<bool> active{false};

    /** Copies each knob's value into its record member where they differ. */
    virtual void pullRotaryValues() = 0;
    /** Places the graph in `area`. */
    virtual void layoutGraph (juce::Rectangle<int> area) = 0;
    /** Places the knobs in `area`. */
    virtual void layoutControls (juce::Rectangle<int> area) = 0;
    /** Binds (true) or drops (false) the panel's links and shows or hides it. */
    virtual void setActive (bool shouldBeActive);
    /** Reacts to the processor being switched on or off. */
    virtual void enabledChanged (bool on);

    /** Gives a knob the panels' colours and fonts. */
    void styleRotary (ParameterRotary& rotary);

    /** Returns the graph area of the last layout. */
    juce::Rectangle<int> getGraphArea() const noexcept { return graphArea; }

    /** Returns the processor's on/off state. */
    bool isProcessorOn() const { return enabledFlag != nullptr && enabledFlag->get(); }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** A knob and the record member it edits, with what else its setter feeds. */
    struct RotaryLink
    {
        ParameterRotary* rotary = nullptr;
        Property_Base<float>* member = nullptr;
        std::function<void (float)> alsoFeeds;
    };

    /** Returns a knob name as the panels show it: translated and in capitals. */
    static juce::String rotaryName (const char* name);

    /** Connects each linked member to its knob (in `bindings`) and sets every knob from its
        member, in link order. */
    void bindRotaries();

    /** Sets each linked member from its knob where they differ, in link order. */
    void pullLinkedRotaries();

    /** Enables or disables every linked knob. */
    void setRotariesEnabled (bool enabled);

    /** Places the knobs in the two-column grid (cells 163 by 45, 47 px between the columns
        and 26 between the rows), row by row, clipped to `area`. */
    static void layoutRotaryGrid (const std::vector<juce::Component*>& rotaries, juce::Rectangle<int> area);

    /** Returns the cell of a grid position, clipped to `area`. */
    static juce::Rectangle<int> gridCell (juce::Rectangle<int> area, int column, int row);

    const juce::Font font;
    std::vector<RotaryLink> rotaryLinks;
    /** The connections held while the panel is active. */
    RecordBinding bindings;

private:
    Property_Base<bool>* enabledFlag;
    juce::Rectangle<int> graphArea;
    sigslot::scoped_connection enabledConnection;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SonvarBasePanel)
};
