// The settings pages' alert windows: real framework alert windows built and drawn by the
// alert look-and-feel of the page they name, their buttons, keys and answers, and their
// colours sampled from a snapshot. After an answer: the page's window repaints what the
// alert covered, the second click of a double click reaches nothing beneath, and the
// shields that stop it go with the window when it closes first.

#include "../../RepaintProbe.h"
#include "HeadlessWindow.h"
#include "MessageLoop.h"
#include "OpenAlert.h"
#include "RenderProbe.h"

#include "ui/switcher/settings/AlertWindowLookAndFeel.h"
#include "ui/switcher/settings/ZantorSettingsIcons.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::openAlert;
using testing_support::pixelAt;

namespace
{
struct AlertLookTest : ::testing::Test
{
    // The 54 and 47 come back in the snapshot test as the icon's width and height. A pointer
    // rather than a plain member lets a test destroy the look while its alert is still open.
    std::unique_ptr<AlertWindowLookAndFeel> look = std::make_unique<AlertWindowLookAndFeel> (
        ZantorSettingsIcons::make (ZantorSettingsIcons::Icon::warningTriangle), 54, 47);
    // The child gets no look of its own, so whatever it opens resolves the look through the page,
    // its parent.
    juce::Component page, child;
    // Stays empty until the alert's callback runs, which tells "not answered yet" apart from the
    // valid answer 0.
    std::optional<int> answer;

    void SetUp() override
    {
        page.setLookAndFeel (look.get());
        page.setSize (700, 500);
        page.addAndMakeVisible (child);
        child.setSize (100, 100);
    }

    void TearDown() override
    {
        // A failed assertion can leave a test with its alert still up. The callback holds this
        // fixture's pointer, so the alert is ended and its messages are delivered while the
        // fixture still exists.
        if (auto* alert = openAlert())
            alert->exitModalState (0);
        testing_support::deliverPostedMessages();
        // The page lets go of the look before the look is destroyed, since a component must not be
        // left using a deleted one.
        page.setLookAndFeel (nullptr);
        look.reset();
    }

    // Starts the alert and runs the message loop until the window exists. If the limit runs out
    // first the result is null, so callers assert on it before use.
    juce::AlertWindow* open (const juce::StringArray& buttons, const juce::String& message = "Message")
    {
        // A child names itself: the page's look-and-feel, inherited, builds the window.
        showZantorAlert (child, message, buttons, [this] (int result)
                         { answer = result; });
        testing_support::runMessageLoopUntil ([]
                                              { return openAlert() != nullptr; },
                                              2000);
        return openAlert();
    }

    // Keeps the direct children that are text buttons, in child order, and skips others such as
    // the icon. The tests rely on that order matching the order of the button texts: index 0 is
    // "Cancel" and index 1 "Continue".
    static std::vector<juce::TextButton*> buttonsOf (juce::AlertWindow& alert)
    {
        std::vector<juce::TextButton*> result;
        for (auto* c : alert.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (c))
                result.push_back (b);
        return result;
    }
};
} // namespace

TEST_F (AlertLookTest, ButtonsKeysAndAnswers)
{
    struct Case
    {
        const char* name;
        juce::StringArray buttons;
        std::function<void (juce::AlertWindow&)> act;
        // The answer is not simply the button's index. With two buttons the first gives 0 and the
        // second 1, but a lone button at index 0 gives 1, and so does Escape when there is just
        // that one button.
        int expected;
    };
    // The call goes through Component, where keyPressed is public; being virtual, it still runs
    // the alert window's own handler. The inner lambda copies the code because it outlives the
    // call that made it.
    const auto key = [] (int code)
    { return [code] (juce::AlertWindow& a)
      { static_cast<juce::Component&> (a).keyPressed (juce::KeyPress (code)); }; };
    // triggerClick posts a message instead of clicking at once, so the answer appears only when
    // the message loop runs again.
    const auto click = [] (int index)
    { return [index] (juce::AlertWindow& a)
      { buttonsOf (a)[(size_t)index]->triggerClick(); }; };
    const Case cases[] = {
        {"two buttons, Escape", {"Cancel", "Continue"}, key (juce::KeyPress::escapeKey), 0},
        {"two buttons, Return", {"Cancel", "Continue"}, key (juce::KeyPress::returnKey), 1},
        {"two buttons, Cancel", {"Cancel", "Continue"}, click (0), 0},
        {"two buttons, Continue", {"Cancel", "Continue"}, click (1), 1},
        {"one button, Escape", {"Dismiss"}, key (juce::KeyPress::escapeKey), 1},
        {"one button, Return", {"Dismiss"}, key (juce::KeyPress::returnKey), 1},
        {"one button, clicked", {"OK"}, click (0), 1},
    };
    for (const auto& c : cases)
    {
        // Without the reset, the previous case's answer would satisfy the wait below before this
        // alert had answered.
        answer.reset();
        auto* alert = open (c.buttons);
        ASSERT_NE (alert, nullptr) << c.name;
        // The alert was opened from the child, so finding the page's look here proves that it was
        // inherited.
        EXPECT_EQ (&alert->getLookAndFeel(), look.get()) << c.name;
        c.act (*alert);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return answer.has_value(); },
                                                           2000))
            << c.name;
        EXPECT_EQ (*answer, c.expected) << c.name;
        // Lets the answered window go before the next round; otherwise open() could pick up the
        // old alert instead of the new one.
        testing_support::deliverPostedMessages();
        EXPECT_EQ (openAlert(), nullptr) << c.name;
    }
}

TEST_F (AlertLookTest, ButtonSizesAndColoursByTheirText)
{
    struct Expected
    {
        const char* text;
        int width;
        juce::Colour colour;
    };
    // "Dismiss" and "OK" are both lone buttons of width 350 yet differ in colour, so the text
    // decides the colour and the number of buttons the width. Two buttons take 172 each, 344
    // together, 6 less than a lone one.
    struct Case
    {
        juce::StringArray buttons;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {{"Cancel", "Continue"}, {{"Cancel", 172, juce::Colour (0xff5a5a5a)}, {"Continue", 172, juce::Colour (0xff3d8ae4)}}},
        {{"Dismiss"}, {{"Dismiss", 350, juce::Colour (0xffff0055)}}},
        {{"OK"}, {{"OK", 350, juce::Colour (0xff308fff)}}},
    };
    for (const auto& c : cases)
    {
        auto* alert = open (c.buttons);
        ASSERT_NE (alert, nullptr);
        const auto buttons = buttonsOf (*alert);
        // Stops the test on a mismatch, because the loop indexes the expected list by the button's
        // position.
        ASSERT_EQ (buttons.size(), c.expected.size());
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const auto& e = c.expected[i];
            EXPECT_EQ (buttons[i]->getButtonText(), e.text);
            EXPECT_EQ (buttons[i]->getWidth(), e.width) << e.text;
            EXPECT_EQ (buttons[i]->getHeight(), 42) << e.text;
            EXPECT_EQ (buttons[i]->getComponentID(), "diagnosticsStyle") << e.text;
            EXPECT_EQ (buttons[i]->findColour (juce::TextButton::buttonColourId), e.colour) << e.text;
            EXPECT_EQ (buttons[i]->findColour (juce::TextButton::textColourOffId), juce::Colours::white) << e.text;
        }
        // Ends this alert so that the next case opens, and finds, a window of its own.
        static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        testing_support::deliverPostedMessages();
    }
}

TEST_F (AlertLookTest, SnapshotShowsTheDarkBoxTheRecolouredIconAndTheButtonColours)
{
    auto* alert = open ({"Cancel", "Continue"}, "All functions will be interrupted");
    ASSERT_NE (alert, nullptr);
    // Held by reference: the checks concern the very component the look placed in the alert, not a
    // copy.
    const auto& icon = look->getIcon();
    EXPECT_EQ (icon.getParentComponent(), alert);
    // Centred across the width with integer division: an alert 400 wide puts the icon at x = 173,
    // and so does one 401 wide.
    EXPECT_EQ (icon.getBounds(), juce::Rectangle<int> ((alert->getWidth() - 54) / 2, 21, 54, 47));

    // The snapshot covers the alert's local bounds at the default scale of 1, so image pixels and
    // the bounds of the alert's children share one coordinate system. The checks below depend on
    // that.
    const auto image = alert->createComponentSnapshot (alert->getLocalBounds());
    testing_support::KeepRenderOnFailure keep (image, "alert");
    EXPECT_TRUE (coloursClose (pixelAt (image, 2, 2), juce::Colour (0xff232323))) << argbText (pixelAt (image, 2, 2));
    EXPECT_TRUE (coloursClose (pixelAt (image, alert->getWidth() - 2, alert->getHeight() - 2), juce::Colour (0xff232323)));

    // The icon's yellow became the page's red; no yellow is left anywhere.
    int red = 0, yellow = 0;
    // Red counts only inside the icon's bounds, since other parts might use the same colour, while
    // yellow counts anywhere. Yellow's wider tolerance, 10 against 6, makes the demand for none of
    // it stricter.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            red += coloursClose (p, juce::Colour (0xffff0055), 6) && icon.getBounds().contains (x, y) ? 1 : 0;
            yellow += coloursClose (p, juce::Colour (0xffffdf37), 10) ? 1 : 0;
        }
    // A low bar on purpose of shape: the icon's area is 54 x 47 = 2538 pixels, and more than 40 of
    // them must be close to the red.
    EXPECT_GT (red, 40);
    EXPECT_EQ (yellow, 0);

    const auto buttons = buttonsOf (*alert);
    ASSERT_EQ (buttons.size(), 2u);
    for (auto [button, colour] : {std::pair{buttons[0], juce::Colour (0xff5a5a5a)}, std::pair{buttons[1], juce::Colour (0xff3d8ae4)}})
    {
        // Six pixels in from the top left corner samples the button's fill, clear of its edge and
        // of the centred caption. The button's bounds are relative to the alert, hence already
        // image coordinates.
        const auto at = button->getBounds().getTopLeft() + juce::Point<int> (6, 6);
        EXPECT_TRUE (coloursClose (pixelAt (image, at.x, at.y), colour, 4)) << argbText (pixelAt (image, at.x, at.y));
    }
}

TEST_F (AlertLookTest, TheLookClosesItsOpenWindowWhenItGoes)
{
    ASSERT_NE (open ({"Cancel", "Continue"}), nullptr);
    // Only the page is detached here; the open alert still depends on the look when the next line
    // destroys it.
    page.setLookAndFeel (nullptr);
    look.reset();
    // Both conditions are needed: the window has to be gone and its callback must have run, with
    // 0, the same answer Cancel gives.
    testing_support::runMessageLoopUntil ([&]
                                          { return openAlert() == nullptr && answer.has_value(); });
    EXPECT_EQ (openAlert(), nullptr);
    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (*answer, 0);
}

namespace
{
/** A page in a window with "Change" right where the alert's Continue comes up; the alert
    answered by the mouse on Continue. */
struct AlertAftermathTest : ::testing::Test
{
    // Declared first, so it is destroyed after the page and the window that use it.
    AlertWindowLookAndFeel look{ZantorSettingsIcons::make (ZantorSettingsIcons::Icon::warningTriangle), 54, 47};
    std::unique_ptr<testing_support::HeadlessWindow> window = std::make_unique<testing_support::HeadlessWindow>();
    juce::Component page;
    juce::TextButton beneath{"Change"};
    int beneathClicks = 0;
    std::optional<int> answer;
    /** Called once the alert is up, just before the click that answers it. */
    std::function<void (juce::AlertWindow&)> beforeTheClick;

    void SetUp() override
    {
        beneath.onClick = [this]
        { ++beneathClicks; };
        page.setLookAndFeel (&look);
        window->setBounds (0, 0, 700, 500);
        page.setBounds (window->getLocalBounds());
        // The page is the window's one child at the start. The tests build on this: any further
        // child counts as a shield, and a child count of 1 means the shields have gone.
        window->addAndMakeVisible (page);
        page.addAndMakeVisible (beneath);
        window->addToDesktop (0);
        window->setVisible (true);
    }

    void TearDown() override
    {
        // The window does not own the page, a member of the fixture, so it can go first. Resetting
        // is harmless when a test has already closed it.
        window.reset();
        page.setLookAndFeel (nullptr);
    }

    /** Opens Cancel/Continue, puts "Change" under Continue and clicks Continue as the mouse
        gives it; returns the spot of the click in the window, once the alert has gone. */
    std::optional<juce::Point<int>> answerContinueByMouse()
    {
        showZantorAlert (page, "Message", {"Cancel", "Continue"}, [this] (int result)
                         { answer = result; });
        if (!testing_support::runMessageLoopUntil ([]
                                                   { return openAlert() != nullptr; },
                                                   2000))
            return std::nullopt;
        auto* alert = openAlert();
        auto* continueButton = testing_support::openAlertButton ("Continue");
        if (continueButton == nullptr || alert->getPeer() == nullptr)
            return std::nullopt;
        // Translates the button's screen bounds into the page's coordinates, since alert and page
        // sit in separate windows. This happens before the hook runs, so repaints caused by moving
        // "Change" can be discarded there.
        beneath.setBounds (page.getLocalArea (nullptr, continueButton->getScreenBounds()));
        // The peer takes positions relative to the alert window, not to the button or the screen.
        const auto onAlert = alert->getLocalPoint (continueButton, continueButton->getLocalBounds().getCentre()).toFloat();
        if (beforeTheClick)
            beforeTheClick (*alert);
        for (const bool down : {true, false})
            alert->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onAlert,
                                                down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                                juce::Time::currentTimeMillis());
        // The answer may arrive while the alert window still exists, so the wait covers both.
        if (!testing_support::runMessageLoopUntil ([this]
                                                   { return answer.has_value() && openAlert() == nullptr; },
                                                   2000))
            return std::nullopt;
        // "Change" has the bounds of Continue, so its centre is the point just clicked, now
        // expressed for the page's window.
        return window->getLocalPoint (&page, beneath.getBounds().getCentre());
    }

    /** What lies on the window besides the page: the shields. */
    std::vector<juce::Component::SafePointer<juce::Component>> shieldsOnWindow() const
    {
        std::vector<juce::Component::SafePointer<juce::Component>> result;
        for (auto* c : window->getChildren())
            if (c != &page)
                result.emplace_back (c);
        return result;
    }
};
} // namespace

TEST_F (AlertAftermathTest, TheSecondClickOfADoubleClickOnContinueDoesNotReachWhatLiesBeneath)
{
    const auto spot = answerContinueByMouse();
    ASSERT_TRUE (spot.has_value());
    EXPECT_EQ (*answer, 1);

    // The second click lands on the page's window where Continue was: it acts on nothing.
    window->sendMouse (*spot, true);
    window->sendMouse (*spot, false);
    EXPECT_EQ (beneathClicks, 0);

    // A double click's time later the spot is the page's again.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return window->getNumChildComponents() == 1; },
                                                       3000));
    // The same press and release now reaches "Change". That shows the earlier zero came from
    // something covering the spot and not from a click that missed.
    window->sendMouse (*spot, true);
    window->sendMouse (*spot, false);
    EXPECT_EQ (beneathClicks, 1);
}

TEST_F (AlertAftermathTest, ThePagesWindowRepaintsAllTheAnsweredAlertCovered)
{
    // The alert is a window of its own: what it covered is drawn again only if the page's
    // window asks for it, or its picture stays until the mouse moves there.
    auto* probe = testing_support::attachRepaintProbe (*window);
    juce::Rectangle<int> covered;
    beforeTheClick = [&] (juce::AlertWindow& alert)
    {
        // Clipped to the window, which cannot repaint beyond its own edges: an alert reaching x =
        // 720 over a window 700 wide counts only up to 700.
        covered = window->getLocalArea (nullptr, alert.getScreenBounds()).getIntersection (window->getLocalBounds());
        // Drops requests made while the alert opened, so only those from the click onwards count.
        probe->requests.clear();
    };
    ASSERT_TRUE (answerContinueByMouse().has_value());
    // An empty area would leave the coverage check below with nothing to prove.
    ASSERT_FALSE (covered.isEmpty());
    // Joins all requests so far before testing, because the area may be asked for in several
    // pieces, none of which covers it alone.
    const auto repaintedWhole = [&]
    {
        juce::RectangleList<int> asked;
        for (const auto& area : probe->requests)
            asked.add (area);
        return asked.containsRectangle (covered);
    };
    EXPECT_TRUE (testing_support::runMessageLoopUntil (repaintedWhole, 2000)) << "not all of " << covered.toString() << " was repainted";
}

TEST_F (AlertAftermathTest, AWindowClosedRightAfterTheAnswerTakesItsShieldsWithIt)
{
    const auto spot = answerContinueByMouse();
    ASSERT_TRUE (spot.has_value());
    EXPECT_EQ (*answer, 1);
    window->sendMouse (*spot, true);
    window->sendMouse (*spot, false);
    EXPECT_EQ (beneathClicks, 0) << "the shields are up";
    const auto shields = shieldsOnWindow();
    ASSERT_EQ (shields.size(), 2u) << "one over each of the alert's buttons";

    // Within the double-click time the window goes: nothing of it may stay behind, waiting
    // on a timer that need not fire again.
    window.reset();
    // No message loop runs between closing the window and this check, so the shields must have
    // been deleted together with the window and not by a later timer.
    for (const auto& shield : shields)
        EXPECT_EQ (shield.getComponent(), nullptr);
    EXPECT_EQ (beneathClicks, 0);
}

// Every picture of the settings pages parses and draws something inside its view box.
TEST (ZantorSettingsIconsTest, EveryIconParsesAndHasADrawing)
{
    using Icon = ZantorSettingsIcons::Icon;
    // Walks the enumerators by value from the first named to the last named; an icon declared
    // outside that span is not visited.
    for (int i = (int)Icon::sceneBuilderTile; i <= (int)Icon::lightning; ++i)
    {
        const auto xml = juce::parseXML (juce::String::fromUTF8 (ZantorSettingsIcons::svgText (Icon (i))));
        ASSERT_NE (xml, nullptr) << i;
        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr) << i;
        const auto box = drawable->getDrawableBounds();
        // An SVG can parse and still produce no shapes, in which case its bounds are empty.
        EXPECT_FALSE (box.isEmpty()) << i;
        // Measured against the width and height attributes with 2 units to spare: a width of 54
        // allows a right edge up to 56. The left and top edges are not checked.
        EXPECT_LE (box.getRight(), (float)xml->getIntAttribute ("width") + 2.0f) << i;
        EXPECT_LE (box.getBottom(), (float)xml->getIntAttribute ("height") + 2.0f) << i;
    }
}
