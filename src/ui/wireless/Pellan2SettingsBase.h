#pragma once

// The common base of the wireless settings pages. A page shows one wireless device, named
// by its `deviceKey`, and keeps every control in step with that device's slot record: a
// click sets one record property, the session's bindings carry it to the device object, and
// what comes back reaches the controls through the record's changed signals. Building or
// binding a page writes nothing; only a user's gesture does, and never for a key the
// session does not know.
//
// The base supplies the header strip (filled with tiles by the subclass, plus the LEDs,
// coarse-gain and Mode tiles that several pages use), the battery row with the power
// toggle, a place for the storage row, the optional clock row and the diagnostics row.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/SettingsButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class FillComponent;
class WirelessStorage;

class Pellan2SettingsBase : public juce::Component,
                            public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** One tile of the header strip: the value button and its title under it. */
    struct HeaderTile
    {
        juce::Button* button = nullptr;
        juce::TextEditor* title = nullptr;
        int titleWidth = 0;
    };

    /** The battery drawing: an outline, a fill as long as the charge and the percentage. */
    class Pellan2BatteryIndicator : public juce::Component
    {
    public:
        Pellan2BatteryIndicator();
        /** The charge in percent; any change repaints. */
        Property_Base<std::recursive_mutex, uint8_t> level{0};
        void paint (juce::Graphics& g) override;

    private:
        std::unique_ptr<juce::Drawable> outline, fill;
        sigslot::scoped_connection levelConnection;
    };

    /** `startDiagnostics`, `powerTargetKey` and `pageHidden` belong to the caller. */
    Pellan2SettingsBase (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<UID>& powerTargetKey,
                         int headerHeight, bool showClock, Property_Base<bool>& pageHidden);
    /** Lets go of the record first (the key goes back to the no-device key). */
    ~Pellan2SettingsBase() override;

    /** The device shown; the no-device key at first. */
    Property_Base<UID> deviceKey{emptySessionKey};

    /** The click protocol of the base rows; subclasses call it first. */
    void buttonClicked (juce::Button* b) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void visibilityChanged() override;

    /** Display slots of the base rows. */
    void showBatteryLevel (uint8_t level);
    void showDeviceClock (uint32_t localSeconds);
    void showPowerToggle (bool on);
    /** Tile displays the subclasses bind. */
    void showOutputMode (uint8_t value);
    void showCoarseGain (int value);
    void showLedsBrightness (uint8_t value);

    /** Returns the text the clock row shows for a device clock in local seconds, given the
        local offset from UTC in seconds; empty when the clock lies before 1970 in UTC. */
    static juce::String deviceClockText (uint32_t localSeconds, int64_t localOffsetSeconds);
    /** Returns the local offset from UTC in seconds now, daylight saving included. */
    static int64_t localOffsetSeconds();

    // Parts the tests and the subclasses reach.
    SettingsButton& getLedsButton() noexcept { return *ledsButton; }
    SettingsButton& getCoarseGainButton() noexcept { return *coarseGainButton; }
    SettingsButton& getModeButton() noexcept { return *modeButton; }
    ColouredDrawableButton& getPowerButton() noexcept { return *powerButton; }
    ColouredDrawableButton& getClockButton() noexcept { return *clockButton; }
    juce::TextButton& getDiagnosticsButton() noexcept { return diagnosticsButton; }
    Pellan2BatteryIndicator& getBatteryIndicator() noexcept { return *batteryIndicator; }
    juce::Label& getDeviceTimeValue() noexcept { return deviceTimeValue; }
    WirelessStorage* getStorage() noexcept { return storage.get(); }
    const std::vector<HeaderTile>& getHeaderTiles() const noexcept { return headerTiles; }

protected:
    /** Returns the record of `deviceKey`, or nullptr when the session does not know the key
        (clicks then write nothing: the shared default record is never written). */
    Session::DeviceSlot* findRecord();
    /** Opens the Apply notice of a transmitter sub-page, built by this page's look-and-feel:
        one "Continue" that Return and Escape answer too. `onApplied` runs once it is
        confirmed, unless the page is gone, shows another key or its key is unknown by then. */
    juce::AlertWindow* openApplyNotice (std::function<void()> onApplied);
    /** Replaces a receiver page's two transmitter sub-pages: each existing one is removed
        and deleted; then for TX 1 and TX 2 the first connected slot of that class with this
        page's device id gets a new page from `make`, bound to the slot's key and shown,
        when `wanted` accepts the slot's transmitter type. */
    template <typename Page, typename Wanted, typename Make>
    void rebuildSubPages (std::unique_ptr<Page>& tx1, std::unique_ptr<Page>& tx2, Wanted&& wanted, Make&& make)
    {
        const auto keys = session.getConnectedDeviceKeys();
        const auto own = deviceKey.get();
        for (auto [txClass, page] : {std::pair{DeviceClass::relayedTx1, &tx1}, std::pair{DeviceClass::relayedTx2, &tx2}})
        {
            if (*page != nullptr)
            {
                removeChildComponent (page->get());
                page->reset();
            }
            for (const auto& k : keys)
            {
                if (k.deviceClass != txClass || k.id != own.id)
                    continue;
                if (wanted (session.getWirelessState (k).transmitterTypeId.get()))
                {
                    *page = make();
                    (*page)->deviceKey.set (k);
                    addAndMakeVisible (page->get());
                }
                break;
            }
        }
    }
    /** Lays the clock row out in r. */
    void layoutClockRow (juce::Rectangle<int> r);
    /** Gives a tile title its read-only, centred, wrapping look. */
    static void styleTileTitle (juce::TextEditor& title);
    /** Makes a row caption of `text`: read-only, wrapping, centred at the top, 11-point
        regular, nothing of an editor drawn, no caret, left out of accessibility. */
    static void styleRowCaption (juce::TextEditor& caption, const juce::String& text);

    Session& session;
    Property_Base<UID>& powerTargetKey;
    Property_Base<bool>& pageHidden;
    std::vector<HeaderTile> headerTiles;
    std::unique_ptr<FillComponent> headerFill;
    juce::Rectangle<int> headerArea;
    std::unique_ptr<WirelessStorage> storage;
    juce::TextEditor ledsTitle;
    std::unique_ptr<SettingsButton> ledsButton;
    juce::TextEditor coarseGainTitle;
    std::unique_ptr<SettingsButton> coarseGainButton;
    juce::TextEditor modeTitle;
    std::unique_ptr<SettingsButton> modeButton;
    std::unique_ptr<juce::Drawable> mergedIcon, splitIcon;
    juce::Label batteryLabel;
    std::unique_ptr<Pellan2BatteryIndicator> batteryIndicator;
    std::unique_ptr<FillComponent> batteryRowFill;
    juce::Label powerLabel;
    std::unique_ptr<ColouredDrawableButton> powerButton;
    juce::Label diagnosticsLabel, diagnosticsText;
    juce::TextButton diagnosticsButton;
    std::unique_ptr<FillComponent> diagnosticsRowFill;
    const int headerHeight;
    juce::Label clockLabel, deviceTimeLabel, deviceTimeValue;
    std::unique_ptr<ColouredDrawableButton> clockButton;
    std::unique_ptr<FillComponent> clockRowFill;
    const bool showClock;

private:
    void bindCommonRows (UID key);

    RecordBinding commonBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pellan2SettingsBase)
};
