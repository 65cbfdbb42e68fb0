/*
 * Drives the media library panel from both sides: listings, tasks and problems arrive from the
 * switcher's client, while clicks, drops and chosen files come from the user. A listing becomes a
 * sorted and filtered column of items, imports become tasks queued at the client, and running or
 * failed tasks become an overlay or a dialogue. Most tests begin with follow(), which joins the
 * panel to the switcher; a few set something up before it or leave it out on purpose. File checks
 * and button clicks are finished by the message loop, so a test has to run the loop before it
 * looks at their result.
 */
#include "HeldCheck.h"
#include "MediaLibraryMarks.h"
#include "MediaLibraryRig.h"

#include <gtest/gtest.h>

namespace
{
using switcher_testing::MediaLibraryFixture;
using Item = ZantorSFTPClient::Item;
using Task = ZantorSFTPClient::Task;

struct MediaLibraryPanelTest : MediaLibraryFixture
{
    /** A listing of `count` sounds named "take 000.wav" onwards. */
    static std::vector<Item> takes (int count)
    {
        std::vector<Item> entries;
        // The number is padded to three digits so that sorting by name gives the counting order.
        // The null is the thumbnail: such an item shows a placeholder icon.
        for (int i = 0; i < count; ++i)
            entries.push_back ({"take " + juce::String (i).paddedLeft ('0', 3), ".wav", nullptr});
        return entries;
    }

    /** Runs the message loop until every dropped or chosen file's check has answered. */
    bool checksEnded()
    {
        // False if checks are still pending when the wait gives up, so callers assert on it before
        // they count the queued tasks.
        return testing_support::runMessageLoopUntil ([&]
                                                     { return panel->getChecksPending() == 0; },
                                                     10000);
    }
};
} // namespace

TEST_F (MediaLibraryPanelTest, ListsTheKnownKindsSortedWithoutRegardToCase)
{
    follow();
    list ({{"zebra", ".png", nullptr},
           {"Clip", ".MP4", nullptr},
           {"alpha", ".Png", nullptr},
           {"voice", ".bwf", nullptr},
           {"song", ".mp3", nullptr},
           {"README", "", nullptr},
           {"logos", "", nullptr},
           {"beat", ".wav", nullptr},
           {"notes", ".txt", nullptr}});

    // Four of the nine entries are shown, with their extensions spelled as listed. The .bwf and
    // .mp3 files are left out here although the panel accepts both for import.
    EXPECT_EQ (panel->getItemNames(), (juce::StringArray{"alpha.Png", "beat.wav", "Clip.MP4", "zebra.png"}));
    // Items are 58 high and start every 65 pixels, so the third, Clip.MP4, is at 2 x 65 = 130. The
    // list's height counts the gap after the last item too: 4 x 65 = 260.
    EXPECT_EQ (item ("alpha.Png")->getBounds(), juce::Rectangle<int> (0, 0, 212, 58));
    EXPECT_EQ (item ("Clip.MP4")->getBounds(), juce::Rectangle<int> (0, 130, 212, 58));
    EXPECT_EQ (item ("zebra.png")->getBounds(), juce::Rectangle<int> (0, 195, 212, 58));
    EXPECT_EQ (panel->getViewport().getViewedComponent()->getHeight(), 4 * 65);

    // A file that left the listing leaves the panel.
    list ({{"beat", ".wav", nullptr}});
    EXPECT_EQ (panel->getItemNames(), juce::StringArray{"beat.wav"});
}

TEST_F (MediaLibraryPanelTest, AThumbnailReplacesOnlyItsItemInPlaceAndKeepsTheScroll)
{
    follow();
    // Ten sounds and a picture make the list 11 x 65 = 715 high, more than the viewport shows, so
    // there is something to scroll.
    auto entries = takes (10);
    entries.push_back ({"picture", ".png", nullptr});
    list (entries);
    ASSERT_EQ (panel->getItemNames().size(), 11);
    // Marks the items that exist now; those built by the second listing can then be told from
    // them.
    testing_support::markMediaItems (*panel);
    EXPECT_TRUE (item ("picture.png")->hasPlaceholderIcon());
    panel->getViewport().setViewPosition (0, 200);
    const int scrolled = panel->getViewport().getViewPositionY();
    // Without this the test could pass for nothing: in a list that did not scroll, the position
    // would be 0 before and after.
    ASSERT_GT (scrolled, 0);

    auto thumbnail = std::make_shared<juce::Image> (juce::Image::RGB, 32, 18, true);
    // The thumbnail is the only difference between the two listings, so the other ten items have
    // no reason to be rebuilt.
    entries.back().thumbnail = thumbnail;
    list (entries);

    EXPECT_EQ (testing_support::mediaItemsBuiltSinceMark (*panel), juce::StringArray{"picture.png"}) << "only the changed item is built anew";
    EXPECT_EQ (panel->getItemNames().size(), 11);
    // Looked up again, because the item of this name is a new object after the second listing.
    auto* newPicture = item ("picture.png");
    EXPECT_TRUE (newPicture->getThumbnail().isVisible());
    EXPECT_EQ (newPicture->item.get().thumbnail, thumbnail);
    EXPECT_EQ (panel->getItemNames().indexOf ("picture.png"), 0) << "it keeps its place in the sorted list";
    EXPECT_EQ (newPicture->getBounds(), juce::Rectangle<int> (0, 0, 212, 58));
    EXPECT_EQ (panel->getViewport().getViewPositionY(), scrolled);
}

TEST_F (MediaLibraryPanelTest, FiltersShowTheSelectedKinds)
{
    follow();
    rig->model().mediaPathValid.set (true);
    list ({{"clip", ".MP4", nullptr}, {"logo", ".png", nullptr}, {"photo", ".JPG", nullptr}, {"shot", ".jpeg", nullptr}, {"voice", ".wav", nullptr}});
    const juce::StringArray everything{"clip.MP4", "logo.png", "photo.JPG", "shot.jpeg", "voice.wav"};
    EXPECT_EQ (panel->getVisibleItemNames(), everything);

    struct Step
    {
        const char* label;
        MediaLibraryPanel::ExtensionToggle* click;
        juce::StringArray visible;
    };
    // The steps build on each other, each click switching one kind on or off in what the step
    // before left. Graphics goes on, sounds joins it, graphics goes off, then sounds goes off.
    // With no kind selected there is no filter, so everything shows again.
    const Step steps[] = {
        {"graphics", &panel->getGraphicsToggle(), {"logo.png", "photo.JPG", "shot.jpeg"}},
        {"graphics and sounds", &panel->getSoundsToggle(), {"logo.png", "photo.JPG", "shot.jpeg", "voice.wav"}},
        {"sounds", &panel->getGraphicsToggle(), {"voice.wav"}},
        {"none", &panel->getSoundsToggle(), everything},
        {"videos, in capitals", &panel->getVideosToggle(), {"clip.MP4"}},
    };
    for (const auto& step : steps)
    {
        step.click->triggerClick();
        // triggerClick() only posts the click; the toggle changes when the message is delivered.
        testing_support::deliverPostedMessages();
        // Hidden items must leave no gap either: voice.wav is at 4 x 65 = 260 in the full list and
        // at 0 when only sounds are shown.
        EXPECT_EQ (panel->getVisibleItemNames(), step.visible) << step.label;
        // The visible items stack from the top of the list.
        for (int i = 0; i < step.visible.size(); ++i)
            EXPECT_EQ (item (step.visible[i])->getY(), i * 65) << step.label;
    }

    // The media path going invalid hides the toggles but keeps the selection in effect.
    rig->model().mediaPathValid.set (false);
    EXPECT_FALSE (panel->getVideosToggle().isVisible());
    EXPECT_FALSE (panel->getAddMediaButton().isVisible());
    // A listing that arrives while the toggles are hidden is still filtered: other.mp4 comes in
    // and logo.png stays out.
    list ({{"clip", ".MP4", nullptr}, {"logo", ".png", nullptr}, {"other", ".mp4", nullptr}});
    EXPECT_EQ (panel->getVisibleItemNames(), (juce::StringArray{"clip.MP4", "other.mp4"}));
}

TEST_F (MediaLibraryPanelTest, MetadataFillsTheDetailsOfItsFile)
{
    follow();
    list ({{"voice", ".wav", nullptr}, {"logo", ".png", nullptr}});
    // Not deleted by hand: juce::var counts references, so the two values made from this object
    // below share it and the last one frees it.
    auto* object = new juce::DynamicObject();
    object->setProperty ("bitspersample", 24);
    object->setProperty ("samplerate", 48000);
    auto* odd = new juce::DynamicObject();
    // An array where a number belongs. The height is valid, but the line stays empty instead of
    // showing half a size.
    odd->setProperty ("width", juce::Array<juce::var>{1920});
    odd->setProperty ("height", 1080);
    // gone.mp4 has no item in the panel, so its metadata has nowhere to go and must do no harm.
    rig->model().mediaMeta.set ({{"voice.wav", juce::var (object)}, {"logo.png", juce::var (odd)}, {"gone.mp4", juce::var (object)}});
    EXPECT_EQ (item ("voice.wav")->getDetailsText(), "24-bit 48.0kHz");
    EXPECT_EQ (item ("logo.png")->getDetailsText(), "") << "metadata of the wrong type leaves the line";
}

TEST_F (MediaLibraryPanelTest, HostileNamesStayTextAndNoLocalFileIsMade)
{
    follow();
    const juce::String control = juce::String ("bad") + juce::String::charToString (0x07) + "\r\nname";
    const juce::String longName = juce::String::repeatedString ("x", 4000);
    list ({{"..", ".png", nullptr}, {"../../escape", ".mp4", nullptr}, {control, ".wav", nullptr}, {longName, ".jpg", nullptr}});
    // Stops the test here if an entry was dropped, since the items are used through their pointers
    // below.
    ASSERT_EQ (panel->getItemNames().size(), 4);
    // The name .. and the extension .png joined make the key "...png"; the editor shows the name
    // without its extension.
    EXPECT_EQ (item ("...png")->getNameEditor().getLabel().getText(), "..");
    EXPECT_EQ (item ("../../escape.mp4")->getNameEditor().getLabel().getText(), "../../escape");
    EXPECT_EQ (item (control + ".wav")->getNameEditor().getLabel().getText(), control);
    EXPECT_EQ (item (longName + ".jpg")->getNameEditor().getLabel().getText(), longName);
    // Draws the whole panel once, so that the control characters and the 4000 letter name pass
    // through the painting code as well.
    EXPECT_TRUE (panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f).isValid());
    // Nothing in the panel turns a listed name into a path of this computer.
    EXPECT_FALSE (work.dir.getParentDirectory().getChildFile ("escape.mp4").exists());
    // hasPendingTasks() gives a number, not a yes or no: showing a listing queues no task.
    EXPECT_EQ (client().hasPendingTasks(), 0);
}

TEST_F (MediaLibraryPanelTest, ImportsOnlyAcceptedExtensionsInTheGivenOrder)
{
    follow();
    EXPECT_EQ (panel->getAcceptedExtensions(), (std::vector<juce::String>{".mp4", ".png", ".jpg", ".jpeg", ".wav", ".bwf", ".mp3"}));
    const auto a = work.dir.getChildFile ("A.JPG");
    const auto b = work.dir.getChildFile ("b.wav");
    // Real pictures and sounds are written, because the check looks at the contents and not only
    // at the extension; the test after this one has a file that fails it.
    ASSERT_TRUE (writePng (a, 64, 32));
    ASSERT_TRUE (writeWav (b, 1));
    work.dir.getChildFile ("notes.txt").replaceWithText ("x");

    // One acceptable file among those dragged is enough. The extension decides: .JPG matches in
    // capitals, while .txt and .gif together do not interest the panel.
    EXPECT_TRUE (panel->isInterestedInFileDrag ({work.dir.getChildFile ("notes.txt").getFullPathName(), a.getFullPathName()}));
    EXPECT_FALSE (panel->isInterestedInFileDrag ({work.dir.getChildFile ("notes.txt").getFullPathName(), "/tmp/x.gif"}));

    panel->filesDropped ({a.getFullPathName(), work.dir.getChildFile ("notes.txt").getFullPathName(), b.getFullPathName()}, 10, 10);
    ASSERT_TRUE (checksEnded());
    // Counted only once the checks have ended, since a file is queued after its check has
    // answered.
    EXPECT_EQ (client().hasPendingTasks(), 2) << "the text file is skipped, the two media are queued";
    EXPECT_EQ (dialogueText(), "");
}

TEST_F (MediaLibraryPanelTest, ARefusedFileShowsTheClientsTextWithClose)
{
    follow();
    const auto broken = work.dir.getChildFile ("broken.png");
    // The extension is accepted, so the file gets past the first filter and is refused by the
    // check of its contents.
    broken.replaceWithText ("not a picture");
    panel->filesDropped ({broken.getFullPathName()}, 0, 0);
    ASSERT_TRUE (checksEnded());
    EXPECT_EQ (client().hasPendingTasks(), 0);
    // Only the presence of a text is tested, not its wording.
    EXPECT_NE (dialogueText(), "");
    // There is nothing to confirm about a refused file, so the dialogue offers one button.
    EXPECT_FALSE (dialogues->getPrimaryButton().isVisible());
    EXPECT_EQ (dialogues->getSecondaryButton().getButtonText(), "CLOSE");
    dialogues->getSecondaryButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (dialogues->isVisible());
}

TEST_F (MediaLibraryPanelTest, AddMediaAsksWithTheAcceptedPatternsAndRemembersTheFolder)
{
    follow();
    rig->model().mediaPathValid.set (true);
    const auto folder = work.dir.getChildFile ("picked");
    ASSERT_TRUE (folder.createDirectory());
    const auto png = folder.getChildFile ("one.png");
    const auto wav = folder.getChildFile ("two.WAV");
    ASSERT_TRUE (writePng (png, 10, 10));
    ASSERT_TRUE (writeWav (wav, 1));
    // What the chooser will answer with; it also records the title, pattern and folder it was
    // asked with.
    chooser.files = {png, wav};

    panel->getAddMediaButton().triggerClick();
    ASSERT_TRUE (rig->waitFor ([&]
                               { return client().hasPendingTasks() == 2; }));
    EXPECT_EQ (chooser.titles, juce::StringArray{"Please select a file"});
    // Built from the accepted extensions in their order, each as * plus the extension plus a
    // semicolon, the last one included.
    EXPECT_EQ (chooser.lastWildcard, "*.mp4;*.png;*.jpg;*.jpeg;*.wav;*.bwf;*.mp3;");
    // The user's documents folder is the start as long as no folder has been remembered.
    EXPECT_EQ (chooser.lastStart, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    EXPECT_EQ (settingsStore.getValue ("lastZantorMediaPath"), folder.getFullPathName());

    // The next question starts there; a cancel keeps the remembered folder.
    chooser.files = {};
    panel->getAddMediaButton().triggerClick();
    testing_support::runMessageLoopUntil ([&]
                                          { return chooser.titles.size() == 2; });
    // Gives anything the cancelled question may have posted the chance to run, so the unchanged
    // values below mean something.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (chooser.titles.size(), 2);
    EXPECT_EQ (chooser.lastStart, folder);
    EXPECT_EQ (settingsStore.getValue ("lastZantorMediaPath"), folder.getFullPathName());
    // Still the two tasks of the first choice.
    EXPECT_EQ (client().hasPendingTasks(), 2);
}

TEST_F (MediaLibraryPanelTest, WithoutASwitcherTheChooserTakesAnyFileAndNothingIsQueued)
{
    const auto png = work.dir.getChildFile ("one.png");
    ASSERT_TRUE (writePng (png, 10, 10));
    chooser.files = {png};
    // There is no follow() in this test, so no accepted extensions are known and the pattern falls
    // back to any file.
    panel->chooseFilesToImport();
    testing_support::runMessageLoopUntil ([&]
                                          { return !chooser.titles.isEmpty(); });
    testing_support::deliverPostedMessages();
    EXPECT_EQ (chooser.lastWildcard, "*");
    // The folder is remembered although the chosen file is not imported.
    EXPECT_EQ (settingsStore.getValue ("lastZantorMediaPath"), work.dir.getFullPathName());
    EXPECT_EQ (client().hasPendingTasks(), 0);
    // The client of the empty key is looked at too, so a file queued under no switcher would be
    // noticed.
    EXPECT_EQ (session->findZantorSFTPClient (emptySessionKey).hasPendingTasks(), 0);
}

TEST_F (MediaLibraryPanelTest, TheOverlayFollowsTheClientsTasks)
{
    follow();
    auto& overlay = panel->getTransferOverlay();
    struct Case
    {
        const char* label;
        Task task;
        bool shown;
        const char* title;
        float progress;
    };
    // The title takes the last part of the source path, whichever slash it uses, so
    // C:\Users\me\logo.png gives logo.png on any platform. A delete has no title and starts at -1
    // instead of 0. The rename shows no overlay, so its title and progress are not compared.
    const Case cases[] = {
        {"an upload", {"/home/me/Videos/clip.mp4", "/remote/clip.tmp", ZantorSFTPClient::upload}, true, "Uploading clip.mp4", 0.0f},
        {"a path of the other kind", {"C:\\Users\\me\\logo.png", "/remote/logo.tmp", ZantorSFTPClient::upload}, true, "Uploading logo.png", 0.0f},
        {"a download", {"/remote/show/logs.tar.gz", "/tmp/logs.tar.gz", ZantorSFTPClient::download}, true, "Downloading logs.tar.gz", 0.0f},
        {"a conversion", {"/home/me/song.mp3", "/tmp/song.wav", ZantorSFTPClient::convertAudio}, true, "Converting song.mp3", 0.0f},
        {"a delete", {"/remote/show/old.png", "/remote/show/", ZantorSFTPClient::deleteFile}, true, "", -1.0f},
        {"a rename is not shown", {"/remote/a.png", "/remote/b.png", ZantorSFTPClient::renameFile}, false, "", 0.0f},
    };
    // Copied, not referenced, because the owner is filled in on a const table's row.
    for (auto c : cases)
    {
        c.task.owner = panel.get(); // the panel's own transfers
        client().taskStarted (c.task);
        EXPECT_EQ (overlay.active.get(), c.shown) << c.label;
        if (c.shown)
        {
            EXPECT_EQ (overlay.title.get(), c.title) << c.label;
            EXPECT_EQ (overlay.progress.get(), c.progress) << c.label;
            // Progress reported by the client reaches the overlay while the task runs, and for a
            // delete it replaces the -1.
            client().progress.set (0.25f);
            EXPECT_FLOAT_EQ (overlay.progress.get(), 0.25f) << c.label;
        }
        client().taskSucceeded (c.task);
        EXPECT_FALSE (overlay.active.get()) << c.label;
        // Put back, so that the next row finds 0 at its start and not the 0.25 from this one.
        client().progress.set (0.0f);
    }
    EXPECT_EQ (dialogueText(), "") << "a task that ends well reports nothing";
}

TEST_F (MediaLibraryPanelTest, OnlyItsOwnFailedTransferIsReported)
{
    follow();
    // Another owner's task (the show page's logo fetch, an import) is not this panel's.
    const Task logo{"/home/me/.cache/logo.png", "/remote/logos/logo.png", ZantorSFTPClient::fetchLogo};
    client().taskStarted (logo);
    client().taskFailed (logo);
    EXPECT_FALSE (panel->getTransferOverlay().active.get());
    EXPECT_EQ (dialogueText(), "");

    Task upload{"/home/me/Videos/clip.mp4", "/remote/clip.tmp", ZantorSFTPClient::upload};
    // The owner is what makes the transfer the panel's own; the logo task above has none set and
    // stays unseen from start to failure.
    upload.owner = panel.get();
    client().taskStarted (upload);
    EXPECT_TRUE (panel->getTransferOverlay().active.get());
    client().taskFailed (upload);
    EXPECT_FALSE (panel->getTransferOverlay().active.get());
    // The wording is tested in parts: the file is named, and a failure must not read like a
    // cancelled transfer.
    EXPECT_TRUE (dialogueText().contains ("clip.mp4")) << dialogueText();
    EXPECT_TRUE (dialogueText().contains ("FAILED.")) << dialogueText();
    EXPECT_FALSE (dialogueText().contains ("CANCELLED")) << dialogueText();
    EXPECT_EQ (dialogues->getSecondaryButton().getButtonText(), "CLOSE");

    // A failure the client gives a reason for says it.
    dialogues->getSecondaryButton().triggerClick();
    upload.reason = ZantorSFTPClient::changedSinceCheckText();
    client().taskStarted (upload);
    client().taskFailed (upload);
    EXPECT_TRUE (dialogueText().contains ("clip.mp4")) << dialogueText();
    // The reason goes on a line of its own at the end, after the text that names the file.
    EXPECT_TRUE (dialogueText().endsWith ("\n" + ZantorSFTPClient::changedSinceCheckText())) << dialogueText();
}

TEST_F (MediaLibraryPanelTest, ARefusedConnectionIsToldWithWhatToDo)
{
    follow();
    const juce::String problem ("Switcher [127.0.0.1]:22: its host key differs from the recorded one; the connection was refused. "
                                "If the switcher was reset or replaced, remove its line from /home/me/.config/ZantorKnownHosts to trust the new key.");
    client().connectionProblem.set (problem);
    // The client's text is shown unchanged, as it already says what the user can do.
    EXPECT_EQ (dialogueText(), problem);
    EXPECT_EQ (dialogues->getSecondaryButton().getButtonText(), "CLOSE");
    dialogues->getSecondaryButton().triggerClick();
    // The dialogue has to be gone before the problem is cleared; only then does the last check
    // prove that clearing it opens none.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !dialogues->isVisible(); },
                                                       2000));

    client().connectionProblem.set ({}); // connected again: nothing to tell
    EXPECT_FALSE (dialogues->isVisible());
}

TEST_F (MediaLibraryPanelTest, ALibraryOpenedAfterARefusalShowsItEachTime)
{
    // Refused before the library was opened: told once it is.
    const juce::String problem ("Switcher [127.0.0.1]:22: its host key differs from the recorded one; the connection was refused.");
    client().connectionProblem.set (problem);
    // The panel is not following yet, so the refusal is kept by the client and nothing is shown.
    EXPECT_EQ (dialogueText(), "");
    follow();
    EXPECT_EQ (dialogueText(), problem);
    dialogues->getSecondaryButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !dialogues->isVisible(); },
                                                       2000));

    // Closed and opened again while it holds: told again.
    panel->active.set (false);
    // The problem itself has not changed, so no change is signalled. The panel has to read the
    // current value each time it becomes active.
    panel->active.set (true);
    EXPECT_EQ (dialogueText(), problem);
}

TEST_F (MediaLibraryPanelTest, DeleteAsksAndActsOnlyOnTheSwitcherAskedAbout)
{
    follow();
    rig->model().mediaPathValid.set (true);
    list ({{"old", ".png", nullptr}});
    // A missing item stops the test here instead of being used through a null pointer below.
    ASSERT_NE (item ("old.png"), nullptr);
    EXPECT_TRUE (item ("old.png")->editable.get());

    item ("old.png")->deleteRequested();
    EXPECT_EQ (dialogueText(), "ARE YOU SURE YOU WANT TO DELETE old.png?");
    EXPECT_EQ (dialogues->getPrimaryButton().getButtonText(), "CONTINUE");
    dialogues->getSecondaryButton().triggerClick();
    testing_support::deliverPostedMessages();
    // The question alone queues nothing, and neither does turning it down.
    EXPECT_EQ (client().hasPendingTasks(), 0) << "CANCEL keeps the file";

    // The window leaves the switcher while the prompt is open: CONTINUE then does nothing.
    item ("old.png")->deleteRequested();
    // The question was asked about one switcher; an answer given after the window has left it must
    // not be carried out there or on another.
    windowKey.set (emptySessionKey);
    dialogues->getPrimaryButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (client().hasPendingTasks(), 0);

    follow();
    item ("old.png")->deleteRequested();
    dialogues->getPrimaryButton().triggerClick();
    testing_support::deliverPostedMessages();
    // The same question and answer with the switcher still followed queue one delete, so the 0
    // above came from leaving it and not from a dead button.
    EXPECT_EQ (client().hasPendingTasks(), 1);
}

TEST_F (MediaLibraryPanelTest, TheMediaPathFlagDecidesWhatMayBeChangedButDropsStillImport)
{
    follow();
    list ({{"old", ".png", nullptr}});
    // The media path has not been marked valid yet: the file is listed, but it cannot be changed
    // and the toggles and the add button are hidden.
    EXPECT_FALSE (item ("old.png")->editable.get());
    EXPECT_FALSE (panel->getGraphicsToggle().isVisible());
    EXPECT_FALSE (panel->getAddMediaButton().isVisible());
    rig->model().mediaPathValid.set (true);
    // The item listed earlier follows the flag; no new listing is needed.
    EXPECT_TRUE (item ("old.png")->editable.get());
    EXPECT_TRUE (panel->getGraphicsToggle().isVisible());
    EXPECT_TRUE (panel->getAddMediaButton().isVisible());
    rig->model().mediaPathValid.set (false);

    const auto png = work.dir.getChildFile ("one.png");
    ASSERT_TRUE (writePng (png, 10, 10));
    panel->filesDropped ({png.getFullPathName()}, 0, 0);
    ASSERT_TRUE (checksEnded());
    // The flag is false again at the time of the drop, and the file is queued all the same.
    EXPECT_EQ (client().hasPendingTasks(), 1);
}

// A file on a drive that does not answer (a stalled network folder) holds its check, never
// the window; the panel says it is checking, then queues the file once it answers.
TEST_F (MediaLibraryPanelTest, ADroppedFileWhoseCheckIsHeldLeavesTheWindowAnsweringAndIsQueuedOnceItAnswers)
{
    follow();
    testing_support::HeldCheck held;
    // The client calls this hook before it checks a file, and here it blocks there until
    // held.release().
    client().beforeFileCheck = held.hold();
    const auto png = work.dir.getChildFile ("one.png");
    ASSERT_TRUE (writePng (png, 10, 10));
    panel->filesDropped ({png.getFullPathName()}, 0, 0);
    // Waits until the check has reached the hook. wait (0) only polls, so the message loop keeps
    // running between the tries.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return held.gate->entered.wait (0); }));
    // If the check ran on the message thread, holding it would freeze the window, so both the
    // thread and the window's answer are tested.
    EXPECT_FALSE (held.heldOnMessageThread());
    EXPECT_TRUE (testing_support::windowAnswers());
    EXPECT_TRUE (panel->getTransferOverlay().active.get());
    EXPECT_EQ (panel->getTransferOverlay().title.get(), "Checking one.png");
    EXPECT_EQ (panel->getChecksPending(), 1);
    // The file counts as a pending check, not as a task, until its check has answered.
    EXPECT_EQ (client().hasPendingTasks(), 0);

    held.release();
    ASSERT_TRUE (checksEnded());
    EXPECT_EQ (client().hasPendingTasks(), 1);
    EXPECT_EQ (dialogueText(), "");
    // The hook came from held, which ends with this test, so the client must not keep it.
    client().beforeFileCheck = nullptr;
}

TEST_F (MediaLibraryPanelTest, LaysOutItsPartsInTheColumn)
{
    follow();
    rig->model().mediaPathValid.set (true);
    EXPECT_EQ (panel->getCardBar().getBounds(), juce::Rectangle<int> (12, 108, 205, 35));
    EXPECT_EQ (panel->getVideosToggle().getBounds(), juce::Rectangle<int> (12, 155, 65, 23));
    // The toggles are 65 wide with gaps of 4, so they start at 12, 81 and 150.
    EXPECT_EQ (panel->getGraphicsToggle().getBounds(), juce::Rectangle<int> (81, 155, 65, 23));
    EXPECT_EQ (panel->getSoundsToggle().getBounds(), juce::Rectangle<int> (150, 155, 65, 23));
    EXPECT_EQ (panel->getAddMediaButton().getBounds(), juce::Rectangle<int> (12, 652, 205, 30));
    // The list ends at 190 + 452 = 642, 10 above the add button. The overlay starts with the list
    // and ends at 190 + 492 = 682, the button's lower edge, so it covers both.
    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (12, 190, 215, 452));
    EXPECT_EQ (panel->getTransferOverlay().getBounds(), juce::Rectangle<int> (12, 190, 215, 492));
}

TEST_F (MediaLibraryPanelTest, DeactivationUnbindsAndHides)
{
    follow();
    list ({{"a", ".png", nullptr}});
    panel->active.set (false);
    EXPECT_FALSE (panel->isVisible());
    // The accepted extensions go with the binding, which leaves an inactive panel with no kind of
    // file it would take.
    EXPECT_TRUE (panel->getAcceptedExtensions().empty());
    list ({{"a", ".png", nullptr}, {"b", ".png", nullptr}});
    // The old items stay as they were, neither cleared nor updated.
    EXPECT_EQ (panel->getItemNames(), juce::StringArray{"a.png"}) << "an inactive panel follows no listing";
    panel->active.set (true);
    EXPECT_TRUE (panel->isVisible());
    // b.png was listed while the panel was inactive, so activation must read the listing that
    // holds now and not wait for the next one.
    EXPECT_EQ (panel->getItemNames(), (juce::StringArray{"a.png", "b.png"}));
}

TEST_F (MediaLibraryPanelTest, ADoubleClickOnTheNameRenamesTheFileOnTheSwitcher)
{
    follow();
    list ({{"old", ".png", nullptr}});
    auto* entry = item ("old.png");
    ASSERT_NE (entry, nullptr);
    auto& label = entry->getNameEditor().getLabel();
    // A double click (2 clicks) that comes from the name's label and is handed to the item, which
    // has to recognise the label as the place to edit.
    const juce::MouseEvent onName (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &label, &label,
                                   juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
    entry->mouseDoubleClick (onName);
    EXPECT_FALSE (entry->getNameEditor().editing.get()) << "the media may not be changed";

    rig->model().mediaPathValid.set (true);
    entry->mouseDoubleClick (onName);
    ASSERT_TRUE (entry->getNameEditor().editing.get());
    auto& editor = entry->getNameEditor().getEditor();
    editor.setText ("new name");
    // Calls the handler of the return key directly; this is the step that ends the editing and
    // asks for the rename.
    entry->getNameEditor().textEditorReturnKeyPressed (editor);
    EXPECT_EQ (client().hasPendingTasks(), 1) << "one rename queued";

    // The listing setting an item's own name again renames nothing.
    list ({{"old", ".png", nullptr}, {"other", ".png", nullptr}});
    // The switcher still lists the file as old, so the item's name is set back from the typed one.
    // Only a name typed by the user may queue a rename, so the count stays at 1.
    EXPECT_EQ (client().hasPendingTasks(), 1);
}
