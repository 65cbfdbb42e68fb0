/*
 * Runs the settings through a real file in a temporary folder: a test stores texts under keys,
 * loads the settings, checks the typed values, changes some and reads the file back. The fixture
 * supplies a device watcher over an emulated audio system, because the output device depends on
 * the devices present as well as on the stored text. Saves are delayed, so a test either calls
 * runDelayedSave or destroys the settings, which writes what is pending; loading again then plays
 * the next start. A writer that fails on request shows what stays on disk when a save goes wrong.
 */
#include "core/ApplicationSettings.h"
#include "core/OutputDeviceWatcher.h"
#include "core/SettingsFile.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "switcher/Zantor.h"

#include "RecordingDesktopOpener.h"
#include "TempDirectory.h"
#include "TestFileWriter.h"

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

namespace
{
using Values = std::map<juce::String, juce::String>;

/** Reads the settings file back as key-value texts. */
Values readFile (const juce::File& file)
{
    // A file that is missing or cannot be parsed gives an empty map. Looking up a key with [] then
    // yields an empty text, so a test that expects an empty text cannot tell the two apart.
    Values values;
    auto root = juce::XmlDocument::parse (file);
    if (root == nullptr)
        return values;
    EXPECT_TRUE (root->hasTagName ("PROPERTIES"));
    for (auto* e : root->getChildWithTagNameIterator ("VALUE"))
        values[e->getStringAttribute ("name")] = e->getStringAttribute ("val");
    return values;
}

/** Writes a settings file in the framework's format. */
void writeFile (const juce::File& file, const Values& values)
{
    // Builds the XML directly and not through the settings, so a test can store texts that the
    // settings themselves would not write. The old file is replaced whole, with no key of it left.
    juce::XmlElement root ("PROPERTIES");
    for (const auto& [key, value] : values)
    {
        auto* e = root.createNewChildElement ("VALUE");
        e->setAttribute ("name", key);
        e->setAttribute ("val", value);
    }
    // A fatal check in a helper leaves only the helper: the test is marked as failed but goes on.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (root.writeTo (file));
}

class ApplicationSettingsTest : public ::testing::Test
{
protected:
    ApplicationSettingsTest()
    {
        // The third device is there to be left out: the watcher is given two names to exclude, and
        // Zeltra is part of this one. The list is filled before the watcher is made, as tests load
        // settings without polling first.
        system->outputs = {{"Speakers"}, {"Headphones"}, {"Zeltra Link"}};
        // The lambda copies the shared pointer, so each device type it makes looks at the same
        // emulated system that the tests change later.
        OutputDeviceWatcher::DeviceSource source{[s = system]
                                                 { return std::make_unique<emulators::TestAudioDeviceType> (s); },
                                                 {}};
        watcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{"Ulbrek", "Zeltra"}, source, 0);
    }

    // Each call reads the file afresh. A test's own writer has to be declared before the settings
    // it is given to, because they still save through it while they are being destroyed.
    std::unique_ptr<ApplicationSettings> load (FileWriter& writer = FileWriter::system())
    {
        return std::make_unique<ApplicationSettings> (*watcher, folder.dir, writer);
    }

    juce::File settingsFile() const { return folder.dir.getChildFile ("Corvane.settings"); }

    testing_support::TempDirectory folder;
    std::shared_ptr<emulators::TestAudioSystem> system = std::make_shared<emulators::TestAudioSystem>();
    std::unique_ptr<OutputDeviceWatcher> watcher;
};
} // namespace

TEST_F (ApplicationSettingsTest, FirstStartTakesTheDefaultsAndTheDelayedSaveWritesTheWrittenBackKeys)
{
    auto settings = load();

    EXPECT_EQ (settings->Appearance.get(), ApplicationSettings::AppearanceType::followSystem);
    EXPECT_EQ (settings->Language.get(), "en");
    EXPECT_EQ (settings->OutputDevice.get(), "Speakers");
    EXPECT_EQ (settings->HalvexPort.get(), 1234);
    EXPECT_EQ (settings->SkipCorvaneUpdate.get(), "") << "absent reads as empty, not as its initial 0.0.0";
    EXPECT_FALSE (settings->DontCheckManifest.get());

    auto& file = settings->getSettingsFile();
    EXPECT_FALSE (settingsFile().exists()) << "nothing is written before the delayed save";
    EXPECT_TRUE (file.isSaveScheduled());
    EXPECT_EQ (file.getSaveDelayMs(), 3000);

    file.runDelayedSave();
    // The whole map is compared, so a key too many fails as well. Appearance, Language and
    // OutputDevice have values above but no key here. A default device written now would pass for
    // the user's own choice at the next start.
    EXPECT_EQ (readFile (settingsFile()), (Values{{"HalvexIp", ""},
                                                  {"HalvexPort", "1234"},
                                                  {"SkipCorvaneUpdate", ""},
                                                  {"DontAskAutomount", "0"},
                                                  {"DontCheckManifest", "0"},
                                                  {"DontShowZantorAutoSwitching", "0"},
                                                  {"lastZantorMediaPath", ""},
                                                  {"UpdateServiceUrl", ""},
                                                  {"InformationSiteUrl", ""}}));
    EXPECT_FALSE (file.isSaveScheduled());
}

TEST_F (ApplicationSettingsTest, StoredTextsLoadAsTheirTypesRead)
{
    struct Case
    {
        const char* key;
        const char* stored;
        std::function<bool (ApplicationSettings&)> expected;
    };
    // A port text that is no number reads as 0; the default 1234 holds only while the key is
    // absent. Flags go by the number in their text: "2" and "-1" turn one on, while "true" reads
    // as 0 and leaves it off. The stored language is not taken up.
    const Case cases[] = {
        {"HalvexPort", "4321", [] (auto& s)
         { return s.HalvexPort.get() == 4321; }},
        {"HalvexPort", "not a port", [] (auto& s)
         { return s.HalvexPort.get() == 0; }},
        {"HalvexPort", "", [] (auto& s)
         { return s.HalvexPort.get() == 0; }},
        {"DontAskAutomount", "1", [] (auto& s)
         { return s.DontAskAutomount.get(); }},
        {"DontAskAutomount", "true", [] (auto& s)
         { return !s.DontAskAutomount.get(); }},
        {"DontCheckManifest", "2", [] (auto& s)
         { return s.DontCheckManifest.get(); }},
        {"DontCheckManifest", "-1", [] (auto& s)
         { return s.DontCheckManifest.get(); }},
        {"DontShowZantorAutoSwitching", "0", [] (auto& s)
         { return !s.DontShowZantorAutoSwitching.get(); }},
        {"Appearance", "2", [] (auto& s)
         { return s.Appearance.get() == ApplicationSettings::AppearanceType::dark; }},
        {"Language", "de", [] (auto& s)
         { return s.Language.get() == "en"; }},
        {"SkipCorvaneUpdate", "1.4.2", [] (auto& s)
         { return s.SkipCorvaneUpdate.get() == "1.4.2"; }},
        {"HalvexIp", "127.0.0.1", [] (auto& s)
         { return s.HalvexIp.get() == "127.0.0.1"; }},
        {"LocalContentsPath", "/home/u/Rec", [] (auto& s)
         { return s.LocalContentsPath.get() == "/home/u/Rec"; }},
        {"lastZantorMediaPath", "/media/a b", [] (auto& s)
         { return s.lastZantorMediaPath.get() == "/media/a b"; }},
        {"UpdateServiceUrl", "http://127.0.0.1:8080/updates", [] (auto& s)
         { return s.UpdateServiceUrl.get() == "http://127.0.0.1:8080/updates"; }},
        {"InformationSiteUrl", "https://info.example", [] (auto& s)
         { return s.InformationSiteUrl.get() == "https://info.example"; }},
        {"halvexport", "99", [] (auto& s)
         { return s.HalvexPort.get() == 1234; }}, // keys are case-sensitive
    };

    for (const auto& c : cases)
    {
        // The settings of the case before are destroyed by now and have written what they had
        // pending, so this file holds the one key of the present case and nothing else.
        writeFile (settingsFile(), {{c.key, c.stored}});
        auto settings = load();
        EXPECT_TRUE (c.expected (*settings)) << c.key << " = \"" << c.stored << "\"";
    }
}

// A file the program cannot read is moved aside whole, so the first save (three seconds
// into the run) does not write over what the user had, and every setting takes its default.
TEST_F (ApplicationSettingsTest, UnreadableFilesAreSetAsideAndLoadAsNoKeys)
{
    // The port of 9 stands in front of the nested part. A reader that kept what it had understood
    // before giving up would show 9 where the test expects the default 1234.
    const auto deepValue = [] (int depth)
    {
        return "<PROPERTIES><VALUE name=\"HalvexPort\" val=\"9\"/><VALUE name=\"deep\">" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth) + "</VALUE></PROPERTIES>";
    };
    // Well-formed XML counts as damaged too if its root has another name, as in the second text.
    // The others are no XML, a tag cut short, nesting that is too deep and a value of 5 MiB.
    const juce::String contents[] = {
        "not xml at all",
        "<OTHER><VALUE name=\"HalvexPort\" val=\"9\"/></OTHER>",
        "<PROPERTIES><VALUE name=",
        // The framework's reader recursed once per level and overflowed the stack here, at every start.
        deepValue (40000),
        deepValue (1000),
        // Larger than any settings file the program writes.
        "<PROPERTIES><VALUE name=\"HalvexPort\" val=\"9\"/><VALUE name=\"big\" val=\"" + juce::String::repeatedString ("x", 5 * 1024 * 1024) + "\"/></PROPERTIES>",
    };
    const auto aside = SettingsFile::setAsideFileFor (settingsFile());
    for (const auto& content : contents)
    {
        // Failure messages carry only the start of the text, as the longest is over five million
        // characters.
        const auto what = content.substring (0, 60);
        // Removes what the case before set aside, so that the file found afterwards must come from
        // this load.
        aside.deleteFile();
        ASSERT_TRUE (settingsFile().replaceWithText (content));
        auto settings = load();
        EXPECT_EQ (settings->HalvexPort.get(), 1234) << what;
        EXPECT_EQ (settings->SkipCorvaneUpdate.get(), "") << what;
        EXPECT_TRUE (settings->getSettingsFile().wasDamaged()) << what;
        EXPECT_EQ (settings->getSettingsFile().getSetAsideFile(), aside) << what;
        // Compared inside EXPECT_TRUE, which prints no operands; EXPECT_EQ would print both texts
        // in full on a failure.
        EXPECT_TRUE (aside.loadFileAsString() == content) << what << ": the damaged file is kept whole beside";

        settings->getSettingsFile().runDelayedSave();
        EXPECT_EQ (readFile (settingsFile())["HalvexPort"], "1234") << what << ": a fresh file of the defaults";
        EXPECT_TRUE (aside.loadFileAsString() == content) << what << ": the save leaves the damaged file alone";
    }
}

TEST_F (ApplicationSettingsTest, ASettingsFileThatCannotBeMovedAsideIsStillReportedDamaged)
{
    ASSERT_TRUE (settingsFile().replaceWithText ("not xml at all"));
    testing_support::FailingFileWriter writer;
    // Fails only a move that starts from the settings file, which is the one that sets it aside.
    // Moving a finished temporary file onto that path is not affected.
    writer.failMove = [this] (const juce::File& from)
    { return from == settingsFile(); };
    auto settings = load (writer);
    EXPECT_TRUE (settings->getSettingsFile().wasDamaged());
    // An empty file object means that no copy was kept. Naming the intended path would send the
    // user to a file that is not there, while wasDamaged still tells that the load failed.
    EXPECT_EQ (settings->getSettingsFile().getSetAsideFile(), juce::File()) << "not reported as kept";
    EXPECT_EQ (settings->HalvexPort.get(), 1234);
}

TEST_F (ApplicationSettingsTest, StoredOutputDeviceIsKeptOnlyWhileItIsPresent)
{
    writeFile (settingsFile(), {{"OutputDevice", "Headphones"}});
    EXPECT_EQ (load()->OutputDevice.get(), "Headphones");

    // Four texts that are not accepted, each for its own reason: a device that is absent, one in
    // other letter case, one that is present but excluded, and none at all. Each time the system
    // default is used.
    for (const char* stored : {"USB Interface", "headphones", "Zeltra Link", ""})
    {
        writeFile (settingsFile(), {{"OutputDevice", stored}});
        auto settings = load();
        EXPECT_EQ (settings->OutputDevice.get(), "Speakers") << stored;
        // Destroying the settings writes the pending keys, so the file read next shows whether the
        // fallback has replaced the stored text.
        settings.reset();
        EXPECT_EQ (readFile (settingsFile())["OutputDevice"], stored) << "the file keeps the old text until the setting changes";
    }
}

TEST_F (ApplicationSettingsTest, OutputDeviceFollowsANewSystemDefaultUnlessItIsExcluded)
{
    auto settings = load();
    juce::StringArray announced;
    sigslot::scoped_connection c = settings->OutputDevice.changed.connect ([&] (const juce::String& n)
                                                                           { announced.add (n); });

    system->outputs.push_back ({"Ulbrek Virtual Output"});
    // Index 3 is the device just added, after Speakers 0, Headphones 1 and Zeltra Link 2. Its name
    // contains Ulbrek, so the system default is now an excluded device and the setting stays where
    // it was.
    system->defaultOutput = 3;
    watcher->pollDevices();
    EXPECT_EQ (settings->OutputDevice.get(), "Speakers");

    system->defaultOutput = 1;
    watcher->pollDevices();
    EXPECT_EQ (settings->OutputDevice.get(), "Headphones");

    // The user picks another device: it is stored, and a later change of the system
    // default does not replace it while the device is present.
    settings->OutputDevice.set ("Speakers");
    // The system default is already 1 here. Going by way of 0 makes the second step a real change
    // to Headphones, which the setting must not follow.
    for (const int newDefault : {0, 1})
    {
        system->defaultOutput = newDefault;
        watcher->pollDevices();
    }
    EXPECT_EQ (settings->OutputDevice.get(), "Speakers");
    // One entry for the default that was followed and one for the user's choice. The excluded
    // default and the two later moves announced nothing.
    EXPECT_EQ (announced, (juce::StringArray{"Headphones", "Speakers"}));

    settings->getSettingsFile().runDelayedSave();
    EXPECT_EQ (readFile (settingsFile())["OutputDevice"], "Speakers");
}

TEST_F (ApplicationSettingsTest, AChosenDeviceUnpluggedWhileRunningIsKeptInTheFileAndTakenAgainWhenItReturns)
{
    // Puts a device that is not excluded in third place. The watcher knows the old list from its
    // construction, so it has to poll before the settings load.
    system->outputs = {{"Speakers"}, {"Headphones"}, {"Dock"}};
    watcher->pollDevices();
    auto settings = load();
    settings->OutputDevice.set ("Dock");
    settings->getSettingsFile().runDelayedSave();
    ASSERT_EQ (readFile (settingsFile())["OutputDevice"], juce::String ("Dock"));

    // The dock is unplugged and the system moves its default, twice: the default plays
    // meanwhile, and the file keeps the choice.
    system->outputs = {{"Speakers"}, {"Headphones"}};
    for (const auto& [newDefault, name] : {std::pair{1, "Headphones"}, std::pair{0, "Speakers"}})
    {
        // The value in use and the text in the file differ on purpose during these steps. The save
        // is run in each of them, so a fallback marked for saving would show in the file at once.
        system->defaultOutput = newDefault;
        watcher->pollDevices();
        EXPECT_EQ (settings->OutputDevice.get(), juce::String (name));
        settings->getSettingsFile().runDelayedSave();
        EXPECT_EQ (readFile (settingsFile())["OutputDevice"], juce::String ("Dock")) << "the default replaced the choice in the file";
    }

    // Plugged in again, the choice is used again, and after a restart too.
    system->outputs = {{"Speakers"}, {"Headphones"}, {"Dock"}};
    // The system default is still Speakers at this point, so the switch back to the dock can come
    // only from the remembered choice.
    watcher->pollDevices();
    EXPECT_EQ (settings->OutputDevice.get(), juce::String ("Dock"));
    settings.reset();
    EXPECT_EQ (readFile (settingsFile())["OutputDevice"], juce::String ("Dock"));
    EXPECT_EQ (load()->OutputDevice.get(), juce::String ("Dock"));
}

TEST_F (ApplicationSettingsTest, OnlyRealChangesMarkTheFileForSaving)
{
    auto settings = load();
    auto& file = settings->getSettingsFile();
    // Loading schedules a save of its own for the keys it writes back. Running it first makes the
    // checks below speak only of the changes made in this test.
    file.runDelayedSave();
    ASSERT_FALSE (file.needsToBeSaved());

    settings->HalvexPort.set (1234);
    settings->HalvexPort.forceSet (1234); // the text in the file is already this
    settings->Language.set ("fr");        // never stored
    EXPECT_FALSE (file.needsToBeSaved());
    EXPECT_FALSE (file.isSaveScheduled());

    // Each of these differs from its present value. Appearance had no key in the file until now;
    // it gets one on its first change, stored as a number, here 1 for light.
    settings->HalvexPort.set (9000);
    settings->DontAskAutomount.set (true);
    settings->Appearance.set (ApplicationSettings::AppearanceType::light);
    EXPECT_TRUE (file.isSaveScheduled());
    file.runDelayedSave();

    // The map is const, so a key is read with at(), which throws if it is missing and so cannot
    // pass for an empty text.
    const auto values = readFile (settingsFile());
    EXPECT_EQ (values.at ("HalvexPort"), "9000");
    EXPECT_EQ (values.at ("DontAskAutomount"), "1");
    EXPECT_EQ (values.at ("Appearance"), "1");
    EXPECT_EQ (values.count ("Language"), 0u);
}

TEST_F (ApplicationSettingsTest, PendingChangesAreWrittenWhenTheSettingsGoAndReadBackNextTime)
{
    {
        // No save is run by hand in this block. Its end destroys the settings, and that alone must
        // write the four changes.
        auto settings = load();
        settings->HalvexIp.set ("127.0.0.1");
        settings->SkipCorvaneUpdate.set ("2.0.1");
        // The ampersand and angle brackets have a meaning in XML, so they must be escaped in the
        // file and come back unchanged.
        settings->LocalContentsPath.set ("/tmp/Recordings & <more>");
        settings->OutputDevice.set ("Headphones");
    }

    auto settings = load();
    EXPECT_EQ (settings->HalvexIp.get(), "127.0.0.1");
    EXPECT_EQ (settings->SkipCorvaneUpdate.get(), "2.0.1");
    EXPECT_EQ (settings->LocalContentsPath.get(), "/tmp/Recordings & <more>");
    EXPECT_EQ (settings->OutputDevice.get(), "Headphones");
}

TEST_F (ApplicationSettingsTest, AFailedSaveLeavesThePreviousFileWholeAndRetriesLater)
{
    testing_support::FailingFileWriter writer;
    {
        // A first run with a writer that works leaves a whole file behind, whose text is what the
        // failing saves below must not alter.
        auto settings = load (writer);
        settings->HalvexIp.set ("127.0.0.1");
    }
    const auto before = settingsFile().loadFileAsString();
    ASSERT_EQ (readFile (settingsFile())["HalvexIp"], "127.0.0.1");

    // Pass 0 makes the writing of the new text fail. Pass 1 lets that succeed and fails the move
    // into place, so both steps of a save are tried.
    for (int failMove = 0; failMove < 2; ++failMove)
    {
        writer.failWrite = [failMove] (const juce::File&)
        { return failMove == 0; };
        writer.failMove = [failMove] (const juce::File&)
        { return failMove == 1; };

        auto settings = load (writer);
        settings->HalvexIp.set ("127.0.0.2");
        auto& file = settings->getSettingsFile();
        file.runDelayedSave();

        EXPECT_EQ (settingsFile().loadFileAsString(), before) << "a crash or failure mid-write must lose nothing";
        // Still true after the failure: were the mark cleared too early, the saveIfNeeded call
        // below would find nothing to do and the change would be lost.
        EXPECT_TRUE (file.needsToBeSaved());
        EXPECT_EQ (folder.dir.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left behind";

        writer.failWrite = nullptr;
        writer.failMove = nullptr;
        EXPECT_TRUE (file.saveIfNeeded());
        EXPECT_EQ (readFile (settingsFile())["HalvexIp"], "127.0.0.2");

        // Puts the first address back, so that the next pass starts from the same file text that
        // was kept in before.
        settings->HalvexIp.set ("127.0.0.1");
        file.runDelayedSave();
    }
}

TEST_F (ApplicationSettingsTest, InformationPagesOpenOnTheSiteSetOnly)
{
    auto settings = load();
    testing_support::RecordingDesktopOpener opener;

    EXPECT_FALSE (openInformationPage (settings->InformationSiteUrl.get(), "/support/contact", opener));
    EXPECT_TRUE (opener.addresses.isEmpty()) << "an empty site opens nothing";

    struct Case
    {
        const char* site;
        const char* path;
        const char* opened; // nullptr: nothing reaches the browser
    };
    // The slash that ends the site and the one that starts the path become one, as the velk case
    // shows. A site of blanks alone counts as empty, and a blank inside the path makes an address
    // that is not opened.
    const Case cases[] = {
        {"https://info.example", "/ostrel-gain-mode-explainer", "https://info.example/ostrel-gain-mode-explainer"},
        {"info.example", "/support/contact", "https://info.example/support/contact"}, // a bare host is https
        {"http://127.0.0.1:8080/velk/", "/support/contact", "http://127.0.0.1:8080/velk/support/contact"},
        {"  ", "/support/contact", nullptr},
        {"ftp://info.example", "/support/contact", nullptr}, // the opener takes web addresses only
        {"https://info.example", "/a b", nullptr},
    };
    for (const auto& c : cases)
    {
        // Emptied for each case, so the comparison below sees only what this one opened, and a
        // case that should open nothing cannot be hidden by an earlier address.
        opener.addresses.clear();
        settings->InformationSiteUrl.set (c.site);
        const bool opened = openInformationPage (settings->InformationSiteUrl.get(), c.path, opener);
        EXPECT_EQ (opened, c.opened != nullptr) << c.site << c.path;
        EXPECT_EQ (opener.addresses, c.opened != nullptr ? juce::StringArray{c.opened} : juce::StringArray{}) << c.site << c.path;
    }
}

TEST_F (ApplicationSettingsTest, SwitcherConnectionsTakeTheStoredPortsAccountAndKeyFiles)
{
    {
        auto settings = load();
        // No file exists yet, so these are the defaults. Remote control and meters take their port
        // from one stored key, which is why both change together to 20024 further down. The key
        // files lie in the settings folder unless a path says otherwise.
        const auto connection = zantorConnectionSettings (*settings);
        EXPECT_EQ (connection.remoteControl.port, 10024);
        EXPECT_EQ (connection.meters.port, 10024);
        EXPECT_EQ (connection.sftp.port, 22);
        EXPECT_EQ (connection.loginAccount, "zantor");
        EXPECT_EQ (connection.sftp.privateKeyFile, folder.dir.getChildFile ("ZantorKey"));
        EXPECT_EQ (connection.sftp.knownHostsFile, folder.dir.getChildFile ("ZantorKnownHosts"));
    }

    // Written only after the block above has ended. Its settings save their pending keys as they
    // are destroyed, and doing that later would overwrite these texts.
    writeFile (settingsFile(), {{"ZantorOscPort", "20024"},
                                {"ZantorSshPort", "2222"},
                                {"ZantorAccount", "stage"},
                                {"ZantorPrivateKeyFile", "/etc/keys/stage_key"},
                                {"ZantorKnownHostsFile", "hosts/known"}});
    auto settings = load();
    const auto connection = zantorConnectionSettings (*settings);
    EXPECT_EQ (connection.remoteControl.port, 20024);
    EXPECT_EQ (connection.meters.port, 20024);
    EXPECT_EQ (connection.sftp.port, 2222);
    EXPECT_EQ (connection.loginAccount, "stage");
    // An absolute path is taken as it stands and is not joined to the settings folder.
    EXPECT_EQ (connection.sftp.privateKeyFile, juce::File ("/etc/keys/stage_key"));
    // A relative path is the settings folder's.
    EXPECT_EQ (connection.sftp.knownHostsFile, folder.dir.getChildFile ("hosts/known"));
}

TEST_F (ApplicationSettingsTest, ThePreviewStreamTakesItsStoredPortAndAccount)
{
    {
        auto settings = load();
        const auto preview = zantorConnectionSettings (*settings).preview;
        EXPECT_EQ (preview.port, 5540);
        EXPECT_EQ (preview.user, "zpreview");
        EXPECT_EQ (preview.password, "quenched") << "the built-in password is the default";
    }

    // The stored password contains a colon and an at sign, both separators in a stream address. It
    // has to come back as one plain text, neither cut at them nor escaped.
    writeFile (settingsFile(), {{"ZantorPreviewPort", "8554"}, {"ZantorPreviewUser", "stage"}, {"ZantorPreviewPassword", "s3cr:t@pw"}});
    {
        auto settings = load();
        const auto preview = zantorConnectionSettings (*settings).preview;
        EXPECT_EQ (preview.port, 8554);
        EXPECT_EQ (preview.user, "stage");
        EXPECT_EQ (preview.password, "s3cr:t@pw");
    }

    // A stored port that is not a port gives the default, not a part of it.
    for (const char* bad : {"0", "65536", "-5540", "abc", "80x", "5540.5", "", "99999999999"})
    {
        // The range is 1 to 65535, so 0 and 65536 lie one step outside it. "80x" would give 80 if
        // reading stopped at the first character that is no digit, and the longest text does not
        // fit in 32 bits. This is stricter than HalvexPort, where a text that is no number reads
        // as 0.
        writeFile (settingsFile(), {{"ZantorPreviewPort", bad}});
        auto settings = load();
        EXPECT_EQ (zantorConnectionSettings (*settings).preview.port, 5540) << bad;
    }
    // Blanks around the number are allowed, unlike other characters after it.
    writeFile (settingsFile(), {{"ZantorPreviewPort", " 1 "}});
    EXPECT_EQ (zantorConnectionSettings (*load()).preview.port, 1) << "the smallest port";
}

TEST_F (ApplicationSettingsTest, TheSettingsFileIsReadableByTheUserAlone)
{
    const auto modeOf = [] (const juce::File& file)
    {
        // The keyword struct is needed because stat also names the function called below. Masking
        // with 07777 drops the file type and keeps the permission bits; -1 stands for a failed
        // call and equals no real mode.
        struct stat info
        {
        };
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int)(info.st_mode & 07777) : -1;
    };

    // A file first made by the program, and one an older version left readable by all.
    for (const bool existing : {false, true})
    {
        if (existing)
        {
            // What mode this helper leaves depends on the umask of the test run, so chmod sets
            // 0644 outright. Finding 0600 later then shows that a save does not take over the mode
            // of the file it replaces.
            writeFile (settingsFile(), {{"ZantorPreviewUser", "stage"}});
            ASSERT_EQ (::chmod (settingsFile().getFullPathName().toRawUTF8(), 0644), 0);
        }
        {
            // The file is written when this block ends, so its mode and contents are checked only
            // after it.
            auto settings = load();
            settings->ZantorPreviewPassword.set ("s3cr:t@pw");
        }
        EXPECT_EQ (readFile (settingsFile())["ZantorPreviewPassword"], "s3cr:t@pw");
        EXPECT_EQ (modeOf (settingsFile()), 0600) << (existing ? "over an existing file" : "a new file");
        EXPECT_EQ (folder.dir.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left behind";
    }
}
