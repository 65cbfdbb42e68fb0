/*
 * Drives NameEditor and TextToggle through their public properties and listener callbacks, then
 * reads back the child components, the recorded signals and rendered pixels. The NameEditor tests
 * follow one path: a name is set, an edit opens, text goes into the inner editor, and return,
 * escape or lost focus decides whether the name is set again. A recorder on the name's changed
 * signal tells a real set from an edit that ends without one. The TextToggle tests check the
 * static geometry helpers with plain numbers and then sample pixels at places that follow from
 * that geometry.
 */
#include "ui/switcher/NameEditor.h"

#include "ui/switcher/TextToggle.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include "RenderProbe.h"
#include "SwitcherAudioWidgetsRig.h"

#include <gtest/gtest.h>

#include <vector>

using switcher_audio_testing::click;
using testing_support::coloursClose;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
// Member order matters: the connection is declared last, so it is destroyed first and its lambda
// can't push into a dead vector while the editor goes away.
struct NameEditorFixture : ::testing::Test
{
    NameEditor editor{15.0f, 20, 0, getZantorFontWithPointHeight (15.0f)};
    std::vector<juce::String> names;
    sigslot::scoped_connection watch = editor.name.changed.connect ([this] (const juce::String& n)
                                                                    { names.push_back (n); });

    NameEditorFixture() { editor.setSize (160, 24); }

    void startEditing (const juce::String& initial)
    {
        editor.name.set (initial);
        // Setting the name above is recorded as well; clearing here leaves only the sets made by
        // the edit itself.
        names.clear();
        click (editor);
        // A failed ASSERT returns from this helper only, so the calling test still runs on to its
        // next line.
        ASSERT_TRUE (editor.editing.get());
    }

    // Replaces the whole text rather than appending. The second argument asks JUCE to send the
    // text change message, as real typing would.
    void type (const juce::String& text) { editor.getEditor().setText (text, true); }
};
} // namespace

TEST_F (NameEditorFixture, ClickOpensTheEditorWithTheName)
{
    editor.name.set ("Mic 1");
    EXPECT_TRUE (editor.getLabel().isVisible());
    EXPECT_FALSE (editor.getEditor().isVisible());
    EXPECT_EQ (editor.getLabel().getText(), "Mic 1");

    click (editor);
    EXPECT_TRUE (editor.editing.get());
    EXPECT_TRUE (editor.getEditor().isVisible());
    EXPECT_FALSE (editor.getLabel().isVisible());
    EXPECT_FALSE (editor.getEditor().isReadOnly());
    EXPECT_EQ (editor.getEditor().getText(), "Mic 1");
}

TEST_F (NameEditorFixture, CommitAndCancelSetTheNameOnlyWhenItChanges)
{
    // expectedSets is the exact list of recorded names, so it checks the number of sets as well as
    // their value; an empty list means that the edit ended without a set.
    struct Case
    {
        const char* what;
        const char* fallback;
        const char* typed;
        bool escape;
        std::vector<juce::String> expectedSets;
        const char* expectedName;
    };
    // The edit starts from "Mic 1" in each row. An empty text is replaced by the fallback, so ""
    // with fallback "Input 1" records "Input 1", while "" with an empty fallback records one empty
    // name.
    const std::vector<Case> cases{
        {"return with a new text sets it once", "", "Guitar", false, {"Guitar"}, "Guitar"},
        {"return with the same text sets nothing", "", "Mic 1", false, {}, "Mic 1"},
        {"an empty edit falls back", "Input 1", "", false, {"Input 1"}, "Input 1"},
        {"an empty edit with an empty fallback empties the name", "", "", false, {""}, ""},
        {"escape drops the edit", "", "Guitar", true, {}, "Mic 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The rows share one editor, so the fallback is set each time; otherwise "Input 1" from
        // the third row would still apply in the fourth.
        editor.fallbackName.set (c.fallback);
        startEditing ("Mic 1");
        type (c.typed);
        // The listener callbacks are called directly, so the test needs neither keyboard focus nor
        // a window.
        if (c.escape)
            editor.textEditorEscapeKeyPressed (editor.getEditor());
        else
            editor.textEditorReturnKeyPressed (editor.getEditor());

        EXPECT_FALSE (editor.editing.get());
        EXPECT_EQ (names, c.expectedSets);
        EXPECT_EQ (editor.name.get(), c.expectedName);
        EXPECT_EQ (editor.getLabel().getText(), c.expectedName);
        // The hidden text editor is brought back in line too: after escape it holds "Mic 1" again,
        // not the dropped "Guitar".
        EXPECT_EQ (editor.getEditor().getText(), c.expectedName);
        EXPECT_TRUE (editor.getEditor().isReadOnly());
    }
}

TEST_F (NameEditorFixture, FallbackEqualToTheNameSetsNothing)
{
    editor.fallbackName.set ("Input 1");
    startEditing ("Input 1");
    // The fallback is put in before the comparison with the name: "" becomes "Input 1", which
    // equals the current name, so no set follows.
    type ("");
    editor.textEditorReturnKeyPressed (editor.getEditor());
    EXPECT_TRUE (names.empty());
    EXPECT_EQ (editor.name.get(), "Input 1");
}

TEST_F (NameEditorFixture, LosingTheFocusCommits)
{
    startEditing ("Mic 1");
    type ("Vocals");
    editor.textEditorFocusLost (editor.getEditor());
    EXPECT_EQ (names, std::vector<juce::String>{"Vocals"});
    EXPECT_FALSE (editor.editing.get());
}

TEST (NameEditorStyles, StyleOneEditsOnlyWhenTheOwnerSaysWithCaretAtTheEndAndUnderline)
{
    // The third argument selects the style. With 1 a click leaves the editor closed, and the edit
    // starts only when the owner sets editing.
    NameEditor editor (20.0f, 33, 1, getZantorFontWithPointHeight (20.0f));
    editor.setSize (200, 30);
    editor.name.set ("Show name");
    click (editor);
    EXPECT_FALSE (editor.editing.get());

    editor.editing.set (true);
    EXPECT_TRUE (editor.getEditor().isVisible());
    // The caret sits behind the last of the nine characters and no text is selected, so typing
    // appends to the name instead of replacing it.
    EXPECT_EQ (editor.getEditor().getCaretPosition(), juce::String ("Show name").length());
    EXPECT_TRUE (editor.getEditor().getHighlightedRegion().isEmpty());
    EXPECT_TRUE (editor.getUnderline().isVisible());
    // One pixel high along the bottom edge: y is 30 - 1 = 29, over the full width of 200.
    EXPECT_EQ (editor.getUnderline().getBounds(), juce::Rectangle<int> (0, 29, 200, 1));

    // The owner ending the edit neither commits nor restores the typed text.
    editor.getEditor().setText ("Other", false);
    // Unlike return or lost focus, this path leaves name alone, so an owner that wants the typed
    // text has to read it from the inner editor.
    editor.editing.set (false);
    EXPECT_EQ (editor.name.get(), "Show name");
    EXPECT_EQ (editor.getEditor().getText(), "Other");
    EXPECT_FALSE (editor.getUnderline().isVisible());
}

TEST (NameEditorTooltip, FullNameOnlyWhenTheLabelCutsIt)
{
    // An empty expected text means no tooltip. The long name is cut at a width of 40, and the last
    // row shows that being cut is not enough without the flag.
    struct Case
    {
        const char* what;
        bool tooltipOn;
        const char* name;
        int width;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"cut name", true, "A very long source name indeed", 40, "A very long source name indeed"},
        {"name that fits", true, "Mic", 200, ""},
        {"cut name without the flag", false, "A very long source name indeed", 40, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NameEditor editor (15.0f, 20, 0, getZantorFontWithPointHeight (15.0f));
        editor.setSize (c.width, 20);
        editor.showFullNameTooltip.set (c.tooltipOn);
        editor.name.set (c.name);
        EXPECT_EQ (editor.getTooltip(), c.expected);
    }
}

TEST (NameEditorColour, SetTextColourReachesLabelEditorAndUnderline)
{
    NameEditor editor (15.0f, 20, 0, getZantorFontWithPointHeight (15.0f));
    editor.setSize (120, 20);
    editor.name.set ("Mic");
    const juce::Colour red (0xFFFF0055);
    editor.setTextColour (red);
    EXPECT_EQ (editor.getLabel().findColour (juce::Label::textColourId), red);
    EXPECT_EQ (editor.getEditor().findColour (juce::TextEditor::textColourId), red);
    EXPECT_EQ (editor.getEditor().findColour (juce::TextEditor::highlightedTextColourId), red);
    EXPECT_EQ (editor.getUnderline().colour.get(), red);

    // Text typed before the colour change is recoloured too: render the editor and look for red.
    editor.editing.set (true);
    // A JUCE TextEditor stores a colour with each run of text, so a new colour id alone would
    // leave these letters as they were. The text must therefore go in before the second
    // setTextColour call.
    editor.getEditor().setText ("WWWWWW", false);
    editor.setTextColour (juce::Colour (0xFF1FEF81));
    const auto image = renderComponent (editor.getEditor());
    bool sawGreen = false;
    // Both loop conditions test the flag, so the scan ends at the first match. The tolerance of 8
    // admits pixels slightly blended by antialiasing.
    for (int y = 0; y < image.getHeight() && !sawGreen; ++y)
        for (int x = 0; x < image.getWidth() && !sawGreen; ++x)
            sawGreen = coloursClose (pixelAt (image, x, y), juce::Colour (0xFF1FEF81), 8);
    EXPECT_TRUE (sawGreen);
}

// ---- TextToggle ----

TEST (TextToggleHeader, ClickFlipsAndTurnsTheArrow)
{
    TextToggle toggle (TextToggle::header);
    toggle.setSize (200, 28);
    ASSERT_NE (toggle.getArrow(), nullptr);
    // Width and height swap when the arrow makes its quarter turn: 7 by 9 while off, 9 by 7 once
    // on.
    EXPECT_NEAR (toggle.getArrow()->getDrawableBounds().getWidth(), 7.0f, 0.01f);
    EXPECT_NEAR (toggle.getArrow()->getDrawableBounds().getHeight(), 9.0f, 0.01f);

    click (toggle);
    EXPECT_TRUE (toggle.on.get());
    EXPECT_NEAR (toggle.getArrow()->getDrawableBounds().getWidth(), 9.0f, 0.01f);
    EXPECT_NEAR (toggle.getArrow()->getDrawableBounds().getHeight(), 7.0f, 0.01f);

    const auto area = TextToggle::headerTextArea (200, 28, 0);
    // Both areas share the centre (184, 14): 179 + 5 and 10 + 4 when on, 180 + 4 and 9 + 5 when
    // off. The arrow therefore turns in place.
    EXPECT_EQ (TextToggle::headerArrowArea (area, true), juce::Rectangle<float> (179.0f, 10.0f, 10.0f, 8.0f));
    EXPECT_EQ (TextToggle::headerArrowArea (area, false), juce::Rectangle<float> (180.0f, 9.0f, 8.0f, 10.0f));

    // The arrow is white on the bar.
    toggle.barColour.set (juce::Colour (0xFF000000));
    const auto image = renderComponent (toggle);
    EXPECT_TRUE (coloursClose (pixelAt (image, 184, 12), juce::Colour (0xFFFFFFFF), 40));
}

TEST (TextToggleHeader, IndentNeverPassesTheRightMargin)
{
    // The text starts at 11 + indent and ends 11 before the right edge. At width 200 that end is
    // 189, so indent 30 gives x 41 and width 148, and indent 500 stops at 189 with width 0. At
    // width 10 the margins cross, and the result is an empty area at x 11.
    struct Case
    {
        int width, indent;
        juce::Rectangle<int> expected;
    };
    const std::vector<Case> cases{
        {200, 0, {11, 0, 178, 28}},
        {200, 30, {41, 0, 148, 28}},
        {200, 500, {189, 0, 0, 28}},
        {10, 5, {11, 0, 0, 28}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.indent);
        EXPECT_EQ (TextToggle::headerTextArea (c.width, 28, c.indent), c.expected);
    }
}

TEST (TextToggleSwitch, TrackAndKnobAt200By28)
{
    TextToggle toggle (TextToggle::switchRow);
    toggle.setSize (200, 28);
    const auto track = TextToggle::switchTrack (200, 28);
    // The track touches the right edge, 163 + 37 = 200, and is centred vertically, (28 - 18) / 2 =
    // 5. The knob starts one pixel inside it and moves 19 to the right when on.
    EXPECT_EQ (track, juce::Rectangle<int> (163, 5, 37, 18));
    EXPECT_EQ (TextToggle::switchKnob (track, false).getPosition(), juce::Point<int> (164, 6));
    EXPECT_EQ (TextToggle::switchKnob (track, true).getPosition(), juce::Point<int> (183, 6));
    // Keeping to the right edge would give 20 - 37 = -17 here; the expected -8 equals (20 - 37) /
    // 2 truncated toward zero.
    EXPECT_EQ (TextToggle::switchTrack (20, 28).getX(), -8);

    auto image = renderComponent (toggle);
    // x 190 lies on bare track while off and under the knob once on, so the same point is sampled
    // in both states.
    EXPECT_TRUE (coloursClose (pixelAt (image, 190, 14), juce::Colour (0xFF6C6C6C)));
    EXPECT_TRUE (coloursClose (pixelAt (image, 172, 14), juce::Colour (0xFFFFFFFF)));
    click (toggle);
    image = renderComponent (toggle);
    EXPECT_TRUE (coloursClose (pixelAt (image, 166, 14), juce::Colour (0xFF1FEF81)));
    EXPECT_TRUE (coloursClose (pixelAt (image, 190, 14), juce::Colour (0xFFFFFFFF)));
}

TEST (TextToggleEnablement, DisabledItselfOrThroughAParentIgnoresClicksAtHalfAlpha)
{
    juce::Component parent;
    TextToggle toggle (TextToggle::switchRow);
    parent.addAndMakeVisible (toggle);

    toggle.setEnabled (false);
    click (toggle);
    EXPECT_FALSE (toggle.on.get());
    EXPECT_NEAR (toggle.getAlpha(), 0.5f, 0.01f);

    toggle.setEnabled (true);
    EXPECT_FLOAT_EQ (toggle.getAlpha(), 1.0f);
    // The toggle's own flag stays on here. JUCE counts a component as enabled only if its parents
    // are too, and tells the children when a parent changes, which lets the alpha follow.
    parent.setEnabled (false);
    click (toggle);
    EXPECT_FALSE (toggle.on.get());
    EXPECT_NEAR (toggle.getAlpha(), 0.5f, 0.01f);

    parent.setEnabled (true);
    click (toggle);
    EXPECT_TRUE (toggle.on.get());
}

TEST (TextToggleOtherStyles, DrawNothingButStillToggle)
{
    TextToggle toggle (7);
    toggle.setSize (100, 20);
    // A text is set so that the transparent pixel in the middle shows that even existing text is
    // left unpainted in this style.
    toggle.text.set ("X");
    click (toggle);
    EXPECT_TRUE (toggle.on.get());
    const auto image = renderComponent (toggle);
    EXPECT_EQ (pixelAt (image, 50, 10).getAlpha(), 0);
}
