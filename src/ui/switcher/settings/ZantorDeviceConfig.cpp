/*
 * Builds the device settings frame: a bar of four mode buttons on top, a column of sub-mode
 * buttons on the left and the current mode's page in the rest. A press in the bar only writes the
 * shared uiMode property; its change signal brings uiModeChanged, which switches pages and column
 * buttons. A click in the column goes to the setSubMode of the matching page, while subModeChanged
 * sets which button is lit. The sub-mode buttons are driven by one table, whose row order also
 * decides their place in the column.
 */
#include "ui/switcher/settings/ZantorDeviceConfig.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/switcher/settings/ZantorSettingsIcons.h"
#include "ui/switcher/settings/ZantorDisplayPanel.h"
#include "ui/switcher/settings/ZantorOutputsPanel.h"
#include "ui/switcher/settings/ZantorSystemPanel.h"
#include "ui/switcher/settings/ZantorVideoPanel.h"

namespace
{
using Icon = ZantorSettingsIcons::Icon;

// Caption and icon of one bar button; width and height are the size the icon is drawn at.
struct ModeLook
{
    const char* caption;
    Icon icon;
    int width, height;
};

// Hands out references to static entries, so they stay valid after the call. Any mode other than
// video, audio and display gets the System look, which is why ModeButton checks its mode before
// asking.
const ModeLook& modeLookFor (ZantorUIMode mode)
{
    static const ModeLook video{"Video", Icon::videoMode, 28, 24};
    static const ModeLook audio{"Audio", Icon::audioMode, 38, 22};
    static const ModeLook display{"Display", Icon::displayMode, 35, 23};
    static const ModeLook system{"System", Icon::systemMode, 29, 29};
    switch (mode)
    {
    case ZantorUIMode::video:
        return video;
    case ZantorUIMode::audio:
        return audio;
    case ZantorUIMode::display:
        return display;
    default:
        return system;
    }
}

// One column button: the page it belongs to, the sub-mode value it sends there and its look.
// Values need not be consecutive: the system page uses 1, 2, 4 and 5.
struct SubModeRow
{
    const char* caption;
    ZantorUIMode page;
    int value; // -1: the button writes nothing
    Icon icon;
    int width, height;
};

// The column's buttons; the k-th button of a page sits in row k.
const SubModeRow subModeRows[] = {
    {"HDMI Output", ZantorUIMode::video, 0, Icon::hdmiPlug, 30, 30},
    {"Frame Rate", ZantorUIMode::video, 1, Icon::frameRate, 30, 30},
    {"Switching", ZantorUIMode::video, 2, Icon::switching, 30, 21},
    {"Recording", ZantorUIMode::video, 3, Icon::recording, 30, 30},
    {"Headphones", ZantorUIMode::audio, 1, Icon::headphones, 23, 22},
    {"Monitor", ZantorUIMode::audio, 2, Icon::monitor, 13, 22},
    {"Multitrack", ZantorUIMode::audio, 3, Icon::multitrack, 24, 24},
    {"HDMI Output", ZantorUIMode::audio, 4, Icon::hdmiPlug, 30, 30},
    {"Brightness", ZantorUIMode::display, -1, Icon::brightness, 28, 28},
    {"Network", ZantorUIMode::system, 1, Icon::network, 23, 23},
    {"Date & Time", ZantorUIMode::system, 2, Icon::dateTime, 24, 24},
    {"Bluetooth", ZantorUIMode::system, 4, Icon::bluetooth, 24, 24},
    {"Info", ZantorUIMode::system, 5, Icon::info, 24, 24},
};

// Gives the order of the bar from left to right and the order in which uiModeChanged visits the
// pages. The constructor indexes it by bar button, so it needs an entry for each of them.
constexpr ZantorUIMode frameModes[] = {ZantorUIMode::video, ZantorUIMode::audio, ZantorUIMode::display, ZantorUIMode::system};

void fillFrameGradient (juce::Graphics& g, juce::Component& c)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff212121), 0.0f, juce::Colour (0xff000000), (float)c.getHeight()));
    g.fillRect (c.getLocalBounds());
}
} // namespace

//==============================================================================
ZantorDeviceConfig::ModeButton::ModeButton (Property_Base<ZantorUIMode>& m, ZantorUIMode own)
    : uiMode (m)
    , mode (own)
{
    // For a mode outside the frame the icon stays null and the caption empty; paint tests the icon
    // for that reason.
    if (isDeviceConfigMode (mode))
    {
        const auto& look = modeLookFor (mode);
        icon = ZantorSettingsIcons::make (look.icon);
        iconWidth = look.width;
        iconHeight = look.height;
        caption = juce::translate (look.caption);
    }
    repaintOnModeChange = uiMode.changed.connect ([this] (ZantorUIMode)
                                                  { repaint(); });
}

void ZantorDeviceConfig::ModeButton::mouseDown (const juce::MouseEvent&)
{
    // Acts on the press, not on the release, and changes nothing in the button itself: the repaint
    // comes through the change signal, which also reaches the button that was chosen before.
    uiMode.set (mode);
}

void ZantorDeviceConfig::ModeButton::paint (juce::Graphics& g)
{
    const bool chosen = uiMode.get() == mode;
    const int w = getWidth(), h = getHeight();
    if (chosen)
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff656565), 0.0f, juce::Colour (0xff3e3e3e), (float)h));
    else
        g.setColour (juce::Colour (0xff171717));
    g.fillRect (0, 0, w, h);

    // Icons of different heights are centred in a band 29 high that starts at y 19. The video
    // icon, 24 high, starts at 19 + 5 / 2 = 21; the system icon, 29 high, at 19.
    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<int> ((w - iconWidth) / 2, 19 + (29 - iconHeight) / 2, iconWidth, iconHeight).toFloat(),
                          juce::RectanglePlacement::centred, chosen ? 1.0f : 0.5f);

    g.setColour (chosen ? juce::Colours::white : juce::Colours::white.withAlpha ((juce::uint8)0x80));
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.drawText (caption, juce::Rectangle<int> (0, 58, w, 15), juce::Justification::centred, true);
}

//==============================================================================
ZantorDeviceConfig::SubModeButton::SubModeButton (std::unique_ptr<juce::Drawable> i, int w, int h)
    : juce::Button ({})
    , icon (std::move (i))
    , iconWidth (w)
    , iconHeight (h)
{
    // The icon must not be null here. Only exact opaque black turns white; other colours in the
    // drawing stay.
    icon->replaceColour (juce::Colour (0xff000000), juce::Colours::white);
}

void ZantorDeviceConfig::SubModeButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int h = getHeight();
    // The icon is centred on a slot 28 wide that starts at x 38, so icons of unequal width line
    // up: one 30 wide starts at 37, one 13 wide at 45. The text starts at 84 for all of them.
    icon->drawWithin (g, juce::Rectangle<int> (38 + (28 - iconWidth) / 2, (h - iconHeight) / 2, iconWidth, iconHeight).toFloat(),
                      juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    // The jmax keeps the text width from going negative on a button narrower than 84.
    // Justification 33 is JUCE's left flag, 1, plus verticallyCentred, 32.
    g.drawText (getButtonText(), juce::Rectangle<int> (84, 0, juce::jmax (0, getWidth() - 84), h), juce::Justification (33), true);
}

//==============================================================================
ZantorDeviceConfig::ZantorDeviceConfig (Session& session, Property_Base<UID>& selectedDevice, Property_Base<ZantorUIMode>& mode)
    : uiMode (mode)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (size_t i = 0; i < modeButtons.size(); ++i)
        modeButtons[i] = std::make_unique<ModeButton> (uiMode, frameModes[i]);
    // subModeRows, subModeButtons and subModes share one index, and the other methods pair them by
    // it. Nothing may be inserted into or removed from one alone.
    for (const auto& row : subModeRows)
    {
        subModeButtons.push_back (std::make_unique<SubModeButton> (ZantorSettingsIcons::make (row.icon), row.width, row.height));
        subModes.push_back ({row.page, row.value});
    }
    videoPanel = std::make_unique<ZantorVideoPanel> (&session, &selectedDevice);
    outputsPanel = std::make_unique<ZantorOutputsPanel> (&session, &selectedDevice);
    displayPanel = std::make_unique<ZantorDisplayPanel> (&session, &selectedDevice);
    systemPanel = std::make_unique<ZantorSystemPanel> (&session, &selectedDevice);

    for (auto& button : modeButtons)
        addAndMakeVisible (*button);
    for (size_t i = 0; i < subModeButtons.size(); ++i)
    {
        auto& button = *subModeButtons[i];
        button.setButtonText (juce::translate (subModeRows[i].caption));
        // A page's buttons wait at half alpha until the page names its sub-mode.
        if (subModeRows[i].value >= 0)
        {
            button.addListener (this);
            button.setAlpha (0.5f);
        }
        addChildComponent (button);
    }

    connections.emplace_back (uiMode.changed.connect ([this] (ZantorUIMode m)
                                                      { uiModeChanged (m); }));
    // The outputs, display and system pages join here with their own issues' pages.
    joinPage (ZantorUIMode::video, *videoPanel);
    joinPage (ZantorUIMode::audio, *outputsPanel);
    joinPage (ZantorUIMode::display, *displayPanel);
    joinPage (ZantorUIMode::system, *systemPanel);
    // Applies the mode held at construction without waiting for a change.
    uiModeChanged (uiMode.get());
}

ZantorDeviceConfig::~ZantorDeviceConfig()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The order matters: connections and listeners go first so that no callback finds a
    // half-destroyed frame, then the page entries, which point to the panels, and the panels last,
    // in reverse order of their creation.
    connections.clear();
    for (auto& button : subModeButtons)
        button->removeListener (this);
    pages.clear();
    systemPanel.reset();
    displayPanel.reset();
    outputsPanel.reset();
    videoPanel.reset();
}

void ZantorDeviceConfig::addPage (Page page)
{
    addChildComponent (*page.component);
    // The same area that resized gives the pages, so a page added after the first layout is placed
    // at once. The component is used before the entry is moved into the list.
    page.component->setBounds (getLocalBounds().withTrimmedLeft (columnWidth).withTrimmedTop (modeBarHeight));
    pages.push_back (std::move (page));
    // Runs the whole switch again, so the new page is shown or hidden to suit the current mode.
    uiModeChanged (uiMode.get());
}

void ZantorDeviceConfig::uiModeChanged (ZantorUIMode m)
{
    // Page by page, in bar order: the audio page goes inactive before the system page wakes.
    for (const auto mode : frameModes)
    {
        // A mode outside the four matches nothing, so all pages and column buttons are hidden.
        // From system back to audio, the audio page wakes before the system page goes inactive.
        const bool chosen = m == mode;
        for (auto& page : pages)
        {
            if (page.mode != mode)
                continue;
            // A page with an active property is told through it and its visibility is left alone
            // here; only a page without one is shown or hidden directly.
            if (page.active != nullptr)
                page.active->set (chosen);
            else
                page.component->setVisible (chosen);
        }
        for (size_t i = 0; i < subModeButtons.size(); ++i)
            if (subModes[i].page == mode)
                subModeButtons[i]->setVisible (chosen);
    }
}

void ZantorDeviceConfig::subModeChanged (ZantorUIMode page, int value)
{
    // Touches only the buttons of the given page. A value that no row has, such as 3 for the
    // system page, leaves all its buttons at half alpha.
    for (size_t i = 0; i < subModeButtons.size(); ++i)
        if (subModes[i].page == page && subModes[i].value >= 0)
            subModeButtons[i]->setAlpha (subModes[i].value == value ? 1.0f : 0.5f);
}

void ZantorDeviceConfig::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < subModeButtons.size(); ++i)
    {
        if (subModeButtons[i].get() != button || subModes[i].value < 0)
            continue;
        // Passes the value on and leaves the alpha as it is; the lit button changes only when
        // subModeChanged is called.
        for (auto& page : pages)
            if (page.mode == subModes[i].page && page.setSubMode != nullptr)
                page.setSubMode (subModes[i].value);
    }
}

void ZantorDeviceConfig::paint (juce::Graphics& g)
{
    fillFrameGradient (g, *this);
}

void ZantorDeviceConfig::resized()
{
    auto area = getLocalBounds();
    auto bar = area.removeFromTop (modeBarHeight);
    // The division rounds down and the last button takes what is left: at a width of 1023 three
    // buttons get 255 and the fourth 258.
    const int each = getWidth() / 4;
    for (size_t i = 0; i < modeButtons.size(); ++i)
        modeButtons[i]->setBounds (i + 1 < modeButtons.size() ? bar.removeFromLeft (each) : bar);

    // Row k of every page lies at the same place: 60 below the bar, 50 high, 16 apart.
    auto column = area.removeFromLeft (columnWidth);
    std::array<int, 4> rowOfPage{};
    for (size_t i = 0; i < subModeButtons.size(); ++i)
    {
        // Counts from video, so the four page modes must stay within four consecutive enum values
        // starting there, or the index leaves rowOfPage.
        const auto pageIndex = (size_t)((int)subModes[i].page - (int)ZantorUIMode::video);
        const int row = rowOfPage[pageIndex]++;
        // The third button of a page, row 2, starts 60 + 2 * 66 = 192 below the bar. The
        // intersection cuts buttons that no longer fit a low window, down to nothing if need be.
        const int y = modeBarHeight + 60 + row * 66;
        subModeButtons[i]->setBounds (juce::Rectangle<int> (0, y, columnWidth, 50).getIntersection (column));
    }

    for (auto& page : pages)
        page.component->setBounds (area);
}
