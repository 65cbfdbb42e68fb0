#pragma once

// A device that is present but cannot be used yet: one the session has not taken in
// (typically because it needs a firmware update first), or a receiver whose transmitter has
// an update available. A click asks for the firmware update window; the selection stays.
// The texts are those of the last rebuild of the list.

#include "sync/Signals.h"
#include "ui/shell/DeviceComponent.h"

#include <memory>

class HidDevices;
class Session;

class OutdatedDevice : public DeviceComponent
{
public:
    /** The update badge's colour in the receiver form. */
    static inline const juce::Colour updateAvailableColour{0xffff9900u};

    OutdatedDevice (UID deviceKey, Session& session, HidDevices& hidDevices, sigslot::signal<>& showFirmwareUpdate, bool updateAvailable);
    ~OutdatedDevice() override;

    juce::String getTitle() const { return title.getText(); }
    juce::String getFirmwareText() const { return firmware.getText(); }
    juce::String getConnectionText() const { return connection.getText(); }
    bool isUpdateAvailableForm() const noexcept { return updateAvailable; }
    juce::Rectangle<int> getBadgeArea() const noexcept { return badgeArea; }
    bool hasPicture() const { return picture.isVisible(); }

    /** Asks for the firmware update window. */
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    sigslot::signal<>& showFirmwareUpdate;
    bool updateAvailable;
    std::unique_ptr<juce::Drawable> badge;
    juce::Rectangle<int> badgeArea;
    juce::DrawableButton picture{"", juce::DrawableButton::ImageFitted};
    juce::Label title, firmware, connection;
    std::unique_ptr<juce::Drawable> updateIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutdatedDevice)
};
