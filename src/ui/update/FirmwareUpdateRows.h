#pragma once

// The rows of the firmware update window: one per device, with its picture, name, the
// installed and the offered firmware, and its actions (update, retry, the update that erases
// the recordings, backup then update), a progress bar while it is updated and a tick when it
// is up to date. The window sets the rows' properties and answers their requests; a row talks
// to no device, except the battery check of a wireless unit's row.
//
// Message thread only.

#include "sync/FirmwareVersion.h"
#include "ui/common/OnScreenProgressBar.h"
#include "ui/update/FirmwareUpdateWindow.h"

#include <memory>
#include <vector>

class UnitQuestions;

/** The green tick of an up-to-date row. */
class FirmwareUpdateComponent::Tick final : public juce::Component
{
public:
    Tick();
    void paint (juce::Graphics&) override;
};

/** A device row: USB devices, and the compact wireless system (product ids 105 and 106). */
class FirmwareUpdateComponent::Item : public juce::Component
{
public:
    /** batteryCheckState: 0 no check, 1 check running (nothing offered), 2 check done;
        canUpdateHere: the row may offer its buttons; indent: the left indent column. */
    Item (UID deviceKey, juce::String serialNumber, std::unique_ptr<juce::Drawable> deviceImage, int batteryCheckState,
          bool canUpdateHere, int indent);
    ~Item() override;

    Property_Base<juce::String> deviceName;
    Property_Base<FirmwareVersion> currentVersion{FirmwareVersion{255, 255, 255}};
    Property_Base<FirmwareVersion> availableVersion{FirmwareVersion{255, 255, 255}};
    /** The running update's status text, shown over the progress bar. */
    Property_Base<juce::String> statusText;
    /** Battery under 5 %: nothing is offered. */
    Property_Base<bool> batteryLow{false};
    Property_Base<bool> updateFailed{false};
    Property_Base<bool> backupFailed{false};
    /** A flagged known-firmware entry is newer than the installed version. */
    Property_Base<bool> updateRequired{false};
    /** An update is offered (required, or newer firmware known). */
    Property_Base<bool> updateAvailable{false};
    Property_Base<bool> updating{false};
    /** The device is present on USB. */
    Property_Base<bool> connected{false};
    /** Updated through another device (a transmitter through its receiver). */
    Property_Base<bool> updatesThroughHost{false};
    /** The required update erases recordings. */
    Property_Base<bool> needsBackup{false};
    /** 0..1; outside that range the bar is indeterminate. */
    Property_Base<float> updateProgress{0.0f};
    /** Some update runs on the page: the buttons are disabled. */
    Property_Base<bool> pageBusy{false};
    /** The offers are known (an update service answered): without, a row with nothing on
        offer is not shown as up to date. */
    Property_Base<bool> offersKnown{true};
    /** The unit is still being asked whether it waits for an update: nothing is offered
        and the row is not shown up to date until it has answered. */
    Property_Base<bool> askingUnit{false};
    /** What the row says of firmware that cannot be had here (an update the unit needs, or
        newer firmware that exists), after the installed version; empty for none. While set
        nothing is offered and the row is not shown up to date. */
    Property_Base<juce::String> unsuppliedNote;

    /** The blue "Update", and "Retry" when no required update. */
    sigslot::signal<UID> updateRequested;
    /** The red "Update", and "Retry" for a required update. */
    sigslot::signal<UID> requiredUpdateRequested;
    /** "Backup & Update". */
    sigslot::signal<UID> backupAndUpdateRequested;

    /** The device the row stands for (the window moves it when the device returns under
        another id). */
    UID deviceKey;
    /** The device's serial number, by which a returning device is found again. */
    const juce::String serialNumber;

    int getBatteryCheckState() const noexcept { return batteryCheckState; }
    bool canUpdate() const noexcept { return canUpdateHere; }
    const juce::String& getCurrentVersionText() const noexcept { return currentVersionText; }
    const juce::String& getAvailableVersionText() const noexcept { return availableVersionText; }
    /** The text of the second line and its colour, as painted now. */
    juce::String getSecondLineText() const;
    juce::Colour getVersionColour() const;
    /** Returns true when the USB plug icon is drawn (the device must be plugged in). */
    virtual bool showsUsbIcon() const;

    juce::TextButton updateButton{"Update"}, retryButton{"Retry"}, requiredUpdateButton{"Update"},
        backupAndUpdateButton{"Backup & Update"};
    Tick tick;
    OnScreenProgressBar progressBar{progressValue};
    juce::Label statusLabel;

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    void updateControls();
    virtual void updateVersionTexts();
    void drawUsbIconAt (juce::Graphics&, juce::Rectangle<float> box) const;

    int batteryCheckState;
    const bool canUpdateHere;
    const int indent;
    juce::String currentVersionText, availableVersionText;
    std::vector<sigslot::scoped_connection> connections;

private:
    double progressValue = 0.0;
    std::unique_ptr<juce::Drawable> deviceImage, usbIcon;
};

/** A wireless receiver or transmitter on USB (not 105 or 106): its battery is checked
    before anything is offered. The unit is asked on a thread of its own (the window's unit
    questions); the row shows "Checking Battery" until the answer is back, and an answer for
    an earlier check, or for a row that has gone, is dropped. */
class FirmwareUpdateComponent::ItemWithBattery final : public Item,
                                                       private juce::Timer
{
public:
    static constexpr int pollMs = 500;
    static constexpr double checkDelayMs = 1500.0;

    ItemWithBattery (HidDevices& hidDevices, UnitQuestions& questions, UID deviceKey, juce::String serialNumber,
                     std::unique_ptr<juce::Drawable> deviceImage);
    ~ItemWithBattery() override;

    void paint (juce::Graphics&) override;
    /** One poll (the timer's): asks the unit for its battery once the check has run long
        enough; the check ends when the answer is back. */
    void timerCallback() override;
    /** Returns true while the device is kept open for the check. */
    bool isPolling() const noexcept { return lease != nullptr; }

private:
    void onConnectedChanged (bool isConnected);
    void updatePolling();
    void onBatteryAnswer (int check, bool read, bool low);

    HidDevices& hidDevices;
    UnitQuestions& questions;
    std::unique_ptr<class HidDeviceLease> lease;
    double checkStartMs = 0.0;
    // Which check the battery question out belongs to: a reconnect starts another.
    int checkNumber = 0;
    bool batteryQuestionOut = false;
};

/** A discovered video switcher, whose versions are texts with a build number. */
class FirmwareUpdateComponent::ItemWithBuildN final : public Item
{
public:
    ItemWithBuildN (UID deviceKey, juce::String serialNumber, std::unique_ptr<juce::Drawable> deviceImage);

    Property_Base<juce::String> currentBuildText;
    Property_Base<juce::String> availableBuildText;

protected:
    void updateVersionTexts() override;
};

/** A transmitter seen through a connected receiver (classes 19 and 20), indented under it. */
class FirmwareUpdateComponent::ItemWireless final : public Item
{
public:
    ItemWireless (UID deviceKey, std::unique_ptr<juce::Drawable> deviceImage, uint16_t deviceType);

    /** The transmitter's device-type id. */
    const uint16_t deviceType;

    bool showsUsbIcon() const override;
    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> wirelessIcon;
};
