// The application settings page's rows over the real settings object and output-device
// watcher; the recordings folder is asked of a directory chooser the test answers.

#include "MainComponentRig.h"

#include "core/SettingsFile.h"
#include "sync/FileWriter.h"
#include "ui/common/AppVersion.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/common/FillComponent.h"
#include "ui/settings/AppSettings.h"
#include "ui/settings/AudioSetupOverlay.h"
#include "ui/settings/BelvixUsbSettings.h"
#include "ui/settings/MarvenPlusSettings.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"

using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

namespace
{
/** A chooser that keeps the question until the test answers it. */
struct AnsweringChooser final : DirectoryChooser
{
    // Returns at once and keeps the callback, so a test can act while the question is open, even
    // delete the page that asked.
    void chooseDirectory (const juce::String& t, const juce::File& s, Answer a) override
    {
        ++asked;
        title = t;
        start = s;
        answer = std::move (a);
    }

    // A file question would mean that the page took the wrong route, so it fails the test on the
    // spot.
    void chooseFile (const juce::String&, const juce::File&, const juce::String&, Answer) override { ADD_FAILURE() << "no file is asked for"; }

    /** Answers the open question with `folder` (an empty file cancels). */
    void reply (const juce::File& folder)
    {
        ASSERT_TRUE (answer != nullptr);
        // The callback is moved out and the member cleared before the call. A callback that asks
        // again can then store its new answer safely, and a second reply to the same question
        // fails the assertion above.
        auto a = std::move (answer);
        answer = nullptr;
        a (folder);
    }

    int asked = 0;
    juce::String title;
    juce::File start;
    Answer answer;
};
} // namespace

class AppSettingsRows : public MainComponentRig
{
protected:
    // Builds the page over the rig's settings and watcher as they are now, so values set before
    // the call test what the page reads at the start. An earlier page is replaced, and references
    // to it end there.
    AppSettings& makeSettingsPage()
    {
        page = std::make_unique<AppSettings> (*settings, *watcher, firmwareWindow, factoryResetWindow, chooser);
        page->setSize (1000, 700);
        return *page;
    }

    /** Returns the settings file's text. */
    juce::String settingsFileText() const
    {
        juce::String text;
        // Searches all subfolders for the extension, so the test does not depend on the file's
        // name or place.
        for (const auto& f : folder.dir.findChildFiles (juce::File::findFiles, true, "*.settings"))
            text += f.loadFileAsString();
        return text;
    }

    // The page goes first, while the settings, watcher, signals and chooser it was built with
    // still exist.
    ~AppSettingsRows() override { page.reset(); }

    sigslot::signal<> firmwareWindow, factoryResetWindow;
    AnsweringChooser chooser;
    std::unique_ptr<AppSettings> page;
};

TEST_F (AppSettingsRows, RowsSitUnderTheHeaderWithTheirControlsFromTheCaptionColumn)
{
    auto& p = makeSettingsPage();
    // Rows are 48 pixels apart: 212, 260, 308, 356. Captions start 6 pixels higher and are 41 high
    // against 29, so a caption and its control share one centre line (206 + 20.5 = 212 + 14.5).
    EXPECT_EQ (p.monitorOutBox.getBounds(), juce::Rectangle<int> (205, 212, 603, 29));
    EXPECT_EQ (p.localRecordingsPath.getBounds(), juce::Rectangle<int> (205, 260, 603, 29));
    EXPECT_EQ (p.chooseFolderButton.getBounds(), juce::Rectangle<int> (821, 260, 28, 28));
    EXPECT_EQ (p.clearFolderButton->getBounds(), juce::Rectangle<int> (862, 260, 28, 28));
    EXPECT_EQ (p.versionText.getBounds(), juce::Rectangle<int> (205, 308, 603, 29));
    EXPECT_EQ (p.optionalFirmwareToggle->getBounds(), juce::Rectangle<int> (205, 356, 603, 29));
    for (auto [caption, y] : {std::pair{&p.monitorOutCaption, 206}, {&p.localRecordingsCaption, 254}, {&p.versionCaption, 302}, {&p.optionalFirmwareCaption, 350}})
        EXPECT_EQ (caption->getBounds(), juce::Rectangle<int> (0, y, 192, 41)) << caption->getText();
    EXPECT_EQ (p.rowsBackground->getBounds(), juce::Rectangle<int> (0, 90, 1000, 321));
    EXPECT_TRUE (p.localRecordingsCaption.isAccessible());
    EXPECT_FALSE (p.versionCaption.isAccessible());
    EXPECT_EQ (p.versionText.getText(), getAppVersionString());

    // Small pages squeeze the rows without negative sizes.
    p.setSize (230, 300);
    // Controls start at x = 205, so a page 230 wide leaves 25 pixels, less than one 28-pixel
    // button. The widths have to be held at zero instead of going below it.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&p.monitorOutBox, &p.localRecordingsPath, &p.chooseFolderButton, p.clearFolderButton.get()})
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_GE (c->getHeight(), 0);
    }
}

TEST_F (AppSettingsRows, TheRecordingsFolderIsChosenClearedAndACancelChangesNothing)
{
    // Set before the page is built, so the text and the enabled clear button show that the page
    // reads the stored value at the start.
    settings->LocalContentsPath.set ("/srv/recordings");
    auto& p = makeSettingsPage();
    EXPECT_EQ (p.localRecordingsPath.getText(), "/srv/recordings");
    EXPECT_TRUE (p.clearFolderButton->isEnabled());

    p.chooseFolderButton.triggerClick();
    // triggerClick posts the click as a message, so nothing has been asked until the messages are
    // delivered.
    deliverPostedMessages();
    ASSERT_EQ (chooser.asked, 1);
    EXPECT_EQ (chooser.title, "Please select the directory to use");
    // The chooser starts in the documents folder even though another folder is stored.
    EXPECT_EQ (chooser.start, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    // An empty file stands for a cancelled dialog. It must not be taken as a choice, as that would
    // clear the stored path.
    chooser.reply ({});
    EXPECT_EQ (settings->LocalContentsPath.get(), "/srv/recordings");

    p.clearFolderButton->triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (settings->LocalContentsPath.get(), "");
    EXPECT_EQ (p.localRecordingsPath.getText(), "");
    EXPECT_FALSE (p.clearFolderButton->isEnabled());

    // A press on the path field asks too; the chosen folder reaches the settings file.
    const auto chosen = folder.dir.getChildFile ("takes");
    ASSERT_TRUE (chosen.createDirectory());
    const juce::Point<float> at (5.0f, 5.0f);
    // The event names the path field as its component, with a position inside that field. It goes
    // straight to the page's mouseDown, which has to tell from the event which part was pressed.
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &p.localRecordingsPath, &p.localRecordingsPath, juce::Time::getCurrentTime(), at,
                                  juce::Time::getCurrentTime(), 1, false);
    p.mouseDown (press);
    ASSERT_EQ (chooser.asked, 2);
    chooser.reply (chosen);
    EXPECT_EQ (settings->LocalContentsPath.get(), chosen.getFullPathName());
    EXPECT_EQ (p.localRecordingsPath.getText(), chosen.getFullPathName());
    EXPECT_TRUE (p.clearFolderButton->isEnabled());
    // The settings object saves its file a moment after the change.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return settingsFileText().contains (chosen.getFullPathName()); },
                                      6000))
        << settingsFileText();

    // A press elsewhere on the page asks nothing.
    const juce::Point<float> away (900.0f, 600.0f);
    // The same press, but with the page itself as the component and a point below the rows, so the
    // count of questions stays at 2.
    const juce::MouseEvent elsewhere (juce::Desktop::getInstance().getMainMouseSource(), away, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &p, &p, juce::Time::getCurrentTime(), away, juce::Time::getCurrentTime(), 1, false);
    p.mouseDown (elsewhere);
    EXPECT_EQ (chooser.asked, 2);

    // An answer arriving after the page went changes nothing and does not crash.
    p.chooseFolderButton.triggerClick();
    deliverPostedMessages();
    page.reset();
    // The chooser still holds the callback of a page that is gone. The callback has to notice this
    // before it touches the page, and the setting keeps its earlier value.
    chooser.reply (folder.dir);
    EXPECT_EQ (settings->LocalContentsPath.get(), chosen.getFullPathName());
}

TEST_F (AppSettingsRows, TheToggleWritesDontCheckManifestInverted)
{
    // The setting says "don't check" while the toggle offers the firmware, so the two are
    // opposites: true in the settings shows as off.
    settings->DontCheckManifest.set (true);
    auto& p = makeSettingsPage();
    EXPECT_FALSE (p.optionalFirmwareToggle->getToggleState());

    p.optionalFirmwareToggle->triggerClick();
    deliverPostedMessages();
    EXPECT_TRUE (p.optionalFirmwareToggle->getToggleState());
    EXPECT_FALSE (settings->DontCheckManifest.get());
    p.optionalFirmwareToggle->triggerClick();
    deliverPostedMessages();
    EXPECT_TRUE (settings->DontCheckManifest.get());

    // A change made elsewhere shows.
    settings->DontCheckManifest.set (false);
    // No messages are delivered in between, so the page has to follow the setting within the call
    // to set.
    EXPECT_TRUE (p.optionalFirmwareToggle->getToggleState());
}

TEST_F (AppSettingsRows, TheBoxShowsTheStoredOutputAndOnlyTheUsersChoiceWritesIt)
{
    // The device list is the rig's own; the watcher notices a new one when it is polled, so each
    // change below is followed by pollDevices.
    audio->outputs = {{"Speakers"}, {"Headset"}, {"Dock"}};
    watcher->pollDevices();
    auto& p = makeSettingsPage();
    ASSERT_EQ (p.monitorOutBox.getNumItems(), 3);
    // Item ids are the index plus one, because a ComboBox keeps id 0 for "nothing selected".
    EXPECT_EQ (p.monitorOutBox.getItemId (1), 2);

    // The system's default reaches the setting through the settings object; the box shows it.
    watcher->defaultDevice.set ("Headset");
    EXPECT_EQ (settings->OutputDevice.get(), "Headset");
    EXPECT_EQ (p.monitorOutBox.getText(), "Headset");

    // The user's choice is written.
    p.monitorOutBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (settings->OutputDevice.get(), "Dock");

    // A device-list change shows the choice again and writes nothing.
    audio->outputs = {{"Speakers"}, {"Dock"}, {"Headset"}};
    watcher->pollDevices();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (p.monitorOutBox.getText(), "Dock");
    EXPECT_EQ (settings->OutputDevice.get(), "Dock");
}

TEST_F (AppSettingsRows, TheChosenOutputSurvivesARestartAndADeviceListWithoutIt)
{
    audio->outputs = {{"Speakers"}, {"Headset"}, {"Dock"}};
    watcher->pollDevices();
    // The default differs from the choice made next, so a start that falls back to the default can
    // be told from one that keeps the choice.
    watcher->defaultDevice.set ("Speakers");
    makeSettingsPage().monitorOutBox.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (settings->OutputDevice.get(), "Dock");

    // Opens the file afresh on each call, so it reports what is on disk and not what the live
    // settings object holds in memory.
    const auto storedChoice = [this]
    { return SettingsFile (folder.dir.getChildFile (ApplicationSettings::fileName()), -1, FileWriter::system()).getValue ("OutputDevice"); };

    // A restart: the settings and the page are built again from the file.
    const auto restart = [this]
    {
        // The page is built over the settings object, so it has to go first. The old settings are
        // also gone before the new ones open the same file. The watcher lives on, with its default
        // and device list.
        page.reset();
        settings.reset();
        settings = std::make_unique<ApplicationSettings> (*watcher, folder.dir);
        auto& p = makeSettingsPage();
        testing_support::deliverPostedMessages();
        return &p;
    };

    auto* p = restart();
    EXPECT_EQ (settings->OutputDevice.get(), "Dock");
    EXPECT_EQ (p->monitorOutBox.getText(), "Dock");
    // Page and settings are closed before the file is read, so whatever they still write on the
    // way out is part of the check.
    page.reset();
    settings.reset();
    EXPECT_EQ (storedChoice(), "Dock") << "the start wrote the default over the choice";

    // Started while the device is unplugged: the default is shown and used, the choice stays
    // in the file, and it is taken again when the device returns.
    audio->outputs = {{"Speakers"}, {"Headset"}};
    watcher->pollDevices();
    p = restart();
    EXPECT_EQ (settings->OutputDevice.get(), "Speakers");
    EXPECT_EQ (p->monitorOutBox.getText(), "Speakers");
    // Forces out any pending change, so a fallback "Speakers" recorded as the user's choice would
    // show up in the file on the next line.
    settings->getSettingsFile().saveIfNeeded();
    EXPECT_EQ (storedChoice(), "Dock");

    audio->outputs = {{"Speakers"}, {"Headset"}, {"Dock"}};
    watcher->pollDevices();
    // The device's return is enough: polling puts the stored choice back in use with no action by
    // the user.
    EXPECT_EQ (settings->OutputDevice.get(), "Dock");
    EXPECT_EQ (p->monitorOutBox.getText(), "Dock");
    page.reset();
    settings.reset();
    EXPECT_EQ (storedChoice(), "Dock");
}

TEST_F (AppSettingsRows, ADeviceListChangeClosesAnOpenPopUpAndRefillsTheList)
{
    audio->outputs = {{"Speakers"}, {"Headset"}};
    watcher->pollDevices();
    auto& p = makeSettingsPage();
    // A pop-up list can open only from a component that is showing, so the page goes on the
    // desktop without the rest of the application.
    p.addToDesktop (0);
    p.setVisible (true);
    p.monitorOutBox.showPopup();
    // The list opens through the message loop, so the test has to wait for it before changing the
    // devices.
    ASSERT_TRUE (runMessageLoopUntil ([&p]
                                      { return p.monitorOutBox.isPopupActive(); }));

    audio->outputs = {{"Speakers"}, {"Headset"}, {"Dock"}};
    watcher->pollDevices();
    // Checked without delivering messages: the list has to close during the poll. Left open, it
    // would offer entries of the old list, whose ids may now mean other devices.
    EXPECT_FALSE (p.monitorOutBox.isPopupActive());
    EXPECT_EQ (p.monitorOutBox.getNumItems(), 3);

    // Hiding the page closes the list as well.
    p.monitorOutBox.showPopup();
    ASSERT_TRUE (runMessageLoopUntil ([&p]
                                      { return p.monitorOutBox.isPopupActive(); }));
    p.setVisible (false);
    EXPECT_FALSE (p.monitorOutBox.isPopupActive());
    p.removeFromDesktop();
    // Clears any menu still open and lets its messages run out, so none is left for the next test.
    juce::PopupMenu::dismissAllActiveMenus();
    deliverPostedMessages();
}

//==============================================================================
// The pages in the running main component.

TEST_F (MainComponentRig, SelectingAMicrophoneShowsItsPageAndTheBelvixButtonOpensTheAudioSetup)
{
    startEngine();
    // plugMic returns the device key, which serves below both to select the microphone and to
    // check which one its page shows.
    const auto marven = plugMic (53, "MVP-1");
    const auto belvix = plugMic (74, "BLV-1");
    // A plugged device becomes usable while the message loop runs. Selecting it before its session
    // state has a device would test a half-connected microphone.
    ASSERT_TRUE (runMessageLoopUntil ([this, belvix]
                                      { return session().getDeviceState (belvix).device != nullptr; }));
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    auto& settingsPage = main.getRightPanel().getSettingsPage();

    // Selecting goes through the engine's property, not through the page, so the messages have to
    // be delivered before the page has followed.
    engine->selectedDevice.set (marven);
    deliverPostedMessages();
    EXPECT_TRUE (settingsPage.isVisible());
    EXPECT_TRUE (settingsPage.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).isVisible());
    EXPECT_EQ (settingsPage.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).deviceKey.get(), marven);
    EXPECT_TRUE (settingsPage.saveToMicrophoneButton.isVisible());

    engine->selectedDevice.set (belvix);
    deliverPostedMessages();
    // Choosing the other microphone hides the first page, so the two never show together.
    EXPECT_FALSE (settingsPage.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).isVisible());
    auto& belvixPage = settingsPage.getMicrophonePage<BelvixUsbSettings> (DeviceClass::belvixUsb);
    ASSERT_TRUE (belvixPage.isVisible());
    EXPECT_EQ (belvixPage.getBounds(), settingsPage.getLocalBounds());
    // Selecting the microphone must not open the overlay by itself; that takes the button pressed
    // next.
    EXPECT_FALSE (main.getAudioSetupOverlay().isVisible());

    belvixPage.getAudioSetupButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&main]
                                      { return main.getAudioSetupOverlay().isVisible(); }));
    // The `open` property is checked beside the visibility, as the two have to agree, and the
    // model name shows that the overlay took up the selected microphone.
    EXPECT_TRUE (main.getAudioSetupOverlay().open.get());
    EXPECT_EQ (main.getAudioSetupOverlay().getComponent().getModelName(), "Belvix USB");
}
