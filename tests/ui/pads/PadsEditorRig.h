#pragma once

// The pads editor as the console container builds it, on an emulated Halvex in transfer mode
// with its pad storage standing in a folder, the engine's real pad assigner and a chooser
// that answers as the user would.

#include "PadsRig.h"
#include "TempDirectory.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "audio/players/FilePlayer.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "emulators/PadStorageEmulator.h"
#include "media/PadAssigner.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/console/pads/CustomizePadsPageModels.h"

#include <memory>

namespace pads_rig
{
/** Answers every question later, as the system chooser does, with the file it holds (an
    empty file cancels). */
struct AnsweringChooser final : DirectoryChooser
{
    juce::File answer;
    int asked = 0;
    juce::String lastTitle, lastWildcard;

    void chooseDirectory (const juce::String& title, const juce::File&, Answer reply) override
    {
        ask (title, {}, std::move (reply));
    }

    void chooseFile (const juce::String& title, const juce::File&, const juce::String& wildcard, Answer reply) override
    {
        ask (title, wildcard, std::move (reply));
    }

    void ask (const juce::String& title, const juce::String& wildcard, Answer reply)
    {
        ++asked;
        lastTitle = title;
        lastWildcard = wildcard;
        juce::MessageManager::callAsync ([reply, a = answer]
                                         { reply (a); });
    }
};

struct PadsEditorRig : PadsRig
{
    juce::AudioFormatManager formats;
    std::unique_ptr<PadAssigner> assigner;
    Property_Base<UID> deviceKey;
    Property_Base<EffectType> effectRequest{EffectType::reverb};
    Property_Base<bool> mainAccessible{true};
    sigslot::signal<bool> accessBlocked;
    std::unique_ptr<TdSyncTypes::MiscSystem> misc;
    std::unique_ptr<SyncProperty<int>> currentBank;
    AnsweringChooser chooser;
    testing_support::TempDirectory volume{"corvane-pads-volume"};
    testing_support::TempDirectory sources{"corvane-pads-sources"};
    std::unique_ptr<emulators::PadStorageEmulator> storage;
    juce::TimeSliceThread playerThread{"pads test player"};
    std::unique_ptr<FilePlayer> player;
    sigslot::signal<> stopPreview;
    std::unique_ptr<CustomizePadsPage> editor;
    std::vector<int> finishedStates;
    sigslot::scoped_connection finishedWatch;

    void TearDown() override
    {
        window.removeAllChildren();
        editor.reset();
        if (player != nullptr)
            player->stop();
        player.reset();
        playerThread.stopThread (2000);
        finishedWatch.disconnect();
        assigner.reset();
        storage.reset();
        currentBank.reset();
        misc.reset();
        PadsRig::TearDown();
    }

    /** Plugs the console with these pads, in transfer mode with its storage mounted unless
        `transfer` is false, and builds the editor on it. */
    CustomizePadsPage& startEditor (std::vector<PadDescription> full, bool transfer = true, std::vector<PadDescription> bare = {},
                                    PadsEditorKind kind = PadsEditorKind::halvex)
    {
        startConsoleOf (kind, std::move (full), std::move (bare));
        registerProgramAudioFormats (formats);
        player = std::make_unique<FilePlayer> (playerThread, formats);
        playerThread.startThread();
        deviceKey.set (consoleKey);
        storage = std::make_unique<emulators::PadStorageEmulator> (*console, volume.dir);
        assigner = std::make_unique<PadAssigner> (*session, formats);
        finishedWatch = assigner->finished.connect ([this] (PadAssigner::State s)
                                                    { finishedStates.push_back ((int)s); });
        misc = std::make_unique<TdSyncTypes::MiscSystem> (consoleTree());
        currentBank = std::make_unique<SyncProperty<int>> (consoleTree(), SyncNodePath{"GUI"}, "selectedBank", 0);
        if (transfer)
            enterTransferMode();
        forgetReceivedChanges();
        editor = makePadsEditor (kind, {*pads, selectedPad, formats, *session, deviceKey, *assigner, effectRequest, consoleTree(), mainAccessible,
                                        *misc, accessBlocked, *currentBank, chooser, *player, stopPreview});
        editor->setSize (1000, 700);
        show (*editor);
        deliverPosted();
        return *editor;
    }

    /** Plugs the console of an editor model and switches it on. */
    void startConsoleOf (PadsEditorKind kind, std::vector<PadDescription> full, std::vector<PadDescription> bare = {})
    {
        switch (kind)
        {
        case PadsEditorKind::halvex:
            startWithPads (std::move (full), std::move (bare), 48, DeviceClass::halvex);
            break;
        case PadsEditorKind::brisko:
            startWithPads (std::move (full), std::move (bare), 79, DeviceClass::brisko);
            break;
        case PadsEditorKind::quelby:
        case PadsEditorKind::quelbyLegacy:
            startWithPads (std::move (full), std::move (bare), 85, DeviceClass::quelby);
            break;
        }
    }

    void enterTransferMode()
    {
        // The mode first: a change of mode lets go of the mounted drive, as the product does.
        auto& state = session->getConsoleState (consoleKey);
        state.transferMode.set (TransferModeType (2));
        state.drivePath.set (volume.dir.getFullPathName());
        deliverPosted();
    }

    /** Lets posted calls run (the framework's click, the views' queued writes). */
    static void deliverPosted() { testing_support::deliverPostedMessages(); }

    /** Makes a short sine WAV file with sox. */
    juce::File soxFile (const juce::String& name, double seconds = 0.2)
    {
        const auto file = sources.dir.getChildFile (name);
        juce::ChildProcess sox;
        juce::StringArray command{"sox", "-n", "-r", "48000", "-b", "16", "-c", "1", file.getFullPathName(), "synth", juce::String (seconds), "sine", "440"};
        EXPECT_TRUE (sox.start (command));
        sox.waitForProcessToFinish (10000);
        EXPECT_TRUE (file.existsAsFile()) << "sox made no " << name;
        return file;
    }

    PadBankPanel& panel() { return *editor->getBankPanel(); }

    /** Returns the tile of a pad of the current bank. */
    PadButton& tile (int padIndex)
    {
        for (auto& t : panel().getTiles())
            if (t->getPadIndex() == padIndex)
                return *t;
        ADD_FAILURE() << "no tile for pad " << padIndex;
        return *panel().getTiles().front();
    }

    /** Clicks button 1 (confirm) or 2 (cancel) of a dialog. */
    static void answer (TDDialogPopup& dialog, int button)
    {
        dialog.content->getButton (button).triggerClick();
        deliverPosted();
    }

    /** The property changes (and node additions and removals) the console received, in order. */
    std::vector<juce::String> changes() { return receivedChanges(); }
};

/** Returns the property names of change lines ("node.property=value"), node lines as "+" or "-". */
inline std::vector<juce::String> propertyNames (const std::vector<juce::String>& changes)
{
    std::vector<juce::String> names;
    for (const auto& c : changes)
    {
        if (c.startsWithChar ('+') || c.startsWithChar ('-'))
        {
            names.push_back (c.substring (0, 1));
            continue;
        }
        const auto equals = c.indexOfChar ('=');
        names.push_back (c.substring (0, equals).fromLastOccurrenceOf (".", false, false));
    }
    return names;
}

/** Returns the value of the last change of a property, or "<none>". */
inline juce::String valueOf (const std::vector<juce::String>& changes, const juce::String& property)
{
    for (auto c = changes.rbegin(); c != changes.rend(); ++c)
        if (c->contains ("." + property + "="))
            return c->fromFirstOccurrenceOf ("=", false, false);
    return "<none>";
}
} // namespace pads_rig
