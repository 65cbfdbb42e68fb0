// The main component's reactions to long jobs and its confirmations, driven through the real
// exporter, pad assigner and storage formatter that the engine owns: what the job overlay
// shows from start to end, what its buttons do, and which confirmation a request shows and
// what each of its answers emits.

#include "MainComponentRig.h"

#include "audio/export/AudioExporter.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "media/PadAssigner.h"
#include "ui/common/AppColours.h"
#include "ui/common/FillComponent.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/shell/CorvaneUpdateWindow.h"
#include "ui/shell/MainComponentOverlays.h"
#include "ui/shell/TranslationTable.h"

#include "TempDirectory.h"
#include "support/RenderProbe.h"

#include <string>
#include <vector>

using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
/** The main component over the rig's engine, with the program's translation table in force
    so the English wording of the keys shows. */
class JobDialogsRig : public MainComponentRig
{
protected:
    // The translation table is global to the process. It is installed before a test makes its
    // component, and the checks compare texts such as "Cancel" with its English wording.
    JobDialogsRig() { installTranslationTable(); }
    // Clears the global mappings again, so a test that runs later in the same process does not
    // inherit this table.
    ~JobDialogsRig() override { juce::LocalisedStrings::setCurrentMappings (nullptr); }

    ProgressOverlay& overlay() { return component->getJobOverlay(); }
    // Hands out a copy of the card's current look. A result kept in a local is a snapshot: after a
    // job changes state, call this again to see the new title, message or button.
    ProgressLookAndFeel card() { return overlay().progressLookAndFeel.get(); }

    /** The card's own button, found among its children. */
    juce::TextButton* cardButton()
    {
        // Takes the first text button it meets. The card shows one button at a time, whose text
        // and action change with the state, so the same lookup serves Cancel, Close and Dismiss.
        for (auto* child : overlay().getCard().getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                return button;
        // A card without a button gives null, which clickCardButton() turns into a plain false.
        return nullptr;
    }

    /** Clicks the card's button as the framework does and waits for `arrived`. */
    bool clickCardButton (const std::function<bool()>& arrived)
    {
        auto* button = cardButton();
        // A hidden button counts as a failed click. Without this check a test could press
        // something that a user could not reach, as on the busy card of a recording deletion.
        if (button == nullptr || !button->isVisible())
            return false;
        // triggerClick() only posts the click. Its handler runs once the message loop turns, so a
        // check placed right after this line would still see the state from before the click.
        button->triggerClick();
        return runMessageLoopUntil (arrived);
    }

    /** True while the overlay covers the window: visible, on top, with the main window's
        modal flag and the dimming layer. */
    bool overlayCovers()
    {
        // All three parts must agree. An overlay that is visible but has lost the modal flag or
        // the dimming layer counts as not covering.
        return overlay().isVisible() && modalWindowShown.get() && component->getDimmer().isVisible();
    }

    // Not the exact opposite of overlayCovers(): it also wants the progress bar off, and it does
    // not look at the dimming layer. A half-closed overlay therefore satisfies neither of the two,
    // and tests that care about the layer check it separately.
    bool overlayGone() { return !overlay().isVisible() && !modalWindowShown.get() && !overlay().barVisible.get(); }

    /** Checks the card of a running job: its title, the green bar on white, the red cancel button. */
    void expectRunningCard (const juce::String& title)
    {
        // One copy serves all the look checks below, so they describe the same moment. The helper
        // runs no message loop: it expects the card to be ready as soon as the start signal has
        // returned.
        const auto c = card();
        EXPECT_EQ (c.title, title);
        EXPECT_EQ (c.titleColour, AppColours::get (41));
        EXPECT_EQ (c.titleFont.getHeight(), 16.0f);
        EXPECT_TRUE (c.titleFont.getTypefaceName().endsWith (" B")) << c.titleFont.getTypefaceName();
        EXPECT_EQ (c.message, "");
        EXPECT_EQ (c.barBackgroundColour, AppColours::get (1));
        EXPECT_EQ (c.barForegroundColour, juce::Colour (0xff65c979u));
        EXPECT_EQ (c.backgroundColour, AppColours::get (46));
        EXPECT_TRUE (c.buttonVisible);
        EXPECT_EQ (c.buttonText, "Cancel");
        EXPECT_EQ (c.buttonTextColour, AppColours::get (1));
        EXPECT_EQ (c.buttonColour, juce::Colour (0xffc82a1du));
        EXPECT_TRUE (overlayCovers());
        EXPECT_TRUE (overlay().barVisible.get());
        // The card sits in the middle of the window, above the other covers.
        EXPECT_EQ (overlay().getCard().getBounds(), juce::Rectangle<int> (400, 261, 400, 126));
        // JUCE draws children in index order, so the last index is the frontmost one. As for the
        // bounds above, a card 400 wide at x 400 is centred in a width of 1200, and (649 - 126) /
        // 2 gives 261 in whole pixels.
        EXPECT_EQ (component->getIndexOfChildComponent (&overlay()), component->getNumChildComponents() - 1);
    }
};

/** Records the confirmations' signals in the order they arrive. */
struct ConfirmationLog
{
    // One entry per signal, in order of arrival, so a comparison with an expected list catches a
    // missing signal, an extra one and a wrong order alike.
    std::vector<std::string> heard;
    // Scoped connections end with the log. Being declared after the list, they are destroyed
    // before it, so no slot can write to a list that is already gone.
    std::vector<sigslot::scoped_connection> links;

    // The slots capture this object's address, so a log has to stay where it was built: do not
    // copy it, move it or return it from a function.
    explicit ConfirmationLog (MainComponent& c)
    {
        links.emplace_back (c.advancedOffConfirmed.connect ([this]
                                                            { heard.push_back ("advancedOff"); }));
        links.emplace_back (c.savePresetRequested.connect ([this]
                                                           { heard.push_back ("savePreset"); }));
        links.emplace_back (c.deletePresetConfirmed.connect ([this]
                                                             { heard.push_back ("deletePreset"); }));
    }
};

// Counts the pixels that match the colour within a tolerance of 3. Blended pixels at the edge of a
// shape mostly fall outside that, so the count reflects flat filled areas rather than the outline.
int jobDialogsPixelsNear (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += coloursClose (pixelAt (image, x, y), colour, 3) ? 1 : 0;
    return count;
}
} // namespace

// ---- audio export -------------------------------------------------------------------------

TEST_F (JobDialogsRig, ExportCoversTheWindowAndEndsHiddenOrWithItsResult)
{
    auto& c = makeComponent();
    // The test plays the exporter's part by raising its signals by hand. No export runs here, so
    // each state arrives exactly when the test wants it.
    auto& exporter = engine->getExporter();

    const struct
    {
        AudioExporter::State end;
        // When true, the title and message of the row are not compared, which is why the cancelled
        // row leaves them empty.
        bool hidden;
        const char* title;
        const char* message;
    } cases[] = {
        {AudioExporter::Cancelled, true, "", ""},
        {AudioExporter::Failed, false, "Export failed", "There was an error during exporting"},
        {AudioExporter::Done, false, "Export finished", "Export complete"},
        {AudioExporter::Finalising, false, "Export finished", "Export complete"}, // any other end is a success
    };
    // The cases share one component, so each run starts from what the previous one left behind. A
    // title, message or button that a new start fails to replace shows up in expectRunningCard().
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.end);
        // The signal calls its slots directly, so the card can be checked on the next line without
        // running the message loop.
        exporter.started (AudioExporter::Preparing);
        expectRunningCard ("Export in progress");

        // One value has to reach two places: the overlay's own progress and the bar inside the
        // card.
        exporter.progress.set (0.25);
        EXPECT_EQ (overlay().progress.get(), 0.25);
        EXPECT_EQ (overlay().getCard().getProgressValue(), 0.25);

        exporter.finished (test.end);
        // The bar goes off for every end in the table, whether the overlay closes or stays up with
        // a result.
        EXPECT_FALSE (overlay().barVisible.get());
        if (test.hidden)
        {
            EXPECT_TRUE (overlayGone());
            EXPECT_FALSE (c.getDimmer().isVisible());
            continue;
        }

        // The result stays, with the modal flag, until the user closes it.
        const auto result = card();
        EXPECT_TRUE (overlayCovers());
        EXPECT_EQ (result.title, test.title) << "the running title goes with the run";
        EXPECT_EQ (result.titleColour, AppColours::get (41));
        EXPECT_EQ (result.message, test.message);
        EXPECT_EQ (result.messageColour, AppColours::get (41));
        EXPECT_EQ (result.messageFont.getHeight(), 13.0f);
        EXPECT_EQ (result.backgroundColour, AppColours::get (46));
        EXPECT_TRUE (result.buttonVisible);
        // The button that said Cancel during the run now says Close, in another colour. Its action
        // has to change with it, which the check after the loop confirms.
        EXPECT_EQ (result.buttonText, "Close");
        EXPECT_EQ (result.buttonTextColour, AppColours::get (1));
        EXPECT_EQ (result.buttonColour, AppColours::get (43));

        ASSERT_TRUE (clickCardButton ([&]
                                      { return overlayGone(); }));
        // overlayGone() does not cover the dimming layer, so it is checked here on its own.
        EXPECT_FALSE (c.getDimmer().isVisible());
    }
    // Three results have been closed by now with the same button that cancels a running job. If
    // its action had not been switched, one of those clicks would have raised the flag.
    EXPECT_FALSE (exporter.isCancelRequested()) << "closing a result cancels nothing";
}

// Through the engine's own exporter: a failed export's card gives the drive's reason under
// its title, and a finished one tells of a file the true-peak ceiling kept short of its
// loudness target, with the loudness it reached.
TEST_F (JobDialogsRig, AnExportsResultCardSaysWhyItFailedAndWhatAFileFellShortOf)
{
    makeComponent();
    auto& exporter = engine->getExporter();
    const testing_support::TempDirectory temp{"corvane-export-card"};

    // Clicks of white noise dying away within a few milliseconds, every half second: loud
    // peaks and little else, which no gain under the true-peak ceiling brings to -14 LUFS.
    const auto kicks = temp.dir.getChildFile ("kicks.wav");
    {
        // Ten seconds of stereo at 48 kHz.
        juce::AudioBuffer<float> buffer (2, 48000 * 10);
        // A new AudioBuffer holds undefined samples, and the loop below writes only the clicks, so
        // the gaps between them must be silenced first.
        buffer.clear();
        // The fixed seed gives the same noise on each run, so the measured loudness does not
        // wander between runs.
        juce::Random random (7);
        // A step of 24000 samples is half a second, which makes 20 clicks of 960 samples, or 20
        // ms. The last one starts at 456000 and ends well inside the 480000 samples.
        for (int start = 0; start < buffer.getNumSamples(); start += 24000)
            for (int i = 0; i < 960; ++i)
            {
                // nextFloat() gives 0 to 1, stretched here to -1 to 1. The envelope falls by a
                // factor of e every 150 samples, about 3 ms. By sample 959 it is down to about
                // 0.002, so cutting the click there leaves no step to speak of.
                const float v = 0.95f * std::exp (-(float)i / 150.0f) * (random.nextFloat() * 2.0f - 1.0f);
                buffer.setSample (0, start + i, v);
                buffer.setSample (1, start + i, v);
            }
        auto stream = std::make_unique<juce::FileOutputStream> (kicks);
        // The writer takes over the stream only if it is created. The raw pointer is passed while
        // the unique_ptr still owns it, so a failed creation does not leak the stream.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        // The writer exists and will delete the stream itself. Without this release the stream
        // would be deleted twice.
        stream.release();
        // The closing brace after this line matters: destroying the writer completes the WAV
        // header and closes the file, and that must happen before the exporter reads it.
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
    }

    // Runs a real export of the clicks to the given path and returns once its result card is up.
    // The settings are stored before the start, and the path carries no extension: ".wav" comes
    // from the settings, as the name in the result line shows.
    const auto exportTo = [&] (const juce::File& output)
    {
        AudioExporter::ExportSettings wav;
        wav.extension = ".wav";
        wav.sampleRate = 48000;
        wav.bitDepth = 24;
        wav.loudnessTarget = -14;
        exporter.settings.set (wav);
        AudioExporter::ExportItem item;
        item.files = {kicks.getFullPathName()};
        item.outputPath = output.getFullPathName();
        item.applyLoudness = true;
        exporter.startExport ({item});
        return runMessageLoopUntil ([&]
                                    { return !overlay().barVisible.get() && card().buttonText == "Close"; },
                                    120000);
    };

    // The folder "gone" is never created, so the export has nowhere to write and must end as
    // failed.
    ASSERT_TRUE (exportTo (temp.dir.getChildFile ("gone").getChildFile ("kicks out")));
    EXPECT_EQ (card().title, "Export failed");
    // The general sentence comes first, and the reason follows on a line of its own.
    EXPECT_EQ (card().message, "There was an error during exporting\nThe export file could not be written: the folder does not exist");
    // The failed result is closed before the next export, so the second card is judged from a
    // hidden overlay and not from one still showing the failure.
    ASSERT_TRUE (clickCardButton ([&]
                                  { return overlayGone(); }));

    ASSERT_TRUE (exportTo (temp.dir.getChildFile ("kicks out")));
    EXPECT_EQ (card().title, "Export finished");
    const auto lines = juce::StringArray::fromLines (card().message);
    // This has to be an ASSERT: lines[1] is read below, and going on with fewer lines would
    // compare an empty string and hide the real message.
    ASSERT_EQ (lines.size(), 2) << card().message;
    EXPECT_EQ (lines[0], "Export complete");
    EXPECT_TRUE (lines[1].startsWith ("kicks out.wav reached -")) << lines[1];
    EXPECT_TRUE (lines[1].endsWith (" LUFS, not the -14 LUFS asked: the true-peak ceiling of -1.0 dBTP held it there.")) << lines[1];
    // getDoubleValue() reads the number at the start of the text and stops at the first character
    // that does not belong to it: "-21.3 LUFS, not the..." gives -21.3.
    const auto reached = lines[1].fromFirstOccurrenceOf (" reached ", false, false).getDoubleValue();
    // The exact loudness is left open. It must miss the target by more than half a unit, and the
    // lower bound rejects a value that would mean near silence was measured.
    EXPECT_LT (reached, -14.5);
    EXPECT_GT (reached, -40.0);
    ASSERT_TRUE (clickCardButton ([&]
                                  { return overlayGone(); }));
}

TEST_F (JobDialogsRig, CancellingAnExportRaisesOnlyItsFlagAndTheEndClosesTheOverlay)
{
    makeComponent();
    auto& exporter = engine->getExporter();
    // Started by signal only, so no export is running that could react to the cancel flag and end
    // by itself. The overlay's state after the click is then due to the click alone.
    exporter.started (AudioExporter::Preparing);

    ASSERT_TRUE (clickCardButton ([&]
                                  { return exporter.isCancelRequested(); }));
    // There are three separate cancel flags: the exporter's, the pad assigner's and that of the
    // assigner's own exporter. Cancelling an audio export must leave the other two down.
    EXPECT_FALSE (engine->getPadAssigner().isCancelRequested());
    EXPECT_FALSE (engine->getPadAssigner().getExporter().isCancelRequested());
    EXPECT_TRUE (overlayCovers()) << "the overlay waits for the export's end";

    // Closing is tied to the finished signal and not to the click, so the window stays blocked
    // until the job has really stopped.
    exporter.finished (AudioExporter::Cancelled);
    EXPECT_TRUE (overlayGone());
}

// ---- pad assignment -------------------------------------------------------------------------

TEST_F (JobDialogsRig, PadJobTitleFollowsItsStartAndCancelStopsTheAssigner)
{
    makeComponent();
    auto& assigner = engine->getPadAssigner();

    // The state given at the start picks the title: ExportRequested gives "Exporting Pad",
    // AssignRequested gives "Assigning Pad".
    assigner.stateChanged (PadAssigner::ExportRequested);
    expectRunningCard ("Exporting Pad");
    assigner.progress.set (0.5);
    EXPECT_EQ (overlay().progress.get(), 0.5);

    // A second start with no end in between. The title must follow the new request while the rest
    // of the running card stays as it was.
    assigner.stateChanged (PadAssigner::AssignRequested);
    expectRunningCard ("Assigning Pad");

    // The assigner copies the sound itself here (no conversion): its own flag goes up.
    ASSERT_TRUE (clickCardButton ([&]
                                  { return assigner.isCancelRequested(); }));
    EXPECT_FALSE (assigner.getExporter().isCancelRequested());
    EXPECT_FALSE (engine->getExporter().isCancelRequested());
    EXPECT_TRUE (overlayCovers());

    assigner.finished (PadAssigner::Finished);
    EXPECT_TRUE (overlayGone());
}

// The end state decides first, and the error only matters when that end is Failed: the Idle row
// carries error 2 and still hides the overlay. For a failure, the error picks the message and, in
// some rows, the title and the button too.
TEST_F (JobDialogsRig, PadJobEndsHiddenUnlessItFailedThenShowsWhy)
{
    makeComponent();
    auto& assigner = engine->getPadAssigner();

    const struct
    {
        PadAssigner::State start;
        PadAssigner::State end;
        // Kept as a plain int so the table can hold 99, which gets the general message. That
        // message follows the start state: "error assigning pad" for an assignment, "error
        // exporting pad" for an export.
        int error;
        bool hidden;
        const char* title;
        const char* message;
        const char* button;
        int buttonColour;
    } cases[] = {
        {PadAssigner::AssignRequested, PadAssigner::Finished, 0, true, "", "", "", 0},
        {PadAssigner::AssignRequested, PadAssigner::Idle, 2, true, "", "", "", 0},
        {PadAssigner::AssignRequested, PadAssigner::Failed, 0, false, "Assigning Pad", "", "Close", 43},
        {PadAssigner::ExportRequested, PadAssigner::Failed, 0, false, "Exporting Pad", "", "Close", 43},
        {PadAssigner::ExportRequested, PadAssigner::Failed, 2, false, "Assigning Pad", "Not enough free space on NIMBL Pads", "Close", 43},
        {PadAssigner::AssignRequested, PadAssigner::Failed, 3, false, "Unsupported file format", "The sound was not added", "Dismiss", 42},
        {PadAssigner::AssignRequested, PadAssigner::Failed, 1, false, "Assigning Pad", "There was an error assigning pad", "Close", 43},
        {PadAssigner::ExportRequested, PadAssigner::Failed, 99, false, "Exporting Pad", "There was an error exporting pad", "Close", 43},
        {PadAssigner::AssignRequested, PadAssigner::Failed, 5, false, "Assigning Pad", "The console was unplugged: the pad keeps its sound", "Close", 43},
        {PadAssigner::AssignRequested, PadAssigner::Failed, 6, false, "Assigning Pad", "The pad could not be put back as it was: the console's storage was away. That waits for the storage and is done at the next pad transfer with it mounted.", "Close", 43},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE (std::to_string (test.end) + " error " + std::to_string (test.error));
        // Set before the end is signalled, since the result card is filled during that signal.
        // Error 0 leaves the message empty, and the title then comes from the start state alone.
        assigner.errorType.set ((PadAssigner::ErrorType)test.error);
        assigner.stateChanged (test.start);
        ASSERT_TRUE (overlayCovers());

        assigner.finished (test.end);
        EXPECT_FALSE (overlay().barVisible.get());
        if (test.hidden)
        {
            EXPECT_TRUE (overlayGone());
            continue;
        }

        const auto result = card();
        EXPECT_TRUE (overlayCovers());
        EXPECT_EQ (result.title, test.title);
        EXPECT_EQ (result.message, test.message);
        EXPECT_EQ (result.messageColour, AppColours::get (41));
        EXPECT_EQ (result.messageFont.getHeight(), 13.0f);
        EXPECT_TRUE (result.buttonVisible);
        EXPECT_EQ (result.buttonText, test.button);
        // Dismiss goes with palette entry 42 and Close with 43, so the row for an unsupported
        // format differs in both text and colour.
        EXPECT_EQ (result.buttonColour, AppColours::get (test.buttonColour));
        EXPECT_EQ (result.buttonTextColour, AppColours::get (1));

        // The button now closes the result instead of cancelling.
        ASSERT_TRUE (clickCardButton ([&]
                                      { return overlayGone(); }));
        EXPECT_FALSE (assigner.isCancelRequested());
    }
}

// Here the assigner itself refuses the job, unlike the tests above that raise its signals by hand.
// Even a job that fails at once must announce its start first, so that the card has a title for
// what was asked before the reason replaces it.
TEST_F (JobDialogsRig, APadJobRefusedAtOnceNamesWhatWasAskedAndWhy)
{
    // The lambda is called on the spot, so the key can be const although the engine has to be
    // started before the console is plugged in.
    const auto console = [&]
    {
        startEngine();
        return plugConsole (48, "PAD-CONSOLE");
    }();
    makeComponent();
    auto& assigner = engine->getPadAssigner();
    // The name ends in .wav but the contents are text, so the refusal has to come from reading the
    // file and not from its extension.
    const auto text = folder.dir.getChildFile ("notes.wav");
    text.replaceWithText ("no audio here");
    // An ordinary folder takes the place of the console's mounted storage; its path is given to
    // the console's state in the loop.
    const auto volume = folder.dir.getChildFile ("pads");
    ASSERT_TRUE (volume.createDirectory());

    const struct
    {
        const char* name;
        bool mounted;
        bool exportIt;
        const char* title;
        const char* message;
        const char* button;
        int buttonColour;
    } cases[] = {
        {"a sound with no pad storage mounted", false, false, "Assigning Pad", "There was an error mounting Mass Storage.  Try reconnecting your USB device.", "Close", 43},
        {"an export with no pad storage mounted", false, true, "Exporting Pad", "There was an error mounting Mass Storage.  Try reconnecting your USB device.", "Close", 43},
        {"a file that is no sound", true, false, "Unsupported file format", "The sound was not added", "Dismiss", 42},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        // An empty drive path means that no storage is mounted. It is set again for each case, so
        // the order of the rows does not matter.
        session().getConsoleState (console).drivePath.set (test.mounted ? volume.getFullPathName() : juce::String());
        std::vector<juce::String> titles;
        // Connected after the component was made, so the component's own slot has already filled
        // the card when this one reads the title. Reading it after the job would show the final
        // title instead, such as "Unsupported file format".
        sigslot::scoped_connection started = assigner.stateChanged.connect ([&] (PadAssigner::State)
                                                                            { titles.push_back (card().title); });
        std::vector<PadAssigner::State> ends;
        // Both connections are local to the loop body and end with it, so a later case does not
        // write into the vectors of an earlier one.
        sigslot::scoped_connection ended = assigner.finished.connect ([&] (PadAssigner::State s)
                                                                      { ends.push_back (s); });
        if (test.exportIt)
            assigner.exportPadSound (console.toUint64(), 0, folder.dir.getFullPathName());
        else
            assigner.assignSoundFile (console.toUint64(), 0, text.getFullPathName());
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return !ends.empty(); }));
        // The whole list is compared, so a refusal that reported its end twice would fail here.
        EXPECT_EQ (ends, (std::vector<PadAssigner::State>{PadAssigner::Failed}));
        ASSERT_EQ (titles.size(), 1u);
        EXPECT_EQ (titles[0], test.exportIt ? "Exporting Pad" : "Assigning Pad") << "what was asked, from its start";

        const auto result = card();
        EXPECT_TRUE (overlayCovers());
        EXPECT_EQ (result.title, test.title);
        EXPECT_EQ (result.message, test.message);
        EXPECT_EQ (result.buttonText, test.button);
        EXPECT_EQ (result.buttonColour, AppColours::get (test.buttonColour));
        ASSERT_TRUE (clickCardButton ([&]
                                      { return overlayGone(); }));
    }
    // Checked once after all cases: the refused file must not leave even a partial copy or an
    // empty folder on the storage.
    EXPECT_EQ (volume.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing was written";
}

// ---- recording deletion ---------------------------------------------------------------------

TEST_F (JobDialogsRig, RecordingDeletionShowsABusyCardUntilTheFormatterReportsItsEnd)
{
    makeComponent();
    auto& formatter = engine->getPellan2DiskFormatter();
    // A leftover value from an earlier job. Without it, the check for -1.0 below could pass on a
    // value that the start had not touched.
    overlay().progress.set (0.75);

    // No transmitter is there: the formatter fails on its thread and posts its end.
    formatter.deviceId.set (-1);
    // This is a real start on the formatter's thread. Its end is posted to the message loop, which
    // has not run yet, so the busy card can be checked before it disappears.
    formatter.start();

    const auto c = card();
    // JUCE's progress bar shows a moving pattern without a percentage for a value outside 0 to 1.
    EXPECT_EQ (overlay().progress.get(), -1.0) << "busy animation";
    EXPECT_EQ (c.title, "Deleting recordings...");
    EXPECT_EQ (c.message, "Please wait until finished");
    EXPECT_EQ (c.titleColour, AppColours::get (41));
    EXPECT_EQ (c.messageColour, AppColours::get (41));
    EXPECT_EQ (c.barBackgroundColour, AppColours::get (1));
    EXPECT_EQ (c.barForegroundColour, juce::Colour (0xff65c979u));
    EXPECT_EQ (c.backgroundColour, AppColours::get (46));
    // The deletion cannot be cancelled from the card, so the user has no button and the overlay
    // must close by itself.
    EXPECT_FALSE (c.buttonVisible);
    EXPECT_TRUE (overlayCovers());
    EXPECT_TRUE (overlay().barVisible.get());

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return overlayGone(); },
                                      10000));
}

// ---- confirmations --------------------------------------------------------------------------

TEST_F (JobDialogsRig, AdvancedOffRequestShowsTheSelectedConsolesDialog)
{
    const struct
    {
        const char* name;
        uint16_t productId; // 0: nothing selected
        bool mixingShown, streamingShown;
    } cases[] = {
        {"mixing console 48", 48, true, false},
        {"mixing console 120", 120, true, false},
        {"streaming console 56", 56, false, true},
        {"streaming console 85", 85, false, true},
        {"nothing selected", 0, false, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        // The order counts: the component is built over the engine, so it goes first, and the
        // plugged devices are cleared last. Each case then begins without a console from the one
        // before.
        component.reset();
        engine.reset();
        consoleHids.clear();
        consoles.clear();

        startEngine();
        const auto key = test.productId != 0 ? plugConsole (test.productId, "CON-" + juce::String (test.productId)) : MainComponent::noDeviceKey;
        auto& c = makeComponent();
        engine->selectedDevice.set (key);
        auto& mixing = c.getAdvancedOffDialog();
        auto& streaming = c.getStreamingAdvancedOffDialog();

        // Without a console both are hidden, even one that was up.
        if (test.productId == 0)
            mixing.visibility (true);

        c.showAdvancedOffDialog (true);
        EXPECT_EQ (mixing.isVisible(), test.mixingShown);
        EXPECT_EQ (streaming.isVisible(), test.streamingShown);
        // The page area is live only while neither dialog is up. For console 48 this is !(true ||
        // false), so it must be off. With nothing selected, the dialog raised by hand has been
        // hidden again and the flag must be back on.
        EXPECT_EQ (engine->interfaceEnabled.get(), !(test.mixingShown || test.streamingShown));

        c.showAdvancedOffDialog (false);
        EXPECT_FALSE (mixing.isVisible());
        EXPECT_FALSE (streaming.isVisible());
        EXPECT_TRUE (engine->interfaceEnabled.get());
    }
}

// A microphone is selected, so a request about Advanced concerns no console. It has to be ignored
// in both directions: it neither shows a dialog nor hides one.
TEST_F (JobDialogsRig, AdvancedOffRequestForAnotherDeviceChangesNoDialog)
{
    const auto mic = plugMic (53, "MIC-A");
    auto& c = makeComponent();
    engine->selectedDevice.set (mic);

    c.showAdvancedOffDialog (true);
    EXPECT_FALSE (c.getAdvancedOffDialog().isVisible());
    EXPECT_FALSE (c.getStreamingAdvancedOffDialog().isVisible());

    // One already up stays up: the request is not this device's.
    c.getAdvancedOffDialog().visibility (true);
    c.showAdvancedOffDialog (false);
    EXPECT_TRUE (c.getAdvancedOffDialog().isVisible());
}

// Each row presses one button of one dialog and compares the full list of signals. Save Preset
// must ask for the save before it confirms the reset, since switching Advanced off resets the
// parameters that the preset is meant to keep.
TEST_F (JobDialogsRig, EachConfirmationAnswerEmitsItsSignalsInOrderAndHides)
{
    const auto console = plugConsole (48, "CON-48");
    auto& c = makeComponent();

    const struct
    {
        const char* name;
        // A reference to the component's own dialog, so the table is valid only as long as that
        // component lives. The loop also compares addresses to choose how a dialog is opened.
        TDDialogPopup& dialog;
        // Buttons are numbered from 1, from the first one on the card.
        int button;
        std::vector<std::string> heard;
    } cases[] = {
        {"mixing Clear", c.getAdvancedOffDialog(), 1, {"advancedOff"}},
        {"mixing Save Preset", c.getAdvancedOffDialog(), 2, {"savePreset", "advancedOff"}},
        {"mixing Cancel", c.getAdvancedOffDialog(), 3, {}},
        {"streaming Clear", c.getStreamingAdvancedOffDialog(), 1, {"advancedOff"}},
        {"streaming Cancel", c.getStreamingAdvancedOffDialog(), 2, {}},
        {"delete Delete", c.getDeletePresetDialog(), 1, {"deletePreset"}},
        {"delete Cancel", c.getDeletePresetDialog(), 2, {}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        engine->selectedDevice.set (console);
        // A new log for each case. The old one has disconnected by then, so a signal is not
        // recorded twice.
        ConfirmationLog log (c);
        // The selected console (48) reaches the mixing consoles' dialog by request; the
        // streaming console's is shown directly.
        if (&test.dialog == &c.getDeletePresetDialog())
            c.showDeletePresetDialog (true);
        else if (&test.dialog == &c.getAdvancedOffDialog())
            c.showAdvancedOffDialog (true);
        else
            test.dialog.visibility (true);
        ASSERT_TRUE (test.dialog.isVisible());

        test.dialog.content->getButton (test.button).triggerClick();
        // The click is posted, so the dialog is still visible right after it. Waiting for it to
        // hide also means the signals have been sent when the list is compared.
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return !test.dialog.isVisible(); }));
        EXPECT_EQ (log.heard, test.heard);
        // Every answer, Cancel too, brings back the channel configuration pop-up that asked
        // (hidden while the dialog was up); the window stays covered by it.
        EXPECT_TRUE (c.getChannelConfigPopup().isVisible());
        // The pop-up holds the same flag as the dialogs did, so the page area stays off although
        // the dialog is gone.
        EXPECT_FALSE (engine->interfaceEnabled.get());
        // Closing the pop-up by hand returns the window to its resting state, which the next case
        // relies on.
        c.getChannelConfigPopup().showRequest (false);
        EXPECT_TRUE (engine->interfaceEnabled.get());
    }
}

// The pop-up and a confirmation must not be up together. The request hides the pop-up before it
// looks for a dialog to show, so the pop-up disappears even when no dialog follows.
TEST_F (JobDialogsRig, AskingForAConfirmationHidesTheChannelConfigurationFirst)
{
    const auto console = plugConsole (48, "CON-48");
    auto& c = makeComponent();
    engine->selectedDevice.set (console);

    c.openChannelConfig (3);
    ASSERT_TRUE (c.getChannelConfigPopup().isVisible());
    c.showAdvancedOffDialog (true);
    EXPECT_FALSE (c.getChannelConfigPopup().isVisible());
    EXPECT_TRUE (c.getAdvancedOffDialog().isVisible());
    // Hidden directly rather than answered, so the pop-up is not expected back and has to be
    // opened again for the next request.
    c.getAdvancedOffDialog().visibility (false);

    c.openChannelConfig (3);
    c.showDeletePresetDialog (true);
    EXPECT_FALSE (c.getChannelConfigPopup().isVisible());
    EXPECT_TRUE (c.getDeletePresetDialog().isVisible());

    // With no console selected the request only hides the pop-up.
    c.getDeletePresetDialog().visibility (false);
    engine->selectedDevice.set (MainComponent::noDeviceKey);
    c.openChannelConfig (2);
    c.showAdvancedOffDialog (true);
    EXPECT_FALSE (c.getChannelConfigPopup().isVisible());
    EXPECT_FALSE (c.getAdvancedOffDialog().isVisible());
    EXPECT_FALSE (c.getStreamingAdvancedOffDialog().isVisible());
}

// The dialog's callbacks can be cleared by other users of it, so the Delete action has to be
// attached by the request and not just once when the component is built.
TEST_F (JobDialogsRig, DeleteConfirmationGetsItsActionAgainAtEachRequest)
{
    auto& c = makeComponent();
    auto& dialog = c.getDeletePresetDialog();
    ConfirmationLog log (c);

    // A page that reused the dialog cleared its callbacks; the next request restores Delete.
    dialog.content->clearButtonCallbacks();
    c.showDeletePresetDialog (true);
    ASSERT_TRUE (dialog.isVisible());
    dialog.content->getButton (1).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !dialog.isVisible(); }));
    // Exactly one entry is expected: none would mean the action was not restored, two that it was
    // attached twice.
    EXPECT_EQ (log.heard, std::vector<std::string>{"deletePreset"});

    c.showDeletePresetDialog (true);
    c.showDeletePresetDialog (false);
    EXPECT_FALSE (dialog.isVisible());
}

TEST_F (JobDialogsRig, ConfirmationsAreSetUpOverThePageAreaAndHiddenByASelectionChange)
{
    auto& c = makeComponent();

    struct Expected
    {
        TDDialogPopup& dialog;
        int type, buttons;
        juce::String text;
        std::vector<juce::String> buttonTexts;
        // Palette numbers for the button fills, in the same order as the texts.
        std::vector<int> fills;
    };
    const Expected cases[] = {
        {c.getAdvancedOffDialog(), 3, 3, "Disabling Advanced will reset all parameters. Save a preset to recall them at a later time? ", {"Clear", "Save Preset", "Cancel"}, {117, 111, 111}},
        {c.getStreamingAdvancedOffDialog(), 1, 2, "Disabling Advanced will reset all parameters. ", {"Clear", "Cancel"}, {117, 111}},
        {c.getDeletePresetDialog(), 0, 2, "Are you sure you want to\ndelete this preset? (this cannot be undone)", {"Delete", "Cancel"}, {115, 2}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.type);
        auto& card = *test.dialog.content;
        EXPECT_EQ (test.dialog.getParentComponent(), &c);
        // The area starts at x 311 and is 889 wide, so it ends at 1200, the right edge of the
        // window. The strip to its left stays uncovered.
        EXPECT_EQ (test.dialog.getBounds(), juce::Rectangle<int> (311, 0, 889, 649));
        // Compares addresses, not values: the dialog must switch the engine's own flag, since the
        // pages do not see a copy.
        EXPECT_EQ (test.dialog.getInteractionFlag(), &engine->interfaceEnabled);
        EXPECT_EQ (card.getType(), test.type);
        EXPECT_EQ (card.getButtonCount(), test.buttons);
        EXPECT_TRUE (card.hasIcon());
        EXPECT_EQ (card.getText(), test.text);
        // The index runs from 0 for the lists and getButton() counts from 1, hence the i + 1.
        for (int i = 0; i < test.buttons; ++i)
        {
            EXPECT_EQ (card.getButton (i + 1).getText(), test.buttonTexts[(size_t)i]) << i;
            EXPECT_EQ (card.getButton (i + 1).getFillColour(), AppColours::get (test.fills[(size_t)i])) << i;
        }
        // Above the job overlay, below the syncing overlay.
        EXPECT_GT (c.getIndexOfChildComponent (&test.dialog), c.getIndexOfChildComponent (&c.getJobOverlay()));
        EXPECT_LT (c.getIndexOfChildComponent (&test.dialog), c.getIndexOfChildComponent (&c.getSyncingOverlay()));

        test.dialog.visibility (true);
        // Choosing another entry must take the dialog down, or the user could confirm a question
        // about a device that is no longer selected.
        engine->selectedDevice.set (MainComponent::localRecordingsKey);
        EXPECT_FALSE (test.dialog.isVisible());
        // Puts the selection back, so that the next round's choice is again a change from no
        // device.
        engine->selectedDevice.set (MainComponent::noDeviceKey);
    }
}

TEST_F (JobDialogsRig, TheApplicationUpdateWindowHoldsTheWindowBehindItWhileShown)
{
    auto& c = makeComponent();
    auto& window = c.getUpdateWindow();
    // Checked first because the next check proves something only if the flag was on before the
    // window appeared.
    ASSERT_TRUE (engine->interfaceEnabled.get());

    window.visibility (true);
    ASSERT_TRUE (window.isVisible());
    EXPECT_FALSE (engine->interfaceEnabled.get()) << "the page area behind the update stays live";

    window.visibility (false);
    EXPECT_FALSE (window.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());
}

TEST_F (JobDialogsRig, AdvancedOffIconIsDrawnInTheDialogsAmber)
{
    auto& c = makeComponent();
    for (auto* dialog : {&c.getAdvancedOffDialog(), &c.getStreamingAdvancedOffDialog()})
    {
        SCOPED_TRACE (dialog->content->getType());
        const auto image = renderComponent (*dialog->content);
        KeepRenderOnFailure keep (image);
        // The icon strip is the card's top 173 rows; its triangle is amber, no red is left.
        const auto strip = image.getClippedImage ({0, 0, image.getWidth(), 173});
        // The Clear button of both dialogs is filled with the same palette entry, 117, so cutting
        // the image down to the strip keeps the button out of the count. More than 500 pixels asks
        // for a filled shape and leaves its exact size open.
        EXPECT_GT (jobDialogsPixelsNear (strip, AppColours::get (117)), 500);
        // Must be exactly zero: even a few red pixels would mean that part of the icon was not
        // recoloured.
        EXPECT_EQ (jobDialogsPixelsNear (strip, juce::Colour (0xffd12a2au)), 0);
    }
}
