#pragma once

// The streaming console's device settings page: its button brightness and screen dimming
// (the brightness tab's two rows, on the console's GUI record), and two buttons that only
// ask the shell to open the reset confirmation and the device information window. While
// one of the application's windows covers the page (the interface flag false) the page is
// hidden from accessibility clients. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/config/DeviceInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ButtonBrightnessComponent;
class DimAfterComponent;
namespace TdSyncTypes
{
class Gui;
}

class QuelbyDeviceSettings final : public juce::Component, private SyncPropertyBase<int>::Listener
{
public:
    /** The settings page's buttons, as the information tab's Reset Device button. */
    using SettingsButton = InfoPageButton;

    /** All must outlive the page. */
    QuelbyDeviceSettings (TdSyncTypes::Gui& gui, Property_Base<bool>& mainViewAccessible, sigslot::signal<bool>& showResetDevice,
                          sigslot::signal<bool>& showDeviceInfo);
    ~QuelbyDeviceSettings() override;

    /** Moves the button row's levels to the console's. */
    void valueChanged (SyncPropertyBase<int>& property);

    DimAfterComponent& getDimAfter() noexcept { return *dimAfter; }
    ButtonBrightnessComponent& getButtonBrightness() noexcept { return *buttonBrightness; }
    const juce::Label& getTitle() const noexcept { return title; }
    SettingsButton& getResetButton() noexcept { return *resetButton; }
    SettingsButton& getInfoButton() noexcept { return *infoButton; }
    juce::Rectangle<int> getBand() const noexcept { return band; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override { valueChanged (property); }

    TdSyncTypes::Gui& gui;
    std::unique_ptr<DimAfterComponent> dimAfter;
    std::unique_ptr<ButtonBrightnessComponent> buttonBrightness;
    juce::Label title;
    std::unique_ptr<SettingsButton> resetButton, infoButton;
    juce::Rectangle<int> band;
    RecordBinding listener;
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyDeviceSettings)
};
