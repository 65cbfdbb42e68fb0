// The streaming console's custom mixes when their file cannot be written: the page says so
// in its notice, the mix that was current stays current, and the list stays what the file
// holds, so nothing the user sees is gone after a restart.

#include "QuelbyAudioRig.h"
#include "support/TestFileWriter.h"

#include <gtest/gtest.h>

namespace quelby_audio_tests
{
namespace
{
struct QuelbyMixFailure : QuelbyAudioRig
{
    testing_support::FailingFileWriter writer;

    juce::File mixesFile() const { return mixes.dir.getChildFile (CustomMixesStore::fileName()); }

    /** A console with the custom mix active and a file holding "Desk", chosen on a page
        that writes through the failing writer. */
    void startWithDesk()
    {
        MixProfile::Levels desk;
        desk.fill (0.3f);
        const auto text = customMixesText ({{"Desk", desk}});
        ASSERT_TRUE (mixesFile().replaceWithData (text.data(), text.size()));
        startConsole (evenInputs(), -1);
        page = std::make_unique<QuelbyAudioSetup> (consoleTree(), openChannelConfig, *streamMix, interfaceEnabled, mixes.dir, writer);
        page->setSize (1000, 700);
        page->customProfileChosen ("Desk");
        testing_support::deliverPostedMessages();
        ASSERT_EQ (page->currentCustomName.get(), "Desk");
    }

    void expectNoticeThenDismiss (const juce::String& title, const juce::String& message = "The custom mixes file could not be written.")
    {
        auto& notice = page->getFailureNotice();
        EXPECT_TRUE (notice.isVisible());
        EXPECT_EQ (notice.content->getText(), title + " " + message);
        EXPECT_FALSE (interfaceEnabled.get()) << "the notice holds the main view";
        click (notice.content->getButton (1));
        EXPECT_FALSE (notice.isVisible());
        EXPECT_TRUE (interfaceEnabled.get());
    }
};
} // namespace

TEST_F (QuelbyMixFailure, ASaveThatIsNotWrittenIsSaidAndSelectsNothing)
{
    startWithDesk();
    const auto before = mixesFile().loadFileAsString();
    writer.failWrite = [] (const juce::File&)
    { return true; };

    expectNoWrites ([&]
                    {
        page->saveRequested();
        auto& dialog = page->getSaveProfilePopup().getContent();
        dialog.getNameField().setText ("Studio", true);
        testing_support::deliverPostedMessages();
        click (dialog.getSaveButton()); });

    EXPECT_FALSE (page->getSaveProfilePopup().isVisible());
    expectNoticeThenDismiss ("The profile could not be saved.");
    EXPECT_EQ (page->currentCustomName.get(), "Desk") << "the previous mix stays selected";
    EXPECT_EQ (page->getCustomMixesSelector().getBox().getLabel().getText(), "Desk");
    EXPECT_EQ (page->getStore().getNumProfiles(), 1) << "a profile the file lacks is not listed";
    EXPECT_EQ (page->getCustomMixesPopup().getContent().getNumRows(), 1);
    EXPECT_EQ (mixesFile().loadFileAsString(), before);
    EXPECT_EQ (consolePreset(), -1);

    // Once the file can be written, the same save works and selects the new mix.
    writer.failWrite = nullptr;
    page->saveRequested();
    click (page->getSaveProfilePopup().getContent().getSaveButton());
    EXPECT_FALSE (page->getFailureNotice().isVisible());
    EXPECT_EQ (page->currentCustomName.get(), "Studio");
    EXPECT_EQ (CustomMixesStore (mixes.dir).getNumProfiles(), 2);
}

TEST_F (QuelbyMixFailure, ADeleteThatIsNotWrittenIsSaidAndKeepsTheProfile)
{
    startWithDesk();
    const auto before = mixesFile().loadFileAsString();
    writer.failWrite = [] (const juce::File&)
    { return true; };

    click (page->getCustomMixesSelector().getBox());
    click (page->getCustomMixesPopup().getContent().getRow (0).getDeleteButton());
    ASSERT_TRUE (page->getDeleteProfilePopup().isVisible());
    click (page->getDeleteProfilePopup().getContent().getDeleteButton());

    EXPECT_FALSE (page->getDeleteProfilePopup().isVisible());
    expectNoticeThenDismiss ("The profile could not be deleted.");
    EXPECT_EQ (page->currentCustomName.get(), "Desk") << "the mix stays current under its name";
    EXPECT_EQ (page->getCurrentCustomProfile().name, "Desk");
    ASSERT_EQ (page->getStore().getNumProfiles(), 1) << "the file still holds it, so the list does";
    EXPECT_EQ (page->getCustomMixesPopup().getContent().getRow (0).getProfileName(), "Desk");
    EXPECT_EQ (mixesFile().loadFileAsString(), before);
}
// A file the store cannot read wholly (here nesting a million deep, which ended the program
// when the page was built) is said at once; what it held is kept beside at the next save.
TEST_F (QuelbyMixFailure, ADamagedFileIsSaidWhenThePageIsBuiltAndKeptAtTheNextSave)
{
    const std::string damaged = std::string (1000000, '[') + std::string (1000000, ']');
    ASSERT_TRUE (mixesFile().replaceWithData (damaged.data(), damaged.size()));
    startConsole (evenInputs(), -1);
    page = std::make_unique<QuelbyAudioSetup> (consoleTree(), openChannelConfig, *streamMix, interfaceEnabled, mixes.dir, writer);
    page->setSize (1000, 700);
    testing_support::deliverPostedMessages();

    const auto backup = page->getStore().getBackupFile();
    expectNoticeThenDismiss ("The custom mixes file could not be read wholly.",
                             "What it held is kept as \"" + backup.getFullPathName() + "\" when a mix is next saved or deleted.");
    EXPECT_EQ (page->getStore().getNumProfiles(), 0);
    EXPECT_FALSE (backup.exists()) << "building the page writes nothing";

    page->saveRequested();
    page->getSaveProfilePopup().getContent().getNameField().setText ("Studio", true);
    testing_support::deliverPostedMessages();
    click (page->getSaveProfilePopup().getContent().getSaveButton());
    EXPECT_FALSE (page->getFailureNotice().isVisible());
    juce::MemoryBlock kept;
    ASSERT_TRUE (backup.loadFileAsData (kept));
    EXPECT_TRUE (std::string (static_cast<const char*> (kept.getData()), kept.getSize()) == damaged);
    EXPECT_EQ (CustomMixesStore (mixes.dir).getNumProfiles(), 1);
}
} // namespace quelby_audio_tests
