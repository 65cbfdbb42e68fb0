#include "ui/common/ProgressOverlay.h"

#include "audio/export/AudioExporter.h"

#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
const juce::Colour progressTestVeil (0xcc000000u);
const juce::Colour progressTestCard (0xff3a3a3au);
const juce::Colour progressTestBarBack (0xff0000ffu);
const juce::Colour progressTestBarFront (0xff00ff00u);

/** Puts a component on screen, in a window of its own: the bar animates only there. */
struct OnScreen
{
    testing_support::HeadlessWindow window;

    explicit OnScreen (juce::Component& content)
    {
        window.setBounds (content.getBounds());
        window.addAndMakeVisible (content);
        window.addToDesktop (0);
        window.setVisible (true);
    }
};

/** The children of a card, found by type in the order the card adds them. */
struct ProgressCardParts
{
    juce::Label* title = nullptr;
    juce::Label* message = nullptr;
    juce::ProgressBar* bar = nullptr;
    juce::TextButton* button = nullptr;

    explicit ProgressCardParts (ProgressComponent& card)
    {
        for (auto* child : card.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child))
                (title == nullptr ? title : message) = label;
            else if (auto* progressBar = dynamic_cast<juce::ProgressBar*> (child))
                bar = progressBar;
            else if (auto* textButton = dynamic_cast<juce::TextButton*> (child))
                button = textButton;
        }
    }

    bool complete() const { return title != nullptr && message != nullptr && bar != nullptr && button != nullptr; }
};

/** A record with the texts asked for, a 18-high title font and distinct colours. */
ProgressLookAndFeel progressTestRecord (juce::String title, juce::String message, bool buttonVisible, float titleHeight = 18.0f)
{
    ProgressLookAndFeel r;
    r.title = std::move (title);
    r.titleFont = juce::Font (titleHeight);
    r.titleColour = juce::Colour (0xffffffffu);
    r.message = std::move (message);
    r.messageFont = juce::Font (13.0f);
    r.messageColour = juce::Colour (0xffddddddu);
    r.barBackgroundColour = progressTestBarBack;
    r.barForegroundColour = progressTestBarFront;
    r.backgroundColour = progressTestCard;
    r.buttonVisible = buttonVisible;
    r.buttonText = buttonVisible ? "CLOSE" : "";
    r.buttonTextColour = juce::Colour (0xffffffffu);
    r.buttonColour = juce::Colour (0xffc82a1du);
    return r;
}

/** True when a pixel is mostly the bar's foreground (stripes are drawn at 0.85 opacity). */
bool progressTestIsBarFront (juce::Colour c)
{
    return c.getGreen() > 150 && c.getBlue() < 100;
}

/** Counts foreground pixels of the bar's middle row between two card columns. */
int progressTestFrontPixels (const juce::Image& cardImage, const juce::Rectangle<int>& bar, int fromX, int toX)
{
    int count = 0;
    const int y = bar.getCentreY();
    for (int x = fromX; x < toX; ++x)
        count += progressTestIsBarFront (pixelAt (cardImage, x, y)) ? 1 : 0;
    return count;
}

/** A component that counts the mouse presses and releases that reach it. */
struct ProgressTestPageBehind : juce::Component
{
    int downs = 0, ups = 0;
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
};

/** A window with a page and, over all of it, the overlay with its card centred at
    400 x 126; mouse events go in through the window's peer, as the system's would. */
struct ProgressOverlayWindowRig
{
    static constexpr int width = 600, height = 400;
    const juce::Rectangle<int> card{100, 137, 400, 126};

    testing_support::HeadlessWindow window;
    ProgressTestPageBehind page;
    ProgressOverlay overlay;

    ProgressOverlayWindowRig()
    {
        window.setBounds (0, 0, width, height);
        window.addAndMakeVisible (page);
        window.addChildComponent (overlay);
        page.setBounds (window.getLocalBounds());
        overlay.setBounds (window.getLocalBounds());
        overlay.cardBounds.set (card);
        overlay.setVisible (true);
        overlay.toFront (false);
        window.setVisible (true);
        window.addToDesktop (0);
    }

    ~ProgressOverlayWindowRig() { window.removeFromDesktop(); }

    void send (juce::Point<int> at, bool pressed)
    {
        ASSERT_NE (window.getPeer(), nullptr);
        window.sendMouse (at, pressed);
    }

    /** Presses at `from` and releases at `to` (the same point by default). */
    void click (juce::Point<int> from, std::optional<juce::Point<int>> to = {})
    {
        send (from, false);
        send (from, true);
        if (to.has_value())
            send (*to, true);
        send (to.value_or (from), false);
        // Move away so the next click starts fresh, and let any posted call through.
        send ({width - 1, height - 1}, false);
        testing_support::deliverPostedMessages();
    }

    juce::Point<int> buttonCentre() const { return card.getPosition() + juce::Point<int> (130 + 139 / 2, 88 + 26 / 2); }
};

// Set when the state a test callback captured is destroyed while that callback still runs.
bool progressTestCallbackStateGone = false;
struct ProgressTestCallbackState
{
    ~ProgressTestCallbackState() { progressTestCallbackStateGone = true; }
};
} // namespace

//==============================================================================
// The card's proportions, given for 400 x 126 and any other size: the title's area is kept
// without a title, the message pushes the bar down and narrows it, the button stays put.
TEST (ProgressCardLayout, PlacesPartsInProportionToTheCard)
{
    using R = juce::Rectangle<int>;
    const struct
    {
        const char* name;
        int width, height;
        const char* title;
        float titleHeight;
        const char* message;
        R titleBounds, messageBounds, barBounds, buttonBounds;
    } cases[] = {
        {"title, message", 400, 126, "EXPORT", 18.0f, "Export complete", {0, 16, 400, 18}, {0, 44, 400, 20}, {7, 69, 386, 28}, {130, 88, 139, 26}},
        {"title only", 400, 126, "EXPORT", 18.0f, "", {0, 16, 400, 18}, {}, {10, 44, 380, 28}, {130, 88, 139, 26}},
        {"nothing", 400, 126, "", 18.0f, "", {}, {}, {10, 44, 380, 28}, {130, 88, 139, 26}},
        {"message only", 400, 126, "", 18.0f, "Please wait", {}, {0, 44, 400, 20}, {7, 69, 386, 28}, {130, 88, 139, 26}},
        {"taller card", 300, 189, "EXPORT", 24.0f, "Export complete", {0, 24, 300, 24}, {0, 66, 300, 30}, {10, 104, 280, 42}, {98, 132, 104, 39}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProgressOverlay overlay;
        overlay.setBounds (0, 0, 800, 600);
        overlay.cardBounds.set ({50, 60, c.width, c.height});
        overlay.progressLookAndFeel.set (progressTestRecord (c.title, c.message, true, c.titleHeight));
        overlay.barVisible.set (true);

        ProgressCardParts parts (overlay.getCard());
        ASSERT_TRUE (parts.complete());
        EXPECT_EQ (overlay.getCard().getBounds(), R (50, 60, c.width, c.height));

        EXPECT_EQ (parts.title->isVisible(), !c.titleBounds.isEmpty());
        if (parts.title->isVisible())
        {
            EXPECT_EQ (parts.title->getBounds(), c.titleBounds);
        }
        EXPECT_EQ (parts.message->isVisible(), !c.messageBounds.isEmpty());
        if (parts.message->isVisible())
        {
            EXPECT_EQ (parts.message->getBounds(), c.messageBounds);
        }
        EXPECT_TRUE (parts.bar->isVisible());
        EXPECT_EQ (parts.bar->getBounds(), c.barBounds);
        EXPECT_TRUE (parts.button->isVisible());
        EXPECT_EQ (parts.button->getBounds(), c.buttonBounds);
    }
}

/** Returns how many of the text's glyphs the label draws outside its own area (clipped
    there) or leaves out (an ellipsis), laid out as the label's look and feel draws it. */
int progressTestGlyphsNotShown (const juce::Label& label)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto font = label.getFont();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, label.getText(), (float)area.getX(), (float)area.getY(), (float)area.getWidth(), (float)area.getHeight(),
                          label.getJustificationType(), std::max (1, (int)((float)area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
    int drawn = 0, outside = 0;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& glyph = glyphs.getGlyph (i);
        if (glyph.isWhitespace())
            continue;
        ++drawn;
        if (!label.getLocalBounds().toFloat().expanded (0.5f).contains (glyph.getBounds()))
            ++outside;
    }
    const auto text = label.getText().removeCharacters (" \t\r\n");
    return outside + std::max (0, text.length() - drawn);
}

// The result of a job says all it has to say: the card grows to its text about its centre,
// the button below it, within the window, and keeps the size asked for when the text fits.
TEST (ProgressCardLayout, TheCardGrowsToItsTextAndNoLineIsClipped)
{
    const auto longName = juce::String::repeatedString ("Interview with the morning guests ", 7).substring (0, 251) + ".wav";
    const auto notice = AudioExporter::loudnessShortfallText (longName, -70.0, -14, -1.5);
    juce::String severalNotices = "Export complete";
    for (int i = 0; i < 6; ++i)
        severalNotices += "\n" + AudioExporter::loudnessShortfallText ("Take " + juce::String (i + 1) + ".wav", -19.6, -16, -1.0);
    const struct
    {
        const char* name;
        juce::String message;
        bool grows;
    } cases[] = {
        {"one line", "Export complete", false},
        {"a loudness notice", "Export complete\n" + AudioExporter::loudnessShortfallText ("take.wav", -15.2, -14, -1.0), true},
        {"the longest file name's notice", "Export complete\n" + notice, true},
        {"a notice for each of six files", severalNotices, true},
        {"the longest reason of a failure", "There was an error during exporting\n" + juce::String (AudioExporter::encoderFailedError), true},
        {"a text of no line breaks", juce::String::repeatedString ("The export file could not be written ", 6).trim(), true},
    };
    const juce::Rectangle<int> asked (200, 237, 400, 126);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProgressOverlay overlay;
        overlay.setBounds (0, 0, 800, 600);
        overlay.cardBounds.set (asked);
        auto record = progressTestRecord ("Export finished", c.message, true);
        overlay.progressLookAndFeel.set (record);
        ProgressCardParts parts (overlay.getCard());
        ASSERT_TRUE (parts.complete());

        const auto card = overlay.getCard().getBounds();
        EXPECT_EQ (progressTestGlyphsNotShown (*parts.message), 0) << "every character of the message shows";
        EXPECT_EQ (progressTestGlyphsNotShown (*parts.title), 0);
        EXPECT_TRUE (overlay.getLocalBounds().contains (card));
        EXPECT_EQ (card.getWidth(), asked.getWidth());
        EXPECT_LE (std::abs (card.getCentreY() - asked.getCentreY()), 1) << card.toString();
        EXPECT_EQ (card.getCentreX(), asked.getCentreX());
        EXPECT_EQ (card.getHeight() > asked.getHeight(), c.grows) << card.toString();
        EXPECT_TRUE (overlay.getCard().getLocalBounds().contains (parts.message->getBounds()));
        EXPECT_LE (parts.title->getBottom(), parts.message->getY());
        EXPECT_LE (parts.message->getBottom(), parts.button->getY()) << "the button stays below the text";
        EXPECT_TRUE (overlay.getCard().getLocalBounds().contains (parts.button->getBounds()));
        if (!c.grows)
        {
            EXPECT_EQ (card, asked);
        }

        // The next job's card is the size asked for again.
        overlay.progressLookAndFeel.set (progressTestRecord ("Export in progress", {}, true));
        EXPECT_EQ (overlay.getCard().getBounds(), asked);
    }

    // A text taller than the window takes the window's height, and no more.
    ProgressOverlay overlay;
    overlay.setBounds (0, 0, 800, 300);
    overlay.cardBounds.set (asked.withY (87));
    overlay.progressLookAndFeel.set (progressTestRecord ("Export finished", severalNotices + "\n" + severalNotices, true));
    EXPECT_EQ (overlay.getCard().getBounds(), juce::Rectangle<int> (200, 0, 400, 300));
}

// The end of a job turns the card into a notice and back: each record lays the card out again.
TEST (ProgressCardLayout, ANewRecordLaysTheCardOutAgain)
{
    ProgressOverlay overlay;
    overlay.setBounds (0, 0, 800, 600);
    overlay.cardBounds.set ({200, 237, 400, 126});
    overlay.barVisible.set (true);
    ProgressCardParts parts (overlay.getCard());
    ASSERT_TRUE (parts.complete());

    overlay.progressLookAndFeel.set (progressTestRecord ("EXPORT", "Export complete", false));
    EXPECT_EQ (parts.bar->getBounds(), juce::Rectangle<int> (7, 69, 386, 28));
    EXPECT_FALSE (parts.button->isVisible());

    auto next = overlay.progressLookAndFeel.get();
    next.message = {};
    next.buttonVisible = true;
    next.buttonText = "CANCEL";
    overlay.progressLookAndFeel.set (next);
    EXPECT_FALSE (parts.message->isVisible());
    EXPECT_EQ (parts.bar->getBounds(), juce::Rectangle<int> (10, 44, 380, 28));
    EXPECT_TRUE (parts.button->isVisible());
    EXPECT_EQ (parts.button->getButtonText(), "CANCEL");
}

// The record's texts, font and colours reach the parts that show them.
TEST (ProgressCardLayout, ARecordReachesLabelsBarAndButton)
{
    ProgressOverlay overlay;
    ProgressCardParts parts (overlay.getCard());
    ASSERT_TRUE (parts.complete());

    // Nothing shows before a record or the bar flag says so.
    EXPECT_FALSE (parts.title->isVisible());
    EXPECT_FALSE (parts.message->isVisible());
    EXPECT_FALSE (parts.bar->isVisible());
    EXPECT_FALSE (parts.button->isVisible());

    const auto r = progressTestRecord ("Deleting recordings...", "Please wait until finished", true, 20.0f);
    overlay.progressLookAndFeel.set (r);
    EXPECT_EQ (parts.title->getText(), r.title);
    EXPECT_EQ (parts.title->getFont(), r.titleFont);
    EXPECT_EQ (parts.title->findColour (juce::Label::textColourId), r.titleColour);
    EXPECT_EQ (parts.message->getText(), r.message);
    EXPECT_EQ (parts.message->getFont(), r.messageFont);
    EXPECT_EQ (parts.message->findColour (juce::Label::textColourId), r.messageColour);
    EXPECT_EQ (parts.bar->findColour (juce::ProgressBar::backgroundColourId), r.barBackgroundColour);
    EXPECT_EQ (parts.bar->findColour (juce::ProgressBar::foregroundColourId), r.barForegroundColour);
    EXPECT_EQ (parts.button->getButtonText(), r.buttonText);
    for (auto id : {juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId})
        EXPECT_EQ (parts.button->findColour (id), r.buttonColour);
    for (auto id : {juce::TextButton::textColourOffId, juce::TextButton::textColourOnId})
        EXPECT_EQ (parts.button->findColour (id), r.buttonTextColour);
}

// The card follows cardBounds only: empty until it is set, unmoved when the overlay resizes.
TEST (ProgressOverlayPlacement, CardFollowsCardBoundsNotTheOverlay)
{
    ProgressOverlay overlay;
    overlay.setBounds (0, 0, 800, 600);
    EXPECT_TRUE (overlay.getCard().getBounds().isEmpty());

    overlay.cardBounds.set ({200, 237, 400, 126});
    EXPECT_EQ (overlay.getCard().getBounds(), juce::Rectangle<int> (200, 237, 400, 126));

    overlay.setBounds (0, 0, 1000, 700);
    EXPECT_EQ (overlay.getCard().getBounds(), juce::Rectangle<int> (200, 237, 400, 126));
}

//==============================================================================
// Every shown field takes part in equality; the two callbacks never do.
TEST (ProgressLookAndFeelEquality, ComparesShownFieldsAndIgnoresCallbacks)
{
    const auto base = progressTestRecord ("EXPORT", "Export complete", true);

    const struct
    {
        const char* field;
        std::function<void (ProgressLookAndFeel&)> change;
        bool staysEqual;
    } cases[] = {
        {"onButtonClicked", [] (auto& r)
         { r.onButtonClicked = [] {}; },
         true},
        {"onClicked", [] (auto& r)
         { r.onClicked = [] {}; },
         true},
        {"title", [] (auto& r)
         { r.title = "EXPORT "; },
         false},
        {"titleFont", [] (auto& r)
         { r.titleFont = r.titleFont.boldened(); },
         false},
        {"titleColour", [] (auto& r)
         { r.titleColour = juce::Colour (0xfffffffeu); },
         false},
        {"message", [] (auto& r)
         { r.message = "Export Complete"; },
         false},
        {"messageFont", [] (auto& r)
         { r.messageFont = juce::Font (14.0f); },
         false},
        {"messageColour", [] (auto& r)
         { r.messageColour = juce::Colour (0x00ddddddu); },
         false},
        {"barBackgroundColour", [] (auto& r)
         { r.barBackgroundColour = juce::Colour (0xff0000feu); },
         false},
        {"barForegroundColour", [] (auto& r)
         { r.barForegroundColour = juce::Colour (0xff00fe00u); },
         false},
        {"backgroundColour", [] (auto& r)
         { r.backgroundColour = juce::Colour (0xff3a3a3bu); },
         false},
        {"cornerSize", [] (auto& r)
         { r.cornerSize = 0.5f; },
         false},
        {"buttonVisible", [] (auto& r)
         { r.buttonVisible = false; },
         false},
        {"buttonText", [] (auto& r)
         { r.buttonText = "CANCEL"; },
         false},
        {"buttonTextColour", [] (auto& r)
         { r.buttonTextColour = juce::Colour (0xff000000u); },
         false},
        {"buttonColour", [] (auto& r)
         { r.buttonColour = juce::Colour (0xffc82a1cu); },
         false},
    };

    for (const auto& c : cases)
    {
        auto changed = base;
        c.change (changed);
        EXPECT_EQ (changed == base, c.staysEqual) << c.field;
    }
}

// Setting a record that differs only in its button callback changes nothing: the old
// callback still runs.
TEST (ProgressLookAndFeelEquality, RecordDifferingOnlyInCallbackKeepsTheOldOne)
{
    ProgressOverlayWindowRig rig;
    int first = 0, second = 0, changes = 0;
    const sigslot::scoped_connection counting = rig.overlay.progressLookAndFeel.changed.connect ([&] (const auto&)
                                                                                                 { ++changes; });

    auto r = progressTestRecord ("EXPORT", "", true);
    r.onButtonClicked = [&]
    { ++first; };
    rig.overlay.progressLookAndFeel.set (r);
    r.onButtonClicked = [&]
    { ++second; };
    rig.overlay.progressLookAndFeel.set (r);
    EXPECT_EQ (changes, 1);

    rig.click (rig.buttonCentre());
    EXPECT_EQ (first, 1);
    EXPECT_EQ (second, 0);
}

//==============================================================================
// Corner size 0 fills the whole card; 12 rounds it, and the veil shows at the corners.
TEST (ProgressOverlayPainting, CornerSizeDecidesWhatShowsAtTheCardCorners)
{
    const juce::Rectangle<int> card (100, 87, 400, 126);
    const struct
    {
        float cornerSize;
        juce::Colour atCorners;
    } cases[] = {{0.0f, progressTestCard}, {12.0f, progressTestVeil}};

    for (const auto& c : cases)
    {
        ProgressOverlay overlay;
        overlay.setBounds (0, 0, 600, 300);
        overlay.cardBounds.set (card);
        auto r = progressTestRecord ("", "", false);
        r.cornerSize = c.cornerSize;
        overlay.progressLookAndFeel.set (r);

        const auto image = renderComponent (overlay);
        KeepRenderOnFailure keep (image, juce::String (c.cornerSize));

        const auto expectPixel = [&] (int x, int y, juce::Colour wanted)
        {
            EXPECT_TRUE (coloursClose (pixelAt (image, x, y), wanted))
                << "corner size " << c.cornerSize << " at (" << x << ", " << y << "): " << argbText (pixelAt (image, x, y))
                << ", wanted " << argbText (wanted);
        };

        expectPixel (10, 10, progressTestVeil);
        expectPixel (card.getX() - 1, card.getCentreY(), progressTestVeil);
        expectPixel (card.getCentreX(), card.getCentreY(), progressTestCard);
        expectPixel (card.getCentreX(), card.getY(), progressTestCard);
        expectPixel (card.getX(), card.getCentreY(), progressTestCard);
        for (auto corner : {card.getTopLeft(), card.getTopRight() - juce::Point<int> (1, 0),
                            card.getBottomLeft() - juce::Point<int> (0, 1), card.getBottomRight() - juce::Point<int> (1, 1)})
        {
            expectPixel (corner.x, corner.y, c.atCorners);
        }
    }
}

//==============================================================================
// A new overlay is busy (-1): showing the bar must show the busy animation, not the 0 the
// card started with. A fraction fills the bar in proportion.
TEST (ProgressOverlayBar, ShowsBusyForNegativeProgressAndAFractionInProportion)
{
    ProgressOverlay overlay;
    overlay.setBounds (0, 0, 400, 126);
    OnScreen screen (overlay);
    overlay.cardBounds.set ({0, 0, 400, 126});
    overlay.progressLookAndFeel.set (progressTestRecord ("", "", false));
    auto& card = overlay.getCard();
    ProgressCardParts parts (card);
    ASSERT_TRUE (parts.complete());

    overlay.barVisible.set (true);
    EXPECT_TRUE (parts.bar->isVisible());
    EXPECT_EQ (card.getProgressValue(), -1.0);

    const auto bar = parts.bar->getBounds();
    const auto rightHalf = [&] (const juce::Image& image)
    { return progressTestFrontPixels (image, bar, bar.getCentreX(), bar.getRight() - 10); };
    const auto leftQuarter = [&] (const juce::Image& image)
    { return progressTestFrontPixels (image, bar, bar.getX() + 10, bar.getX() + bar.getWidth() / 4); };

    // The framework's bar takes the value on its own timer.
    juce::Image busy;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { busy = renderComponent (card); return rightHalf (busy) > 0; }));
    KeepRenderOnFailure keepBusy (busy, "busy");

    overlay.progress.set (0.5);
    EXPECT_EQ (card.getProgressValue(), 0.5);
    juce::Image half;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { half = renderComponent (card); return rightHalf (half) == 0; }));
    KeepRenderOnFailure keepHalf (half, "half");
    EXPECT_EQ (leftQuarter (half), bar.getWidth() / 4 - 10);
}

// Progress set while the bar is hidden is what the bar shows when it appears; hiding the
// bar takes it off the card.
TEST (ProgressOverlayBar, BarShowsTheCurrentProgressWhenItAppears)
{
    ProgressOverlay overlay;
    overlay.setBounds (0, 0, 400, 126);
    OnScreen screen (overlay);
    overlay.cardBounds.set ({0, 0, 400, 126});
    overlay.progressLookAndFeel.set (progressTestRecord ("", "", false));
    auto& card = overlay.getCard();
    ProgressCardParts parts (card);
    ASSERT_TRUE (parts.complete());
    const auto bar = parts.bar->getBounds();

    overlay.progress.set (0.0);
    overlay.barVisible.set (true);
    overlay.progress.set (-1.0);
    overlay.barVisible.set (false);
    EXPECT_FALSE (parts.bar->isVisible());
    const auto hidden = renderComponent (card);
    EXPECT_TRUE (coloursClose (pixelAt (hidden, bar.getCentreX(), bar.getCentreY()), progressTestCard))
        << argbText (pixelAt (hidden, bar.getCentreX(), bar.getCentreY()));

    overlay.progress.set (1.0);
    overlay.barVisible.set (true);
    EXPECT_EQ (card.getProgressValue(), 1.0);
    juce::Image full;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { full = renderComponent (card);
                                        return progressTestFrontPixels (full, bar, bar.getX() + 14, bar.getRight() - 14) == bar.getWidth() - 28; }));
    KeepRenderOnFailure keep (full);
}

//==============================================================================
// The veil swallows clicks outside the card; the card's own area (labels and bar included)
// runs onClicked; the button runs onButtonClicked and nothing else.
TEST (ProgressOverlayClicks, VeilSwallowsCardRunsOnClickedButtonRunsItsCallback)
{
    ProgressOverlayWindowRig rig;
    int cardClicks = 0, buttonClicks = 0;
    auto r = progressTestRecord ("EXPORT", "", true);
    r.onClicked = [&]
    { ++cardClicks; };
    r.onButtonClicked = [&]
    { ++buttonClicks; };
    rig.overlay.progressLookAndFeel.set (r);
    rig.overlay.barVisible.set (true);
    ASSERT_NE (rig.window.getPeer(), nullptr);

    const struct
    {
        const char* where;
        juce::Point<int> at;
        int cardClicks, buttonClicks;
    } cases[] = {
        {"veil, top left", {5, 5}, 0, 0},
        {"veil, beside the card", {rig.card.getX() - 5, rig.card.getCentreY()}, 0, 0},
        {"card, title", rig.card.getPosition() + juce::Point<int> (200, 24), 1, 0},
        {"card, bar", rig.card.getPosition() + juce::Point<int> (30, 58), 1, 0},
        {"card, empty corner", rig.card.getPosition() + juce::Point<int> (5, 120), 1, 0},
        {"button", rig.buttonCentre(), 0, 1},
    };

    for (const auto& c : cases)
    {
        cardClicks = buttonClicks = 0;
        rig.click (c.at);
        EXPECT_EQ (cardClicks, c.cardClicks) << c.where;
        EXPECT_EQ (buttonClicks, c.buttonClicks) << c.where;
    }
    EXPECT_EQ (rig.page.downs, 0);
    EXPECT_EQ (rig.page.ups, 0);
}

// A press on the card released on the veil is no click on the card.
TEST (ProgressOverlayClicks, PressOnTheCardReleasedOnTheVeilIsNoClick)
{
    ProgressOverlayWindowRig rig;
    int cardClicks = 0;
    auto r = progressTestRecord ("EXPORT", "", false);
    r.onClicked = [&]
    { ++cardClicks; };
    rig.overlay.progressLookAndFeel.set (r);

    rig.click (rig.card.getCentre(), juce::Point<int> (5, 5));
    EXPECT_EQ (cardClicks, 0);
    rig.click (rig.card.getCentre());
    EXPECT_EQ (cardClicks, 1);
}

// A callback that sets a new record (the usual "close" button) replaces the record holding
// it; it must keep running with its own state intact, and the new record takes effect.
TEST (ProgressOverlayClicks, CallbackMaySetANewRecord)
{
    const struct
    {
        const char* which;
        bool viaButton;
    } cases[] = {{"onButtonClicked", true}, {"onClicked", false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.which);
        ProgressOverlayWindowRig rig;
        ProgressCardParts parts (rig.overlay.getCard());
        ASSERT_TRUE (parts.complete());

        int runs = 0;
        bool stateAliveAfterSet = false;
        {
            auto r = progressTestRecord ("EXPORT", "", true);
            auto& overlay = rig.overlay;
            std::function<void()> callback = [&runs, &stateAliveAfterSet, &overlay,
                                              state = std::make_shared<ProgressTestCallbackState>()]
            {
                ++runs;
                auto next = overlay.progressLookAndFeel.get();
                next.buttonVisible = false;
                next.title = "DONE";
                next.onButtonClicked = nullptr;
                next.onClicked = nullptr;
                overlay.progressLookAndFeel.set (next);
                stateAliveAfterSet = !progressTestCallbackStateGone && state != nullptr;
            };
            (c.viaButton ? r.onButtonClicked : r.onClicked) = callback;
            rig.overlay.progressLookAndFeel.set (r);
        }
        progressTestCallbackStateGone = false;

        rig.click (c.viaButton ? rig.buttonCentre() : rig.card.getCentre());
        EXPECT_EQ (runs, 1);
        EXPECT_TRUE (stateAliveAfterSet);
        EXPECT_TRUE (progressTestCallbackStateGone); // released once the call ended
        EXPECT_FALSE (parts.button->isVisible());
        EXPECT_EQ (parts.title->getText(), "DONE");
    }
}
