#pragma once

// The switcher windows against a switcher in a real session slot (the emulator on
// 127.0.0.1), with a folder chooser that answers with a folder the test gives and the
// pop-up seam answered by the test.

#include "SessionTestFixture.h"
#include "TempDirectory.h"
#include "ZantorPopupsProbe.h"
#include "ZantorSessionRig.h"

#include "core/ApplicationSettings.h"
#include "core/OutputDeviceWatcher.h"
#include "emulators/switcher/SwitcherFileStore.h"

#include "ui/common/DirectoryChooser.h"
#include "ui/switcher/ZantorWindow.h"

#include <memory>

namespace switcher_testing
{
/** Answers every folder question with `answer` and every question for files with `files`
    (empty: a cancel), later, on the message thread, as the framework's chooser would. */
class FolderChooserProbe : public DirectoryChooser
{
public:
    juce::File answer;
    /** What file questions are answered with (empty: a cancel). */
    juce::File fileAnswer;
    juce::StringArray titles;
    juce::StringArray wildcards;

    void chooseDirectory (const juce::String& title, const juce::File&, Answer reply) override
    {
        titles.add (title);
        juce::MessageManager::callAsync ([reply = std::move (reply), folder = answer]
                                         { reply (folder); });
    }

    void chooseFile (const juce::String& title, const juce::File&, const juce::String& wildcard, Answer reply) override
    {
        titles.add (title);
        wildcards.add (wildcard);
        juce::MessageManager::callAsync ([reply = std::move (reply), file = fileAnswer]
                                         { reply (file); });
    }

    /** The files a question for files is answered with (empty: a cancel). */
    juce::Array<juce::File> files;
    /** What the last question for files asked: its start and its patterns. */
    juce::File lastStart;
    juce::String lastWildcard;

    void chooseFiles (const juce::String& title, const juce::File& start, const juce::String& wildcard, FilesAnswer reply) override
    {
        titles.add (title);
        lastStart = start;
        lastWildcard = wildcard;
        juce::MessageManager::callAsync ([reply = std::move (reply), chosen = files]
                                         { reply (chosen); });
    }
};

/** Clicks the button as the user does and lets the posted click arrive. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    // The click is posted; a marker posted after it has run once the click arrived, however
    // loaded the machine is.
    auto arrived = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([arrived]
                                     { *arrived = true; });
    testing_support::runMessageLoopUntil ([arrived]
                                          { return *arrived; },
                                          5000);
}

struct ZantorWindowFixture : SessionFixture
{
    std::unique_ptr<ZantorSessionRig> rig;
    FolderChooserProbe chooser;
    juce::Component popupHost;
    std::unique_ptr<ZantorPopupsProbe> popups;
    std::vector<sigslot::scoped_connection> counters;
    int connectRequests = 0;
    /** The switcher's rig is made with these; a fixture may set them before SetUp. */
    ZantorSessionRig::Options rigOptions;
    /** The application's settings the settings page hands on, in a folder of their own. */
    testing_support::TempDirectory settingsFolder;
    OutputDeviceWatcher outputWatcher{{}, {[]
                                           { return std::unique_ptr<juce::AudioIODeviceType>(); },
                                           {}},
                                      0};
    std::unique_ptr<ApplicationSettings> applicationSettings;

    void SetUp() override
    {
        SessionFixture::SetUp();
        applicationSettings = std::make_unique<ApplicationSettings> (outputWatcher, settingsFolder.dir);
        rig = std::make_unique<ZantorSessionRig> (*session, rigOptions);
        ASSERT_TRUE (rig->isReady());
        popupHost.setSize (1200, 800);
        popups = std::make_unique<ZantorPopupsProbe> (popupHost);
        counters.emplace_back (rig->slot().zantor->connectRequested.connect ([this]
                                                                            { ++connectRequests; }));
    }

    void TearDown() override
    {
        counters.clear();
        popups.reset();
        rig.reset();
        SessionFixture::TearDown();
        applicationSettings.reset();
    }

    /** Puts the switcher's file store behind the session's file client, its host keys
        recorded in `knownHostsFile`; call before SetUp. */
    void useFileStore (const emulators::SwitcherFileStore& store, const juce::File& knownHostsFile)
    {
        SftpClientSettings sftp;
        sftp.port = store.getPort();
        sftp.privateKeyFile = store.getPrivateKeyFile();
        sftp.knownHostsFile = knownHostsFile;
        rigOptions.sftp = sftp;
        rigOptions.loginAccount = store.getAccount();
    }

    /** Waits (bounded) until the property holds the key. */
    static bool waitForKey (Property_Base<BaseSessionInfo::UID>& property, BaseSessionInfo::UID key)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return property.get() == key; },
                                                     5000);
    }
};

/** The fixture with an audio mixer window built on the session. */
struct ZantorMixerWindowFixture : ZantorWindowFixture
{
    std::unique_ptr<ZantorAudioMixerWindow> window;

    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        window = std::make_unique<ZantorAudioMixerWindow> (*session, chooser);
    }

    void TearDown() override
    {
        window.reset();
        ZantorWindowFixture::TearDown();
    }
};
} // namespace switcher_testing
