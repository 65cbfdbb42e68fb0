/*
 * Builds the tiles, the sub-pages and the two windows once, then steers them through two values,
 * the device key and the view mode. A tile click either sets the mode, whose change signal comes
 * back to switch the sub-pages, or hands the current key to a window and opens it. A new key drops
 * the links to the previous switcher and ties the Stream Profiles tile to the new one's state.
 * Windows and sub-pages are given references to members of this page, so the destructor takes them
 * down before those members go.
 */
#include "ui/switcher/ZantorSettings.h"

#include "core/ApplicationSettings.h"
#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/settings/ZantorAutoSwitching.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorSettingsIcons.h"
#include "ui/switcher/settings/ZantorShowButton.h"
#include "ui/switcher/settings/ZantorStreamProfiles.h"

namespace
{
// Null when the caller gave a chooser, so `ownChooser` is filled just when `chooser` has to refer
// to it. That needs `ownChooser` declared before `chooser` in the class.
std::unique_ptr<DirectoryChooser> ownChooserUnless (DirectoryChooser* given)
{
    return given != nullptr ? nullptr : makeSystemDirectoryChooser();
}

using Icon = ZantorSettingsIcons::Icon;

// A row's index is the value of its `Tile`: the constructor builds `tiles[i]` from row i and
// `getTile` casts the enum to the same index, so both orders must change together.
struct TileLook
{
    const char* caption;
    Icon icon;
    int width, height;
    bool opensWindow;
    juce::Point<int> gridPlace; // column, row
};

// In member order: Device Configuration, Scene Builder, Audio Mixer, Auto Switching, Stream Profiles.
const TileLook tileLooks[] = {
    {"Device Configuration", Icon::deviceConfigTile, 68, 68, false, {2, 0}},
    {"Scene Builder", Icon::sceneBuilderTile, 119, 61, true, {0, 0}},
    {"Audio Mixer", Icon::audioMixerTile, 70, 68, true, {1, 0}},
    {"Auto Switching", Icon::robot, 68, 68, false, {0, 1}},
    {"Stream Profiles", Icon::streamProfilesTile, 68, 67, false, {1, 1}},
};

constexpr int tileWidth = 258, tileHeight = 185, captionHeight = 34;
} // namespace

//==============================================================================
ZantorSettings::Button::Button (std::unique_ptr<juce::Drawable> i, int w, int h, std::unique_ptr<juce::Drawable> window)
    : juce::Button ({})
    , icon (std::move (i))
    , iconWidth (w)
    , iconHeight (h)
    , windowIcon (std::move (window))
{
}

// On a 258 x 185 tile the strip starts at y = 151 and a 68 x 68 icon lands at (95, 41), centred in
// the area above the strip.
void ZantorSettings::Button::paintButton (juce::Graphics& g, bool, bool down)
{
    const int w = getWidth(), h = getHeight();
    const juce::Rectangle<int> strip (1, h - captionHeight, w - 2, captionHeight);
    g.setColour (juce::Colour (0xff3d3d3d));
    g.fillRect (strip);

    // Pressed: each channel of white times 5/7, truncated.
    const auto pressed = (juce::uint8) (int)(255.0f * 0.71428573f);
    // 255 * 5/7 is 182.1, so a pressed caption is drawn in grey 182.
    g.setColour (down ? juce::Colour (pressed, pressed, pressed) : juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (16.0f));
    g.drawText (getButtonText(), strip, juce::Justification::centred, true);

    // Just the top corners are rounded. The panel ends at y = 153 on a 185 high tile, two pixels
    // into the strip, so it has to be painted after it.
    juce::Path panel;
    panel.addRoundedRectangle (2.0f, 2.0f, (float)(w - 4), (float)(h - captionHeight), 6.0f, 6.0f, true, true, false, false);
    g.setColour (juce::Colour (0xff000000));
    g.fillPath (panel);
    g.setColour (juce::Colour (0xff3d3d3d));
    g.strokePath (panel, juce::PathStrokeType (3.0f));

    icon->drawWithin (g, juce::Rectangle<int> ((w - iconWidth) / 2, (h - captionHeight - iconHeight) / 2, iconWidth, iconHeight).toFloat(),
                      juce::RectanglePlacement::centred, 1.0f);
    if (windowIcon != nullptr)
        windowIcon->drawWithin (g, juce::Rectangle<float> ((float)(w - 38), 20.0f, 18.0f, 18.0f), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
ZantorSettings::WindowSettingsStore::WindowSettingsStore (ApplicationSettings& s)
    : settings (s)
{
    // This already runs `propertyChanged` below, which writes the same path back; `settings` must
    // therefore be set first, as the initialiser does.
    setValue ("lastZantorMediaPath", settings.lastZantorMediaPath.get());
}

// Runs for a change of any key but copies this one alone; another value put in the set stays in
// memory until it gets a line here.
void ZantorSettings::WindowSettingsStore::propertyChanged()
{
    settings.lastZantorMediaPath.set (getValue ("lastZantorMediaPath"));
}

ZantorSettings::ZantorSettings (Session& s, Property_Base<ZantorUIMode>& mode, ApplicationSettings& settings, DirectoryChooser* given)
    : session (s)
    , uiMode (mode)
    , applicationSettings (settings)
    , ownChooser (ownChooserUnless (given))
    , chooser (given != nullptr ? *given : *ownChooser)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const auto& look = tileLooks[i];
        tiles[i] = std::make_unique<Button> (ZantorSettingsIcons::make (look.icon), look.width, look.height,
                                             look.opensWindow ? ZantorSettingsIcons::make (Icon::windowIcon) : nullptr);
    }
    // `subPages` holds plain pointers beside the owning members. The order of the pushes is the
    // stacking order, as the pages are added as children in it further down.
    deviceConfig = std::make_unique<ZantorDeviceConfig> (session, deviceKey, uiMode);
    subPages.push_back (deviceConfig.get());
    autoSwitching = std::make_unique<ZantorAutoSwitching> (&session, &deviceKey, &applicationSettings);
    subPages.push_back (autoSwitching.get());
    streamProfiles = std::make_unique<ZantorStreamProfiles> (session, deviceKey, uiMode);
    subPages.push_back (streamProfiles.get());
    showButton = createShowButton (session, deviceKey, AppFonts::getFont (1.0f, 0), &chooser);
    mirrorProperty (showButton->windowShown, showWindowOpen);
    // The window gets `settingsStore` and `showWindowOpen` by reference, so both have to outlive
    // it.
    sceneBuilderWindow = std::make_unique<ZantorSceneBuilderWindow> (session, chooser, settingsStore, showWindowOpen);
    audioMixerWindow = std::make_unique<ZantorAudioMixerWindow> (session, chooser);

    setWantsKeyboardFocus (true);
    addAndMakeVisible (*showButton);
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        tiles[i]->setButtonText (juce::translate (tileLooks[i].caption));
        tiles[i]->addListener (this);
        addAndMakeVisible (*tiles[i]);
    }
    // Above the tiles, hidden until the mode next changes.
    for (auto* page : subPages)
        addChildComponent (*page);

    // Both handlers use the tiles and sub-pages without a null check, so they are connected once
    // everything exists.
    deviceBinding.followKeyChanges (deviceKey, [this] (UID key)
                                    { deviceChanged (key); });
    connections.emplace_back (uiMode.changed.connect ([this] (ZantorUIMode m)
                                                      { uiModeChanged (m); }));
}

ZantorSettings::~ZantorSettings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The windows go while the chooser, the settings store and `showWindowOpen` they were given
    // are still alive. The signals are cut next, so that no mode or key change can reach a deleted
    // sub-page.
    sceneBuilderWindow.reset();
    audioMixerWindow.reset();
    connections.clear();
    deviceBinding.stopFollowing();
    for (auto& tile : tiles)
        tile->removeListener (this);
    showButton.reset();
    streamProfiles.reset();
    autoSwitching.reset();
    deviceConfig.reset();
}

void ZantorSettings::deviceChanged (UID key)
{
    // Dropped before the key is looked at, so a switcher no longer shown can't change the tile,
    // even when no other takes its place.
    deviceBinding.clear();
    if (key == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (key);
    deviceBinding.connect (info.record.changed, [this] (bool)
                           { updateStreamProfilesTile(); });
    deviceBinding.connect (info.live.changed, [this] (bool)
                           { updateStreamProfilesTile(); });
    // The signals report later changes only; this call takes over the state the switcher is in
    // now. It reads `deviceKey`, not the `key` argument, so the property must already hold the new
    // key.
    updateStreamProfilesTile();
}

// Each change sets all the sub-pages, so the call that turns one on also turns the previous one
// off. Auto switching is driven through its `active` property instead of its visibility.
void ZantorSettings::uiModeChanged (ZantorUIMode m)
{
    deviceConfig->setVisible (isDeviceConfigMode (m));
    autoSwitching->active.set (m == ZantorUIMode::autoSwitching);
    streamProfiles->setVisible (m == ZantorUIMode::streamProfiles);
}

void ZantorSettings::updateStreamProfilesTile()
{
    const auto& info = session.getZantorInfo (deviceKey.get());
    const bool enabled = !info.record.get() && !info.live.get();
    auto& tile = getTile (Tile::streamProfiles);
    tile.setEnabled (enabled);
    // `paintButton` draws a disabled tile like an enabled one, so the alpha is what shows the
    // state.
    tile.setAlpha (enabled ? 1.0f : 0.35f);
}

void ZantorSettings::buttonClicked (juce::Button* button)
{
    if (button == &getTile (Tile::deviceConfiguration))
        uiMode.set (ZantorUIMode::video);
    else if (button == &getTile (Tile::autoSwitching))
        uiMode.set (ZantorUIMode::autoSwitching);
    else if (button == &getTile (Tile::streamProfiles))
        uiMode.set (ZantorUIMode::streamProfiles);
    else if (button == &getTile (Tile::sceneBuilder))
        openSceneBuilder();
    else if (button == &getTile (Tile::audioMixer))
        openAudioMixer();
}

void ZantorSettings::openSceneBuilder()
{
    // Set before the window is shown, and at each opening, because closing the window clears its
    // key. A window already open moves to the switcher shown here.
    sceneBuilderWindow->selectedDeviceUID.set (deviceKey.get());
    sceneBuilderWindow->showAndBringToFront (*this);
}

void ZantorSettings::openAudioMixer()
{
    audioMixerWindow->selectedDeviceUID.set (deviceKey.get());
    audioMixerWindow->showAndBringToFront (*this);
}

void ZantorSettings::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff212121), 0.0f, juce::Colour (0xff000000), (float)getHeight()));
    g.fillRect (getLocalBounds());
}

void ZantorSettings::resized()
{
    const auto bounds = getLocalBounds();
    for (auto* page : subPages)
        page->setBounds (bounds);

    showButton->setTopLeftPosition (getShowButtonArea().getPosition());
    // 21 + 55 + 21 puts the first row at y = 97.
    const int y0 = getShowButtonArea().getBottom() + 21;
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const auto place = tileLooks[i].gridPlace;
        // Stream Profiles at column 1, row 1 gets x = 18 + 281 = 299 and y = 97 + 206 = 303. The
        // full grid needs a page of 838 x 488.
        const juce::Rectangle<int> cell (18 + place.x * (tileWidth + 23), y0 + place.y * (tileHeight + 21), tileWidth, tileHeight);
        // A smaller page cuts the tiles at its edge: at a width of 800 the third column, from x =
        // 580, keeps 220 of its 258 pixels. A cell wholly outside becomes empty.
        tiles[i]->setBounds (cell.getIntersection (bounds));
    }
}
