#pragma once

// The MIDI tab of the console configuration: one switch, "MIDI Control", for the console's
// SYSTEM `systemMidiControl`, and a line that names the connected console model. The switch
// follows the console; a click writes the opposite of its value. The explanation follows
// the selected console: a four- or two-channel console names its model, any other known
// device keeps the text, and a key the device list no longer knows changes nothing.
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/MultilineLabel.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HidDevices;

class MidiConfig final : public juce::Component, private SyncPropertyBase<bool>::Listener
{
public:
    /** The tree, the selected-device property and the device list must outlive the page. */
    MidiConfig (SyncTree& tree, Property_Base<BaseSessionInfo::UID>& selectedDevice, HidDevices& hidDevices);
    ~MidiConfig() override;

    /** Shows the switch's value (and announces it while the page is showing). */
    void midiControlChanged (SyncPropertyBase<bool>& property);
    /** Names the model of the console with `key` in the explanation. */
    void selectedDeviceChanged (BaseSessionInfo::UID key);

    DeviceConfigButton& getSwitch() noexcept { return *midiSwitch; }
    const juce::Label& getTitle() const noexcept { return *title; }
    const MultilineLabel& getExplanation() const noexcept { return *explanation; }

    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override { midiControlChanged (property); }

    HidDevices& hidDevices;
    std::unique_ptr<SyncProperty<bool>> midiControl;
    std::unique_ptr<DeviceConfigButton> midiSwitch;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<MultilineLabel> explanation;
    RecordBinding listener;
    RecordBinding deviceBinding; // follows the selected console for its model's text

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiConfig)
};
