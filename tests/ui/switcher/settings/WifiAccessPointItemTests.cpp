// The Wi-Fi page's two small widgets: the access point row (bars, inset and padlock from the
// access point it was made from; the name drawn as given, cut with an ellipsis) and the
// pass-phrase field (masked at start, "Show" toggles it, Return emits, focus when shown).

#include "HeadlessWindow.h"
#include "MessageLoop.h"

#include "ui/switcher/settings/PasswordWidget.h"
#include "ui/switcher/settings/WifiAccessPointItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Builds access points by hand and hands them to the real row widget, then reads back which icons,
// inset and name the row settled on. The password tests instead put one field into a headless
// desktop window, because focus needs a window that is on the desktop and visible. Clicks there go
// through the message queue, so each one is followed by a delivery step before its result is
// checked. The field starts hidden, and the tests that need it shown do that themselves.
ZantorInfo::WifiAccessPoint accessPoint (const juce::String& name, float strength, bool secured = false, bool connected = false)
{
    ZantorInfo::WifiAccessPoint p;
    p.ssid = name;
    p.signalLevel = strength;
    p.secured = secured;
    p.connected = connected;
    return p;
}

/** Counts the filled shapes of a drawable (the bars icon's paths). */
int countShapes (const juce::Drawable& d)
{
    // A composite that merely holds other drawables adds nothing itself, so the total is the
    // number of leaf shapes at any depth, one per bar.
    int n = dynamic_cast<const juce::DrawableShape*> (&d) != nullptr ? 1 : 0;
    for (auto* child : d.getChildren())
        if (auto* drawable = dynamic_cast<const juce::Drawable*> (child))
            n += countShapes (*drawable);
    return n;
}
} // namespace

TEST (WifiAccessPointItemTest, StrengthGivesBarsAndInset)
{
    // Comparisons with NaN are false, so it could slip past ordinary range checks. The table
    // expects it to look like no signal: no icon and the widest inset.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float strength;
        int bars;
        float inset;
    };
    // The steps lie at quarters, with the lower edge included: 0.24 gives one bar, 0.25 gives two.
    // The inset is 0.75 for one bar and shrinks by 0.25 with each further bar, so four bars give
    // 0. Zero bars share the 0.75 of one bar, and strengths outside 0 to 1 act like the nearest
    // end.
    for (const auto& c : {Case{0.0f, 0, 0.75f}, Case{-0.5f, 0, 0.75f}, Case{0.01f, 1, 0.75f}, Case{0.24f, 1, 0.75f}, Case{0.25f, 2, 0.5f},
                          Case{0.49f, 2, 0.5f}, Case{0.5f, 3, 0.25f}, Case{0.75f, 4, 0.0f}, Case{1.0f, 4, 0.0f}, Case{nan, 0, 0.75f},
                          Case{1.5f, 4, 0.0f}})
    {
        SCOPED_TRACE (juce::String (c.strength).toStdString());
        WifiAccessPointItem row (accessPoint ("Net", c.strength));
        if (c.bars == 0)
            EXPECT_EQ (row.getBarsIcon(), nullptr);
        else
        {
            // An assertion rather than an expectation, since the next line dereferences the icon.
            ASSERT_NE (row.getBarsIcon(), nullptr);
            EXPECT_EQ (countShapes (*row.getBarsIcon()), c.bars);
        }
        // Exact float comparison works here because quarters have exact binary representations.
        EXPECT_EQ (row.getBarInset(), c.inset);
    }
}

TEST (WifiAccessPointItemTest, FewerBarsCoverOnlyTheLowerPartOfTheFullIcon)
{
    WifiAccessPointItem one (accessPoint ("A", 0.1f)), four (accessPoint ("B", 0.9f));
    const auto small = one.getBarsIcon()->getDrawableBounds(), full = four.getBarsIcon()->getDrawableBounds();
    EXPECT_NEAR (small.getBottom(), full.getBottom(), 0.5f);
    // Y grows downwards, so a single bar must begin more than 60 percent of the way down the full
    // icon while both share the same bottom edge.
    EXPECT_GT (small.getY(), full.getY() + full.getHeight() * 0.6f);
}

TEST (WifiAccessPointItemTest, OnlySecuredNetworksHaveAPadlockAndTheRowKeepsWhatItWasMadeFrom)
{
    WifiAccessPointItem open (accessPoint ("Cafe", 0.5f, false)), secured (accessPoint ("Home", 0.5f, true, true));
    EXPECT_EQ (open.getLockIcon(), nullptr);
    ASSERT_NE (secured.getLockIcon(), nullptr);
    EXPECT_EQ (secured.getAccessPoint().ssid, "Home");
    EXPECT_TRUE (secured.getAccessPoint().connected);
    EXPECT_EQ (secured.getTextJustification(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_TRUE (secured.hasBackground());
    // The network name is not kept as the button's text; it is read through the access point and
    // the drawn name.
    EXPECT_EQ (secured.getButtonText(), juce::String());
}

TEST (WifiAccessPointItemTest, NamesAreDrawnAsGivenAndCutWithAnEllipsis)
{
    const juce::String quoted = "Bob's \"5G\" <net>";
    // The bytes are wrapped as UTF-8 because a juce::String built from a plain char pointer
    // expects ASCII.
    const juce::String cyrillic = juce::CharPointer_UTF8 ("\xd0\xa1\xd0\xb5\xd1\x82\xd1\x8c \xe7\xbd\x91\xe7\xbb\x9c");
    const juce::String longName = juce::String::repeatedString ("W", 200);
    for (const auto& name : {quoted, cyrillic})
    {
        WifiAccessPointItem row (accessPoint (name, 0.5f));
        row.setSize (342, 38);
        EXPECT_EQ (row.getDrawnName(), name);
        EXPECT_EQ (row.getAccessPoint().ssid, name);
    }
    WifiAccessPointItem row (accessPoint (longName, 0.5f));
    row.setSize (342, 38);
    const auto drawn = row.getDrawnName();
    EXPECT_EQ (row.getAccessPoint().ssid, longName);
    EXPECT_LT (drawn.length(), 200);
    // Either three dots or the single ellipsis character is accepted. The length check above shows
    // that the text was really cut, while the access point still holds all 200 letters.
    EXPECT_TRUE (drawn.endsWith ("...") || drawn.endsWithChar (0x2026)) << drawn;
    EXPECT_TRUE (drawn.startsWith ("WWWW"));
}

//==============================================================================
struct PasswordWidgetTest : ::testing::Test
{
    testing_support::HeadlessWindow window;
    PasswordWidget field;

    void SetUp() override
    {
        window.setBounds (0, 0, 400, 200);
        field.setBounds (20, 20, 332, 38);
        // Added without being made visible, so that a test can observe the moment the field is
        // shown.
        window.addChildComponent (field);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        // Detaches the field without deleting it; the fixture owns it as a plain member.
        window.removeAllChildren();
    }
};

TEST_F (PasswordWidgetTest, StartsMaskedAndShowTogglesTheMaskAndTheWordsColour)
{
    field.getEditor().setText ("s3cret", false);
    EXPECT_FALSE (field.showPassword.get());
    EXPECT_EQ (field.getEditor().getPasswordCharacter(), (juce::juce_wchar)0x25cf);
    EXPECT_EQ (field.getShowButton().findColour (juce::TextButton::textColourOffId), juce::Colours::black);
    EXPECT_EQ (field.getShowButton().getButtonText(), "Show");

    field.setVisible (true);
    // triggerClick only posts the click, so the state changes once the messages have been
    // delivered.
    field.getShowButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (field.showPassword.get());
    EXPECT_EQ (field.getEditor().getPasswordCharacter(), (juce::juce_wchar)0);
    EXPECT_EQ (field.getShowButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xff308fff));
    EXPECT_EQ (field.getShowButton().findColour (juce::TextButton::textColourOnId), juce::Colour (0xff308fff));

    field.getShowButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (field.showPassword.get());
    EXPECT_EQ (field.getEditor().getPasswordCharacter(), (juce::juce_wchar)0x25cf);
    EXPECT_EQ (field.getText(), "s3cret");

    // No message delivery follows: the editor must react to the property within the set call
    // itself.
    field.showPassword.set (true); // from outside
    EXPECT_EQ (field.getEditor().getPasswordCharacter(), (juce::juce_wchar)0);
}

TEST_F (PasswordWidgetTest, ReturnEmitsAndTypingAloneDoesNot)
{
    int returns = 0;
    sigslot::scoped_connection c = field.returnPressed.connect ([&]
                                                                { ++returns; });
    field.setVisible (true);
    field.getEditor().insertTextAtCaret ("pass phrase");
    testing_support::deliverPostedMessages();
    EXPECT_EQ (returns, 0);
    // The key goes straight to the editor, so this step does not depend on which component has the
    // focus.
    field.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (returns, 1);
    EXPECT_EQ (field.getText(), "pass phrase");
    field.clearText();
    EXPECT_EQ (field.getText(), juce::String());
}

TEST_F (PasswordWidgetTest, TheEditorTakesTheFocusWhenTheFieldIsShown)
{
    EXPECT_FALSE (field.getEditor().hasKeyboardFocus (false));
    field.setVisible (true);
    EXPECT_TRUE (field.getEditor().hasKeyboardFocus (false));
    // The two parts fill the 332 by 38 field: 274 + 58 = 332 across, and the 32 high editor has 3
    // pixels above and below it.
    EXPECT_EQ (field.getEditor().getBounds(), juce::Rectangle<int> (0, 3, 274, 32));
    EXPECT_EQ (field.getShowButton().getBounds(), juce::Rectangle<int> (274, 0, 58, 38));
}
