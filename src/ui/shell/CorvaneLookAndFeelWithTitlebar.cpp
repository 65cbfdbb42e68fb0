/*
 * Builds, places and paints the parts of the title bar. The look-and-feel itself does little more
 * than keep references, which it passes to each CustomPanel it creates; from then on the panel
 * follows them by its own subscriptions. The panel's constructor connects the signals first and
 * then runs the same refresh methods by hand, so the first look and later changes take one path.
 * Those methods settle visibility and alpha, resized() settles positions, and paintButton() only
 * reads the results. Clicks travel the other way, through navigateBack and showAppSettings.
 */
#include "ui/shell/CorvaneLookAndFeelWithTitlebar.h"

#include "devices/console/ConsoleStatusRecords.h"
#include "ui/common/AppColours.h"
#include "ui/common/HalvexLookAndFeel.h"
#include "ui/common/ShowPictures.h"
#include "ui/common/ShowSelectButton.h"
#include "ui/common/TitleBarButtons.h"

#include <cstring>

namespace
{
// Each drawing starts with an invisible rectangle over its whole view box: a drawable's
// bounds are its shapes' outline, and fitting must use the stated size.

// A left-pointing chevron, drawn black and whitened at run time.
const char* const titleBarBackSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="42" height="73" viewBox="0 0 42 73">
<rect x="0" y="0" width="42" height="73" fill="none"/>
<path d="M31 4 L38 11 L13.5 36.5 L38 62 L31 69 L4 36.5 Z" fill="#000000"/>
</svg>)svg";

// A gear: a ring with eight teeth, white.
const char* const titleBarSettingsSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="17" viewBox="0 0 16 17">
<rect x="0" y="0" width="16" height="17" fill="none"/>
<g fill="#FFFFFF">
<path fill-rule="evenodd" d="M8 3 A5.5 5.5 0 1 0 8 14 A5.5 5.5 0 1 0 8 3 Z M8 6.4 A2.1 2.1 0 1 1 8 10.6 A2.1 2.1 0 1 1 8 6.4 Z"/>
<rect x="6.7" y="0.6" width="2.6" height="3.4" rx="0.6"/>
<rect x="6.7" y="0.6" width="2.6" height="3.4" rx="0.6" transform="rotate(45 8 8.5)"/>
<rect x="6.7" y="0.6" width="2.6" height="3.4" rx="0.6" transform="rotate(90 8 8.5)"/>
<rect x="6.7" y="0.6" width="2.6" height="3.4" rx="0.6" transform="rotate(135 8 8.5)"/>
<rect x="6.7" y="0.6" width="2.6" height="3.4" rx="0.6" transform="rotate(180 8 8.5)"/>
<rect x="6.7" y="0.6" width="2.6" height="3.4" rx="0.6" transform="rotate(225 8 8.5)"/>
<rect x="6.7" y="0.6" width="2.6" height="3.4" rx="0.6" transform="rotate(270 8 8.5)"/>
<rect x="6.7" y="0.6" width="2.6" height="3.4" rx="0.6" transform="rotate(315 8 8.5)"/>
</g>
</svg>)svg";

// The program's mark: an open ring followed by three bars shortening downwards, white.
const char* const titleBarLogoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="17" viewBox="0 0 60 17">
<rect x="0" y="0" width="60" height="17" fill="none"/>
<path d="M15 4 A8 8 0 1 0 15 13 L12.6 11.2 A5 5 0 1 1 12.6 5.8 Z" fill="#FFFFFF"/>
<path d="M21 0 H58 A2 2 0 0 1 58 4 H21 Z" fill="#FFFFFF"/>
<path d="M21 6.5 H50 A2 2 0 0 1 50 10.5 H21 Z" fill="#FFFFFF"/>
<path d="M21 13 H42 A2 2 0 0 1 42 17 H21 Z" fill="#FFFFFF"/>
</svg>)svg";

// Parses SVG text into a drawable. The result is null if the text can't be parsed, so callers test
// it before use.
std::unique_ptr<juce::Drawable> titleBarDrawable (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

/** Returns a copy of `drawable` with one colour replaced. */
std::unique_ptr<juce::Drawable> titleBarRecoloured (const juce::Drawable& drawable, juce::Colour from, juce::Colour to)
{
    // Works on a copy because the caller derives several variants from one source drawing. Only
    // fills of exactly the colour `from` change, so that value has to match the one written in the
    // SVG.
    auto copy = drawable.createCopy();
    copy->replaceColour (from, to);
    return copy;
}

/** Gives a button one image for every state but the two pressed ones, which get `down`. */
void setTitleBarButtonImages (juce::DrawableButton& button, const juce::Drawable& normal, const juce::Drawable& down)
{
    // The order is normal, over, down, disabled, then the same four for the toggled-on state. The
    // button takes its own copies, so the caller's drawables may go out of scope afterwards.
    button.setImages (&normal, &normal, &down, &normal, &normal, &normal, &down, &normal);
}

// Pixel measures used by resized(). The back button is centred within the first panelBackSpan
// pixels; the others are taken off the right edge inwards, in the order margin, settings, gap,
// selector.
constexpr int panelBackSize = 50;
constexpr int panelBackSpan = 100;
constexpr int panelRightMargin = 23;
constexpr int panelSettingsSize = 21;
constexpr int panelSelectorGap = 15;
constexpr int panelSelectorWidth = 120;
constexpr int panelSelectorHeight = 20;

/** True for the device classes of the four- and two-channel consoles. */
bool panelHasShowSelector (BaseSessionInfo::UID key)
{
    return key.deviceClass == 1 || key.deviceClass == 2;
}

/** True for the console view modes that offer the show selection. */
bool panelModeOffersShows (HalvexUIMode mode)
{
    // The range test works on the enum's numeric value, so renumbering or inserting modes changes
    // which ones qualify: 1 and 4 pass, 0 and 5 don't.
    const auto m = static_cast<int> (mode);
    return m >= 1 && m <= 4;
}
} // namespace

//==============================================================================
CorvaneLookAndFeelWithTitlebar::CorvaneLookAndFeelWithTitlebar (
    Property_Base<juce::Colour>& frameColourToUse, sigslot::signal<>& navigateBackToUse, Property_Base<bool>& showAppSettingsToUse,
    Property_Base<HalvexUIMode>& halvexUIModeToUse, TdSyncTypes::CurrentShow& currentShowToUse,
    Property_Base<BaseSessionInfo::UID>& selectedDeviceToUse, Property_Base<BaseSessionInfo::UID>& pageDeviceToUse,
    Property_Base<bool>& interactionAllowedToUse)
    : frameColour (frameColourToUse)
    , navigateBack (navigateBackToUse)
    , showAppSettings (showAppSettingsToUse)
    , halvexUIMode (halvexUIModeToUse)
    , currentShow (currentShowToUse)
    , selectedDevice (selectedDeviceToUse)
    , pageDevice (pageDeviceToUse)
    , interactionAllowed (interactionAllowedToUse)
{
}

void CorvaneLookAndFeelWithTitlebar::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int width, int height, int,
                                                                 int, const juce::Image*, bool)
{
    // The colour is read at each paint and not cached, so a new frame colour appears with the next
    // repaint of the bar.
    g.setColour (frameColour.get());
    g.fillRect (0, 0, width, height);
}

// The window calls this for the button types it wants and takes ownership of the returned object,
// hence the plain `new`.
juce::Button* CorvaneLookAndFeelWithTitlebar::createDocumentWindowButton (int buttonType)
{
    switch (buttonType)
    {
    case juce::DocumentWindow::closeButton:
        return new CloseButton ("Quit Corvane");
    case juce::DocumentWindow::minimiseButton:
        return new MinimiseButton ("Minimize Corvane");
    case juce::DocumentWindow::maximiseButton:
        return new CustomPanel (frameColour, navigateBack, showAppSettings, halvexUIMode, currentShow, selectedDevice, pageDevice,
                                interactionAllowed);
    default:
        return nullptr;
    }
}

void CorvaneLookAndFeelWithTitlebar::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                                                    int titleBarH, juce::Button* minimiseButton,
                                                                    juce::Button* maximiseButton, juce::Button* closeButton, bool)
{
    // Worked example for a bar at 0, 0 that is 72 high: 20 pixels of margin, close at x 20 to 46,
    // a gap of 11, minimise at x 57 to 83, both at y = (72 - 26) / 2 = 23.
    juce::Rectangle<int> r (titleBarX, titleBarY, titleBarW, titleBarH);
    r.removeFromLeft (20);

    // A strip narrower than the button keeps the button's size, centred on the strip.
    const auto placeWindowButton = [&] (juce::Button* button)
    {
        // The strip is taken before the null test, so a missing close button leaves its space
        // empty and minimise stays where it is.
        const auto strip = r.removeFromLeft (windowButtonSize);
        if (button != nullptr)
            button->setBounds (strip.getX() + (strip.getWidth() - windowButtonSize) / 2, titleBarY + (titleBarH - windowButtonSize) / 2,
                               windowButtonSize, windowButtonSize);
    };

    placeWindowButton (closeButton);
    r.removeFromLeft (11);
    placeWindowButton (minimiseButton);

    if (maximiseButton != nullptr)
    {
        const auto right = titleBarX + titleBarW;
        // Limiting the left edge to the bar's right end keeps the width from going negative: a bar
        // ending at x = 200 gives a panel of width 0 at x = 200.
        const auto left = juce::jmin (panelLeft, right);
        maximiseButton->setBounds (left, titleBarY, right - left, titleBarH);
    }
}

//==============================================================================
CorvaneLookAndFeelWithTitlebar::CustomPanel::CustomPanel (
    Property_Base<juce::Colour>& frameColour, sigslot::signal<>& navigateBackToUse, Property_Base<bool>& showAppSettings,
    Property_Base<HalvexUIMode>& halvexUIModeToUse, TdSyncTypes::CurrentShow& currentShowToUse,
    Property_Base<BaseSessionInfo::UID>& selectedDeviceToUse, Property_Base<BaseSessionInfo::UID>& pageDeviceToUse,
    Property_Base<bool>& interactionAllowed)
    : juce::Button ({})
    , selectedDevice (selectedDeviceToUse)
    , pageDevice (pageDeviceToUse)
    , navigateBack (navigateBackToUse)
    , halvexUIMode (halvexUIModeToUse)
    , currentShow (currentShowToUse)
    , backButton ("Back", juce::DrawableButton::ImageFitted)
    , settingsButton ("Settings", juce::DrawableButton::ImageFitted)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    // If the drawing can't be parsed, the button has no picture but is still added and still
    // works.
    if (auto arrow = titleBarDrawable (titleBarBackSvg))
    {
        const auto black = AppColours::get (0);
        const auto white = AppColours::get (1);
        const auto normal = titleBarRecoloured (*arrow, black, white);
        const auto down = titleBarRecoloured (*arrow, black, white.darker (0.2f));
        setTitleBarButtonImages (backButton, *normal, *down);
    }
    // Keeps the click area at the full 50 pixels while the chevron is fitted into the inner 30.
    backButton.setEdgeIndent (10);
    backButton.onClick = [this]
    { navigateBack(); };
    addAndMakeVisible (backButton);

    logo = titleBarDrawable (titleBarLogoSvg);

    if (auto gear = titleBarDrawable (titleBarSettingsSvg))
    {
        const auto white = AppColours::get (1);
        const auto down = titleBarRecoloured (*gear, white, white.darker (0.2f));
        setTitleBarButtonImages (settingsButton, *gear, *down);
    }
    // The panel has no member for showAppSettings; this lambda holds the only reference to it,
    // which is why the property must outlive the button.
    settingsButton.onClick = [&showAppSettings]
    { showAppSettings.set (!showAppSettings.get()); };
    addAndMakeVisible (settingsButton);

    showSelectButton = std::make_unique<ShowSelectButton> (currentShow.currentShowName);
    // This look is set on the one button alone, so the panel's other children keep the look they
    // inherit. The button doesn't own it; the panel does.
    showSelectLookAndFeel = makeHalvexLookAndFeel();
    showSelectButton->setLookAndFeel (showSelectLookAndFeel.get());
    addAndMakeVisible (*showSelectButton);

    currentShow.currentShowIcon.addListener (this);

    // The lambdas capture `this`. Holding the scoped connections in a member ties them to the
    // panel's life, so no signal can reach a destroyed panel.
    connections.emplace_back (halvexUIMode.changed.connect ([this] (HalvexUIMode)
                                                            { refreshShowSelector(); }));
    connections.emplace_back (selectedDevice.changed.connect ([this] (const BaseSessionInfo::UID&)
                                                              {
                                                                  refreshBackButton();
                                                                  refreshShowSelector(); }));
    connections.emplace_back (pageDevice.changed.connect ([this] (const BaseSessionInfo::UID&)
                                                          { refreshBackButton(); }));
    connections.emplace_back (interactionAllowed.changed.connect ([this] (bool allowed)
                                                                  { setPartsAccessible (allowed); }));
    connections.emplace_back (frameColour.changed.connect ([this] (juce::Colour colour)
                                                           { applyFrameColour (colour); }));

    applyFrameColour (frameColour.get());

    // The framework makes a new panel whenever the window's look-and-feel changes, long
    // after the state it follows was set: start from that state, not from a default look
    // that would show a back button and show selector for nothing.
    refreshBackButton();
    refreshShowSelector();
    setPartsAccessible (interactionAllowed.get());
    // Loaded even while the selector is hidden, because refreshShowSelector() only flips a flag
    // and never loads a picture.
    showPicture = getShowIconImage (currentShow.currentShowIcon.get());
}

CorvaneLookAndFeelWithTitlebar::CustomPanel::~CustomPanel()
{
    // showSelectLookAndFeel is declared after showSelectButton and is therefore destroyed before
    // it, so the button has to let go of it here. The comparison leaves the button alone if
    // another look has been set on it since.
    if (&showSelectButton->getLookAndFeel() == showSelectLookAndFeel.get())
        showSelectButton->setLookAndFeel (nullptr);

    // Pairs with addListener() in the constructor; the record outlives the panel and would
    // otherwise keep a dangling listener.
    currentShow.currentShowIcon.removeListener (this);
    connections.clear();
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::triggerClick()
{
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::applyFrameColour (juce::Colour colour)
{
    // An exact colour match stands for the empty device list, so the frame colour doubles as a
    // state signal here.
    const auto noDevices = colour == AppColours::get (32);
    setAlpha (noDevices ? 0.0f : 1.0f);
    // The first argument is false in both cases, letting presses on the background fall through to
    // the window. The second decides whether the child buttons can be clicked; without it, they
    // would still react while invisible.
    setInterceptsMouseClicks (false, !noDevices);
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::refreshBackButton()
{
    // Either one is enough: a page opened for a device with nothing selected still needs a way
    // back.
    backButton.setVisible (selectedDevice.get() != emptySessionKey || pageDevice.get() != emptySessionKey);
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::refreshShowSelector()
{
    const auto shown = panelHasShowSelector (selectedDevice.get()) && panelModeOffersShows (halvexUIMode.get());
    showSelectButton->setVisible (shown);
    // The picture is painted by the panel and isn't part of the button, so paintButton() needs
    // this flag, and hiding the button wouldn't by itself repaint the picture's area.
    showSelectorShown = shown;
    repaint();
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::setPartsAccessible (bool accessible)
{
    backButton.setAccessible (accessible);
    showSelectButton->setAccessible (accessible);
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    // The listener interface passes whichever integer property changed, so it is identified by
    // address.
    if (&property != &currentShow.currentShowIcon)
        return;

    showPicture = getShowIconImage (currentShow.currentShowIcon.get());
    repaint();
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // On a panel narrower than 100 the button centres on the actual width: w = 60 gives x = 5,
    // against x = 25 on a wide one.
    const auto backSpan = juce::jmin (w, panelBackSpan);
    backButton.setBounds ((backSpan - panelBackSize) / 2, (h - panelBackSize) / 2, panelBackSize, panelBackSize);

    auto r = getLocalBounds();
    r.removeFromRight (panelRightMargin);
    const auto settingsX = r.removeFromRight (panelSettingsSize).getX();
    // The remainder adds one pixel of height when the free space is odd, so the margins above and
    // below are equal: for h = 72, y = 25 and the height is 22, leaving 25 below.
    settingsButton.setBounds (settingsX, (h - panelSettingsSize) / 2, panelSettingsSize, panelSettingsSize + (h - panelSettingsSize) % 2);

    r.removeFromRight (panelSelectorGap);
    const auto selector = r.removeFromRight (panelSelectorWidth);
    showSelectButton->setBounds (selector.getX(), (h - panelSelectorHeight) / 2, selector.getWidth(),
                                 panelSelectorHeight + (h - panelSelectorHeight) % 2);

    // A square as wide as the bar is high, left of the selector, inset by 15 percent. With w = 900
    // and h = 72, settings start at x = 856, the selector at 721 and the strip at 649; e is 10, so
    // the picture area is 52 by 52 at (659, 10). On a narrow panel the strip shrinks, and jmax
    // keeps the size from going negative.
    const auto strip = r.removeFromRight (h);
    const auto e = static_cast<int> (0.15 * h);
    showPictureArea = {strip.getX() + e, e, juce::jmax (strip.getWidth() - 2 * e, 0), juce::jmax (h - 2 * e, 0)};
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::paintButton (juce::Graphics& g, bool, bool)
{
    const auto alpha = getAlpha();
    const auto height = (float)getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff121212u), 0.0f, 0.0f, juce::Colour (0xff292929u), 0.0f, height, false));
    // Must follow setGradientFill(), which replaces the current fill and its opacity along with
    // it.
    g.setOpacity (alpha);
    g.fillAll();

    // Fixed panel coordinates, independent of the panel's width. Proportions are kept, so the 60
    // by 17 drawing is scaled by 16/17 to fit the height.
    if (logo != nullptr)
        logo->drawWithin (g, {418.0f, 18.0f, 60.0f, 16.0f}, juce::RectanglePlacement::centred, 1.0f);

    // Three discs of diameter 12, 11 and 10 share the centre (449, 47), so each larger one shows
    // as a half-pixel rim around the next.
    g.setColour (juce::Colour (0xff000000u).withMultipliedAlpha (alpha));
    g.fillEllipse (443.0f, 41.0f, 12.0f, 12.0f);
    g.setColour (juce::Colour (0xffe3dcb8u).withMultipliedAlpha (alpha));
    g.fillEllipse (443.5f, 41.5f, 11.0f, 11.0f);
    g.setColour (juce::Colour (0xffaf9763u).withMultipliedAlpha (alpha));
    g.fillEllipse (444.0f, 42.0f, 10.0f, 10.0f);

    if (showSelectorShown && showPicture != nullptr)
        showPicture->drawWithin (g, showPictureArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
