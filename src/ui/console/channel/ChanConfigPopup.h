#pragma once

// The one window in which a console channel is configured. The main component keeps it
// hidden over its page area for the life of the main window and shows it when a channel is
// to be configured; it darkens the page area behind it. The pages of the three console
// models become its content as they are built.
//
// While it is visible it holds the engine's interface flag false (see CoveringDialog); it
// closes only through `showRequest`. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/CoveringDialog.h"

#include <memory>

class HidDevices;

class ChanConfigPopup final : public CoveringDialog
{
public:
    /** Everything it is given must outlive it. The three signals are the main component's
        confirmations, which the pages' preset and processing controls hear. */
    ChanConfigPopup (HidDevices& hidDevices, Property_Base<BaseSessionInfo::UID>& selectedDevice,
                     Property_Base<bool>& interfaceEnabled, sigslot::signal<>& advancedOffConfirmed,
                     sigslot::signal<>& deletePresetConfirmed, sigslot::signal<>& savePresetRequested);
    ~ChanConfigPopup() override;

    /** Emitting true shows the pop-up, false hides it (the window's own visibility signal). */
    sigslot::signal<bool>& showRequest = visibility;
    /** The console channel (0 to 8) the pages show; -1 for none. */
    Property_Base<int> selectedChannel{-1};

    /** Hides the pop-up when the newly selected device is not a known HID device. */
    void onDeviceSelected (BaseSessionInfo::UID key);

    /** Darkens the page area behind the pop-up. */
    void paint (juce::Graphics& g) override;

    /** Puts the source setup (owned from now on) in the upper half of the pop-up. */
    void setSourceSetup (std::unique_ptr<juce::Component> sourceSetupToOwn);
    /** Returns the source setup, or null. */
    juce::Component* getSourceSetup() const noexcept { return sourceSetup.get(); }
    /** Lays out the content and the source setup. */
    void resized() override;

    sigslot::signal<>& getAdvancedOffConfirmed() noexcept { return advancedOffConfirmed; }
    sigslot::signal<>& getDeletePresetConfirmed() noexcept { return deletePresetConfirmed; }
    sigslot::signal<>& getSavePresetRequested() noexcept { return savePresetRequested; }

private:
    HidDevices& hidDevices;
    sigslot::signal<>& advancedOffConfirmed;
    sigslot::signal<>& deletePresetConfirmed;
    sigslot::signal<>& savePresetRequested;
    sigslot::scoped_connection selectionConnection;
    std::unique_ptr<juce::Component> sourceSetup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanConfigPopup)
};
