#pragma once

// The media library panel against a switcher in a real session slot (the emulator on
// 127.0.0.1), in a window-sized host with the window's dialogue over it, a key property
// standing for the window's and the file chooser probe. The store variant puts the
// switcher's file store (sshd on 127.0.0.1) behind the session's file client.

#include "../ZantorWindowRig.h"
#include "TempDirectory.h"

#include "emulators/switcher/SwitcherFileStore.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/panels/media/CardUsageBar.h"
#include "ui/switcher/panels/media/ExtensionToggle.h"
#include "ui/switcher/panels/media/MediaFileItem.h"
#include "ui/switcher/panels/media/MediaLibraryPanel.h"

namespace switcher_testing
{
struct MediaLibraryFixture : ZantorWindowFixture
{
    using Item = ZantorSFTPClient::Item;

    juce::Component host;
    juce::PropertySet settingsStore;
    Property_Base<BaseSessionInfo::UID> windowKey{emptySessionKey};
    std::unique_ptr<ZantorDialogues> dialogues;
    std::unique_ptr<MediaLibraryPanel> panel;
    testing_support::TempDirectory work{"corvane-media"};

    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        host.setSize (1323, 720);
        dialogues = std::make_unique<ZantorDialogues>();
        panel = std::make_unique<MediaLibraryPanel> (*session, windowKey, *dialogues, settingsStore, chooser);
        host.addAndMakeVisible (*panel);
        host.addChildComponent (*dialogues);
        panel->setBounds (17, 0, 229, 720);
        dialogues->setBounds (host.getLocalBounds());
        panel->active.set (true);
        windowKey.linkTo (panel->deviceUID);
    }

    void TearDown() override
    {
        if (panel != nullptr)
            windowKey.changed.disconnect (&Property_Base<BaseSessionInfo::UID>::forceSet, &panel->deviceUID);
        panel.reset();
        dialogues.reset();
        ZantorWindowFixture::TearDown();
    }

    /** The window now follows the rig's switcher. */
    void follow() { windowKey.set (rig->key); }
    ZantorSFTPClient& client() { return session->findZantorSFTPClient (rig->key); }

    /** Hands the client a listing of the current show folder, as its thread would. */
    void list (std::vector<Item> entries) { client().applyListing (std::move (entries), client().getCurrentShowFolder()); }

    MediaLibraryPanel::FileComponent* item (const juce::String& fullName) const { return panel->findItem (fullName); }

    /** The dialogue's message while it shows; empty when hidden. */
    juce::String dialogueText() const { return dialogues->isVisible() ? dialogues->getMessageEditor().getText() : juce::String(); }

    /** The switcher reports its media path, and whether media may be changed. */
    void reportMediaPath (bool valid)
    {
        juce::OSCMessage m ("/show/mediaPath");
        m.addString ("");
        m.addInt32 (valid ? 1 : 0);
        rig->push (m);
    }

    /** Writes a picture of the size as PNG. */
    static bool writePng (const juce::File& file, int w, int h)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        image.clear (image.getBounds(), juce::Colours::teal);
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** Writes a 48 kHz, 24-bit stereo WAV of the length in seconds. */
    static bool writeWav (const juce::File& file, double seconds)
    {
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        if (!stream->openedOk())
            return false;
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, 24, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();
        juce::AudioBuffer<float> block (2, 48000);
        block.clear();
        for (int i = 0; i < (int)seconds; ++i)
            if (!writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples()))
                return false;
        return true;
    }
};

/** The fixture with the switcher's file store behind the session's file client, and the
    remote control connected (which starts the client). */
struct MediaLibraryStoreFixture : MediaLibraryFixture
{
    std::unique_ptr<emulators::SwitcherFileStore> store;

    void SetUp() override
    {
        store = std::make_unique<emulators::SwitcherFileStore>();
        if (!store->isRunning())
            GTEST_SKIP() << "no local sshd: " << store->getProblem();
        useFileStore (*store, work.dir.getChildFile ("ZantorKnownHosts"));
        MediaLibraryFixture::SetUp();
        if (HasFatalFailure())
            return;
        follow();
        ASSERT_TRUE (rig->connect());
        reportMediaPath (true);
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return rig->model().mediaPathValid.get() && !client().loading.get(); },
                                   10000));
    }

    void TearDown() override
    {
        MediaLibraryFixture::TearDown();
        store.reset();
    }

    juce::File show (const juce::String& name) const { return store->local (store->defaultShowFolder() + "/" + name); }
};
} // namespace switcher_testing
