// The covers the main component puts over its content: the no-device overlay, the syncing
// overlay of the page area and the new-version dialog offered at start-up.

#include "MainComponentRig.h"

#include "ui/common/AppColours.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/shell/MainComponentOverlays.h"

#include "support/RenderProbe.h"

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
/** Counts the pixels of a band that are brighter than half. */
int overlayLitPixels (const juce::Image& image, juce::Rectangle<int> band)
{
    // The right and bottom edges are exclusive, so a band of {0, 431, 1200, 21} covers rows 431 to
    // 451. An empty band counts 0, and a pixel at exactly half brightness is not counted.
    int lit = 0;
    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
            lit += pixelAt (image, x, y).getBrightness() > 0.5f ? 1 : 0;
    return lit;
}

juce::String overlayManifestPublishing (const juce::String& version)
{
    // The version is spliced between two raw strings without any escaping, so it must not hold
    // quotes or backslashes.
    return R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": ")" + version + R"(", "download-URL": "127.0.0.1/corvane.zip" } } } })";
}
} // namespace

// ---- no device ----------------------------------------------------------------------------

TEST (MainNoDevicesOverlay, PictureAndTextKeepTheirPlaceWhateverTheHeight)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> picture, text;
    };
    // The picture is centred by width alone: (1200 - 202) / 2 = 499, and (150 - 202) / 2 = -26,
    // which lets it stick out on both sides. The vertical places are fixed, so at height 400 the
    // text band at 431 lies wholly below the overlay rather than being squeezed in.
    const Case cases[] = {
        {1200, 649, {499, 188, 202, 201}, {0, 431, 1200, 21}},
        {1200, 600, {499, 188, 202, 201}, {0, 431, 1200, 21}},
        {889, 400, {343, 188, 202, 201}, {0, 431, 889, 21}},
        {150, 600, {-26, 188, 202, 201}, {0, 431, 150, 21}}, // narrower than the picture
    };
    for (const auto& c : cases)
    {
        MainComponent::NoDevicesOverlay overlay;
        overlay.setSize (c.width, c.height);
        // JUCE does not paint what lies behind an opaque component, so the overlay has to fill its
        // whole area itself.
        EXPECT_TRUE (overlay.isOpaque());
        EXPECT_EQ (overlay.getPictureArea(), c.picture) << c.width << "x" << c.height;
        EXPECT_EQ (overlay.getTextArea(), c.text) << c.width << "x" << c.height;
    }
}

TEST (MainNoDevicesOverlay, DrawsALightPictureAndTheMessageOnDarkGrey)
{
    MainComponent::NoDevicesOverlay overlay;
    overlay.setSize (1200, 600);
    const auto image = renderComponent (overlay);
    KeepRenderOnFailure keep (image);

    const auto background = AppColours::get (32);
    EXPECT_TRUE (coloursClose (pixelAt (image, 3, 3), background)) << argbText (pixelAt (image, 3, 3));
    // The probes follow the picture area {499, 188, 202, 201}: its centre is about (600, 288), so
    // row 228 falls between the ring and the bar, and row 198 is ten pixels below the top edge.
    EXPECT_TRUE (coloursClose (pixelAt (image, 600, 288 - 60), background)) << "inside the ring";
    const auto ring = pixelAt (image, 600, 198);
    EXPECT_TRUE (coloursClose (ring, juce::Colour (0xffeaeaeau), 40)) << argbText (ring);
    EXPECT_TRUE (coloursClose (pixelAt (image, 600, 288), juce::Colour (0xffeaeaeau), 40)) << "the bar crosses the centre";
    EXPECT_GT (overlayLitPixels (image, {0, 431, 1200, 21}), 50);
    // The picture ends at row 389 and the text starts at 431, so rows 400 to 424 must stay dark.
    EXPECT_EQ (overlayLitPixels (image, {0, 400, 1200, 25}), 0) << "nothing between picture and text";
}

// ---- syncing ------------------------------------------------------------------------------

TEST (MainSyncingOverlay, LaysOutTitleLabelAndButtonDownTheArea)
{
    struct Case
    {
        int height;
        juce::Rectangle<int> title, label, button;
    };
    // Each area is cut at the bottom edge, and the button then moves up by half of what it lacks.
    // At height 300 the label ends at 275 and the button would start at 295, which leaves 5 of 80
    // pixels: (80 - 5) / 2 = 37 and 295 - 37 = 258. At 250 the start is held at 250 and half the
    // button, 40, gives 210.
    const Case cases[] = {
        {649, {0, 200, 889, 50}, {0, 255, 889, 20}, {404, 295, 80, 80}},
        {300, {0, 200, 889, 50}, {0, 255, 889, 20}, {404, 258, 80, 80}}, // room for 5 of 80: up by 37
        {250, {0, 200, 889, 50}, {0, 250, 889, 0}, {404, 210, 80, 80}},  // no room: centred on the bottom
        {150, {0, 150, 889, 0}, {0, 150, 889, 0}, {404, 110, 80, 80}},
    };
    for (const auto& c : cases)
    {
        MainComponent::SyncingOverlay overlay;
        overlay.setSize (889, c.height);
        EXPECT_EQ (overlay.getTitleArea(), c.title) << c.height;
        EXPECT_EQ (overlay.statusLabel.getBounds(), c.label) << c.height;
        EXPECT_EQ (overlay.retryButton.getBounds(), c.button) << c.height;
    }
}

TEST (MainSyncingOverlay, AFailureTextOffersARetryThatShowingAgainClears)
{
    MainComponent::SyncingOverlay overlay;
    overlay.setSize (889, 649);
    int retries = 0;
    overlay.retryRequested.connect ([&]
                                    { ++retries; });

    overlay.shown.set (true);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getTitle(), "SYNCHRONIZING DEVICE");
    EXPECT_FALSE (overlay.statusLabel.isVisible());
    EXPECT_TRUE (overlay.retryButton.isVisible());
    EXPECT_NE (overlay.retryButton.getNormalImage(), nullptr);
    // Calling the handler directly runs it at once, without a trip through the message loop. The
    // button is visible while synchronising, so the handler itself has to hold the retry back.
    overlay.retryButton.onClick();
    EXPECT_EQ (retries, 0) << "nothing to retry while synchronising";

    // The text alone switches the overlay to its failure state: title, label and the effect of the
    // button all follow from it.
    overlay.statusText.set ("Connection refused");
    EXPECT_EQ (overlay.getTitle(), "SYNC FAILURE. RETRY?");
    EXPECT_TRUE (overlay.statusLabel.isVisible());
    EXPECT_EQ (overlay.statusLabel.getText(), "Connection refused");
    overlay.retryButton.onClick();
    EXPECT_EQ (retries, 1);

    // Changing shown wipes the status text, so a failure has to be set after the overlay is shown,
    // not before.
    overlay.shown.set (false);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.statusText.get().isEmpty()) << "a change of shown starts without a failure";
    EXPECT_FALSE (overlay.statusLabel.isVisible());
}

TEST (MainSyncingOverlay, VeilsThePageAreaWithTheTitleInItsBand)
{
    MainComponent::SyncingOverlay overlay;
    overlay.setSize (889, 649);
    // Visibility is set directly here, so the drawing is checked without going through the shown
    // property.
    overlay.setVisible (true);
    const auto image = renderComponent (overlay);
    KeepRenderOnFailure keep (image);
    // The overlay is rendered by itself, so the pixel keeps the veil's own alpha: 0xcc is 204 of
    // 255, or 80 % black.
    EXPECT_TRUE (coloursClose (pixelAt (image, 3, 3), juce::Colour (0xcc000000u))) << argbText (pixelAt (image, 3, 3));
    EXPECT_GT (overlayLitPixels (image, {0, 200, 889, 50}), 100);
    EXPECT_EQ (overlayLitPixels (image, {0, 150, 889, 45}), 0);
}

// ---- new version --------------------------------------------------------------------------

TEST_F (MainComponentRig, NewVersionIsOfferedAtStartAndASkippedOneIsNotOfferedAgain)
{
    // The updater receives the skipped version when it is built, which is why the second start
    // below makes another one instead of asking this one again.
    auto& offering = makeUpdater (overlayManifestPublishing ("2.1.0"), settings->SkipCorvaneUpdate.get());
    ASSERT_TRUE (offering.isUpdateAvailable());
    startEngine (&offering);
    auto& c = makeComponent();

    auto& dialog = c.getNewVersionDialog();
    auto& card = *dialog.content;
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_FALSE (engine->interfaceEnabled.get()) << "a dialog holds the interface";
    EXPECT_EQ (card.getType(), 0);
    EXPECT_EQ (card.getButtonCount(), 2);
    EXPECT_TRUE (card.hasIcon());
    EXPECT_EQ (card.getText(), "A new version of Corvane is\navailable to download ");
    EXPECT_EQ (card.getButton (1).getText(), "Download Now");
    EXPECT_EQ (card.getButton (2).getText(), "Skip This Version");
    EXPECT_EQ (card.getButton (1).getFillColour(), AppColours::get (1));
    EXPECT_EQ (card.getButton (2).getFillColour(), AppColours::get (2));

    // triggerClick only posts the click, so the message loop has to run before the dialog can
    // react.
    card.getButton (2).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !dialog.isVisible(); }));
    EXPECT_EQ (settings->SkipCorvaneUpdate.get(), "2.1.0");
    EXPECT_TRUE (engine->interfaceEnabled.get());

    // The next start reads the same manifest and the stored skip: nothing is offered.
    component.reset();
    // The component goes first because it was built over the engine. From here on c, dialog and
    // card refer to destroyed objects, while the settings live on and carry the skip into the next
    // start.
    engine.reset();
    auto& nextStart = makeUpdater (overlayManifestPublishing ("2.1.0"), settings->SkipCorvaneUpdate.get());
    EXPECT_FALSE (nextStart.isUpdateAvailable());
    startEngine (&nextStart);
    EXPECT_FALSE (makeComponent().getNewVersionDialog().isVisible());
}

TEST_F (MainComponentRig, DownloadingANewVersionForgetsASkippedOne)
{
    // The stored skip names 2.0.60 and the manifest offers 2.1.0, so the skip does not hold this
    // offer back.
    settings->SkipCorvaneUpdate = "2.0.60";
    auto& offering = makeUpdater (overlayManifestPublishing ("2.1.0"), settings->SkipCorvaneUpdate.get());
    startEngine (&offering);
    auto& c = makeComponent();
    auto& dialog = c.getNewVersionDialog();
    ASSERT_TRUE (dialog.isVisible());

    dialog.content->getButton (1).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !dialog.isVisible(); }));
    EXPECT_EQ (settings->SkipCorvaneUpdate.get(), "");

    // A change of selection hides it as well (shown again here to see that).
    dialog.visibility (true);
    // The dialog hides within this call; no message loop runs between the new selection and the
    // check.
    engine->selectedDevice.set (MainComponent::localRecordingsKey);
    EXPECT_FALSE (dialog.isVisible());
}
