#pragma once

// The first processing page of a USB microphone's audio set-up. In basic mode three knobs
// set the depth, sparkle and punch amounts; in advanced mode five round switches stand for
// the processors: a short press opens the processor's page, a press held half a second
// switches it on or off. The page owns the key of the microphone edited and the selector of
// the page shown; the processor pages share both.
//
// Like the processor pages it reads and writes only the slot record of the key, looked up
// anew for every write. Binding shows values and writes nothing; the host's periodic
// `commitAmounts`, the switches and the two buttons are the writers.
//
// Message thread only. The four processor records may be set by the device side's worker,
// so their updates of the switches are posted to the message thread.

#include "core/Session.h"
#include "sync/Property.h"
#include "ui/common/RecordBinding.h"
#include "ui/processing/InputProcessingPanel.h"
#include "ui/processing/SonvarDSPPanel.h"
#include "ui/processing/ToggleWithHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DepthSparklePunchPanel : public juce::Component,
                               private juce::Button::Listener
{
public:
    /** The amount knob: the switcher's tone knob, with a white arc here. */
    using Rotary = SonvarDSPPanel::Rotary;

    /** The bottom bar with the mode's name and lamp; only `setAdvanced` changes its state. */
    class AdvancedButton : public juce::ToggleButton
    {
    public:
        AdvancedButton();
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    explicit DepthSparklePunchPanel (Session& session);
    ~DepthSparklePunchPanel() override;

    /** True while the page is shown; only then is it bound. */
    Property_Base<bool> active{false};
    /** The microphone edited; the host sets it. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
    /** The page shown. */
    Property_Base<InputProcessingPanel::PanelID> pageSelector{InputProcessingPanel::Main};

    /** Slot of `active`. */
    void setActive (bool a);
    /** Links the page to the slot of a key (only the processing microphones bind). */
    void bindDevice (BaseSessionInfo::UID key);
    /** Shows the basic (false) or the advanced (true) mode. */
    void setAdvanced (bool a);
    /** Shows the processing as on or off. */
    void setEnabledLook (bool on);
    /** Writes the three knob values into the slot, each only when it differs. */
    void commitAmounts();

    AdvancedButton& getAdvancedButton() noexcept { return *advancedButton; }
    Rotary& getDepthRotary() noexcept { return *depthRotary; }
    Rotary& getSparkleRotary() noexcept { return *sparkleRotary; }
    Rotary& getPunchRotary() noexcept { return *punchRotary; }
    ToggleWithHold& getCompressorToggle() noexcept { return *compressorToggle; }
    ToggleWithHold& getNoiseGateToggle() noexcept { return *noiseGateToggle; }
    ToggleWithHold& getHighPassToggle() noexcept { return *highPassToggle; }
    ToggleWithHold& getExciterToggle() noexcept { return *exciterToggle; }
    ToggleWithHold& getBassToggle() noexcept { return *bassToggle; }
    ToggleWithHold& getProcessingToggle() noexcept { return *processingToggle; }
    bool isAdvancedShown() const noexcept { return advancedShown; }

    /** Returns how many slot connections the page holds. */
    size_t boundConnectionCount() const noexcept { return bindings.size(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void askToLeaveAdvanced();
    Session::DeviceSlot& currentSlot();

    Session& session;
    std::unique_ptr<AdvancedButton> advancedButton;
    std::unique_ptr<Rotary> depthRotary, sparkleRotary, punchRotary;
    std::unique_ptr<ToggleWithHold> compressorToggle, noiseGateToggle, highPassToggle, exciterToggle, bassToggle;
    std::unique_ptr<ToggleWithHold> processingToggle;
    juce::Label processingLabel;
    bool advancedShown = false;

    sigslot::scoped_connection activeConnection;
    std::vector<sigslot::scoped_connection> switchConnections;
    RecordBinding bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DepthSparklePunchPanel)
};
