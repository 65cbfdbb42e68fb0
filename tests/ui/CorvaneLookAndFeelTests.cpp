/*
 * Draws JUCE components with the application's look-and-feels and compares chosen pixels with the
 * promised colours; other tests compare fonts, menu options and alert-button data directly. A
 * typical picture test builds a component from a table of cases, renders it and hands the image to
 * expectLnfPixels while KeepRenderOnFailure is alive. The typeface registry, default
 * look-and-feel, translation mappings and createInstance pointer are shared by the whole process;
 * the alert fixture sets the last three before a test and clears them afterwards. A look-and-feel
 * must outlive the components using it, so components are detached before it goes.
 */
#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/common/LookAndFeelWithGradients.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/TypefaceRegistry.h"
#include "ui/shell/TranslationTable.h"

#include "MessageLoop.h"
#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
/** One pixel a drawing promises: where, and in which colour. */
struct LnfExpectedPixel
{
    int x;
    int y;
    juce::Colour colour;
};

// The check uses EXPECT, not ASSERT, so a wrong picture reports all of its wrong pixels in one
// run, with the found and the expected colour. The default tolerance of 2 suits flat fills;
// callers pass 8 for gradients, where rounding along the ramp adds up.
void expectLnfPixels (const juce::Image& image, const std::vector<LnfExpectedPixel>& pixels, const std::string& label, int tolerance = 2)
{
    for (const auto& p : pixels)
        EXPECT_TRUE (coloursClose (pixelAt (image, p.x, p.y), p.colour, tolerance))
            << label << " at (" << p.x << ", " << p.y << "): " << argbText (pixelAt (image, p.x, p.y)) << ", expected " << argbText (p.colour);
}

/** Returns the colour (alpha dropped) of the most opaque pixel: the body of the text when a
    button draws nothing but its text. */
juce::Colour lnfMostOpaquePixel (const juce::Image& image)
{
    // The search starts from alpha 0 and replaces the best pixel only on a strictly higher alpha,
    // so the first of several equal pixels wins. An image with nothing drawn on it returns opaque
    // black, which matches neither of the text colours its caller uses.
    juce::Colour best (0x00000000);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > best.getAlpha())
                best = c;
    // Glyph edges are antialiased and even the strongest pixel may fall short of full alpha.
    // Forcing 255 lets the caller compare the colour alone.
    return best.withAlpha (static_cast<juce::uint8> (255));
}

/** The application's look-and-feel, drawing with the application's typefaces. */
class CorvaneLookAndFeelTest : public ::testing::Test
{
protected:
    // GoogleTest calls this once before the first test of a suite. CorvaneAlertWindowTest inherits
    // it, so the folders are added to the shared registry again when both suites run in one
    // process.
    static void SetUpTestSuite()
    {
        for (const auto& folder : TypefaceRegistry::getApplicationFontFolders())
            TypefaceRegistry::system().addFontFolder (folder);
    }

    // GoogleTest makes a new fixture object for each test, so no test sees changes another made to
    // this object. It is destroyed after TearDown and after the test body's local components.
    CorvaneLookAndFeel lookAndFeel;
};

juce::JUCEApplicationBase* lnfNoApplication()
{
    // The null result is never the point: JUCE counts a process as a standalone application as
    // soon as the createInstance pointer is set, whatever the function would return.
    return nullptr;
}

/** Alert windows take their look-and-feel from the framework's default, as in the running
    application; the translation table gives the button texts. */
class CorvaneAlertWindowTest : public CorvaneLookAndFeelTest
{
protected:
    void SetUp() override
    {
        // An alert window goes on the desktop as it is made. Like the application, the
        // process then counts as a standalone application, so the framework installs its X
        // error handlers; without them a display with no window manager (lacking the window
        // manager's atoms) ends the process at the first window.
        juce::JUCEApplicationBase::createInstance = &lnfNoApplication;
        // This has to be done before a test makes an alert. JUCE keeps a plain pointer to the
        // fixture's member here, which is why TearDown has to take it back.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        installTranslationTable();
    }

    void TearDown() override
    {
        // TearDown runs while the fixture's members still exist, so the default is withdrawn
        // before lookAndFeel is destroyed. Leaving it set would give the next test in the process
        // a dangling default.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        // A null mapping drops the installed table and returns JUCE to untranslated keys. It does
        // no harm when the test has already cleared the mapping itself.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        juce::JUCEApplicationBase::createInstance = nullptr;
    }

    // The caller owns the window that createAlertWindow returns, hence the unique_ptr. Texts that
    // are not needed stay empty, because the number of buttons is passed on its own. The final
    // nullptr means that the alert belongs to no component.
    std::unique_ptr<juce::AlertWindow> makeAlert (int numButtons, const juce::String& b1, const juce::String& b2 = {},
                                                  const juce::String& b3 = {})
    {
        return std::unique_ptr<juce::AlertWindow> (lookAndFeel.createAlertWindow ("Title", "A message", b1, b2, b3,
                                                                                  juce::MessageBoxIconType::NoIcon, numButtons, nullptr));
    }

    /** What a key did to an alert: the result it closed with and the button it clicked. */
    struct KeyOutcome
    {
        // Empty means that the window did not take the key, which differs from 0, a real result
        // given by the cancelling button and by a lone OK button.
        std::optional<int> result;
        juce::String clicked;
    };

    /** Shows the alert modally, sends it the key and returns the outcome (nothing for a key
        the window did not take). */
    static KeyOutcome outcomeOfKey (juce::AlertWindow& alert, const juce::KeyPress& key)
    {
        // The result number alone does not tell which button produced it, so a listener on the
        // buttons notes the text of the one clicked. It lives on the stack and must be removed
        // from the buttons before this function returns, since the alert lives on in the caller.
        struct ClickRecorder final : juce::Button::Listener
        {
            juce::String clicked;
            void buttonClicked (juce::Button* button) override { clicked = button->getButtonText(); }
        } recorder;
        // An alert's children can include components other than buttons; the dynamic_cast passes
        // over those.
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                button->addListener (&recorder);

        // The modal callback holds a reference to this local variable and runs later, from the
        // message loop. It must therefore have run before the function returns. The last argument
        // of enterModalState is false, so that JUCE does not delete the alert when it closes; the
        // caller's unique_ptr does that.
        KeyOutcome outcome;
        alert.enterModalState (false, juce::ModalCallbackFunction::create ([&outcome] (int r)
                                                                           { outcome.result = r; }),
                               false);
        // The window's own key handling, as when it has the keyboard focus.
        const bool handled = static_cast<juce::Component&> (alert).keyPressed (key);
        // Clicks and modal callbacks arrive as posted messages, so a key that was taken shows its
        // result only after the loop has run. A key that was not taken posts nothing, and waiting
        // for a result would be pointless.
        if (handled)
            testing_support::runMessageLoopUntil ([&outcome]
                                                  { return outcome.result.has_value(); });
        // After an ignored key the alert is still modal and would block input to the rest of the
        // process. Closing it with -1 also fires the callback, which writes -1 into
        // outcome.result.
        if (alert.isCurrentlyModal (false))
            alert.exitModalState (-1);
        // Delivers what is still queued, above all the callback caused by exitModalState, while
        // outcome and recorder still exist.
        testing_support::deliverPostedMessages();

        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                button->removeListener (&recorder);
        outcome.clicked = recorder.clicked;
        // Wipes the -1 that the forced closing has just stored. For 'u' on a Cancel/Update alert
        // the result goes from empty to -1 and back to empty, and the caller sees std::nullopt.
        if (!handled)
            outcome.result.reset();
        return outcome;
    }
};

// Compares the whole text exactly and returns the first match, or nullptr when there is none, so
// callers have to check before they use it. The alert keeps ownership of the button.
juce::TextButton* lnfAlertButton (juce::AlertWindow& alert, const juce::String& text)
{
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}
} // namespace

//==============================================================================
// Buttons

TEST_F (CorvaneLookAndFeelTest, IosStyleToggleIsASwitchWithItsKnobAtTheOnOrOffEnd)
{
    const juce::Colour green (0xff65c979), white (0xffffffff), black (0xff000000);
    const auto grey = AppColours::get (38);

    struct Case
    {
        bool on;
        // The probes lie on both sides of the knob's ends and one row above it. When on, x 21 and
        // 38 must show the track and x 23 and 36 the knob, which pins the knob to 22 to 38; (30,
        // 1) is over the knob's column but above its top, so it shows the track again.
        std::vector<LnfExpectedPixel> pixels;
    };
    // 40 x 20: the 16-pixel knob spans x 22 to 38 when on, 2 to 18 when off.
    const Case cases[] = {
        {true, {{21, 10, green}, {23, 10, white}, {30, 10, white}, {36, 10, white}, {38, 10, green}, {10, 10, green}, {30, 1, green}}},
        {false, {{1, 10, grey}, {3, 10, black}, {10, 10, black}, {16, 10, black}, {18, 10, grey}, {30, 10, grey}, {10, 1, grey}}},
    };

    for (const auto& c : cases)
    {
        juce::ToggleButton toggle ("switch text is not drawn");
        toggle.setLookAndFeel (&lookAndFeel);
        // The component ID selects the switch drawing. A toggle without it gets the tick box that
        // the next test checks.
        toggle.setComponentID ("iosStyle");
        toggle.setSize (40, 20);
        toggle.setToggleState (c.on, juce::dontSendNotification);

        const auto image = renderComponent (toggle);
        KeepRenderOnFailure keep (image, c.on ? "on" : "off");
        expectLnfPixels (image, c.pixels, c.on ? "on" : "off");
        // Detaches the component from the look-and-feel while both exist. The tests below that set
        // a look-and-feel on a component end in the same way.
        toggle.setLookAndFeel (nullptr);
    }
}

TEST_F (CorvaneLookAndFeelTest, PlainToggleDrawsAFilledTickBox)
{
    juce::ToggleButton toggle;
    toggle.setLookAndFeel (&lookAndFeel);
    toggle.setSize (100, 24);
    toggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xff3050a0));

    // The box is (4, 3.75, 16.5, 16.5); its middle is filled, not only outlined.
    const auto image = renderComponent (toggle);
    KeepRenderOnFailure keep (image);
    // The point (12, 12) is near the middle of the box and would stay transparent if the box were
    // only outlined. The point (6, 6) is about two pixels inside the top left corner, so the fill
    // has to reach close to the edge.
    expectLnfPixels (image, {{12, 12, juce::Colour (0xff3050a0)}, {6, 6, juce::Colour (0xff3050a0)}}, "unticked");
    toggle.setLookAndFeel (nullptr);
}

TEST_F (CorvaneLookAndFeelTest, TextButtonFontFollowsPropertyThenIdThenHeight)
{
    struct Case
    {
        const char* id;
        // An optional keeps a missing property apart from one that is set. The table uses both an
        // int and a double as the value, and both have to be read as points.
        std::optional<juce::var> fontSize;
        int height;
        TextButtonFontChoice expected;
    };
    // With no property and no special ID the size is 0.55 of the height: 40 gives 22 points and 20
    // gives 11. An ID can change the weight or fix the size: fixed17PointHeightStyle gives 17 at
    // height 10, where the rule would give 5.5. A fontSizeKey property beats the ID and also sets
    // weight 0, so diagnosticsStyle with 15 is {15, 0} and not {13, 1}. Height 0 yields 0 points.
    const Case cases[] = {
        {"", std::nullopt, 40, {22.0f, 1}},
        {"regularFontStyle", std::nullopt, 40, {22.0f, 0}},
        {"diagnosticsStyle", std::nullopt, 40, {13.0f, 1}},
        {"fixed17PointHeightStyle", std::nullopt, 10, {17.0f, 1}},
        {"diagnosticsStyle", juce::var (15), 40, {15.0f, 0}},
        {"regularFontStyle", juce::var (12.5), 40, {12.5f, 0}},
        {"DiagnosticsStyle", std::nullopt, 20, {11.0f, 1}}, // IDs compare with letter case
        {"", std::nullopt, 0, {0.0f, 1}},
    };

    for (const auto& c : cases)
    {
        juce::NamedValueSet properties;
        if (c.fontSize.has_value())
            properties.set ("fontSizeKey", *c.fontSize);
        const auto choice = chooseTextButtonFont (c.id, properties, c.height);
        EXPECT_EQ (choice, c.expected) << c.id << " height " << c.height << ": " << choice.points << " pt weight " << choice.weight;
    }
}

TEST_F (CorvaneLookAndFeelTest, ButtonAndComboFontsAreTheApplicationTypefacesAtThoseSizes)
{
    // These are the same choices as in the table above, now taken through the look-and-feel and
    // turned into real fonts: 40 x 0.55 = 22 points, at weight 1 without an ID and at weight 0
    // with regularFontStyle.
    juce::TextButton plain ("OK");
    plain.setSize (100, 40);
    EXPECT_EQ (lookAndFeel.getTextButtonFont (plain, 40), AppFonts::getFontWithPointHeight (22.0f, 1));

    juce::TextButton regular ("OK");
    regular.setComponentID ("regularFontStyle");
    EXPECT_EQ (lookAndFeel.getTextButtonFont (regular, 40), AppFonts::getFontWithPointHeight (22.0f, 0));

    juce::TextButton sized ("OK");
    sized.setComponentID ("diagnosticsStyle");
    sized.getProperties().set ("fontSizeKey", 15);
    EXPECT_EQ (lookAndFeel.getTextButtonFont (sized, 40), AppFonts::getFontWithPointHeight (15.0f, 0));

    // The box is never given a size, so its 14 points cannot come from its height. The property
    // replaces the size and the weight stays 0.
    juce::ComboBox box;
    EXPECT_EQ (lookAndFeel.getComboBoxFont (box), AppFonts::getFontWithPointHeight (14.0f, 0));
    box.getProperties().set ("fontSizeKey", 20);
    EXPECT_EQ (lookAndFeel.getComboBoxFont (box), AppFonts::getFontWithPointHeight (20.0f, 0));
}

// The plain look takes the text colour from the pressed state (off colour while down); the
// gradient look from the toggle state, whether pressed or not.
TEST_F (CorvaneLookAndFeelTest, TextColourFollowsPressInThePlainLookAndToggleInTheGradientLook)
{
    // Declared before the loop so that it outlives the buttons made inside it.
    LookAndFeelWithGradients gradients;
    const juce::Colour onColour (0xff00c000), offColour (0xffd00000);

    struct Case
    {
        bool withGradients;
        bool toggled;
        bool down;
        juce::Colour expected;
    };
    // The rows that tell the two looks apart are those with toggled and down both set: the plain
    // look goes by the press and uses the off colour, while the gradient look goes by the toggle
    // and uses the on colour. For an untouched button the two looks also differ, on colour against
    // off colour.
    const Case cases[] = {
        {false, false, false, onColour},
        {false, false, true, offColour},
        {false, true, true, offColour},
        {true, false, false, offColour},
        {true, false, true, offColour},
        {true, true, false, onColour},
        {true, true, true, onColour},
    };

    for (const auto& c : cases)
    {
        const auto label = std::string (c.withGradients ? "gradients" : "plain") + (c.toggled ? " toggled" : "") + (c.down ? " down" : "");
        juce::TextButton button ("MMMM");
        button.setLookAndFeel (c.withGradients ? static_cast<juce::LookAndFeel*> (&gradients) : &lookAndFeel);
        button.setSize (100, 30);
        // Both backgrounds are transparent, since a toggled button uses buttonOnColourId. What
        // remains in the picture is the text, and lnfMostOpaquePixel relies on that.
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::textColourOnId, onColour);
        button.setColour (juce::TextButton::textColourOffId, offColour);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        // Sets the state directly, without a mouse. It comes after the other settings, so that
        // nothing done to the button later can change it before it is drawn.
        button.setState (c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);

        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, label);
        const auto text = lnfMostOpaquePixel (image);
        EXPECT_TRUE (coloursClose (text, c.expected, 8)) << label << ": " << argbText (text);
        button.setLookAndFeel (nullptr);
    }
}

TEST_F (CorvaneLookAndFeelTest, PressedButtonDarkensAndDisabledButtonIsHalfTransparent)
{
    const juce::Colour base (0xff787c7c);
    struct Case
    {
        bool down;
        bool enabled;
        juce::Colour expected;
    };
    // For the pressed row, 0x78 is 120 and 120 / 1.1 = 109.09, giving 0x6d; 0x7c is 124 and 124 /
    // 1.1 = 112.7, giving 0x70. Disabling leaves the channels alone and sets the alpha to 128.
    const Case cases[] = {
        {false, true, base},
        {true, true, juce::Colour (0xff6d7070)}, // each channel x 1/1.1, truncated
        {false, false, base.withAlpha (static_cast<juce::uint8> (128))},
    };

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (60, 30);
        button.setColour (juce::TextButton::buttonColourId, base);
        button.setEnabled (c.enabled);
        // The state is set after the enablement because JUCE recalculates a button's state when
        // its enablement changes, which would discard a state set earlier.
        button.setState (c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);

        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, c.down ? "down" : (c.enabled ? "up" : "disabled"));
        // The button has no text, so its centre shows the background. The second probe, two pixels
        // from the left edge, must have the same colour as the centre.
        expectLnfPixels (image, {{30, 15, c.expected}, {2, 15, c.expected}}, c.down ? "down" : (c.enabled ? "up" : "disabled"), 1);
        button.setLookAndFeel (nullptr);
    }
}

TEST_F (CorvaneLookAndFeelTest, GradientButtonUsesItsGradientOnlyWhenBothColoursAreSetAndNotZero)
{
    LookAndFeelWithGradients gradients;
    const juce::Colour plain (0xff808080), red (0xffff0000), blue (0xff0000ff);
    // An opaque ARGB value does not fit a positive 32-bit int. Red, 0xffff0000, is 4294901760 as
    // an int64, while the "negative int" case stores the same bits as -65536; both have to be read
    // back as red.
    const auto asNumber = [] (juce::Colour c)
    { return juce::var (static_cast<juce::int64> (c.getARGB())); };

    struct Case
    {
        const char* label;
        bool toggled;
        std::vector<std::pair<const char*, juce::var>> properties;
        bool expectGradient;
    };
    // The toggle state picks which pair of keys is read, and a pair counts only when both of its
    // values are there and not zero. Otherwise the button falls back to its flat colour: a toggled
    // button that has just the off pair finds no on colours and is drawn plain.
    const Case cases[] = {
        {"off pair", false, {{"gradientTopOffKey", asNumber (red)}, {"gradientBottomOffKey", asNumber (blue)}}, true},
        {"on pair", true, {{"gradientTopOnKey", asNumber (red)}, {"gradientBottomOnKey", asNumber (blue)}}, true},
        {"negative int", false, {{"gradientTopOffKey", juce::var (static_cast<int> (red.getARGB()))}, {"gradientBottomOffKey", asNumber (blue)}}, true},
        {"zero top", false, {{"gradientTopOffKey", juce::var (0)}, {"gradientBottomOffKey", asNumber (blue)}}, false},
        {"missing bottom", false, {{"gradientTopOffKey", asNumber (red)}}, false},
        {"toggled with off pair only", true, {{"gradientTopOffKey", asNumber (red)}, {"gradientBottomOffKey", asNumber (blue)}}, false},
        {"no properties", false, {}, false},
    };

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setLookAndFeel (&gradients);
        button.setSize (60, 40);
        // The on and off colours are the same here, so the flat result is one colour whatever the
        // toggle state, and another colour in the picture can only come from a gradient.
        button.setColour (juce::TextButton::buttonColourId, plain);
        button.setColour (juce::TextButton::buttonOnColourId, plain);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        for (const auto& [name, value] : c.properties)
            button.getProperties().set (name, value);

        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, c.label);
        if (c.expectGradient)
        {
            // The expected ramp runs over the button's full height of 40. A pixel is sampled at
            // its centre, so row 2 lies at 2.5 / 40 = 0.0625, which is about 239 red and 16 blue.
            const juce::ColourGradient gradient (red, 0.0f, 0.0f, blue, 0.0f, 40.0f, false);
            expectLnfPixels (image, {{30, 2, gradient.getColourAtPosition (2.5 / 40.0)}, {30, 20, gradient.getColourAtPosition (20.5 / 40.0)}, {30, 37, gradient.getColourAtPosition (37.5 / 40.0)}}, c.label, 8);
        }
        else
        {
            // Two rows near opposite ends with the same colour rule out a vertical gradient.
            expectLnfPixels (image, {{30, 2, plain}, {30, 37, plain}}, c.label);
        }
        button.setLookAndFeel (nullptr);
    }
}

// A gradient is the button's whole look: pressing and disabling change only the text (half
// alpha when disabled); a flat button darkens while down and fades when disabled.
TEST_F (CorvaneLookAndFeelTest, GradientButtonsIgnorePressAndEnablementWhileFlatOnesFollowThem)
{
    LookAndFeelWithGradients gradients;
    const juce::Colour plain (0xff787c7c), red (0xffff0000), blue (0xff0000ff), text (0xff00ff00);
    const juce::ColourGradient gradient (red, 0.0f, 0.0f, blue, 0.0f, 40.0f, false);
    struct Case
    {
        const char* label;
        bool withKeys, enabled, down;
        juce::Colour top, bottom;
        juce::uint8 textAlpha;
    };
    const auto g2 = gradient.getColourAtPosition (2.5 / 40.0), g37 = gradient.getColourAtPosition (37.5 / 40.0);
    // With the gradient keys set, the top and bottom colours are the same in all three rows and
    // just the text alpha drops to 128 when disabled. Without them the press darkens 0x787c7c to
    // 0x6d7070 and disabling sets the fill to alpha 128.
    const Case cases[] = {
        {"gradient", true, true, false, g2, g37, 255},
        {"gradient pressed", true, true, true, g2, g37, 255},
        {"gradient disabled", true, false, false, g2, g37, 128},
        {"flat pressed", false, true, true, juce::Colour (0xff6d7070), juce::Colour (0xff6d7070), 255},
        {"flat disabled", false, false, false, plain.withAlpha ((juce::uint8)128), plain.withAlpha ((juce::uint8)128), 128},
    };
    for (const auto& c : cases)
    {
        // The parent is declared first, so the button is destroyed first and leaves a parent that
        // still exists.
        juce::Component parent;
        juce::TextButton button ("WWWWWWWW");
        parent.addAndMakeVisible (button);
        button.setLookAndFeel (&gradients);
        button.setBounds (0, 0, 160, 40);
        button.setColour (juce::TextButton::buttonColourId, plain);
        button.setColour (juce::TextButton::textColourOffId, text);
        if (c.withKeys)
        {
            button.getProperties().set ("gradientTopOffKey", static_cast<juce::int64> (red.getARGB()));
            button.getProperties().set ("gradientBottomOffKey", static_cast<juce::int64> (blue.getARGB()));
        }
        // Disabled through its parent, as a page disables a group.
        parent.setEnabled (c.enabled);
        // Set after the parent's enablement, since a change there reaches the child and makes it
        // recalculate its state.
        button.setState (c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);

        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, c.label);
        // The probes are at x 3, well to the left of the centred text, so they show the background
        // alone.
        expectLnfPixels (image, {{3, 2, c.top}, {3, 37, c.bottom}}, c.label, 8);
        // The text is the only green in the picture: its strongest green pixel carries its alpha.
        juce::uint8 strongest = 0;
        // The margin of 40 keeps out the flat background, whose green 0x7c is just 4 above its red
        // 0x78. Half-transparent text still passes: halfway down the gradient it mixes to about
        // (62, 128, 65), where green leads by more than 60.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y); p.getGreen() > p.getRed() + 40 && p.getGreen() > p.getBlue() + 40)
                    strongest = std::max (strongest, p.getGreen());
        // Strongest green equals text alpha only over an opaque background without green of its
        // own. That holds for the gradient, where half-alpha text gives about 128; the allowance
        // of 24 covers antialiased strokes.
        if (c.withKeys)
        {
            EXPECT_NEAR ((int)strongest, (int)c.textAlpha, 24) << c.label;
        }
        button.setLookAndFeel (nullptr);
    }
}

//==============================================================================
// Combo boxes

TEST_F (CorvaneLookAndFeelTest, ComboBoxArrowZoneDependsOnItsLook)
{
    const juce::Colour background (0xff000000), button (0xff2040c0), arrow (0xffdddddd);

    struct Case
    {
        // The component ID selects the look of the box; an empty one gives the default look.
        const char* id;
        std::vector<LnfExpectedPixel> pixels;
    };
    // A 120 x 30 box.
    const Case cases[] = {
        // Zone max(18, 22.8) = 22 wide: the button colour fills x 99 to 119 (the zone less one pixel),
        // the arrows sit in it, one above the other.
        {"", {{60, 15, background}, {98, 15, background}, {99, 15, button}, {101, 15, button}, {117, 15, button}, {109, 11, arrow}, {109, 18, arrow}, {109, 15, button}}},
        // Zone 30 wide, no button colour; the 10 x 10 arrow square at (100, 10).
        {"TandrelStyle", {{99, 15, background}, {115, 15, background}, {105, 11, arrow}, {101, 10, arrow}, {108, 10, arrow}, {105, 9, background}, {105, 21, background}, {60, 0, background}}},
        // Zone 30 wide, an 11 x 8 arrow at (99, 11).
        {"ZantorStyle", {{98, 15, background}, {104, 12, arrow}, {104, 10, background}, {104, 20, background}, {115, 15, background}}},
    };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lookAndFeel);
        box.setComponentID (c.id);
        box.setSize (120, 30);
        // This colour is set for all three looks. That way the background probes in the two named
        // styles prove that those styles leave the button colour out.
        box.setColour (juce::ComboBox::buttonColourId, button);

        const auto image = renderComponent (box);
        KeepRenderOnFailure keep (image, *c.id == 0 ? "default" : c.id);
        // In both named styles the arrow is centred in the last 30 pixels, x 90 to 120. A 10-pixel
        // square then starts at 90 + 10 = 100, and an 11-pixel arrow at 90 + 9.5, cut to 99. An
        // empty ID is labelled "default" so that a failure message still names its case.
        expectLnfPixels (image, c.pixels, *c.id == 0 ? "default" : c.id);
        box.setLookAndFeel (nullptr);
    }
}

TEST_F (CorvaneLookAndFeelTest, DisabledComboBoxIsHalfTransparent)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setComponentID ("TandrelStyle");
    box.setSize (120, 30);
    // Disabling sets the background to alpha 0x80. If the alpha were halved instead, 0x55 would
    // end up at about 0x2a, far outside the tolerance.
    box.setEnabled (false);

    const auto image = renderComponent (box);
    KeepRenderOnFailure keep (image);
    // The background's own alpha (0x55) is replaced, not multiplied.
    expectLnfPixels (image, {{60, 15, juce::Colour (0x80000000)}}, "disabled");
    box.setLookAndFeel (nullptr);
}

TEST_F (CorvaneLookAndFeelTest, ComboBoxMenuOpensOverTheBoxAtItsWidth)
{
    juce::Component parent;
    parent.setBounds (0, 0, 400, 300);
    juce::ComboBox box;
    parent.addAndMakeVisible (box);
    box.setBounds (50, 100, 150, 28);
    box.addItem ("One", 1);
    box.addItem ("Two", 2);
    box.setSelectedId (2, juce::dontSendNotification);
    juce::Label label;
    label.setSize (140, 26);

    // A popup menu opens below its target area. The area is moved up by the box's own height, so a
    // box at y 100 to 128 gets the target 72 to 100 and the menu starts at 100, on top of the box.
    // The item height of 26 is the label's height, not the box's 28.
    const auto options = lookAndFeel.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getTargetScreenArea(), box.getScreenBounds().translated (0, -28));
    // The selected item is named as the one to be visible, so that a long menu opens with it in
    // view, while the initially selected ID stays 0.
    EXPECT_EQ (options.getItemThatMustBeVisible(), 2);
    EXPECT_EQ (options.getInitiallySelectedItemId(), 0);
    EXPECT_EQ (options.getMinimumWidth(), 150);
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    EXPECT_EQ (options.getStandardItemHeight(), 26);
}

//==============================================================================
// Sliders and scroll bars

TEST_F (CorvaneLookAndFeelTest, VerticalSliderShowsOnlyItsTrack)
{
    const juce::Colour track (0xffd3d3d3);
    for (const double value : {0.0, 0.5, 0.95, 1.0})
    {
        juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&lookAndFeel);
        // Red, green and blue are chosen because none of them comes near the expected grey: a
        // track, thumb or background drawn in the slider's own colours is counted as stray.
        slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
        slider.setColour (juce::Slider::thumbColourId, juce::Colours::green);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colours::blue);
        slider.setSize (40, 200);
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);

        const auto image = renderComponent (slider);
        const auto label = "value " + std::to_string (value);
        KeepRenderOnFailure keep (image, label);

        // Light grey from x 17.5 to 22.5, nothing else anywhere.
        int stray = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getAlpha() == 0)
                    continue;
                // The track is 5 pixels wide around the middle, x 20, so columns 17 and 22 are
                // only half covered. They come out with partial alpha, which is why the alpha is
                // dropped before comparing, and why the exact probes below use columns 18 and 21.
                if (x < 17 || x > 22 || !coloursClose (c.withAlpha (static_cast<juce::uint8> (255)), track, 2))
                    ++stray;
            }
        EXPECT_EQ (stray, 0) << label;
        // The same three heights must show the track at all four values, so neither the value nor
        // a thumb may interrupt it.
        expectLnfPixels (image, {{18, 100, track}, {21, 100, track}, {20, 60, track}, {20, 160, track}}, label);
        slider.setLookAndFeel (nullptr);
    }
}

TEST_F (CorvaneLookAndFeelTest, HorizontalSliderFillsTheTrackUpToItsRoundThumb)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xffc00000));
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff0000c0));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xff00c000));
    slider.setSize (200, 40);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);

    const auto image = renderComponent (slider);
    KeepRenderOnFailure keep (image);
    // Asks the slider where the thumb's centre lies instead of assuming the middle of the
    // component, because the slider keeps some room at its ends. The probes 30 pixels to each side
    // are then clear of the thumb.
    const int position = juce::roundToInt (slider.getPositionOfValue (0.5));
    expectLnfPixels (image, {{position - 30, 20, juce::Colour (0xffc00000)}, {position + 30, 20, juce::Colour (0xff0000c0)}, {position, 20, juce::Colour (0xff00c000)}, {position, 10, juce::Colour (0xff00c000)}}, "half");
    // The track is 4.29 pixels high: nothing of it two rows further out.
    EXPECT_LT (pixelAt (image, position - 30, 24).getAlpha(), 20);
    slider.setLookAndFeel (nullptr);
}

TEST_F (CorvaneLookAndFeelTest, ScrollBarThumbIsAPlainRectangleInsetByOne)
{
    const juce::Colour background (0xff202020), thumb (0xffa0a0a0);
    // The flag is passed both as mouse over and as mouse down, so the second round covers a
    // pressed bar as well as a hovered one.
    for (const bool over : {false, true})
    {
        juce::ScrollBar bar (true);
        bar.setLookAndFeel (&lookAndFeel);
        bar.setAutoHide (false);
        bar.setColour (juce::ScrollBar::backgroundColourId, background);
        bar.setColour (juce::ScrollBar::thumbColourId, thumb);
        bar.setSize (12, 200);
        bar.setRangeLimits (0.0, 100.0);
        // Half of the range is visible, so the bar's own thumb takes up the first 100 of its 200
        // pixels. That is the same thumb as in the direct call below, and both pictures can be
        // held to the same probes.
        bar.setCurrentRange (0.0, 50.0);

        // Hovering changes nothing.
        juce::Image image (juce::Image::ARGB, 12, 200, true);
        {
            juce::Graphics g (image);
            lookAndFeel.drawScrollbar (g, bar, 0, 0, 12, 200, true, 0, 100, over, over);
        }
        KeepRenderOnFailure keep (image, over ? "over" : "still");
        // A thumb of 12 x 100 inset by one covers x 1 to 10 and y 1 to 98. Its corner pixels must
        // be fully coloured, which excludes rounded corners, and row 99 must already be
        // background.
        expectLnfPixels (image, {{1, 1, thumb}, {10, 1, thumb}, {1, 98, thumb}, {10, 98, thumb}, {0, 0, background}, {0, 50, background}, {11, 50, background}, {5, 99, background}, {5, 150, background}}, over ? "over" : "still");

        // And the scroll bar draws itself through it.
        const auto rendered = renderComponent (bar);
        KeepRenderOnFailure keepRendered (rendered, "rendered");
        expectLnfPixels (rendered, {{1, 1, thumb}, {0, 50, background}, {5, 150, background}}, "rendered");
        bar.setLookAndFeel (nullptr);
    }
}

//==============================================================================
// Text editors

// The video switcher's editors keep a half-transparent rounded outline while disabled; the
// plain ones draw none.
TEST_F (CorvaneLookAndFeelTest, DisabledZantorEditorKeepsAHalfTransparentOutline)
{
    const juce::Colour outline (0xff00c000);
    struct Case
    {
        const char* id;
        int expectedAlpha;
    };
    const Case cases[] = {{"ZantorStyle", 128}, {"", 0}};

    for (const auto& c : cases)
    {
        juce::TextEditor editor;
        editor.setLookAndFeel (&lookAndFeel);
        editor.setComponentID (c.id);
        editor.setSize (120, 30);
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        editor.setColour (juce::TextEditor::outlineColourId, outline);
        editor.setEnabled (false);

        // The outline is drawn on its own onto a transparent image, so the alpha at the edge is
        // that of the outline and nothing else.
        juce::Image image (juce::Image::ARGB, 120, 30, true);
        {
            juce::Graphics g (image);
            lookAndFeel.drawTextEditorOutline (g, 120, 30, editor);
        }
        const std::string label = *c.id == 0 ? "plain" : c.id;
        KeepRenderOnFailure keep (image, label);
        // The middle of the top edge lies away from the rounded corners, where antialiasing would
        // lower the alpha.
        const auto edge = pixelAt (image, 60, 0);
        EXPECT_NEAR (edge.getAlpha(), c.expectedAlpha, 3) << label << ": " << argbText (edge);
        // With an expected alpha of 0 there is no colour to compare, so the colour check is left
        // to the outlined case.
        if (c.expectedAlpha > 0)
        {
            EXPECT_TRUE (coloursClose (edge.withAlpha (static_cast<juce::uint8> (255)), outline)) << label << ": " << argbText (edge);
        }
        editor.setLookAndFeel (nullptr);
    }
}

//==============================================================================
// Labels and menus

TEST_F (CorvaneLookAndFeelTest, LabelEditedWhileDisabledDrawsNoOutlineColour)
{
    const juce::Colour background (0xffc00000), outline (0xff0000ff);
    struct Case
    {
        bool editing;
        bool enabled;
        bool expectOutline;
    };
    // Being disabled alone does not remove the outline, and neither does editing; the two together
    // do.
    const Case cases[] = {{false, true, true}, {false, false, true}, {true, true, true}, {true, false, false}};

    for (const auto& c : cases)
    {
        const auto name = std::string (c.editing ? "editing" : "shown") + (c.enabled ? "" : " disabled");
        juce::Label label ("label", "");
        label.setLookAndFeel (&lookAndFeel);
        label.setSize (100, 30);
        label.setColour (juce::Label::backgroundColourId, background);
        label.setColour (juce::Label::outlineColourId, outline);
        // The editor is opened while the label is still enabled and the label is disabled
        // afterwards. The assertion that follows makes sure that disabling has not closed the
        // editor, as the last case would otherwise test a label that is merely shown.
        if (c.editing)
            label.showEditor();
        label.setEnabled (c.enabled);
        ASSERT_EQ (label.isBeingEdited(), c.editing) << name;

        juce::Image image (juce::Image::ARGB, 100, 30, true);
        {
            juce::Graphics g (image);
            lookAndFeel.drawLabel (g, label);
        }
        KeepRenderOnFailure keep (image, name);

        // The top edge: the background, with the outline over it when one is drawn.
        const auto edge = pixelAt (image, 50, 0);
        // The background has no blue at all, so blue in the top row must come from the outline.
        // The low limit of 20 also accepts an outline drawn with reduced alpha.
        EXPECT_EQ (edge.getBlue() > 20, c.expectOutline) << name << ": " << argbText (edge);
        EXPECT_TRUE (coloursClose (pixelAt (image, 50, 15), background)) << name << ": " << argbText (pixelAt (image, 50, 15));

        // Closes an open editor and discards its contents before the label is detached and
        // destroyed. For the labels that were never edited there is nothing to close.
        label.hideEditor (true);
        label.setLookAndFeel (nullptr);
    }
}

TEST_F (CorvaneLookAndFeelTest, PopupSeparatorSpansTheWholeItemWidth)
{
    juce::Image image (juce::Image::ARGB, 200, 10, true);
    {
        juce::Graphics g (image);
        // The first flag makes this a separator; the text, shortcut and icon stay empty. The area
        // starts at x 0, so the line has to ignore the usual item margins to reach both ends.
        lookAndFeel.drawPopupMenuItem (g, {0, 0, 200, 10}, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    KeepRenderOnFailure keep (image);

    // Row round(4.5) = 4, in the text colour (white) at alpha 0x4c, from the first to the last pixel.
    const auto line = AppColours::get (41).withAlpha (static_cast<juce::uint8> (0x4c));
    // The tie at 4.5 goes to the even row 4, not to 5. Empty rows 3 and 5 show that the line is
    // exactly one pixel high.
    expectLnfPixels (image, {{0, 4, line}, {100, 4, line}, {199, 4, line}, {0, 3, juce::Colour (0x00000000)}, {100, 5, juce::Colour (0x00000000)}}, "separator");
}

TEST_F (CorvaneLookAndFeelTest, PopupItemHighlightLeavesAOnePixelMarginAndTickIsADot)
{
    juce::Image image (juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g (image);
        // The item is active, highlighted and ticked, and has no submenu and no icon, so the tick
        // takes the icon column.
        lookAndFeel.drawPopupMenuItem (g, {0, 0, 200, 30}, false, true, true, true, false, {}, {}, nullptr, nullptr);
    }
    KeepRenderOnFailure keep (image);

    // r = (1, 1, 198, 28), narrowed by 5: the icon column is x 6 to 28 (round(28 / 1.3) = 22
    // wide), the dot 6 x 6 at its centre (17, 15) in the highlighted text colour.
    const auto highlight = AppColours::get (47);
    // The column from 6 to 28 has its centre at 17, so the dot covers x 14 to 20 and y 12 to 18.
    // The point (16, 14) is inside it, while (17, 10) above and (22, 15) to the right show the
    // highlight.
    expectLnfPixels (image, {{0, 15, juce::Colour (0x00000000)}, {1, 1, highlight}, {198, 28, highlight}, {199, 15, juce::Colour (0x00000000)}, {17, 15, juce::Colours::white}, {16, 14, juce::Colours::white}, {17, 10, highlight}, {22, 15, highlight}}, "ticked");
}

//==============================================================================
// Call-out boxes

TEST_F (CorvaneLookAndFeelTest, CallOutBoxFillsItsOutlineOverAWideShadow)
{
    juce::Component parent;
    parent.setLookAndFeel (&lookAndFeel);
    parent.setBounds (0, 0, 500, 400);
    juce::Component content;
    content.setSize (160, 100);
    // The box becomes a child of the parent and takes its look-and-feel from there. It refers to
    // the content without owning it, so the content is declared before the box and outlives it.
    juce::CallOutBox box (content, {240, 20, 20, 20}, &parent);

    const auto image = renderComponent (box);
    KeepRenderOnFailure keep (image);
    const auto centre = content.getBounds().getCentre();
    expectLnfPixels (image, {{centre.x, centre.y, AppColours::get (46)}}, "inside");

    // A shadow beyond the outline, fading out over 40 pixels.
    const auto belowContent = content.getBottom() + 15;
    // Stops the test if the picture is too small to hold the probe, since a pixel outside the
    // image would say nothing about the shadow.
    ASSERT_LT (belowContent, image.getHeight());
    const auto shadow = pixelAt (image, centre.x, belowContent);
    EXPECT_GT (shadow.getAlpha(), 0) << argbText (shadow);
    EXPECT_LT (shadow.getAlpha(), 0x40) << argbText (shadow);
    parent.setLookAndFeel (nullptr);
}

TEST_F (CorvaneLookAndFeelTest, ColourFilterCallOutBoxDrawsNothingButStillPreparesItsShadow)
{
    juce::Component parent;
    parent.setLookAndFeel (&lookAndFeel);
    parent.setBounds (0, 0, 500, 400);
    juce::Component content;
    content.setSize (160, 100);
    juce::CallOutBox box (content, {240, 20, 20, 20}, &parent);
    // The ID turns off the visible drawing, but not the preparation of the shadow, which the
    // second half of the test checks by calling the drawing method itself.
    box.setComponentID ("ColourFilter");

    const auto image = renderComponent (box);
    KeepRenderOnFailure keep (image);
    int drawn = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            drawn += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
    EXPECT_EQ (drawn, 0);

    // The box's shadow image is made all the same, at the box's size, and kept.
    juce::Path outline;
    outline.addRoundedRectangle (content.getBounds().toFloat(), 6.0f);
    // Starts out as a null image, which tells the drawing method that no shadow has been made yet.
    // The method fills it through the reference, as it does with the image a box keeps between
    // paints.
    juce::Image cached;
    juce::Image target (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    {
        juce::Graphics g (target);
        lookAndFeel.drawCallOutBoxBackground (box, g, outline, cached);
    }
    ASSERT_TRUE (cached.isValid());
    EXPECT_EQ (cached.getBounds(), box.getLocalBounds());
    // The shadow is found in the cached image below the content, while the target stays empty even
    // at the content's centre.
    EXPECT_GT (cached.getPixelAt (content.getBounds().getCentreX(), content.getBottom() + 10).getAlpha(), 0);
    EXPECT_EQ (target.getPixelAt (content.getBounds().getCentreX(), content.getBounds().getCentreY()).getAlpha(), 0);

    // Copying a juce::Image shares its pixels, and == compares that shared data rather than the
    // colours. A second call that made a new image would fail the check below even if it looked
    // the same.
    const auto first = cached;
    {
        juce::Graphics g (target);
        lookAndFeel.drawCallOutBoxBackground (box, g, outline, cached);
    }
    EXPECT_TRUE (cached == first) << "the shadow is drawn once and reused";
    parent.setLookAndFeel (nullptr);
}

//==============================================================================
// Alert windows

TEST (CorvaneAlertButtons, ResultsAndKeysByNumberOfButtons)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);
    struct Expected
    {
        const char* text;
        int result;
        std::vector<juce::KeyPress> keys;
    };
    struct Case
    {
        int numButtons;
        const char* b1;
        const char* b2;
        const char* b3;
        std::vector<Expected> expected;
    };
    // One button gets both keys and the result 0. With two, the first cancels and the second
    // accepts. With three, the results are 1, 2 and 0 from left to right, and the first two get
    // their first letter in lower case as a key. In Save/skip both want 's', so the second goes
    // without; an empty text has no letter to give. Counts of 0 and 4 give no buttons, whatever
    // the texts.
    const Case cases[] = {
        {1, "OK", "", "", {{"OK", 0, {escape, enter}}}},
        {2, "Cancel", "Update", "", {{"Cancel", 0, {escape}}, {"Update", 1, {enter}}}},
        {3, "Save", "Discard", "Cancel", {{"Save", 1, {juce::KeyPress ('s')}}, {"Discard", 2, {juce::KeyPress ('d')}}, {"Cancel", 0, {escape}}}},
        {3, "Save", "skip", "Cancel", {{"Save", 1, {juce::KeyPress ('s')}}, {"skip", 2, {}}, {"Cancel", 0, {escape}}}},
        {3, "", "", "Cancel", {{"", 1, {}}, {"", 2, {}}, {"Cancel", 0, {escape}}}},
        {0, "OK", "", "", {}},
        {4, "A", "B", "C", {}},
    };

    for (const auto& c : cases)
    {
        const auto buttons = makeAlertButtons (c.numButtons, c.b1, c.b2, c.b3);
        // Must be an ASSERT, because the loop below uses the same index for both lists.
        ASSERT_EQ (buttons.size(), c.expected.size()) << c.numButtons << " " << c.b1;
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            EXPECT_EQ (buttons[i].text, juce::String (c.expected[i].text)) << c.numButtons << " button " << i;
            EXPECT_EQ (buttons[i].result, c.expected[i].result) << c.numButtons << " button " << i;
            EXPECT_EQ (buttons[i].shortcuts, c.expected[i].keys) << c.numButtons << " button " << i;
        }
    }
}

TEST_F (CorvaneAlertWindowTest, ReturnAndEscapeCloseWithTheButtonsResults)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);
    struct Case
    {
        int numButtons;
        const char* b1;
        const char* b2;
        const char* b3;
        juce::KeyPress key;
        // Empty stands for a key the window ignores; the clicked text is then empty too.
        std::optional<int> expected;
        const char* clicked;
    };
    // These rows check in a live window what makeAlertButtons promises as data. For
    // Save/Discard/Cancel, 'd' clicks Discard and closes with 2, while return belongs to none of
    // the three buttons and leaves the alert open.
    const Case cases[] = {
        {1, "OK", "", "", enter, 0, "OK"},
        {1, "OK", "", "", escape, 0, "OK"},
        {2, "Cancel", "Update", "", enter, 1, "Update"}, // the second button accepts
        {2, "Cancel", "Update", "", escape, 0, "Cancel"},
        {2, "Cancel", "Update", "", juce::KeyPress ('u'), std::nullopt, ""}, // no letter keys with two buttons
        {3, "Save", "Discard", "Cancel", juce::KeyPress ('s'), 1, "Save"},
        {3, "Save", "Discard", "Cancel", juce::KeyPress ('d'), 2, "Discard"},
        {3, "Save", "Discard", "Cancel", escape, 0, "Cancel"},
        {3, "Save", "Discard", "Cancel", enter, std::nullopt, ""},
        {3, "Save", "Skip", "Cancel", juce::KeyPress ('s'), 1, "Save"}, // the letter belongs to the first
    };

    for (const auto& c : cases)
    {
        // A new alert is made for each key, since the previous one has been closed by its key or
        // by outcomeOfKey.
        auto alert = makeAlert (c.numButtons, c.b1, c.b2, c.b3);
        const auto outcome = outcomeOfKey (*alert, c.key);
        const auto label = std::to_string (c.numButtons) + " buttons, key " + c.key.getTextDescription().toStdString();
        EXPECT_EQ (outcome.result, c.expected) << label;
        EXPECT_EQ (outcome.clicked, juce::String (c.clicked)) << label;
    }
}

TEST_F (CorvaneAlertWindowTest, EveryButtonIs112By26AndDeleteNowContinueAreRecoloured)
{
    const auto white = juce::Colour (0xffffffff);
    struct Case
    {
        juce::String text;
        std::optional<juce::Colour> colour;
    };
    // The texts are translated here, after SetUp has installed the table, so they are the same
    // strings that the look-and-feel compares with. The last text is too wide for a button and
    // shows that the width does not grow with it.
    const Case cases[] = {
        {juce::translate ("DELETE"), AppColours::get (26)},
        {juce::translate ("LANGUAGE_RESTART_NOW"), AppColours::get (43)},
        {juce::translate ("Continue"), AppColours::get (43)},
        {juce::translate ("CANCEL"), std::nullopt},
        {"A much longer button text than fits", std::nullopt},
    };
    // Without the table, translate returns the key itself and the colour checks would pass on
    // untranslated text. These two assertions rule that out.
    ASSERT_EQ (cases[0].text, "Delete");
    ASSERT_EQ (cases[1].text, "Now");

    for (const auto& c : cases)
    {
        // The text under test goes on the second button. The first, "Later", acts as a control
        // that must keep the standard colour when its neighbour is recoloured.
        auto alert = makeAlert (2, "Later", c.text);
        ASSERT_EQ (alert->getNumButtons(), 2);
        auto* button = lnfAlertButton (*alert, c.text);
        auto* other = lnfAlertButton (*alert, "Later");
        ASSERT_NE (button, nullptr) << c.text;
        ASSERT_NE (other, nullptr);
        EXPECT_EQ (button->getWidth(), 112) << c.text;
        EXPECT_EQ (button->getHeight(), 26) << c.text;
        EXPECT_EQ (other->getWidth(), 112);
        EXPECT_EQ (other->getHeight(), 26);

        // A case without a colour of its own expects the standard button colour. The on and off
        // colours must agree, so that a toggle state could not bring back the old one.
        const auto expectedButton = c.colour.value_or (AppColours::get (38));
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), expectedButton) << c.text;
        EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), expectedButton) << c.text;
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), white) << c.text;
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), white) << c.text;
        EXPECT_EQ (other->findColour (juce::TextButton::buttonColourId), AppColours::get (38)) << "other buttons keep theirs";

        // Drawn: the dark box, and the button in its colour above its text.
        const auto image = renderComponent (*alert);
        KeepRenderOnFailure keep (image, c.text);
        // The probe sits one row below the button's top edge, at its horizontal centre, where the
        // text does not reach.
        const auto b = button->getBounds();
        expectLnfPixels (image, {{2, 2, juce::Colour (0xff232323)}, {b.getCentreX(), b.getY() + 1, expectedButton}}, c.text.toStdString());
    }
}

TEST_F (CorvaneAlertWindowTest, RecolouringComparesWithTheCurrentTranslation)
{
    // The comparison is exact: a different letter case or a trailing space leaves the button
    // alone. "DELETE" is the key and not the translation, so it does not match while the table is
    // installed.
    EXPECT_EQ (getAlertButtonColour ("Delete"), AppColours::get (26));
    EXPECT_EQ (getAlertButtonColour ("Now"), AppColours::get (43));
    EXPECT_EQ (getAlertButtonColour ("Continue"), AppColours::get (43));
    EXPECT_EQ (getAlertButtonColour ("DELETE"), std::nullopt);
    EXPECT_EQ (getAlertButtonColour ("delete"), std::nullopt);
    EXPECT_EQ (getAlertButtonColour ("Delete "), std::nullopt);

    // Without the table the keys are their own translations.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    // The answers swap as soon as the mapping is gone, so the translation has to be looked up at
    // each call and not stored once.
    EXPECT_EQ (getAlertButtonColour ("Delete"), std::nullopt);
    EXPECT_EQ (getAlertButtonColour ("DELETE"), AppColours::get (26));
    EXPECT_EQ (getAlertButtonColour ("LANGUAGE_RESTART_NOW"), AppColours::get (43));
}

TEST_F (CorvaneAlertWindowTest, AlertAboutAComponentTakesThatComponentsLookAndFeel)
{
    // Declared before the page and the alert, so it outlives both of them.
    LookAndFeelWithGradients pageLook;
    juce::Component page;
    page.setLookAndFeel (&pageLook);
    {
        // The last argument is the component the alert is about. The inner block destroys the
        // window before the page lets go of its look-and-feel.
        std::unique_ptr<juce::AlertWindow> alert (lookAndFeel.createAlertWindow ("Title", "Message", "OK", {}, {}, juce::MessageBoxIconType::NoIcon, 1, &page));
        EXPECT_EQ (&alert->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&pageLook));
    }
    {
        // This page has no look-and-feel and no parent, so asking it for one yields the default,
        // which SetUp has set to the fixture's own.
        juce::Component plainPage;
        std::unique_ptr<juce::AlertWindow> alert (lookAndFeel.createAlertWindow ("Title", "Message", "OK", {}, {}, juce::MessageBoxIconType::NoIcon, 1, &plainPage));
        EXPECT_EQ (&alert->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&lookAndFeel));
    }
    page.setLookAndFeel (nullptr);
}
