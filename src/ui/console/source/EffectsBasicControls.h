#pragma once

// The channel effect row of the source processing page: "Echo" and "Reverb", each lit while
// its effect is on for the channel shown. A click only opens the effect's editor (it sets
// the page's effect type); nothing here writes the console. Channels 0 to 8 have effects;
// any other channel shown lights nothing. Message thread only.

#include "sync/EffectsParameters.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/console/source/ChannelEditorTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class EffectsBasicControls : public juce::Component,
                             private SyncPropertyBase<bool>::Listener
{
public:
    static constexpr int numChannels = 9;

    /** All must outlive the controls. */
    EffectsBasicControls (SyncTree& tree, Property_Base<int>& selectedChannel, Property_Base<ChannelFXTypes>& effectType,
                          sigslot::signal<>& closeColourSelector);
    ~EffectsBasicControls() override;

    /** Disables both buttons and draws at 40 % while bypassed. */
    void setBypassed (bool bypassed);

    /** Returns the echo (0) or reverb (1) button. */
    DeviceConfigButton& getButton (int index) noexcept { return index == 0 ? echoButton : reverbButton; }
    /** Returns the echo (0) or reverb (1) label. */
    juce::Label& getLabel (int index) noexcept { return index == 0 ? echoLabel : reverbLabel; }

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>&) override { refresh(); }
    void refresh();

    Property_Base<int>& selectedChannel;
    sigslot::signal<>& closeColourSelector;
    std::array<std::unique_ptr<TdSyncEffects::Echo<0>>, numChannels> echoes;
    std::array<std::unique_ptr<TdSyncEffects::Reverb<0>>, numChannels> reverbs;
    DeviceConfigButton echoButton, reverbButton;
    juce::Label echoLabel, reverbLabel;
    sigslot::scoped_connection channelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsBasicControls)
};
