#pragma once

// The one window in which a console channel is configured. The main component keeps it
// hidden over its page area for the life of the main window and shows it when a channel is
// to be configured; it darkens the page area behind it and shows, centred, the channel
// configuration page of the selected console's model. All three pages exist from the start;
// the pop-up only swaps which one is its content.
//
// While it is visible it holds the engine's interface flag false (see CoveringDialog); it
// closes only through `showRequest`. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/CoveringDialog.h"
#include "ui/common/RecordBinding.h"

#include <memory>

class ChanConfigBrisko;
class ChanConfigCompBase;
class ChanConfigHalvex;
class ChanConfigQuelby;
class HidDevices;
class SyncTree;

class ChanConfigPopup final : public CoveringDialog
{
public:
    /** Everything it is given must outlive it. The three signals are the main component's
        confirmations, which the pages' preset and processing controls hear;
        `hostedDeviceType` is the property engine's id of the device on the console's second
        USB port. */
    ChanConfigPopup (SyncTree& tree, HidDevices& hidDevices, Property_Base<BaseSessionInfo::UID>& selectedDevice,
                     Property_Base<bool>& interfaceEnabled, Property_Base<int>& hostedDeviceType,
                     sigslot::signal<>& advancedOffConfirmed, sigslot::signal<>& deletePresetConfirmed,
                     sigslot::signal<>& savePresetRequested);
    ~ChanConfigPopup() override;

    /** Emitting true shows the pop-up, false hides it (the window's own visibility signal). */
    sigslot::signal<bool>& showRequest = visibility;
    /** The console channel (0 to 8) the pages show; -1 for none. */
    Property_Base<int> selectedChannel{-1};

    /** Opens the pop-up on a channel of the selected console. The channel left from another
        console (a console of board type 2 keeps it when the pop-up closes) may be the one
        asked for: the page of this console is then told again, so it shows the channel
        and selects it on its console. */
    void openChannel (int channel);

    /** Hides the pop-up when the newly selected device is not a known HID device; otherwise
        makes the page of the device's console model the content (another device keeps it). */
    void onDeviceSelected (BaseSessionInfo::UID key);

    /** Darkens the page area behind the pop-up. */
    void paint (juce::Graphics& g) override;
    /** Centres every page, 780 x 421. */
    void resized() override;
    /** A press outside the page closes the pages' colour selectors. */
    void mouseDown (const juce::MouseEvent& event) override;

    ChanConfigHalvex& getHalvexPage() noexcept { return *halvexPage; }
    ChanConfigBrisko& getBriskoPage() noexcept { return *briskoPage; }
    ChanConfigQuelby& getQuelbyPage() noexcept { return *quelbyPage; }
    /** Returns the page shown, or null before a console was selected. */
    ChanConfigCompBase* getCurrentPage() const noexcept { return currentPage; }

    /** Puts the source setup (owned from now on) in the shown page's source setup place; it
        moves with the page when another model's console is selected. */
    void setSourceSetup (std::unique_ptr<juce::Component> sourceSetupToOwn);
    /** Returns the source setup, or null. */
    juce::Component* getSourceSetup() const noexcept { return sourceSetup.get(); }

    sigslot::signal<>& getAdvancedOffConfirmed() noexcept { return advancedOffConfirmed; }
    sigslot::signal<>& getDeletePresetConfirmed() noexcept { return deletePresetConfirmed; }
    sigslot::signal<>& getSavePresetRequested() noexcept { return savePresetRequested; }

private:
    HidDevices& hidDevices;
    sigslot::signal<>& advancedOffConfirmed;
    sigslot::signal<>& deletePresetConfirmed;
    sigslot::signal<>& savePresetRequested;
    std::unique_ptr<ChanConfigHalvex> halvexPage;
    std::unique_ptr<ChanConfigBrisko> briskoPage;
    std::unique_ptr<ChanConfigQuelby> quelbyPage;
    ChanConfigCompBase* currentPage = nullptr;
    std::unique_ptr<juce::Component> sourceSetup;

    void placeSourceSetup();
    RecordBinding selectionBinding; // follows the selected console

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanConfigPopup)
};
