#pragma once

// The streaming console's audio setup page: seven input strips, the choice of which of the
// three microphone inputs feeds the microphone channel, the mix profile row and the custom
// mixes selector with its list and dialogs. It owns the custom mixes store and the current
// custom profile.
//
// The console's active profile number decides what the strips show: when it really changes
// (a click here or on the home page's quick setup, or the console itself), the page copies
// that profile's fourteen levels and its links onto the strips, which write them. A full
// state that brings the same number again, or building the page, applies nothing: the
// strips then show what the console holds, and with a custom mix active that becomes the
// current custom profile. A user change on a strip makes the present levels the custom
// profile "Custom" and the custom mix the active one.
//
// Message thread only.

#include "core/ApplicationFolders.h"
#include "sync/FileWriter.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncMasterChannel.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/console/quelby/CustomMixesPopup.h"
#include "ui/console/quelby/CustomMixesSelector.h"
#include "ui/console/quelby/CustomMixesStore.h"
#include "ui/console/quelby/DeleteProfilePopup.h"
#include "ui/console/quelby/MixProfileSelector.h"
#include "ui/console/quelby/QuelbyChanStrip.h"
#include "ui/console/quelby/SaveProfilePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class QuelbyAudioSetup : public juce::Component,
                         private SyncPropertyBase<int>::Listener
{
public:
    /** One of the three round selectors of the microphone channel's input. */
    class ChanOnOffButton final : public juce::Button
    {
    public:
        ChanOnOffButton();
        /** Filled while on, an outline while off. */
        Property_Base<bool> on{true};
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        sigslot::scoped_connection repaintOnChange;
    };

    /** The active preset property, which also tells whether its present notification is the
        re-reading of a full state rather than a change. */
    class ActivePresetProperty final : public SyncProperty<int>
    {
    public:
        explicit ActivePresetProperty (SyncTree& tree);
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;
        bool isRereading() const noexcept { return rereading; }

    private:
        bool rereading = false;
    };

    /** Strip indices from left to right: HDMI (5) stands left of USB 1 (4). */
    static constexpr std::array<int, quelbyStripCount> visualOrder{0, 1, 2, 3, 5, 4, 6};

    /** Everything given outlives the page. `channelConfig` is handed to the strips;
        `mainViewAccessible` switches the page's accessibility and is held false while a
        dialog of the page shows. The custom mixes file is read from `mixesFolder` and
        written through `writer`. The strips read and write the stream levels through views
        of their own on the same nodes as `streamMix`. */
    QuelbyAudioSetup (SyncTree& tree, sigslot::signal<int>& channelConfig, TdSyncTypes::QuelbyStreamMix& streamMix,
                      Property_Base<bool>& mainViewAccessible, const juce::File& mixesFolder = getApplicationDataFolder(),
                      FileWriter& writer = FileWriter::system());
    ~QuelbyAudioSetup() override;

    // Signals first: the widgets below hold references to them.
    sigslot::signal<> manualChange;
    sigslot::signal<> saveRequested;
    sigslot::signal<juce::String> saveAsRequested;
    sigslot::signal<juce::String> deleteRequested;
    sigslot::signal<juce::String> deleteConfirmed;
    sigslot::signal<juce::String> customProfileChosen;
    /** Re-applies the active profile; nothing in the application emits it. */
    sigslot::signal<> applyRequested;

    /** Set by the container: true while it shows the page; the strips tick meanwhile. */
    Property_Base<bool> pageShown{false};
    /** The name the custom mixes selector shows. */
    Property_Base<juce::String> currentCustomName{"Custom"};

    /** Copies the active profile's levels and links onto the strips, which write them. */
    void applyActiveProfile();
    /** Returns the fourteen levels the strips hold now (stream levels, then headphone levels). */
    MixProfile::Levels readCurrentLevels() const;
    void onManualChange();
    void selectCustomProfile (const juce::String& name);
    void saveProfileAs (const juce::String& requestedName);
    void deleteCustomProfile (const juce::String& name);
    void openSaveDialog();
    void openDeleteDialog (const juce::String& name);
    void refreshCustomMixesList();
    void setLinkTimersRunning (bool running);
    /** Shows microphone input k (0 to 2) as chosen or not and greys its strip. */
    void setChannelOn (int k, bool on);

    const MixProfile& getCurrentCustomProfile() const noexcept { return currentCustomProfile; }
    /** Returns the strip of strip index 0 to 6. */
    QuelbyChanStrip& getStrip (int stripIndex) noexcept;
    ChanOnOffButton& getChannelButton (int k) noexcept { return *channelButtons[(size_t)k]; }
    MixProfileSelector& getMixProfileSelector() noexcept { return *mixProfileSelector; }
    CustomMixesSelector& getCustomMixesSelector() noexcept { return *customMixesSelector; }
    CustomMixesPopup& getCustomMixesPopup() noexcept { return *customMixesPopup; }
    SaveProfilePopup& getSaveProfilePopup() noexcept { return *saveProfilePopup; }
    DeleteProfilePopup& getDeleteProfilePopup() noexcept { return *deleteProfilePopup; }
    /** The page's notice of a custom mix that could not be saved or deleted, or of a custom
        mixes file that could not be read wholly. */
    TDDialogPopup& getFailureNotice() noexcept { return *failureNotice; }
    CustomMixesStore& getStore() noexcept { return *store; }
    const juce::Label& getTitle() const noexcept { return title; }
    juce::Rectangle<int> getConnectorBar (int i) const noexcept { return connectorBars[(size_t)i]; }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void showActivePreset (bool rereading);
    void updateAccessibility (bool accessible);
    void showFailure (const juce::String& title);
    void showNotice (const juce::String& title, const juce::String& message);

    SyncTree& tree;
    Property_Base<bool>& mainViewAccessible;
    ActivePresetProperty activeMixPreset;
    SyncProperty<int> channelSelected;
    int lastSeenPreset = 0;
    /** True from a user's change on a strip until the custom mix it asked for is active: the
        strips already hold that mix, links included, so it is not applied over them. */
    bool customFromStrips = false;

    juce::Label title;
    std::array<std::unique_ptr<QuelbyChanStrip>, quelbyStripCount> strips; // visual order
    std::array<std::unique_ptr<ChanOnOffButton>, 3> channelButtons;
    std::unique_ptr<MixProfileSelector> mixProfileSelector;
    MixProfile currentCustomProfile;
    std::unique_ptr<CustomMixesStore> store;
    std::unique_ptr<CustomMixesPopup> customMixesPopup;
    std::unique_ptr<CustomMixesSelector> customMixesSelector;
    std::unique_ptr<SaveProfilePopup> saveProfilePopup;
    std::unique_ptr<DeleteProfilePopup> deleteProfilePopup;
    std::unique_ptr<TDDialogPopup> failureNotice;
    std::array<juce::Rectangle<int>, 2> connectorBars;

    RecordBinding listeners;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyAudioSetup)
};
