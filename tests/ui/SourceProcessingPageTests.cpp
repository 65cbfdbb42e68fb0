#include "ui/console/source/SrcProcessingPages.h"

#include "SourceProcessingPageRig.h"
#include "support/HeadlessWindow.h"
#include "ui/common/AccessibilityAnnouncer.h"

#include <gtest/gtest.h>

#include <cmath>

using source_processing_tests::SourceProcessingPageRig;
using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

namespace
{
using PageRig = SourceProcessingPageRig;

juce::String joined (const std::vector<juce::String>& changes)
{
    return juce::StringArray (changes.data(), (int)changes.size()).joinIntoString (", ");
}

void click (juce::Button& b)
{
    b.triggerClick();
    deliverPostedMessages();
}
} // namespace

//==============================================================================
// Building, binding and console changes write nothing.

TEST_F (PageRig, BuildingRebindingAndConsoleChangesWriteNothing)
{
    selectShapedConsole (2, {});
    expectNoWrites ([&]
                    { buildPages(); });
    expectNoWrites ([&]
                    {
                        popupChannel.set (5);
                        popupChannel.set (7);
                        popupChannel.set (2); });
    expectNoWrites ([&]
                    {
                        consoleSetsChannel (2, "channelBypassProcessing", true);
                        consoleSetsChannel (2, "channelCurrentFxPreset", 3);
                        consoleSets ({"EFFECTS_PARAMETERS"}, 2, "reverbOn", true);
                        deliverPostedMessages(); });
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return halvex->getEffectsControls().getButton (1).isSelected(); }));
}

//==============================================================================
// Visibility by mode, source and hosted device.

TEST_F (PageRig, VisibilityFollowsModeSourceAndHostedDevice)
{
    struct Case
    {
        int source;
        int hostedId;
        bool effectsTab, switchRow, presetsEnabled, advancedEnabled, dimmed;
        int boundChannel;
    };
    // Channel 3 takes the source; the console's channel 9 is the hosted microphone's.
    const Case cases[] = {
        {2, 85, true, true, true, true, false, 3},
        {7, 85, false, true, true, true, false, 3},
        {11, 85, true, true, true, true, true, 3},
        {9, 85, false, true, true, true, false, 3},
        {9, 74, false, true, false, true, false, 9},
        {9, 21, false, false, false, false, false, 9},
        {9, 26, false, false, false, false, false, 9},
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String ("source ") + juce::String (k.source) + ", hosted " + juce::String (k.hostedId));
        selectShapedConsole (3, [k] (juce::ValueTree& state)
                             {
                                 getChildOfTypeAt (state, "CHANNEL", 3).setProperty ("channelInputSource", k.source, nullptr);
                                 state.getChildWithName ("SYSTEM").setProperty ("usbHostOnUsb2", k.hostedId, nullptr); });
        buildPages();
        auto& page = *halvex;
        EXPECT_EQ (page.isEffectsAvailable(), k.effectsTab);
        EXPECT_EQ (page.getEffectsTab().isVisible(), k.effectsTab);
        EXPECT_EQ (page.getProcessingTab().roundsTopRight(), !k.effectsTab) << "the Processing tab spans the bar alone";
        EXPECT_EQ (page.getCore().bypassRow.isVisible(), k.switchRow);
        // A disabled page disables its children too; the toggles' own flags say the rest.
        EXPECT_EQ (page.getPresetsToggle().isEnabled(), k.presetsEnabled && !k.dimmed);
        EXPECT_EQ (page.getCore().advancedToggle.isEnabled(), k.advancedEnabled && !k.dimmed);
        EXPECT_FLOAT_EQ (page.getPresetsToggle().getAlpha(), k.presetsEnabled ? 1.0f : 0.4f);
        EXPECT_FLOAT_EQ (page.getAlpha(), k.dimmed ? 0.4f : 1.0f);
        EXPECT_EQ (page.isEnabled(), !k.dimmed);
        ASSERT_NE (page.getCore().channel, nullptr);
        EXPECT_EQ (page.getCore().channel->getIndex(), k.boundChannel);
        EXPECT_EQ (page.getCore().basicControls.isVisible(), !page.getCore().advanced.get());
        EXPECT_EQ (page.getCore().advancedControls.isVisible(), page.getCore().advanced.get());
        EXPECT_FALSE (page.getPresetSelector().isVisible());

        // The inactive models' pages stay as built.
        EXPECT_FALSE (brisko->getCore().basicControls.isVisible());

        TearDown();
        SetUp();
    }
}

TEST_F (PageRig, ModesMoveByTheTabsAndTheToggleAndAChannelWithoutEffectsLeavesEffects)
{
    selectShapedConsole (2, {});
    buildPages();
    auto& page = *halvex;

    click (page.getEffectsTab());
    EXPECT_EQ (page.getCore().mode.get(), SrcProcMode::Effects);
    EXPECT_TRUE (page.getEffectsControls().isVisible());
    EXPECT_TRUE (page.getNimblButton().isVisible());
    EXPECT_FALSE (page.getPresetsToggle().isVisible());
    EXPECT_FALSE (page.getCore().advancedToggle.isVisible());
    EXPECT_TRUE (page.getEffectsTab().isShownSelected());

    // Channel 7 (USB1Main) has no effects: back to Processing.
    consoleSets ({"SYSTEM"}, -1, "systemChannelSelected", 7);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return engine->selectedChannel.get() == 7; }));
    popupChannel.set (7);
    deliverPostedMessages();
    EXPECT_EQ (page.getCore().mode.get(), SrcProcMode::Processing);
    EXPECT_FALSE (page.getProcessingTab().isShownSelected()) << "alone, the tab never shows as chosen";

    click (page.getPresetsToggle());
    EXPECT_EQ (page.getCore().mode.get(), SrcProcMode::Presets);
    EXPECT_TRUE (page.getPresetSelector().isVisible());
    EXPECT_TRUE (page.getAddPresetButton().isVisible());
    EXPECT_FALSE (page.getProcessingTab().isVisible());
    EXPECT_FALSE (page.getCore().bypassRow.isVisible());
    EXPECT_TRUE (page.getPresetsToggle().isShowingBackArrow());
    EXPECT_EQ (page.getPresetsToggle().getDescription(), "Back to processing");
    click (page.getPresetsToggle());
    EXPECT_EQ (page.getCore().mode.get(), SrcProcMode::Processing);

    // The pads page button closes the pop-up and selects the pads page.
    consoleSets ({"SYSTEM"}, -1, "systemChannelSelected", 2);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return engine->selectedChannel.get() == 2; }));
    popupChannel.set (2);
    click (page.getEffectsTab());
    std::vector<bool> shows;
    auto c = showRequest.connect ([&] (bool b)
                                  { shows.push_back (b); });
    click (page.getNimblButton());
    EXPECT_EQ (shows, std::vector<bool>{false});
    EXPECT_EQ (uiMode.get(), HalvexUIMode::CustomizePads);
}

TEST_F (PageRig, TheSwitchWritesBypassAndAnnouncesAndTheAdvancedToggleOnlyAsksToTurnOff)
{
    std::vector<juce::String> said;
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, AccessibilityAnnouncer::Priority)
                                             { said.push_back (text); });
    selectShapedConsole (2, {});
    buildPages();
    testing_support::HeadlessWindow window;
    window.setSize (390, 330);
    window.addAndMakeVisible (*halvex);
    window.addToDesktop (0);
    window.setVisible (true);
    forgetReceivedChanges();

    click (halvex->getCore().bypassRow.getSwitch());
    const auto changes = receivedChanges();
    ASSERT_EQ (changes.size(), 1u) << joined (changes);
    EXPECT_TRUE (changes[0].contains ("channelBypassProcessing")) << changes[0];
    EXPECT_TRUE ((bool)consoleValue ({"CHANNEL"}, 2, "channelBypassProcessing"));
    ASSERT_FALSE (said.empty());
    EXPECT_EQ (said.back(), "Processing Bypassed");
    EXPECT_FLOAT_EQ (halvex->getCore().basicControls.getAlpha(), 0.4f);
    EXPECT_FLOAT_EQ (halvex->getEffectsControls().getAlpha(), 0.4f);

    // Advanced on at once; off only through the shell's dialog.
    std::vector<bool> asked;
    auto c = disableAdvancedRequest.connect ([&] (bool b)
                                             { asked.push_back (b); });
    click (halvex->getCore().advancedToggle);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (bool)consoleValue ({"CHANNEL"}, 2, "channelAdvancedProcessing"); }));
    EXPECT_TRUE (halvex->getCore().advancedControls.isVisible());
    EXPECT_TRUE (asked.empty());
    expectNoWrites ([&]
                    { click (halvex->getCore().advancedToggle); });
    EXPECT_EQ (asked, std::vector<bool>{true});
    window.removeChildComponent (halvex.get());
}

//==============================================================================
// Presets.

TEST_F (PageRig, ApplyingChoosesTheSetByMicrophoneTypeAndWritesTheFormulasInOrderPresetLast)
{
    struct Case
    {
        int source, microphoneType;
        bool setA;
    };
    const Case cases[] = {{1, 3, false}, {1, 0, true}, {1, 2, true}, {1, 5, false}, {7, 3, true}, {-1, 3, true}};

    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String ("source ") + juce::String (k.source) + ", microphone type " + juce::String (k.microphoneType));
        selectShapedConsole (2, [k] (juce::ValueTree& state)
                             {
                                 getChildOfTypeAt (state, "CHANNEL", 2).setProperty ("channelInputSource", k.source, nullptr);
                                 getChildOfTypeAt (state, "INPUTSOURCE", 1).setProperty ("inputMicrophoneType", k.microphoneType, nullptr); });
        auto preset = makePreset ("Voice", 0.2f, 0.4f, 0.6f);
        preset.slots[3] = 0.0f;
        preset.slots[4] = 0.0f;
        preset.slots[5] = 0.5f;
        consoleAddsPreset (4, preset);
        buildPages();
        forgetReceivedChanges();

        auto* row = halvex->getPresetSelector().findRow (4);
        ASSERT_NE (row, nullptr);
        click (*row);
        const auto changes = receivedChanges();
        ASSERT_FALSE (changes.empty());
        EXPECT_TRUE (changes.back().contains ("channelCurrentFxPreset")) << joined (changes);

        const float d = k.setA ? 0.2f : 0.0f, p = k.setA ? 0.6f : 0.5f;
        EXPECT_NEAR (consoleChannel (2, "channelDepth"), d, 1e-6);
        EXPECT_NEAR (consoleChannel (2, "channelPunch"), p, 1e-6);
        EXPECT_NEAR (consoleChannel (2, "eqLowGain"), 0.5 + 0.125 * d, 1e-6);
        EXPECT_NEAR (consoleChannel (2, "compressorThreshold"), 0.76666665 - 0.26666665 * p, 1e-6);
        EXPECT_NEAR (consoleChannel (2, "noiseGateRange"), 1.0 - std::sqrt (0.13 * p), 1e-6);
        if (!k.setA)
        {
            EXPECT_NEAR (consoleChannel (2, "compressorThreshold"), 0.63333333, 1e-6);
            EXPECT_NEAR (consoleChannel (2, "noiseGateRange"), 1.0 - std::sqrt (0.065), 1e-6);
        }
        EXPECT_EQ ((int)consoleValue ({"CHANNEL"}, 2, "channelCurrentFxPreset"), 4);
        EXPECT_FALSE ((bool)consoleValue ({"CHANNEL"}, 2, "channelAdvancedProcessing"));
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return row->isSelected(); }))
            << "highlighted once the console reads it back";

        TearDown();
        SetUp();
    }
}

TEST_F (PageRig, AnAdvancedPresetWritesItsStoredValues)
{
    selectShapedConsole (2, channelProperty (2, "channelInputSource", 7));
    auto preset = makePreset ("Stored", 0.9f, 0.9f, 0.9f, true);
    preset.slots[13] = 0.123f; // compressorThreshold
    preset.slots[36] = 0.321f; // eqLowGain
    preset.slots[45] = false;  // hpfOn
    consoleAddsPreset (3, preset);
    buildPages();
    forgetReceivedChanges();
    click (*halvex->getPresetSelector().findRow (3));
    const auto changes = receivedChanges(); // everything has reached the console
    ASSERT_FALSE (changes.empty());
    EXPECT_TRUE (changes.front().contains ("channelAdvancedProcessing")) << joined (changes);
    EXPECT_TRUE ((bool)consoleValue ({"CHANNEL"}, 2, "channelAdvancedProcessing"));
    EXPECT_NEAR (consoleChannel (2, "compressorThreshold"), 0.123, 1e-6);
    EXPECT_NEAR (consoleChannel (2, "eqLowGain"), 0.321, 1e-6);
    EXPECT_FALSE ((bool)consoleValue ({"CHANNEL"}, 2, "hpfOn"));
}

TEST_F (PageRig, RowsListAscendingWithBinsOnUserPresetsAndTheHighlightFollowsTheConsole)
{
    selectShapedConsole (2, channelProperty (2, "channelCurrentFxPreset", 1));
    for (int i : {5, 0, 2, 1, 3})
        consoleAddsPreset (i, makePreset ("P" + juce::String (i), 0.1f, 0.1f, 0.1f));
    buildPages();
    auto& list = halvex->getPresetSelector();

    std::vector<int> order;
    for (const auto& r : list.getRows())
        order.push_back (r->getIndex());
    EXPECT_EQ (order, (std::vector<int>{0, 1, 2, 3, 5}));
    for (const auto& r : list.getRows())
        EXPECT_EQ (r->getDeleteButton() != nullptr, r->getIndex() > 2) << r->getIndex();
    EXPECT_EQ (list.getRows()[3]->getBounds(), juce::Rectangle<int> (0, 171, list.getViewport().getWidth() - list.getViewport().getScrollBarThickness() - 7, 53));
    EXPECT_TRUE (list.findRow (1)->isSelected());

    expectNoWrites ([&]
                    { consoleSetsChannel (2, "channelCurrentFxPreset", 5); });
    EXPECT_TRUE (list.findRow (5)->isSelected());
    EXPECT_FALSE (list.findRow (1)->isSelected());

    // Values naming no preset highlight nothing and write nothing.
    for (int bad : {9999, -4})
    {
        expectNoWrites ([&]
                        { consoleSetsChannel (2, "channelCurrentFxPreset", bad); });
        for (const auto& r : list.getRows())
            EXPECT_FALSE (r->isSelected()) << bad;
    }

    // Another channel moves the highlight to its own preset.
    consoleSetsChannel (4, "channelCurrentFxPreset", 2);
    popupChannel.set (4);
    EXPECT_TRUE (list.findRow (2)->isSelected());
    consoleSetsChannel (2, "channelCurrentFxPreset", 3);
    EXPECT_FALSE (list.findRow (3)->isSelected()) << "a change on another channel shows nothing";
}

TEST_F (PageRig, AddedPresetsTakeTheFirstFreeCustomNameAndTheNextIndex)
{
    struct Case
    {
        std::vector<std::pair<int, juce::String>> existing;
        juce::String name;
        int index;
    };
    const Case cases[] = {
        {{}, "Custom", 0},
        {{{0, "Custom"}, {1, "Custom1"}}, "Custom2", 2},
        {{{0, "Custom1"}}, "Custom", 1},
        {{{0, "custom"}, {3, "A"}, {7, "B"}}, "Custom", 8},
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name + " at " + juce::String (k.index));
        selectShapedConsole (2, {});
        for (const auto& [i, n] : k.existing)
            consoleAddsPreset (i, makePreset (n, 0.1f, 0.1f, 0.1f));
        buildPages();
        forgetReceivedChanges();

        click (halvex->getPresetsToggle());
        click (halvex->getAddPresetButton());
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          {
                                              const auto node = console->findNode ({"FXPRESETS", "FXPRESET"}, (int)k.existing.size());
                                              return node.isValid() && (int)node.getProperty ("fxPresetIdx") == k.index
                                                     && TdSyncEffects::ChannelProcessingPreset::fromText (node.getProperty ("fxPresetContents").toString()).name == k.name; }));
        const auto added = TdSyncEffects::ChannelProcessingPreset::fromText (console->findNode ({"FXPRESETS", "FXPRESET"}, (int)k.existing.size()).getProperty ("fxPresetContents").toString());
        EXPECT_NEAR (std::get<float> (added.slots[0]), consoleChannel (2, "channelDepth"), 1e-5);
        EXPECT_NEAR (std::get<float> (added.slots[3]), consoleChannel (2, "channelDepth"), 1e-5);
        EXPECT_NE (halvex->getPresetSelector().findRow (k.index), nullptr) << "the list shows it";

        // The inactive model's page adds nothing on the shell's save request.
        expectNoWrites ([&]
                        { brisko->addPreset(); });

        TearDown();
        SetUp();
    }
}

TEST_F (PageRig, DeletionClearsCurrentMarksOnlyAfterDeleteAndAConfirmationDeletesOnlyThePresetJustAsked)
{
    selectShapedConsole (2, [] (juce::ValueTree& state)
                         {
                             getChildOfTypeAt (state, "CHANNEL", 2).setProperty ("channelCurrentFxPreset", 4, nullptr);
                             getChildOfTypeAt (state, "CHANNEL", 6).setProperty ("channelCurrentFxPreset", 4, nullptr); });
    for (int i : {1, 4, 5, 6})
        consoleAddsPreset (i, makePreset ("P" + juce::String (i), 0.1f, 0.1f, 0.1f));
    buildPages();
    std::vector<bool> requests;
    auto c = deletePresetRequest.connect ([&] (bool b)
                                          { requests.push_back (b); });

    // Asked, then cancelled: nothing changes on the console.
    expectNoWrites ([&]
                    { click (*halvex->getPresetSelector().findRow (4)->getDeleteButton()); });
    EXPECT_EQ (requests, std::vector<bool>{true});
    EXPECT_EQ ((int)consoleValue ({"CHANNEL"}, 6, "channelCurrentFxPreset"), 4);

    // The other model's list asks about 5 and the user confirms: only 5 goes.
    click (*brisko->getPresetSelector().findRow (5)->getDeleteButton());
    deletePresetConfirmed();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return console->findNode ({"FXPRESETS"}).getNumChildren() == 3; }));
    deliverPostedMessages();
    EXPECT_FALSE (presets->contains (5));
    EXPECT_TRUE (presets->contains (4));
    EXPECT_EQ ((int)consoleValue ({"CHANNEL"}, 6, "channelCurrentFxPreset"), 4);

    // Now 4, confirmed: both channels' marks go, then the preset.
    click (*halvex->getPresetSelector().findRow (4)->getDeleteButton());
    deletePresetConfirmed();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)consoleValue ({"CHANNEL"}, 6, "channelCurrentFxPreset") == -1 && console->findNode ({"FXPRESETS"}).getNumChildren() == 2; }));
    EXPECT_EQ ((int)consoleValue ({"CHANNEL"}, 2, "channelCurrentFxPreset"), -1);
    EXPECT_EQ (halvex->getPresetSelector().getRows().size(), 2u);

    // A whole state afterwards brings back exactly the two presets left, each with its own name.
    expectNoWrites ([] {});
    EXPECT_EQ (console->findNode ({"FXPRESETS"}).getNumChildren(), 2);
    ASSERT_NE (presets->get (6), nullptr);
    EXPECT_EQ (presets->get (6)->fxPresetContents.get().name, "P6");
}

TEST_F (PageRig, RenamingKeepsBuiltInNamesAndAsksBeforeOverwritingAUserPreset)
{
    selectShapedConsole (2, {});
    consoleAddsPreset (0, makePreset ("Built in", 0.1f, 0.1f, 0.1f));
    consoleAddsPreset (3, makePreset ("Mine", 0.1f, 0.1f, 0.1f));
    consoleAddsPreset (4, makePreset ("Other", 0.1f, 0.1f, 0.1f));
    buildPages();
    auto& list = halvex->getPresetSelector();
    PresetSelector::Action overwrite, cancel;
    auto c = overwriteRequest.connect ([&] (PresetSelector::Action o, PresetSelector::Action x)
                                       {
                                           overwrite = std::move (o);
                                           cancel = std::move (x); });

    EXPECT_TRUE (list.findRow (3)->getLabel().isEditableOnDoubleClick());
    EXPECT_FALSE (list.findRow (0)->getLabel().isEditableOnDoubleClick());

    list.findRow (3)->getLabel().setText ("Renamed", juce::sendNotificationSync);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return TdSyncEffects::ChannelProcessingPreset::fromText (console->findNode ({"FXPRESETS", "FXPRESET"}, 1).getProperty ("fxPresetContents").toString()).name == "Renamed"; }));

    expectNoWrites ([&]
                    { list.findRow (3)->getLabel().setText ("Built in", juce::sendNotificationSync); });
    EXPECT_EQ (list.findRow (3)->getLabel().getText(), "Renamed");

    list.findRow (3)->getLabel().setText ("Other", juce::sendNotificationSync);
    ASSERT_TRUE (cancel);
    cancel();
    EXPECT_EQ (list.findRow (3)->getLabel().getText(), "Renamed");

    list.findRow (3)->getLabel().setText ("Other", juce::sendNotificationSync);
    ASSERT_TRUE (overwrite);
    overwrite();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return console->findNode ({"FXPRESETS"}).getNumChildren() == 2; }));
    deliverPostedMessages();
    EXPECT_FALSE (presets->contains (4));
    ASSERT_NE (presets->get (3), nullptr);
    EXPECT_EQ (presets->get (3)->fxPresetContents.get().name, "Other");
}

TEST_F (PageRig, ResetWritesPresetOneThroughTheActivePageOnly)
{
    selectShapedConsole (2, [] (juce::ValueTree& state)
                         {
                             getChildOfTypeAt (state, "CHANNEL", 2).setProperty ("channelInputSource", 1, nullptr);
                             getChildOfTypeAt (state, "CHANNEL", 2).setProperty ("channelAdvancedProcessing", true, nullptr);
                             getChildOfTypeAt (state, "CHANNEL", 2).setProperty ("channelBypassProcessing", true, nullptr);
                             getChildOfTypeAt (state, "INPUTSOURCE", 1).setProperty ("inputMicrophoneType", 3, nullptr); });
    auto first = makePreset ("Default", 0.3f, 0.3f, 0.3f);
    first.slots[3] = 0.0f;
    first.slots[4] = 0.0f;
    first.slots[5] = 0.5f;
    consoleAddsPreset (1, first);
    buildPages();

    // Pages of other models never reset.
    expectNoWrites ([&]
                    {
                        brisko->getCore().resetChannelProcessing();
                        quelby->getCore().resetChannelProcessing(); });

    forgetReceivedChanges();
    resetProcessingRequest();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !(bool)consoleValue ({"CHANNEL"}, 2, "channelAdvancedProcessing"); }));
    const auto changes = receivedChanges();
    ASSERT_FALSE (changes.empty());
    EXPECT_TRUE (changes.back().contains ("channelAdvancedProcessing") || changes.back().contains ("channelCurrentFxPreset")) << joined (changes);
    EXPECT_NEAR (consoleChannel (2, "compressorThreshold"), 0.63333333, 1e-6);
    EXPECT_NEAR (consoleChannel (2, "noiseGateRange"), 1.0 - std::sqrt (0.065), 1e-6);
    EXPECT_NEAR (consoleChannel (2, "channelPunch"), 0.5, 1e-6);
    EXPECT_FALSE ((bool)consoleValue ({"CHANNEL"}, 2, "channelBypassProcessing"));
    EXPECT_EQ ((int)consoleValue ({"CHANNEL"}, 2, "channelCurrentFxPreset"), 1);
}

TEST_F (PageRig, ChannelNineAndMalformedPresetsAreHandledSafely)
{
    selectShapedConsole (2, channelProperty (2, "channelCurrentFxPreset", 3));
    consoleAddsPresetText (3, "Broken|x|||1e40|nan|");
    buildPages();
    auto& list = halvex->getPresetSelector();
    ASSERT_NE (list.findRow (3), nullptr);
    EXPECT_EQ (list.findRow (3)->getLabel().getText(), "Broken");

    // Amounts beyond 0..1 or unreadable are taken as their nearest sound value.
    click (*list.findRow (3));
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)consoleValue ({"CHANNEL"}, 2, "channelCurrentFxPreset") == 3; }));
    for (const auto* id : {"channelDepth", "channelSparkle", "channelPunch", "noiseGateRange", "compressorThreshold"})
    {
        const auto v = consoleChannel (2, id);
        EXPECT_FALSE (std::isnan (v)) << id;
        EXPECT_GE (v, 0.0) << id;
        EXPECT_LE (v, 1.0) << id;
    }

    // The pop-up on channel 9 (the USB host channel): nothing lit, highlighted or applied.
    consoleSets ({"EFFECTS_PARAMETERS"}, 9, "echoOn", true);
    expectNoWrites ([&]
                    {
                        popupChannel.set (9);
                        deliverPostedMessages();
                        click (*list.findRow (3)); });
    EXPECT_FALSE (list.findRow (3)->isSelected());
    EXPECT_FALSE (halvex->getEffectsControls().getButton (0).isSelected());
}

//==============================================================================
// Effects row.

TEST_F (PageRig, EffectsRowLightsFromTheShownChannelAndAClickOnlyOpensTheEditor)
{
    selectShapedConsole (2, [] (juce::ValueTree& state)
                         { getChildOfTypeAt (state, "EFFECTS_PARAMETERS", 5).setProperty ("reverbOn", true, nullptr); });
    buildPages();
    auto& fx = halvex->getEffectsControls();
    fx.setSize (400, 200);
    EXPECT_EQ (fx.getButton (0).getBounds(), juce::Rectangle<int> (95, 60, 80, 80));
    EXPECT_EQ (fx.getButton (1).getBounds(), juce::Rectangle<int> (225, 60, 80, 80));
    EXPECT_FALSE (fx.getButton (1).isSelected());

    popupChannel.set (5);
    EXPECT_TRUE (fx.getButton (1).isSelected());
    consoleSets ({"EFFECTS_PARAMETERS"}, 2, "echoOn", true);
    deliverPostedMessages();
    EXPECT_FALSE (fx.getButton (0).isSelected()) << "another channel's change shows nothing";

    expectNoWrites ([&]
                    {
                        click (fx.getButton (0));
                        EXPECT_EQ (effectType.get(), echoEffect);
                        click (fx.getButton (1));
                        EXPECT_EQ (effectType.get(), reverbEffect); });
}

//==============================================================================
// Per model.

TEST_F (PageRig, EachModelsPageActsOnlyForItsConsoleAndTheStreamingPageHasAHeaderOnly)
{
    struct Case
    {
        uint16_t productId;
        uint32_t deviceClass;
    };
    const Case cases[] = {{48, DeviceClass::halvex}, {79, DeviceClass::brisko}, {56, DeviceClass::quelby}};

    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String ((int)k.deviceClass));
        selectShapedConsole (1, {}, k.productId, k.deviceClass);
        buildPages();
        EXPECT_EQ (halvex->isActiveModel(), k.deviceClass == DeviceClass::halvex);
        EXPECT_EQ (brisko->isActiveModel(), k.deviceClass == DeviceClass::brisko);
        EXPECT_EQ (halvex->getCore().basicControls.isVisible(), k.deviceClass == DeviceClass::halvex);
        EXPECT_EQ (brisko->getCore().basicControls.isVisible(), k.deviceClass == DeviceClass::brisko);
        EXPECT_EQ (quelby->getCore().channel != nullptr, k.deviceClass == DeviceClass::quelby);
        EXPECT_EQ (quelby->getHeader().getText(), "Processing");
        EXPECT_TRUE (quelby->getCore().basicControls.isVisible());
        EXPECT_EQ (quelby->getCore().advancedToggle.getBounds(), juce::Rectangle<int> (0, 284, 390, 46));

        if (k.deviceClass == DeviceClass::quelby)
        {
            // Channel 1 of the shaped state is bypassed; the streaming page dims its controls.
            EXPECT_FLOAT_EQ (quelby->getCore().basicControls.getAlpha(), 0.4f);
            expectNoWrites ([&]
                            { popupChannel.set (5); });
            EXPECT_EQ (quelby->getCore().channel->getIndex(), 1) << "channels above 2 are ignored";
        }

        TearDown();
        SetUp();
    }
}

TEST_F (PageRig, AReleaseOnAPresetsNameAppliesIt)
{
    selectShapedConsole (2, {});
    consoleAddsPreset (3, makePreset ("Named", 0.2f, 0.2f, 0.2f));
    buildPages();
    click (halvex->getPresetsToggle());
    testing_support::HeadlessWindow window;
    window.setSize (390, 330);
    window.addAndMakeVisible (*halvex);
    window.addToDesktop (0);
    window.setVisible (true);

    auto* row = halvex->getPresetSelector().findRow (3);
    ASSERT_NE (row, nullptr);
    auto& label = row->getLabel();
    const auto at = window.getLocalPoint (&label, label.getLocalBounds().getCentre());
    window.sendMouse (at, false);
    window.sendMouse (at, true);
    window.sendMouse (at, false);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)consoleValue ({"CHANNEL"}, 2, "channelCurrentFxPreset") == 3; }));
    window.removeChildComponent (halvex.get());
}
