// The metering, haptics and record button pages on an emulated console: the console's value
// lights its choice and colours it, a click writes the clicked choice's value and nothing
// else is ever written.

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/console/config/HapticsConfig.h"
#include "ui/console/config/MeteringConfig.h"
#include "ui/console/config/RecButtonConfig.h"

#include "ConsoleInfoPagesRig.h"

#include <gtest/gtest.h>

namespace console_info_pages_tests
{
namespace
{
/** What the table needs of one page. */
struct ChoicePage
{
    // Identifies the table entry in failure messages, since one test body runs over several pages.
    const char* name;
    // The property's node on the console; change() uses its first element alone, so entries need a
    // one-level path.
    SyncNodePath path;
    const char* id;
    std::vector<int> values;  // the value of each choice, in the page's order
    std::vector<int> outside; // values no choice stands for
    juce::Colour lit, unlit;  // the choices' text colours
    // The callbacks below hide the page's type from the tests. Their int is a position in
    // `values`, not the value itself: for the record button, index 0 stands for 1 and index 1 for
    // 0.
    std::function<juce::Component&(ConsoleInfoPagesRig&)> build;
    std::function<juce::Button&(juce::Component&, int)> button;
    std::function<bool (juce::Component&, int)> selected;
    std::function<juce::Colour (juce::Component&, int)> colour;
};

const juce::Rectangle<int> choicePageArea{0, 0, 900, 560};

// Built on each call, so the colours are looked up while a test runs and not during static
// initialisation.
std::vector<ChoicePage> choicePages()
{
    const auto white = AppColours::get (64);
    return {
        {"metering", {"GUI"}, "metering", {0, 1}, {2, -1}, white, white.withAlpha (0.4f), [] (ConsoleInfoPagesRig& r) -> juce::Component&
         { return r.make<MeteringConfig> (choicePageArea, r.consoleTree()); },
         [] (juce::Component& p, int i) -> juce::Button&
         {
             // A reference cast throws on a page of another type, so a mismatched entry fails
             // instead of reading the wrong object.
             auto& m = dynamic_cast<MeteringConfig&> (p);
             return i == 0 ? static_cast<juce::Button&> (m.getDefaultButton()) : m.getBroadcastButton();
         },
         [] (juce::Component& p, int i)
         {
             auto& m = dynamic_cast<MeteringConfig&> (p);
             return (i == 0 ? m.getDefaultButton() : m.getBroadcastButton()).isSelected();
         },
         [] (juce::Component& p, int i)
         {
             auto& m = dynamic_cast<MeteringConfig&> (p);
             auto& b = i == 0 ? m.getDefaultButton() : m.getBroadcastButton();
             // Ties the colour the button reports to the one set on its label; without this the
             // table would check the getter alone.
             EXPECT_EQ (b.getNameLabel().findColour (juce::Label::textColourId), b.getColour());
             return b.getColour();
         }},
        {"haptics", {"SYSTEM"}, "systemHapticSetting", {0, 1, 2}, {3, -1}, white, AppColours::get (70), [] (ConsoleInfoPagesRig& r) -> juce::Component&
         { return r.make<HapticsConfig> (choicePageArea, r.consoleTree()); },
         [] (juce::Component& p, int i) -> juce::Button&
         { return dynamic_cast<HapticsConfig&> (p).getButton (i); },
         [] (juce::Component& p, int i)
         { return dynamic_cast<HapticsConfig&> (p).getButton (i).isSelected(); },
         [] (juce::Component& p, int i)
         { return dynamic_cast<HapticsConfig&> (p).getCaptionColour (i); }},
        {"record button", {"SYSTEM"}, "systemRecButtonSetting", {1, 0}, {2, 7}, white, AppColours::get (70), [] (ConsoleInfoPagesRig& r) -> juce::Component&
         { return r.make<RecButtonConfig> (choicePageArea, *r.misc); },
         [] (juce::Component& p, int i) -> juce::Button&
         { return dynamic_cast<RecButtonConfig&> (p).getButton (i); },
         [] (juce::Component& p, int i)
         { return dynamic_cast<RecButtonConfig&> (p).getButton (i).isSelected(); },
         [] (juce::Component& p, int i)
         {
             auto& page = dynamic_cast<RecButtonConfig&> (p);
             EXPECT_EQ (page.getNameLabel (i).findColour (juce::Label::textColourId), page.getExplanationColour (i));
             return page.getExplanationColour (i);
         }},
    };
}

// Spells one received change the way receivedChanges() lists it, for example
// "SYSTEM[0].systemHapticSetting=2".
juce::String change (const ChoicePage& p, int value)
{
    return p.path.front().toString() + "[0]." + p.id + "=" + juce::String (value);
}

/** Expects choice `lit` (or none for -1) lit and every choice in its colour. */
void expectLit (const ChoicePage& p, juce::Component& page, int lit)
{
    // With `lit` at -1 no index matches, so every choice must be unselected and in the unlit
    // colour.
    for (int i = 0; i < (int)p.values.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (p.selected (page, i), i == lit);
        EXPECT_EQ (p.colour (page, i), i == lit ? p.lit : p.unlit);
    }
}

struct ChoicePages : ConsoleInfoPagesRig
{
};
} // namespace

TEST_F (ChoicePages, TheConsoleValueLightsItsChoiceAndNothingIsWrittenBack)
{
    for (const auto& p : choicePages())
    {
        SCOPED_TRACE (p.name);
        startConsole();
        juce::Component* page = nullptr;
        expectNoWrites ([&]
                        { page = &p.build (*this); });
        // The shaped state holds 0 everywhere: the choice standing for 0.
        const auto zero = (int)(std::find (p.values.begin(), p.values.end(), 0) - p.values.begin());
        // Index 0 for metering and haptics, but index 1 for the record button, whose values are
        // {1, 0}.
        expectLit (p, *page, zero);

        // The console makes these changes itself, so a page that echoed a value it had just
        // received would fail here.
        expectNoWrites ([&]
                        {
            // Going backwards makes the first step a real change for metering (0 to 1) and haptics
            // (0 to 2); the record button starts by setting the 0 it already holds, then goes to
            // 1.
            for (int i = (int)p.values.size() - 1; i >= 0; --i)
            {
                consoleSetsAndArrives (p.path, p.id, p.values[(size_t)i]);
                expectLit (p, *page, i);
            }
            // The first of these values arrives while a choice is lit, so its light has to go out;
            // the second arrives with none lit.
            for (int v : p.outside)
            {
                SCOPED_TRACE (v);
                consoleSetsAndArrives (p.path, p.id, v);
                expectLit (p, *page, -1);
            } });
        // The page must leave a value it has no choice for as it is, neither clamped nor reset: -1
        // stays for metering and haptics, 7 for the record button.
        EXPECT_EQ ((int)consoleValue (p.path, -1, p.id), p.outside.back());

        // Gives the next entry a fresh fixture. The order keeps the calls paired with the
        // framework's own SetUp before the test and TearDown after it.
        TearDown();
        SetUp();
    }
}

TEST_F (ChoicePages, AClickWritesItsValueAndTheLitOneAgainChangesNothing)
{
    for (const auto& p : choicePages())
    {
        SCOPED_TRACE (p.name);
        startConsole();
        auto& page = p.build (*this);
        // Drops whatever starting the console and building the page sent, so that the first
        // comparison sees the click alone.
        forgetReceivedChanges();

        // From the initial 0, haptics writes 2, 1, 0 and metering 1, 0. The record button begins
        // on its lit choice, so it is the entry that covers a click without a change.
        for (int i = (int)p.values.size() - 1; i >= 0; --i)
        {
            SCOPED_TRACE (i);
            // Has to be read before the click, which lights the choice in either case.
            const bool wasLit = p.selected (page, i);
            click (p.button (page, i));
            // The lit choice's value is already the console's: the tree sends nothing.
            EXPECT_EQ (receivedChanges(), wasLit ? std::vector<juce::String>{} : std::vector<juce::String>{change (p, p.values[(size_t)i])});
            expectLit (p, page, i);
            // Holds for the click that sent nothing too, as the console already had that value.
            EXPECT_EQ ((int)consoleValue (p.path, -1, p.id), p.values[(size_t)i]);
        }

        TearDown();
        SetUp();
    }
}

TEST_F (ChoicePages, AClickInARecordBoxOffItsRoundButtonChoosesTheBox)
{
    startConsole();
    auto& page = make<RecButtonConfig> (choicePageArea, *misc);
    // The clicks below go to positions in the window, not to a button directly, so the page has to
    // be on screen.
    putOnDesktop (page);
    forgetReceivedChanges();

    // Left box: press to stop (1); right box: press to pause (0).
    for (int half : {RecButtonConfig::stopChoice, RecButtonConfig::pauseChoice})
    {
        SCOPED_TRACE (half);
        const auto box = page.getBox (half);
        ASSERT_FALSE (box.isEmpty());
        // Twelve pixels in from the box's left and bottom edges.
        const juce::Point<int> inCorner (box.getX() + 12, box.getBottom() - 12);
        // If the round button covered this point, the click would prove nothing about the rest of
        // the box.
        ASSERT_FALSE (page.getButton (half).getBounds().contains (inCorner));
        EXPECT_EQ (page.getComponentAt (inCorner), &page.getOverlay (half));

        const int value = half == RecButtonConfig::stopChoice ? 1 : 0;
        // The console starts at 0, so the stop click writes 1 and the pause click then writes 0;
        // neither finds its choice lit.
        const bool wasLit = page.getButton (half).isSelected();
        clickAt (inCorner);
        EXPECT_EQ (receivedChanges(), wasLit ? std::vector<juce::String>{} : std::vector<juce::String>{"SYSTEM[0].systemRecButtonSetting=" + juce::String (value)});
        EXPECT_TRUE (page.getButton (half).isSelected());
        // Taking 1 - half as the other box relies on the two choice constants being 0 and 1.
        EXPECT_FALSE (page.getButton (1 - half).isSelected());
    }

    // The round button itself, hit through the window too.
    clickAt (page.getButton (RecButtonConfig::stopChoice).getBounds().getCentre());
    // The loop ended on pause, so choosing stop is a real change again and one write is expected.
    EXPECT_EQ (receivedChanges(), std::vector<juce::String>{"SYSTEM[0].systemRecButtonSetting=1"});
}

TEST_F (ChoicePages, TheHapticsPageAnnouncesTheLitChoiceOnlyWhileShowing)
{
    std::vector<juce::String> heard;
    // Collects announcements for the length of the test; `heard` is declared first so that it
    // outlives the sink that refers to it.
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, auto)
                                             { heard.push_back (text); });
    startConsole();
    auto& page = make<HapticsConfig> (choicePageArea, consoleTree());
    consoleSetsAndArrives ({"SYSTEM"}, "systemHapticSetting", 2);
    // The page exists but is not on screen yet, so lighting choice 2 stays silent.
    EXPECT_TRUE (heard.empty());

    putOnDesktop (page);
    consoleSetsAndArrives ({"SYSTEM"}, "systemHapticSetting", 1);
    // No choice stands for 9, so the light goes out and nothing is announced.
    consoleSetsAndArrives ({"SYSTEM"}, "systemHapticSetting", 9);
    // One entry in all: choice 1, its caption's line breaks included. Choice 2, lit before the
    // page was showing, is not announced late.
    EXPECT_EQ (heard, std::vector<juce::String>{juce::translate ("Haptic\nFeedback\nOn Hold") + " selected"});
}
} // namespace console_info_pages_tests
