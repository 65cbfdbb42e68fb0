#pragma once

// The exciter page of a USB microphone's audio set-up: the bass enhancer ("GRUNDEL") on the
// left and the harmonic exciter ("SHIMRA EXCITER") on the right, each with its own "Active"
// switch, and the power switch turning both on or off. The power switch shows on while
// either block is on. Two flags keep the power switch and the block switches from writing
// each other's blocks: a block switch flips only its block, the power switch writes both.
//
// Message thread only.

#include "ui/common/RecordBinding.h"
#include "ui/processing/InputProcessingPanel.h"
#include "ui/processing/ToggleWithHold.h"

class InputSonvarExciterPanel : public InputProcessingPanel,
                                private juce::Button::Listener
{
public:
    InputSonvarExciterPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<PanelID>& pageSelector);
    ~InputSonvarExciterPanel() override;

    void commit() override;
    void setProcessorEnabled (bool on) override;
    void bindDevice (BaseSessionInfo::UID key) override;

    /** Shows the exciter block (its switch, tune and harmonics). */
    void showExciter (const ShimraExciterParams& block);
    /** Shows the bass block (its switch, tune and drive). */
    void showBass (const GrundelParams& block);

    ToggleWithHold& getExciterToggle() noexcept { return *exciterToggle; }
    ToggleWithHold& getBassToggle() noexcept { return *bassToggle; }
    size_t boundConnectionCount() const noexcept { return bindings.size(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void updatePowerSwitch();

    std::unique_ptr<ToggleWithHold> exciterToggle;
    juce::Label exciterLabel;
    std::unique_ptr<ToggleWithHold> bassToggle;
    juce::Label bassLabel;
    bool settingEnabled = false;
    bool toggling = false;
    RecordBinding bindings;
};
