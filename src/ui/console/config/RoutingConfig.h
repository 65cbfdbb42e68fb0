#pragma once

// The Routing page of the console configuration: one button per output mix, and below them
// what the selected mix carries (main mix, mix minus, custom, or the hosted USB microphone's
// headphone mix) with, for a custom mix, one strip per console channel.
//
// The page follows the selected console (the extra headphone mixes exist on the four-channel
// console only). While `active` is false the mode panel and the strips hold no listeners on
// the console. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/ConsoleValueTypes.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FillComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/TextButtonWithGradient.h"
#include "ui/console/config/MixStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class HidDevices;

/** Returns the line shown under the mode buttons for a mix and its mode, translated; empty
    for the combinations that have none. */
juce::String mixHeaderText (int mix, int mode);

/** Returns the warning of a mix in main-mix mode (feedback for the monitor, echo for the
    Bluetooth and USB returns), translated; empty for the others and for other modes. */
juce::String mixWarningText (int mix, int mode);

class RoutingConfig : public juce::Component, private juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    class MixesPanel;

    /** Builds the buttons, the separator and the mode panel and applies the selected device
        and mix; listens to nothing on the console until `active` turns true. */
    RoutingConfig (SyncTree& tree, Property_Base<UID>& selectedDevice, HidDevices& hidDevices, Property_Base<int>& selectedMix);
    ~RoutingConfig() override;

    /** True while the page is shown on a shown panel; set by the panel. */
    Property_Base<bool> active{false};

    juce::Button& getMixButton (int mix) { return *mixButtons[(size_t)mix]; }
    MixesPanel& getModePanel() noexcept { return *modePanel; }
    FillComponent& getSeparator() noexcept { return separator; }
    /** The current console's device-type id (48 until a console is known). */
    int getDeviceType() const noexcept { return deviceType; }

    void resized() override;

private:
    void setUpMixButton (int mix);
    void selectedMixChanged (int mix);
    void selectedDeviceChanged (UID key);
    void buttonClicked (juce::Button*) override;
    bool hasExtraHeadphones() const noexcept;

    HidDevices& hidDevices;
    Property_Base<int>& selectedMix;
    std::array<std::unique_ptr<ColouredDrawableButton>, 10> mixButtons;
    FillComponent separator{juce::Colour (0xff303030), FillComponent::rectangle, 3.0f};
    std::unique_ptr<MixesPanel> modePanel;
    int deviceType = 48;
    sigslot::scoped_connection mixConnection;
    RecordBinding deviceBinding; // follows the selected console

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingConfig)
};

class RoutingConfig::MixesPanel : public juce::Component,
                                  private SyncPropertyBase<MixMinusType>::Listener,
                                  private juce::Button::Listener
{
public:
    enum ModeButton
    {
        mainMixButton = 0,
        mixMinusButton = 1,
        customButton = 2,
        usbMicrophoneButton = 3
    };

    MixesPanel (SyncTree& tree, Property_Base<bool>& active, Property_Base<int>& selectedMix, Property_Base<UID>& selectedDevice,
                HidDevices& hidDevices);
    ~MixesPanel() override;

    TextButtonWithGradient& getModeButton (int button) { return *modeButtons[(size_t)button]; }
    MixStrip& getStrip (int channel) { return *strips[(size_t)channel]; }
    /** The mode of the selected mix as the console holds it. */
    int currentMode() const;
    /** The header line and the warning painted for the selected mix. */
    juce::String getHeaderText() const;
    juce::String getWarningText() const;
    /** Returns the number of console properties the panel listens to. */
    std::size_t listenerCount() const noexcept { return modeListener.size(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int numStrips = 9;

private:
    void activeChanged (bool isActive);
    void selectedMixChanged (int mix);
    void refresh();
    void updateDescription();
    void updateModeButtons();
    void syncPropertyChanged (SyncPropertyBase<MixMinusType>&) override;
    void buttonClicked (juce::Button*) override;

    Property_Base<int>& selectedMix;
    std::array<std::unique_ptr<SyncProperty<MixMinusType>>, 10> mixModes;
    SyncProperty<int> usbHostOnUsb2;
    std::array<std::unique_ptr<TextButtonWithGradient>, 4> modeButtons;
    std::unique_ptr<juce::Drawable> warningIcon;
    std::array<std::unique_ptr<MixStrip>, numStrips> strips;
    RecordBinding modeListener;
    sigslot::scoped_connection activeConnection, mixConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixesPanel)
};
