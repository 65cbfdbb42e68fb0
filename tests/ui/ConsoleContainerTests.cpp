// The console container and its home panels on an emulated console through the session's
// tree and the engine's records: which pages a model gets, which the page mode shows, the
// busy lockouts, Back, and the home buttons' enablement and layout.

#include "ConsoleContainerRig.h"

#include "sync/SyncTreePaths.h"

using namespace console_container_tests;

namespace
{
// Drives the console container through the inputs it is connected to (the selected device, the
// page mode, Back and the properties the emulated console sets) and checks the result on its child
// components, its signals and the changes the console received. Tests of live state switch on an
// emulated console with `startHalvex` or `startConsoleWith`, while tests that need just a model or
// a release number use `plugBare`, which has no console tree behind it. Whether a test selects the
// device before or after `buildContainer` matters: the first checks that connecting picks up an
// existing selection, the second that a change of selection is followed.
struct ConsoleContainer : ConsoleContainerRig
{
    /** Starts a four-channel console, selects it and builds the container. */
    void startHalvex (uint16_t productId = 48, std::function<void (juce::ValueTree&)> extra = {})
    {
        // `extra` runs after the status nodes are added, so it can look up nodes such as RECORDER
        // and overwrite their default values.
        startConsoleWith (productId, consoleWith ({{0, 0}, {1, 1}}, std::move (extra)));
        // Selected before the container exists, so the pages must come from the selection found
        // while connecting.
        selectedDevice.set (consoleKey);
        buildContainer();
    }

    // Usable with the products that get the mixing home page, such as 48; for 56 the cast gives
    // null. The panel belongs to the current selection, so fetch it again after the selection
    // changes.
    HalvexHomePanelHalvexBrisko& halvexHome()
    {
        auto* home = dynamic_cast<HalvexHomePanelHalvexBrisko*> (container->getHomePanel());
        EXPECT_NE (home, nullptr);
        return *home;
    }

    /** The audio setup counted among the children (not through the accessor, which builds it). */
    int builtAudioSetups() const
    {
        int count = 0;
        // The two page types are unrelated panels, so both casts are tried; a child adds at most
        // 1, and a leftover page beside a new one would give 2.
        for (auto* child : container->getChildren())
            count += dynamic_cast<AudioSetupPanel*> (child) != nullptr || dynamic_cast<QuelbyAudioSetup*> (child) != nullptr ? 1 : 0;
        return count;
    }

    /** A selection builds only the page its mode shows; the audio setup comes when the user
        goes there, and must then fill the container and lie under the busy lockout already
        up and the configuration page, as a page built with the selection does. */
    void expectAudioSetupBuiltWhenFirstShown (uint16_t productId)
    {
        // The console is already recording when it is selected, so the lockout is up before the
        // audio setup exists and the later page has to be inserted beneath it.
        startConsoleWith (productId, consoleWith ({{0, 0}, {1, 1}}, [] (juce::ValueTree& state)
                                                  { state.getChildWithName ("RECORDER").setProperty ("recordState", 1, nullptr); }));
        buildContainer();
        selectedDevice.set (consoleKey);
        ASSERT_TRUE (container->getRecordingLockout().isVisible());
        ASSERT_TRUE (shows (container->getHomePanel()));
        // Must come before either audio setup accessor is called, since the accessor would build
        // the page and hide an early build.
        EXPECT_EQ (builtAudioSetups(), 0) << "the home page's selection built the audio setup too";

        // Building the page late must not send a property back to the console.
        expectNoWrites ([this]
                        { uiMode.set (HalvexUIMode::AudioSetup); });
        EXPECT_EQ (builtAudioSetups(), 1);
        // The accessors return different pointer types, so both are cast to `juce::Component*` to
        // give the conditional one type. By now the count has shown that the page exists.
        juce::Component* page = productId == 56 ? static_cast<juce::Component*> (container->getQuelbyAudioSetup())
                                                : static_cast<juce::Component*> (container->getAudioSetupPanel());
        ASSERT_NE (page, nullptr);
        EXPECT_TRUE (page->isVisible());
        EXPECT_EQ (container->quelbyAudioSetupShown.get(), productId == 56);
        EXPECT_EQ (page->getBounds(), container->getLocalBounds());
        EXPECT_FALSE (shows (container->getHomePanel()));
        // In JUCE a higher child index is drawn in front, so a smaller index means the page lies
        // under the lockout and, below, under the configuration page.
        EXPECT_LT (container->getIndexOfChildComponent (page), container->getIndexOfChildComponent (&container->getRecordingLockout()));
        EXPECT_LT (container->getIndexOfChildComponent (page), container->getIndexOfChildComponent (&container->getDeviceConfigPanel()));

        // Leaving and coming back keeps the page built for this selection; a resize reaches it.
        uiMode.set (HalvexUIMode::Home);
        // `page` is used again after this, so the component has to survive being hidden and shown;
        // a second copy would raise the count to 2.
        uiMode.set (HalvexUIMode::AudioSetup);
        EXPECT_EQ (builtAudioSetups(), 1);
        // A size other than the 1000 by 700 of `buildContainer`, so bounds left over from the
        // page's creation would not match.
        container->setSize (900, 600);
        EXPECT_EQ (page->getBounds(), container->getLocalBounds());

        // Another selection drops it.
        selectedDevice.set (emptySessionKey);
        EXPECT_EQ (builtAudioSetups(), 0);
    }
};
} // namespace

TEST_F (ConsoleContainer, ModelPagesFollowTheDeviceTypeId)
{
    records = std::make_unique<ConsoleSyncRecords> (consoleTree());
    buildContainer();

    struct Case
    {
        // Passed to `plugBare`, which also derives the device class of the key from it.
        uint16_t productId;
        const char* home; // "mixing", "streaming" or ""
        const char* padsPage;
    };
    // Product 57 has empty strings for both pages: the home and audio setup pointers must be null,
    // and a missing pads page is compared as an empty name.
    const Case cases[] = {{48, "mixing", "CustomizePadsPageHalvex"}, {114, "mixing", "CustomizePadsPageHalvex"}, {120, "mixing", "CustomizePadsPageHalvex"}, {115, "mixing", "CustomizePadsPageBrisko"}, {121, "mixing", "CustomizePadsPageBrisko"}, {79, "mixing", "CustomizePadsPageBrisko"}, {56, "streaming", "CustomizePadsPageQuelby_Legacy"}, {57, "", ""}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        const auto serial = "M" + juce::String (c.productId);
        // Release 0x0100 lies below the change between 0x0114 and 0x0115 that the next test pins
        // down, which is why 56 is expected to get the legacy pads page here.
        const auto key = plugBare (c.productId, serial, 0x0100);
        selectedDevice.set (key);

        const juce::String home (c.home);
        // Comparing two booleans checks both directions: the panel is there for its own models and
        // absent for the others.
        EXPECT_EQ (dynamic_cast<HalvexHomePanelHalvexBrisko*> (container->getHomePanel()) != nullptr, home == "mixing");
        EXPECT_EQ (dynamic_cast<HalvexHomePanelQuelby*> (container->getHomePanel()) != nullptr, home == "streaming");
        // The accessor builds the page on demand, so it is non-null for a mixing model although
        // the mode is still Home.
        EXPECT_EQ (container->getAudioSetupPanel() != nullptr, home == "mixing");
        EXPECT_EQ (container->getQuelbyAudioSetup() != nullptr, home == "streaming");
        EXPECT_EQ (container->getPadsPage() != nullptr ? container->getPadsPage()->getName() : juce::String(), juce::String (c.padsPage));

        // The selection is cleared before the device is unplugged, so the next row starts with no
        // device selected.
        selectedDevice.set (emptySessionKey);
        unplug (serial);
    }
}

TEST_F (ConsoleContainer, StreamingPadsPageFollowsTheFirmware)
{
    records = std::make_unique<ConsoleSyncRecords> (consoleTree());
    buildContainer();

    struct Case
    {
        uint16_t release;
        bool unreadable;
        const char* page;
    };
    // The first two rows sit on either side of the change: 0x0114 still gets the legacy page and
    // 0x0115 the newer one. The last row carries 0x0100, which would mean the legacy page if it
    // were read, so getting the newer page shows that an unreadable release counts as a high
    // version.
    const Case cases[] = {{0x0114, false, "CustomizePadsPageQuelby_Legacy"},
                          {0x0115, false, "CustomizePadsPageQuelby"},
                          {0x0120, false, "CustomizePadsPageQuelby"},
                          {0x0100, true, "CustomizePadsPageQuelby"}}; // 255.255.255 until the version is known

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (n);
        // The counter gives the serials Q0 to Q3, so no row meets a device known from an earlier
        // one.
        const auto serial = "Q" + juce::String (n++);
        selectedDevice.set (plugBare (56, serial, c.release, c.unreadable));
        ASSERT_NE (container->getPadsPage(), nullptr);
        EXPECT_EQ (container->getPadsPage()->getName(), juce::String (c.page));
        selectedDevice.set (emptySessionKey);
        unplug (serial);
    }
}

TEST_F (ConsoleContainer, TheModeShowsOnePageOfTheModel)
{
    records = std::make_unique<ConsoleSyncRecords> (consoleTree());
    buildContainer();

    for (const uint16_t productId : {48, 56})
    {
        SCOPED_TRACE (productId);
        const bool streaming = productId == 56;
        const auto serial = "V" + juce::String (productId);
        selectedDevice.set (plugBare (productId, serial, 0x0120));

        // The modes are walked by number. A mode that matches none of the comparisons below must
        // leave all the listed pages hidden.
        for (int m = 0; m <= 4; ++m)
        {
            SCOPED_TRACE (m);
            const auto mode = (HalvexUIMode)m;
            uiMode.set (mode);
            // `shows` gives false for a null pointer, so a page the model doesn't have passes as
            // hidden.
            EXPECT_EQ (shows (container->getHomePanel()), mode == HalvexUIMode::Home);
            EXPECT_EQ (shows (container->getAudioSetupPanel()), !streaming && mode == HalvexUIMode::AudioSetup);
            EXPECT_EQ (shows (container->getQuelbyAudioSetup()), streaming && mode == HalvexUIMode::AudioSetup);
            EXPECT_EQ (container->quelbyAudioSetupShown.get(), streaming && mode == HalvexUIMode::AudioSetup);
            EXPECT_EQ (shows (container->getPadsPage()), mode == HalvexUIMode::CustomizePads);
            EXPECT_EQ (shows (&container->getDeviceConfigPanel()), !streaming && mode == HalvexUIMode::DeviceConfiguration);
            EXPECT_EQ (container->deviceConfigShown.get(), !streaming && mode == HalvexUIMode::DeviceConfiguration);
            EXPECT_EQ (shows (&container->getQuelbyDeviceSettings()), streaming && mode == HalvexUIMode::DeviceConfiguration);
        }

        // Rebuilding in the configuration mode swaps the two configuration pages.
        uiMode.set (HalvexUIMode::DeviceConfiguration);
        // Cleared while the configuration mode is still on, so the pages are dropped in that mode;
        // Home is restored afterwards, and the next product is selected from the same mode as the
        // first.
        selectedDevice.set (emptySessionKey);
        unplug (serial);
        uiMode.set (HalvexUIMode::Home);
    }
}

TEST_F (ConsoleContainer, TheMixingAudioSetupIsBuiltWhenFirstShownUnderTheLockouts)
{
    expectAudioSetupBuiltWhenFirstShown (48);
}

TEST_F (ConsoleContainer, TheStreamingAudioSetupIsBuiltWhenFirstShownUnderTheLockouts)
{
    // 56 takes the `getQuelbyAudioSetup` branch of the helper, where `quelbyAudioSetupShown` must
    // turn true.
    expectAudioSetupBuiltWhenFirstShown (56);
}

TEST_F (ConsoleContainer, EnteringTheConfigurationReannouncesItsSelection)
{
    startHalvex();
    int announced = 0;
    // The handler refers to the local counter. `TearDown` clears `watches` before it destroys the
    // container, so the container's destruction can't call it.
    watches.emplace_back (configButton.changed.connect ([&] (int value)
                                                        {
        EXPECT_EQ (value, 7);
        ++announced; }));
    // The button's value stays 7 throughout, so the one announcement comes from entering the mode
    // and not from a changed value.
    uiMode.set (HalvexUIMode::DeviceConfiguration);
    EXPECT_EQ (announced, 1);
    EXPECT_EQ (configButton.get(), 7);
}

TEST_F (ConsoleContainer, UnknownOrMissingDevicesBuildNothing)
{
    records = std::make_unique<ConsoleSyncRecords> (consoleTree());
    buildContainer();
    // No device was plugged with this key, so there is no product to choose pages by.
    selectedDevice.set ({12345, 1}); // no HID record
    EXPECT_EQ (container->getHomePanel(), nullptr);
    // The type id without a matching device is the largest 16-bit value, not 0.
    EXPECT_EQ (container->getDeviceTypeId(), 65535);
    // The configuration pages and lockouts are returned by reference and exist without a device,
    // so walking the modes checks that none of the children appears.
    for (int m = 0; m <= 4; ++m)
        uiMode.set ((HalvexUIMode)m);
    for (auto* child : container->getChildren())
        EXPECT_FALSE (child->isVisible()) << child->getName();
}

TEST_F (ConsoleContainer, LockoutsFollowRecordingAndShowTransfers)
{
    startHalvex();
    auto recording = [this]
    { return container->getRecordingLockout().isVisible(); };

    struct Case
    {
        int recordState, padRecordState;
        bool locked;
    };
    // Rows build on the state left by the row before and alternate between locked and unlocked, so
    // each locked row is a fresh transition that must send its own close request. Record states 1
    // and 2 lock, 0 and 3 don't, and pad recording locks by itself with `recordState` at 0.
    for (const auto& c : {Case{1, 0, true}, Case{0, 0, false}, Case{2, 0, true}, Case{3, 0, false}, Case{0, 1, true}, Case{0, 0, false}})
    {
        SCOPED_TRACE (juce::String (c.recordState) + "/" + juce::String (c.padRecordState));
        // Emptied before the console's changes, so a close request from an earlier row can't
        // satisfy this one.
        popupRequests.clear();
        consoleSetsAndArrives ({"RECORDER"}, -1, "recordState", c.recordState);
        consoleSetsAndArrives ({"PADRECORDER"}, -1, "padRecordState", c.padRecordState);
        EXPECT_EQ (recording(), c.locked);
        // Recording closes the channel configuration.
        EXPECT_EQ (std::find (popupRequests.begin(), popupRequests.end(), false) != popupRequests.end(), c.locked);
    }

    // Zero already counts as a running import and any negative value as none: 0 and 3 show the
    // lockout, -1 and -5 hide it.
    for (const int import : {0, 3, -1, -5})
    {
        consoleSetsAndArrives ({"SHOWCONTROL"}, -1, "showControlImport", import);
        EXPECT_EQ (container->getShowImportLockout().isVisible(), import >= 0) << import;
    }

    // This property alone raises the export lockout; `showControlExport` stays false.
    consoleSetsAndArrives ({"SHOWCONTROL"}, -1, "showControlLockoutCorvane", true);
    EXPECT_TRUE (container->getShowExportLockout().isVisible());
    consoleSetsAndArrives ({"SHOWCONTROL"}, -1, "showControlLockoutCorvane", false);
    EXPECT_FALSE (container->getShowExportLockout().isVisible());
    EXPECT_FALSE (container->getShowCreationLockout().isVisible());
}

TEST_F (ConsoleContainer, ARecordingConsoleLocksOnceSynced)
{
    // The recording state is part of the initial tree, so no property change arrives after the
    // selection and the lock must come from reading the current state.
    startConsoleWith (48, consoleWith ({{0, 0}}, [] (juce::ValueTree& state)
                                       { state.getChildWithName ("RECORDER").setProperty ("recordState", 1, nullptr); }));
    // Built before the selection because `buildContainer` attaches the popup watch last; a request
    // sent while connecting would not be recorded.
    buildContainer();
    EXPECT_FALSE (container->getRecordingLockout().isVisible());
    selectedDevice.set (consoleKey); // already synced
    EXPECT_TRUE (container->getRecordingLockout().isVisible());
    // Exactly one close request is expected, so locking twice for one selection would fail here.
    EXPECT_EQ (popupRequests, std::vector<bool>{false});
}

TEST_F (ConsoleContainer, BackClearsTheTransferModeOnlyForPadsAndRecordings)
{
    startHalvex();
    // A reference to the session's own state for this console, so the checks below see what Back
    // does to it.
    auto& transferMode = session->getDeviceState (consoleKey).console.transferMode;

    // Audio setup: only the configuration's shown flag goes.
    uiMode.set (HalvexUIMode::DeviceConfiguration);
    uiMode.set (HalvexUIMode::AudioSetup);
    // Set by hand, because the mode change to the audio setup has already turned the flag off and
    // Back would have nothing visible to clear.
    container->deviceConfigShown.set (true);
    transferMode.set (TransferModeType (2));
    // Drops whatever the setup above sent, so the list checked after Back holds just what Back
    // caused.
    forgetReceivedChanges();
    backRequested();
    EXPECT_FALSE (container->deviceConfigShown.get());
    EXPECT_EQ ((int)transferMode.get(), 2);
    // The counters only go up, so a sum of 0 means neither signal fired.
    EXPECT_EQ (padsBacks + recordingsBacks, 0);
    EXPECT_TRUE (receivedChanges().empty());

    struct Case
    {
        HalvexUIMode mode;
        int pads, recordings;
    };
    // The expected counts are running totals: Back from the pads page gives 1 and 0, then Back
    // from the recordings gives 1 and 1, so the pads signal must not fire a second time.
    for (const auto& c : {Case{HalvexUIMode::CustomizePads, 1, 0}, Case{HalvexUIMode::TransferRecordings, 1, 1}})
    {
        SCOPED_TRACE ((int)c.mode);
        uiMode.set (c.mode);
        // Starts from 2 or 1, so the 0 expected after Back is a real change that has to reach the
        // console.
        transferMode.set (TransferModeType (c.mode == HalvexUIMode::CustomizePads ? 2 : 1));
        forgetReceivedChanges();
        backRequested();
        EXPECT_EQ (padsBacks, c.pads);
        EXPECT_EQ (recordingsBacks, c.recordings);
        EXPECT_EQ ((int)transferMode.get(), 0);
        // Kept in one vector, since the search needs both iterators from the same list and the
        // failure message prints it.
        const auto changes = receivedChanges();
        EXPECT_NE (std::find_if (changes.begin(), changes.end(), [] (const juce::String& change)
                                 { return change.contains (".transferModeType=") && change.endsWith ("=0"); }),
                   changes.end())
            << juce::StringArray (changes.data(), (int)changes.size()).joinIntoString (", ");
    }

    // The home page: nothing.
    uiMode.set (HalvexUIMode::Home);
    backRequested();
    EXPECT_EQ (padsBacks, 1);
    EXPECT_EQ (recordingsBacks, 1);
}

TEST_F (ConsoleContainer, SelectingAndFollowingTheConsoleWritesNothing)
{
    startConsoleWith (48, consoleWith ({{0, 0}, {1, 1}}));
    buildContainer();
    expectNoWrites ([this]
                    {
        selectedDevice.set (consoleKey);
        // Walking the modes also builds the audio setup, so its creation is covered by the check
        // for writes.
        for (int m = 0; m <= 4; ++m)
            uiMode.set ((HalvexUIMode)m);
        uiMode.set (HalvexUIMode::Home); });
    expectNoWrites ([this]
                    {
        // Apart from the button flag, these values have no display of their own: icon 99 is beyond
        // 35, transfer mode 9 enables nothing, record state 3 doesn't lock and import -5 is
        // negative. They must be accepted without being corrected back to the console.
        consoleSets ({"SYSTEM"}, -1, "disableAllPhysicalButtons", true);
        consoleSets ({"CURRENTSHOW"}, -1, "currentShowIcon", 99);
        consoleSets ({"SYSTEM"}, -1, "transferModeType", 9);
        consoleSets ({"RECORDER"}, -1, "recordState", 3);
        consoleSets ({"SHOWCONTROL"}, -1, "showControlImport", -5); });
    EXPECT_NE (container->getHomePanel(), nullptr);
    EXPECT_FALSE (container->getHomePanel()->hasShowIcon());
    EXPECT_FALSE (container->getRecordingLockout().isVisible());
    EXPECT_FALSE (container->getShowImportLockout().isVisible());
}

//==============================================================================
TEST_F (ConsoleContainer, HomeButtonsFollowTheConsolesButtonState)
{
    startHalvex();
    auto& home = halvexHome();

    struct Case
    {
        bool disabled;
        int transferMode;
        bool storage;
        bool transfer;
    };
    // The rows follow one rule: transfer is enabled when the buttons aren't disabled and either
    // the transfer mode is 1 or a volume is inserted. So {false, 2, true} enables it through the
    // volume, while {true, 1, true} stays off although both other conditions hold.
    const Case cases[] = {{false, 0, false, false}, {false, 1, false, true}, {false, 0, true, true}, {false, 2, false, false}, {true, 1, true, false}, {false, 9, false, false}, {false, 2, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.disabled) + " " + juce::String (c.transferMode) + " " + juce::String ((int)c.storage));
        consoleSetsAndArrives ({"SYSTEM"}, -1, "disableAllPhysicalButtons", c.disabled);
        consoleSetsAndArrives ({"SYSTEM"}, -1, "transferModeType", c.transferMode);
        // Changes the first of the three volumes; the other two stay empty, so one inserted volume
        // is enough.
        consoleSetsAndArrives ({"SYSTEM", "STORAGEVOLUME"}, 0, "storageVolumeInserted", c.storage);
        for (auto* b : {&home.getAudioSetupButton(), &home.getPadsButton(), &home.getDeviceConfigButton()})
        {
            EXPECT_EQ (b->isEnabled(), !c.disabled);
            // JUCE stores a component's alpha in 8 bits, so 0.5 doesn't come back exactly and a
            // tolerance is needed.
            EXPECT_NEAR (b->getAlpha(), c.disabled ? 0.5f : 1.0f, 0.01f);
        }
        EXPECT_EQ (home.getTransferButton().isEnabled(), c.transfer);
        EXPECT_NEAR (home.getTransferButton().getAlpha(), c.transfer ? 1.0f : 0.5f, 0.01f);
    }
}

TEST_F (ConsoleContainer, HomeAppliesTheConsolesStateWhenBuilt)
{
    // Both values are in place before the panel is built, so it can't rely on a later change to
    // learn them.
    startHalvex (48, [] (juce::ValueTree& state)
                 {
        state.getChildWithName ("SYSTEM").setProperty ("disableAllPhysicalButtons", true, nullptr);
        state.getChildWithName ("CURRENTSHOW").setProperty ("currentShowIcon", 5, nullptr); });
    auto& home = halvexHome();
    EXPECT_FALSE (home.getAudioSetupButton().isEnabled());
    EXPECT_TRUE (home.hasShowIcon());

    // Icons 0 to 35 have a picture. The order tests both edges and ends on 0 after -1, so the icon
    // must also come back after it was gone.
    for (const int icon : {35, 36, -1, 0})
    {
        consoleSetsAndArrives ({"CURRENTSHOW"}, -1, "currentShowIcon", icon);
        EXPECT_EQ (home.hasShowIcon(), icon >= 0 && icon <= 35) << icon;
    }
}

TEST_F (ConsoleContainer, HomeButtonsSetTheMode)
{
    startHalvex();
    auto& home = halvexHome();
    struct Case
    {
        HalvexHomePanel::HomeButton* button;
        HalvexUIMode mode;
        const char* caption;
    };
    for (const auto& c : {Case{&home.getAudioSetupButton(), HalvexUIMode::AudioSetup, "Audio Setup"},
                          Case{&home.getTransferButton(), HalvexUIMode::TransferRecordings, "Transfer Recordings"},
                          Case{&home.getPadsButton(), HalvexUIMode::CustomizePads, "Customize NIMBL Pads"},
                          Case{&home.getDeviceConfigButton(), HalvexUIMode::DeviceConfiguration, "Device Configuration"}})
    {
        uiMode.set (HalvexUIMode::Home);
        // With transfer mode 0 and no volume the transfer button is disabled, and JUCE ignores a
        // triggered click on a disabled button.
        c.button->setEnabled (true);
        c.button->triggerClick();
        // `triggerClick` posts a message instead of clicking at once, so the mode changes when the
        // loop has delivered it.
        testing_support::deliverPostedMessages();
        EXPECT_EQ (uiMode.get(), c.mode);
        EXPECT_EQ (c.button->getCaption().getText(), juce::String (c.caption));
        EXPECT_TRUE (c.button->hasPicture());
    }

    // A separate property keeps this button away from the container's mode; it is declared first
    // so that it outlives the button that refers to it.
    Property_Base<HalvexUIMode> mode{HalvexUIMode::Home};
    HalvexHomePanel::HomeButton odd (mode, 7);
    EXPECT_FALSE (odd.hasPicture());
    EXPECT_TRUE (odd.getCaption().getText().isEmpty());
}

TEST_F (ConsoleContainer, HomeLayoutByHeight)
{
    startHalvex();
    auto& home = halvexHome();

    struct Case
    {
        int height, row1Height, transferHeight;
    };
    // The heights fit 10 pixels above and below each button and a limit of 184. At 400 the area is
    // 269: the first row takes 184 + 20, and the 65 left give 45. At 300 the area is 169, so the
    // first row gets 149 and nothing remains. At 700 both rows reach 184.
    for (const auto& c : {Case{400, 184, 45}, Case{300, 149, 0}, Case{700, 184, 184}})
    {
        SCOPED_TRACE (c.height);
        home.setSize (1000, c.height);
        // 17 pixels are kept free on both sides, 1000 - 34 = 966, and the buttons start below the
        // 131-pixel header.
        EXPECT_EQ (home.getButtonArea(), juce::Rectangle<int> (17, 131, 966, c.height - 131));
        EXPECT_EQ (home.getAudioSetupButton().getHeight(), c.row1Height);
        EXPECT_EQ (home.getPadsButton().getHeight(), c.row1Height);
        EXPECT_EQ (home.getTransferButton().getHeight(), c.transferHeight);
        EXPECT_EQ (home.getShowIconBox(), juce::Rectangle<int> (36, 25, 81, 81));
        EXPECT_EQ (home.getShowButton().getBounds(), juce::Rectangle<int> (127, 49, 240, 33));
        // Column 322 wide: a 258-pixel button at a 32-pixel inset.
        EXPECT_EQ (home.getAudioSetupButton().getBounds().withHeight (0), juce::Rectangle<int> (17 + 32, 141, 258, 0));
        // The second column starts one column width further right: 966 / 3 = 322.
        EXPECT_EQ (home.getDeviceConfigButton().getX(), 17 + 322 + 32);
    }

    home.setSize (600, 400); // columns narrower than the buttons: they overlap their columns
    EXPECT_EQ (home.getAudioSetupButton().getWidth(), 258);
    // The button stays centred in its column: 566 / 3 is about 188, the inset (188 - 258) / 2 is
    // -35, and x ends near -18.
    EXPECT_LT (home.getAudioSetupButton().getX(), 17);
    // Narrower than the icon box's left edge at 36, so the width must stop at 0 and not turn
    // negative.
    home.setSize (30, 400);
    EXPECT_EQ (home.getShowIconBox().getWidth(), 0);
}

TEST_F (ConsoleContainer, StreamingHomeLayout)
{
    startConsoleWith (56, consoleWith ({{0, 0}}));
    selectedDevice.set (consoleKey);
    buildContainer();
    auto* home = dynamic_cast<HalvexHomePanelQuelby*> (container->getHomePanel());
    ASSERT_NE (home, nullptr);
    home->setSize (1000, 700);
    const auto strip = home->quickSetupSlot.getBounds();
    EXPECT_EQ (strip.getHeight(), 278);
    // The strip is anchored to the bottom with a 20-pixel margin, so its top is at 680 - 278 =
    // 402, below the button row.
    EXPECT_EQ (strip.getBottom(), 700 - 20);
    EXPECT_EQ (strip.getX(), 17 + 33);
    // The strip runs from the left edge of the audio setup button to the right edge of the pads
    // button, so it follows the button row's width.
    EXPECT_EQ (strip.getWidth(), home->getPadsButton().getRight() - home->getAudioSetupButton().getX());
    EXPECT_EQ (home->getAudioSetupButton().getHeight(), 184);
    EXPECT_EQ (home->getDeviceConfigButton().getY(), home->getAudioSetupButton().getY());
}
