/*
 * Builds the settings page from six caption-and-control rows and keeps its controls in step with
 * the stored settings. A control's listener callback writes a setting; the setting's changed
 * signal then leads back to a show or refill method that updates the control. Those methods change
 * controls without notification, which keeps the loop from feeding itself. The output device row
 * also follows the device watcher, since its list and its fallback choice come from there. The
 * firmware and factory reset buttons only fire signals handed in by the owner. The page must live
 * and be used on the message thread.
 */
#include "ui/settings/AppSettings.h"

#include "core/ApplicationSettings.h"
#include "core/OutputDeviceWatcher.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/AppVersion.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/common/FillComponent.h"

#include <cstring>

namespace
{
// A chip with an arrow up into it, drawn black and whitened after parsing.
const char* const appSettingsFirmwareSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="73" height="73" viewBox="0 0 73 73">
<rect x="0" y="0" width="73" height="73" fill="#000000" fill-opacity="0"/>
<path fill="#000000" d="M18 14h37a4 4 0 0 1 4 4v37a4 4 0 0 1-4 4H18a4 4 0 0 1-4-4V18a4 4 0 0 1 4-4zm2 6v33h33V20z"/>
<path fill="#000000" d="M24 2h5v10h-5zM34 2h5v10h-5zM44 2h5v10h-5zM24 61h5v10h-5zM34 61h5v10h-5zM44 61h5v10h-5z"/>
<path fill="#000000" d="M2 24h10v5H2zM2 34h10v5H2zM2 44h10v5H2zM61 24h10v5H61zM61 34h10v5H61zM61 44h10v5H61z"/>
<path fill="#000000" d="M36.5 24 47 35h-7v12h-7V35h-7z"/>
</svg>)svg";

// A circular arrow going back round, drawn black and whitened after parsing.
const char* const appSettingsFactoryResetSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="14" viewBox="0 0 12 14">
<rect x="0" y="0" width="12" height="14" fill="#000000" fill-opacity="0"/>
<path fill="#000000" d="M6 2V0L2.5 3 6 6V4a4 4 0 1 1-4 4H0a6 6 0 1 0 6-6z"/>
</svg>)svg";

// A folder with a blue-to-cyan gradient.
const char* const appSettingsFolderSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="20" viewBox="0 0 19 20">
<defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6fb6ff"/><stop offset="1" stop-color="#3d8ae4"/></linearGradient></defs>
<path fill="url(#f)" d="M0 4a1 1 0 0 1 1-1h6l2 2h9a1 1 0 0 1 1 1v12a1 1 0 0 1-1 1H1a1 1 0 0 1-1-1z"/>
</svg>)svg";

// A white cross.
const char* const appSettingsClearSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12" viewBox="0 0 12 12">
<path d="M1 1L11 11M11 1L1 11" stroke="#ffffff" stroke-width="2" fill="none"/>
</svg>)svg";

/** Returns a drawable of an SVG picture as drawn. */
std::unique_ptr<juce::Drawable> appSettingsIcon (const char* svg)
{
    // The parse returns null for a picture it can't read; the assert reports that in debug builds
    // only. The length leaves out the terminating zero.
    auto icon = juce::Drawable::createFromImageData (svg, std::strlen (svg));
    jassert (icon != nullptr);
    return icon;
}

/** Gives a caption the rows' look: bold 14 points, right-justified, white. */
void appSettingsCaption (juce::Label& caption, const juce::String& text, bool accessible)
{
    // A caption that is not accessible is hidden from screen readers.
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    caption.setJustificationType (juce::Justification::centredRight);
    caption.setColour (juce::Label::textColourId, AppColours::get (64));
    caption.setAccessible (accessible);
}

/** Returns a white icon from a black SVG picture. */
std::unique_ptr<juce::Drawable> appSettingsWhiteIcon (const char* svg)
{
    // The replacement matches a fill by its whole colour, alpha included, so the fully transparent
    // rectangle behind each picture stays transparent while the opaque black paths turn white.
    auto icon = juce::Drawable::createFromImageData (svg, std::strlen (svg));
    jassert (icon != nullptr);
    icon->replaceColour (AppColours::get (0), AppColours::get (1));
    return icon;
}

/** Palette colour 14 with red, green and blue each at 5/7, truncated. */
juce::Colour appSettingsButtonColour()
{
    // The products are computed as int, so they can't overflow a byte before the division. A
    // channel of 255 gives 1275 / 7 = 182, and one of 100 gives 500 / 7 = 71. The three-channel
    // constructor makes the result opaque whatever alpha the palette colour has.
    const auto base = AppColours::get (14);
    return juce::Colour ((juce::uint8) (base.getRed() * 5 / 7), (juce::uint8) (base.getGreen() * 5 / 7), (juce::uint8) (base.getBlue() * 5 / 7));
}
} // namespace

// The settings, watcher, signals and chooser are held by reference and must outlive the page.
// Controls are made first, signals connected next and current values shown last, because the
// connected handlers dereference the clear button and the firmware toggle.
AppSettings::AppSettings (ApplicationSettings& applicationSettings, OutputDeviceWatcher& watcher,
                          sigslot::signal<>& firmwareWindowSignal, sigslot::signal<>& factoryResetWindowSignal, DirectoryChooser& chooser)
    : settings (applicationSettings)
    , outputDevices (watcher)
    , openFirmwareWindow (firmwareWindowSignal)
    , openFactoryResetWindow (factoryResetWindowSignal)
    , directoryChooser (chooser)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Added before every other child so that it lies behind the rows; a later place in the child
    // order would cover them.
    rowsBackground = std::make_unique<FillComponent> (AppColours::get (14), FillComponent::rectangle, 3.0f);
    addAndMakeVisible (*rowsBackground);

    // Holds references to the members, so filling a row in the loop fills the page's own caption
    // and button.
    struct Row
    {
        juce::Label& caption;
        std::unique_ptr<ColouredDrawableButton>& button;
        const char* captionText;
        const char* description;
        const char* svg;
    };
    // The entries follow the order from top to bottom that resized() uses for rows 0 and 1.
    // Caption and description are separate translation keys, which may differ, as in the second
    // row.
    const Row rows[] = {{firmwareCaption, firmwareButton, "Available Firmware", "Available Firmware", appSettingsFirmwareSvg},
                        {factoryResetCaption, factoryResetButton, "FACTORY_RESET", "Factory Reset", appSettingsFactoryResetSvg}};

    const auto buttonColour = appSettingsButtonColour();
    for (const auto& row : rows)
    {
        row.caption.setText (juce::translate (row.captionText), juce::dontSendNotification);
        row.caption.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
        row.caption.setJustificationType (juce::Justification::centredRight);
        row.caption.setColour (juce::Label::textColourId, AppColours::get (64));
        row.caption.setAccessible (false);
        addAndMakeVisible (row.caption);

        row.button = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape);
        // The button takes ownership of two drawables, so the second must be a real copy made
        // before the first is moved away.
        auto icon = appSettingsWhiteIcon (row.svg);
        auto copy = icon->createCopy();
        setRecolouredButtonImages (*row.button, std::move (icon), std::move (copy), juce::Colours::transparentBlack,
                                   juce::Colours::transparentBlack, juce::Colours::transparentBlack);
        row.button->setColours (buttonColour, buttonColour, buttonColour, AppColours::get (14));
        row.button->imageIndent.set (0.28f);
        row.button->setDescription (juce::translate (row.description));
        row.button->addListener (this);
        addAndMakeVisible (*row.button);
    }

    // Row 3: the output device.
    appSettingsCaption (monitorOutCaption, juce::translate ("MONITOR_OUT"), false);
    addAndMakeVisible (monitorOutCaption);
    monitorOutBox.setColour (juce::ComboBox::backgroundColourId, AppColours::get (29));
    monitorOutBox.setColour (juce::ComboBox::buttonColourId, AppColours::get (43));
    monitorOutBox.setColour (juce::ComboBox::arrowColourId, AppColours::get (29));
    monitorOutBox.setColour (juce::ComboBox::outlineColourId, AppColours::get (2));
    monitorOutBox.setJustificationType (juce::Justification::centredLeft);
    monitorOutBox.setDescription (juce::translate ("Monitor Output"));
    monitorOutBox.addListener (this);
    addAndMakeVisible (monitorOutBox);

    // Row 4: the recordings folder.
    appSettingsCaption (localRecordingsCaption, juce::translate ("Local Recordings:"), true);
    addAndMakeVisible (localRecordingsCaption);
    localRecordingsPath.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    localRecordingsPath.setColour (juce::Label::textColourId, AppColours::get (1).withAlpha ((juce::uint8)0xcc));
    localRecordingsPath.setColour (juce::Label::backgroundColourId, AppColours::get (0).withAlpha ((juce::uint8)0xe6));
    // Clicks on the path would otherwise go to the label alone. The second argument also passes on
    // clicks that land on children of the label; mouseDown() sorts them out.
    localRecordingsPath.addMouseListener (this, true);
    addAndMakeVisible (localRecordingsPath);
    // The drawable is a temporary that dies at the end of this statement; this works because a
    // JUCE DrawableButton keeps its own copy of the image.
    chooseFolderButton.setImages (appSettingsIcon (appSettingsFolderSvg).get());
    chooseFolderButton.setDescription (juce::translate ("Please select the directory to use"));
    chooseFolderButton.addListener (this);
    addAndMakeVisible (chooseFolderButton);
    clearFolderButton = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape);
    {
        // The cross is already drawn in white, so it takes the plain icon and not the whitening
        // one.
        auto icon = appSettingsIcon (appSettingsClearSvg);
        auto copy = icon->createCopy();
        setRecolouredButtonImages (*clearFolderButton, std::move (icon), std::move (copy), juce::Colours::transparentBlack,
                                   juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    }
    clearFolderButton->setColours (juce::Colour (0xffa32929), juce::Colour (0xffa32929), AppColours::get (14), AppColours::get (14));
    clearFolderButton->imageIndent.set (0.3f);
    clearFolderButton->setDescription (juce::translate ("Clear"));
    clearFolderButton->addListener (this);
    addAndMakeVisible (*clearFolderButton);

    // Rows 5 and 6: the version and the optional firmware.
    appSettingsCaption (versionCaption, juce::translate ("App Version:"), false);
    addAndMakeVisible (versionCaption);
    versionText.setText (getAppVersionString(), juce::dontSendNotification);
    versionText.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    versionText.setJustificationType (juce::Justification::centredLeft);
    versionText.setColour (juce::Label::textColourId, AppColours::get (64));
    versionText.setAccessible (false);
    addAndMakeVisible (versionText);
    optionalFirmwareToggle = std::make_unique<juce::ToggleButton>();
    optionalFirmwareToggle->setAccessible (false);
    optionalFirmwareToggle->addListener (this);
    addAndMakeVisible (*optionalFirmwareToggle);
    appSettingsCaption (optionalFirmwareCaption, juce::translate ("Optional Firmware Updates"), false);
    addAndMakeVisible (optionalFirmwareCaption);

    // The lambdas capture the bare page pointer, so the connections are kept in a member that the
    // destructor clears.
    connections.emplace_back (settings.LocalContentsPath.changed.connect ([this] (const juce::String& path)
                                                                          { showLocalRecordingsPath (path); }));
    // The default device matters even when another one is stored, since the box falls back to it
    // when the stored device is absent.
    connections.emplace_back (outputDevices.defaultDevice.changed.connect ([this] (const juce::String&)
                                                                           { refillOutputDevices(); }));
    connections.emplace_back (settings.OutputDevice.changed.connect ([this] (const juce::String&)
                                                                     { refillOutputDevices(); }));
    connections.emplace_back (outputDevices.devicesChanged.connect ([this]
                                                                    { onOutputDevicesChanged(); }));
    connections.emplace_back (settings.DontCheckManifest.changed.connect ([this] (bool dontCheck)
                                                                          { showOptionalFirmware (dontCheck); }));
    // The signals report later changes, so the values that are already stored are shown once by
    // hand.
    showLocalRecordingsPath (settings.LocalContentsPath.get());
    refillOutputDevices();
    showOptionalFirmware (settings.DontCheckManifest.get());
}

AppSettings::~AppSettings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Disconnecting comes first so that no setting or device change can call into the page while
    // it is being taken apart.
    connections.clear();
    localRecordingsPath.removeMouseListener (this);
    firmwareButton->removeListener (this);
    factoryResetButton->removeListener (this);
    monitorOutBox.removeListener (this);
    chooseFolderButton.removeListener (this);
    clearFolderButton->removeListener (this);
    optionalFirmwareToggle->removeListener (this);
}

// A JUCE toggle button has already flipped when this runs, so its state is the new one. The
// setting has the opposite sense: ticking the box stores false, unticking stores true. Clearing
// the folder stores an empty path, and the label and the clear button follow through the setting's
// changed signal.
void AppSettings::buttonClicked (juce::Button* button)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The shell opens the windows; the page only asks.
    if (button == firmwareButton.get())
        openFirmwareWindow();
    else if (button == factoryResetButton.get())
        openFactoryResetWindow();
    else if (button == &chooseFolderButton)
        chooseFolder();
    else if (button == clearFolderButton.get())
        settings.LocalContentsPath.set ({});
    else if (button == optionalFirmwareToggle.get())
        settings.DontCheckManifest.set (!optionalFirmwareToggle->getToggleState());
}

// Refills are silent, so what arrives here is a choice made in the box. The name is stored and not
// the item id, because ids are list positions and shift when devices come and go.
void AppSettings::comboBoxChanged (juce::ComboBox* box)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (box == &monitorOutBox)
        settings.OutputDevice.set (monitorOutBox.getText());
}

// An open popup list is not a child of the page and would otherwise stay on screen after the page
// is hidden.
void AppSettings::visibilityChanged()
{
    if (!isVisible() && monitorOutBox.isPopupActive())
        monitorOutBox.hidePopup();
}

// Receives clicks on the page's own background as well as those forwarded from the path label, so
// the origin is checked before the chooser opens.
void AppSettings::mouseDown (const juce::MouseEvent& e)
{
    if (e.originalComponent == &localRecordingsPath || localRecordingsPath.isParentOf (e.originalComponent))
        chooseFolder();
}

void AppSettings::chooseFolder()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The answer comes through a callback that may run after the page is gone; the safe pointer
    // turns null then, where a captured this would dangle.
    juce::Component::SafePointer<AppSettings> page (this);
    directoryChooser.chooseDirectory (juce::translate ("Please select the directory to use"),
                                      juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                      [page] (const juce::File& chosen)
                                      {
                                          // A cancelled chooser answers with no file.
                                          if (page != nullptr && chosen != juce::File())
                                              page->settings.LocalContentsPath.set (chosen.getFullPathName());
                                      });
}

void AppSettings::showLocalRecordingsPath (const juce::String& path)
{
    // With an empty path there is nothing to clear, so the button is disabled and the label goes
    // blank.
    clearFolderButton->setEnabled (path.isNotEmpty());
    localRecordingsPath.setText (path, juce::dontSendNotification);
}

// Rebuilds the list and picks the stored device, else the default, else nothing. Ids are list
// index plus one, because 0 means no selection in a JUCE combo box. With names "", "A", "B" the
// items get ids 2 and 3; a stored "B" selects 3, while a stored "C" with default "A" selects 2.
void AppSettings::refillOutputDevices()
{
    // Clearing with a notification would reach comboBoxChanged() and overwrite the stored device.
    monitorOutBox.clear (juce::dontSendNotification);
    const auto names = outputDevices.getOutputDeviceNames();
    // Must skip empty names and number the rest just as the filling loop below does, or the wrong
    // item would be selected. If a name occurs twice, the first one wins.
    const auto itemOf = [&names] (const juce::String& name)
    {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].isNotEmpty() && names[i] == name)
                return i + 1;
        return 0;
    };

    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            monitorOutBox.addItem (names[i], i + 1);

    // Showing is not choosing: a missing stored device is shown as the default but stays
    // stored, so nothing is written from here.
    int selected = itemOf (settings.OutputDevice.get());
    if (selected == 0)
        selected = itemOf (outputDevices.defaultDevice.get());
    // When neither device is in the list, the box is left without a selection.
    if (selected != 0)
        monitorOutBox.setSelectedId (selected, juce::dontSendNotification);
}

// A popup that is already open still shows the old list, and its ids are positions in that list.
// Choosing from it after the refill could select another device or none, so it is closed.
void AppSettings::onOutputDevicesChanged()
{
    refillOutputDevices();
    if (monitorOutBox.isPopupActive())
        monitorOutBox.hidePopup();
    monitorOutBox.repaint();
}

void AppSettings::showOptionalFirmware (bool dontCheck)
{
    // Inverts the setting: dontCheck true shows the box unticked. Notifying here would call
    // buttonClicked() and write the setting again.
    optionalFirmwareToggle->setToggleState (!dontCheck, juce::dontSendNotification);
}

void AppSettings::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
    const auto font = AppFonts::getFontWithPointHeight (28.0f, 1);
    const auto text = juce::translate ("Settings");
    g.setColour (AppColours::get (6));
    g.setFont (font);
    // The width is rounded up so that a fraction of a pixel doesn't make the title end in an
    // ellipsis.
    g.drawText (text, juce::Rectangle<float> (32.0f, 24.0f, std::ceil (font.getStringWidthFloat (text)), font.getHeight()),
                juce::Justification::centredLeft, true);
}

// Rows count from 0. With enough height, row 2 starts at headerHeight + headerGap + 2 x (rowHeight
// + rowGap). On a short page the row that meets the bottom edge is cut and later ones have height
// 0, so no row reaches below the page.
juce::Rectangle<int> AppSettings::getRowBounds (int row) const
{
    // Each step takes its part of what height remains.
    auto rest = getLocalBounds();
    rest.removeFromTop (juce::jmin (rest.getHeight(), headerHeight));
    rest.removeFromTop (juce::jmin (rest.getHeight(), headerGap));
    juce::Rectangle<int> bounds;
    for (int i = 0; i <= row; ++i)
    {
        if (i > 0)
            rest.removeFromTop (juce::jmin (rest.getHeight(), rowGap));
        bounds = rest.removeFromTop (juce::jmin (rest.getHeight(), rowHeight));
    }
    return bounds;
}

void AppSettings::resized()
{
    const int w = getWidth();
    // Splits the width into caption, gap and controls, each limited to what is left. A page
    // narrower than captionWidth gives c = w, controlX = w and r = 0, so none of the three goes
    // negative.
    const int c = juce::jmin (w, captionWidth);
    const int controlX = c + juce::jmin (w - c, controlGap);
    const int r = w - controlX;

    const std::pair<juce::Label*, ColouredDrawableButton*> iconRows[] = {{&firmwareCaption, firmwareButton.get()},
                                                                         {&factoryResetCaption, factoryResetButton.get()}};
    for (int i = 0; i < 2; ++i)
    {
        const auto row = getRowBounds (i);
        iconRows[i].first->setBounds (row.withX (0).withWidth (c));
        // The button keeps its full size and is centred on the space it has. If iconButtonSize
        // were 30 and r only 20, the offset would be (20 - 30) / 2 = -5, overhanging equally on
        // both sides.
        iconRows[i].second->setBounds (c + controlGap + (juce::jmin (r, iconButtonSize) - iconButtonSize) / 2,
                                       row.getY() + (rowHeight - iconButtonSize) / 2, iconButtonSize, iconButtonSize);
    }

    // Keeps a strip as wide as a caption free at the right, which the folder buttons in row 4 use.
    // If r is no more than captionWidth, the fields have width 0.
    const int fieldWidth = r - juce::jmin (r, captionWidth);
    const int fieldHeight = 29;
    // Centres on the nominal rowHeight, not the row's actual height, so controls in a cut row keep
    // their offset from its top. A row height of 40 and a field of 29 would give 11 / 2 = 5.
    const auto centredY = [] (juce::Rectangle<int> row, int height)
    { return row.getY() + (rowHeight - height) / 2; };

    const auto row3 = getRowBounds (2);
    monitorOutCaption.setBounds (row3.withX (0).withWidth (c));
    monitorOutBox.setBounds (controlX, centredY (row3, fieldHeight), fieldWidth, fieldHeight);

    const auto row4 = getRowBounds (3);
    localRecordingsCaption.setBounds (row4.withX (0).withWidth (c));
    const int u = fieldWidth;
    const int v = juce::jmin (r, u);
    localRecordingsPath.setBounds (controlX + (v - u) / 2, centredY (row4, fieldHeight), u, fieldHeight);
    int rest = r - v;
    int x = controlX + v;
    // Lays out the folder button, then the clear button, taking a gap and a slot for each from the
    // remaining width. With 100 left, a gap of 10 and a size of 30, they start 10 and 50 pixels
    // after the field and leave 20. Once the width runs out, the slot shrinks to 0 and the button
    // is centred on its edge.
    for (juce::Component* button : {(juce::Component*)&chooseFolderButton, (juce::Component*)clearFolderButton.get()})
    {
        const int gap = juce::jmin (rest, controlGap);
        x += gap;
        rest -= gap;
        const int slot = juce::jmin (rest, iconButtonSize);
        button->setBounds (x + (slot - iconButtonSize) / 2, centredY (row4, iconButtonSize), iconButtonSize, iconButtonSize);
        x += slot;
        rest -= slot;
    }

    const auto row5 = getRowBounds (4);
    versionCaption.setBounds (row5.withX (0).withWidth (c));
    versionText.setBounds (controlX, centredY (row5, fieldHeight), fieldWidth, fieldHeight);
    const auto row6 = getRowBounds (5);
    optionalFirmwareCaption.setBounds (row6.withX (0).withWidth (c));
    optionalFirmwareToggle->setBounds (controlX, centredY (row6, fieldHeight), fieldWidth, fieldHeight);

    // The band behind the rows reaches up to 20 pixels below the last one.
    const int lastBottom = getRowBounds (rowCount - 1).getBottom();
    // The extra strip shrinks when the page ends sooner. With the last row ending at 400 and a
    // height of 410, it is 10 pixels, so the band stops at the page's bottom edge.
    const int below = juce::jmin (getHeight() - lastBottom, headerGap);
    const int top = juce::jmin (getHeight(), headerHeight);
    // On a page shorter than the header, top and lastBottom both equal the page height, and the
    // band's height comes out as 0.
    rowsBackground->setBounds (0, top, w, juce::jmax (0, lastBottom + below - top));
}
