// The presentation mode selector on an emulated streaming console: what the buttons write,
// that the looks follow the console's echo (not the click), that every selector follows a
// change made on the console, and what the information button asks for.

#include "ConsoleConfigRig.h"

#include "support/RenderProbe.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/console/quelby/PresentationSelector.h"

namespace presentation_selector_tests
{
using namespace console_config_tests;
using testing_support::coloursClose;
using testing_support::pixelAt;
using testing_support::renderComponent;

// Fixture for tests that run one or more selectors against a single emulated console. All
// selectors share records->miscSystem and showPresentInfo, so a change to the record can be
// checked on each of them. The signal is declared before the selectors, so on destruction the
// selectors go first.
struct PresentationSelectorRig : ConsoleConfigRig
{
    sigslot::signal<bool> showPresentInfo;
    std::vector<bool> infoRequests;
    // Held by pointer so that the references build() returns stay valid when a later call makes
    // the vector grow.
    std::vector<std::unique_ptr<PresentationSelector>> selectors;

    // Destroys all selectors built so far; references obtained from build() dangle afterwards.
    void dropPage() override { selectors.clear(); }

    // Adds another selector on each call rather than replacing the last one. The 240 by 100 size
    // is what the bounds in the layout test are worked out from.
    PresentationSelector& build()
    {
        selectors.push_back (std::make_unique<PresentationSelector> (records->miscSystem, showPresentInfo));
        selectors.back()->setSize (240, 100);
        return *selectors.back();
    }

    void SetUp() override
    {
        ConsoleConfigRig::SetUp();
        // Records the value of each emission, so a test can check both how often the help window
        // was asked for and with what argument.
        showPresentInfo.connect ([this] (bool b)
                                 { infoRequests.push_back (b); });
    }

    /** Asserts which button looks selected: filled white with dark text. */
    static void expectShown (PresentationSelector& s, bool mode)
    {
        EXPECT_EQ (s.getOnButton().isSelected(), mode);
        EXPECT_EQ (s.getOffButton().isSelected(), !mode);
        auto& selected = mode ? s.getOnButton() : s.getOffButton();
        auto& other = mode ? s.getOffButton() : s.getOnButton();
        EXPECT_EQ (selected.getLabel().findColour (juce::Label::textColourId), AppColours::get (65));
        EXPECT_EQ (other.getLabel().findColour (juce::Label::textColourId), AppColours::get (64));

        // The filled face reaches the button's centre row at x 1; the outline leaves it clear.
        const auto face = renderComponent (selected);
        const auto outline = renderComponent (other);
        EXPECT_TRUE (coloursClose (pixelAt (face, 1, face.getHeight() / 2), juce::Colours::white));
        EXPECT_TRUE (coloursClose (pixelAt (outline, 2, outline.getHeight() / 2), juce::Colours::white));
        // Alpha is compared instead of a colour because the inside of the unselected button must
        // stay unpainted: white line at x 2, nothing at x 6.
        EXPECT_EQ (pixelAt (outline, 6, outline.getHeight() / 2).getAlpha(), 0);
    }
};

TEST_F (PresentationSelectorRig, BuildingShowsTheConsolesModeAndWritesNothing)
{
    // The mode is seeded as true in the starting state, so the On look has to come from reading
    // the record, not from a change arriving later.
    startConsole (quelbyId, [] (juce::ValueTree& state)
                  { state.getChildWithName ("SYSTEM").setProperty ("presenterMode", true, nullptr); });
    // Building and showing both happen inside the watched call, so a write from the constructor or
    // from becoming visible would be caught.
    expectNoWrites ([&]
                    {
        auto& s = build();
        show (s);
        expectShown (s, true); });
}

TEST_F (PresentationSelectorRig, LayoutPlacesOffOnAndTheInformationSquare)
{
    startConsole (quelbyId);
    auto& s = build();
    EXPECT_EQ (s.getCaption().getBounds(), juce::Rectangle<int> (0, 0, 240, 27));
    EXPECT_EQ (s.getOffButton().getBounds(), juce::Rectangle<int> (50, 37, 57, 43));
    EXPECT_EQ (s.getOnButton().getBounds(), juce::Rectangle<int> (112, 37, 57, 43));
    // The square sits 10 to the right of the On button (112 + 57 + 10 = 179) and shares its
    // vertical centre: 37 + 21.5 and 47 + 11.5 are both 58.5.
    EXPECT_EQ (s.getInfoButton().getBounds(), juce::Rectangle<int> (179, 47, 23, 23));
    EXPECT_EQ (s.getOnButton().getDescription(), "Presentation Mode On");
    EXPECT_EQ (s.getOffButton().getDescription(), "Presentation Mode Off");
    EXPECT_FALSE (s.getCaption().isAccessible());
}

TEST_F (PresentationSelectorRig, OnAndOffWriteTheModeAndTheLooksFollowTheEcho)
{
    startConsole (quelbyId);
    auto& s = build();
    show (s);
    // Discards what was received while starting and showing, so the first expectation below sees
    // the click's write alone.
    forgetReceivedChanges();
    expectShown (s, false);

    s.getOnButton().triggerClick();
    // triggerClick() only posts the click; without delivering the messages, nothing would have
    // been written yet.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (writes(), (std::vector<juce::String>{"SYSTEM[0].presenterMode=1"}));
    expectShown (s, true);

    clickThroughPeer (s.getOffButton());
    EXPECT_EQ (writes(), (std::vector<juce::String>{"SYSTEM[0].presenterMode=0"}));
    expectShown (s, false);

    // Clicking the selected one again changes nothing on the console or on screen.
    click (s.getOffButton());
    EXPECT_EQ (writes(), std::vector<juce::String>{});
    expectShown (s, false);
}

TEST_F (PresentationSelectorRig, AChangeOnTheConsoleUpdatesEverySelectorAndIsAnnounced)
{
    startConsole (quelbyId);
    auto& first = build();
    auto& second = build();
    // Only the first selector is shown. The second must still follow the mode but stay silent.
    show (first);
    forgetReceivedChanges();

    std::vector<juce::String> heard;
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, auto)
                                             { heard.push_back (text); });
    consoleSetsAndArrives ("SYSTEM", -1, "presenterMode", true);
    expectShown (first, true);
    expectShown (second, true);
    EXPECT_EQ (heard, (std::vector<juce::String>{"Presentation Mode On selected"})) << "only the showing selector speaks";
    // The change came from the console, so following it must not send the value back.
    EXPECT_EQ (writes(), std::vector<juce::String>{});
}

TEST_F (PresentationSelectorRig, TheInformationButtonOnlyAsksForTheHelpWindow)
{
    startConsole (quelbyId);
    auto& s = build();
    show (s);
    forgetReceivedChanges();
    clickThroughPeer (s.getInfoButton());
    EXPECT_EQ (infoRequests, std::vector<bool>{true});
    EXPECT_EQ (writes(), std::vector<juce::String>{});
    expectShown (s, false);
}

TEST_F (PresentationSelectorRig, DeletingTheSelectorLeavesNoListenerOnTheRecord)
{
    startConsole (quelbyId);
    build();
    // The record outlives the selector here. A listener left on it would be called on a destroyed
    // object when the next change arrives.
    selectors.clear();
    consoleSetsAndArrives ("SYSTEM", -1, "presenterMode", true);
    // Proves that the change did reach the record, without which the step above would show
    // nothing.
    EXPECT_TRUE (records->miscSystem.presenterMode.get());
}
} // namespace presentation_selector_tests
