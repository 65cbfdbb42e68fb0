/*
 * Builds one row per headphone output, with a number in the output's colour, a picker button and
 * three type buttons, and writes the user's choices to the Output record. Changes of the record
 * return through syncPropertyChanged, which finds the row by address and updates its look. A
 * picker click stores the row in selectedOutput, which tells the shared HeadphoneColorPicker the
 * output its slider writes to. Leaving high sensitivity passes through a warning dialog whose OK
 * button carries the pending write. Row i has the same index in the record, the labels, the
 * buttons and the popup boxes.
 */
#include "ui/console/config/HeadphonesConfig.h"

#include "devices/console/TdSyncOutput.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"
#include "ui/common/FaderLookAndFeels.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/console/config/ConfigIcons.h"
#include "ui/console/home/AudioSetupIcons.h"

#include <algorithm>

namespace
{
constexpr int highSensitivity = 1;
// Alpha 0xcc is 204, or 0.8 * 255, the opacity in the SVG texts. replaceColour swaps exact matches
// only, so the two must change together.
const juce::Colour iconBlack (0xcc000000u);

// These tables and typeIcons share one order, that of the type values 0 to 2.
constexpr const char* columnTitles[3] = {"Velk\nYorvel", "High\nSensitivity", "Low\nSensitivity"};
constexpr const char* typeDescriptions[3] = {" Velk Yorvel", " High Sensitivity", " Low Sensitivity"};
constexpr const char* typeAnnouncements[3] = {" Velk Yorvel ", " high sensitivity ", " low sensitivity "};

struct TypeIcon
{
    int width, height;
    const char* svg;
};

// The maker's model in its own greys; the two others black at 80 %, which the buttons recolour.
const TypeIcon typeIcons[3] = {
    {53, 66, R"(<svg xmlns="http://www.w3.org/2000/svg" width="53" height="66" viewBox="0 0 53 66"><path d="M6 44 V26 A20.5 20.5 0 0 1 47 26 V44" fill="none" stroke="#7A7A7A" stroke-width="5"/><rect x="0" y="36" width="14" height="26" rx="5" fill="#5A5A5A"/><rect x="39" y="36" width="14" height="26" rx="5" fill="#5A5A5A"/></svg>)"},
    {30, 44, R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="44" viewBox="0 0 30 44"><path d="M4 30 V16 A11 11 0 0 1 26 16 V30" fill="none" stroke="#000000" stroke-opacity="0.8" stroke-width="3"/><rect x="0" y="26" width="8" height="16" rx="3" fill="#000000" fill-opacity="0.8"/><rect x="22" y="26" width="8" height="16" rx="3" fill="#000000" fill-opacity="0.8"/></svg>)"},
    {44, 43, R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="43" viewBox="0 0 44 43"><path d="M5 30 V22 A17 17 0 0 1 39 22 V30" fill="none" stroke="#000000" stroke-opacity="0.8" stroke-width="4"/><rect x="0" y="24" width="12" height="19" rx="4" fill="#000000" fill-opacity="0.8"/><rect x="32" y="24" width="12" height="19" rx="4" fill="#000000" fill-opacity="0.8"/></svg>)"},
};
} // namespace

// The position in this list is also the picker's slider band. Adding or removing an entry means
// changing the slider range and the limits of 0 to 15 as well.
const std::array<juce::Colour, 16>& headphoneColourList()
{
    static const std::array<juce::Colour, 16> list{
        juce::Colour (0xffd43580u), juce::Colour (0xff59dd20u), juce::Colour (0xff00c0e0u), juce::Colour (0xfffdba0eu),
        juce::Colour (0xffdd1919u), juce::Colour (0xffff7a00u), juce::Colour (0xffffb800u), juce::Colour (0xffffe600u),
        juce::Colour (0xff7ecc00u), juce::Colour (0xff00b800u), juce::Colour (0xff00daa6u), juce::Colour (0xff00cbf8u),
        juce::Colour (0xff0047ffu), juce::Colour (0xff7000ffu), juce::Colour (0xffad00ffu), juce::Colour (0xffff00e5u)};
    return list;
}

// Compares the full value, alpha included. A colour off the list gives 0, the same as a match on
// the first entry, so the result alone does not tell whether it was found.
int headphoneColourIndex (juce::Colour colour)
{
    const auto& list = headphoneColourList();
    const auto found = std::find (list.begin(), list.end(), colour);
    return found == list.end() ? 0 : (int)(found - list.begin());
}

// ---- HeadphoneColorPicker ------------------------------------------------------------------------

HeadphoneColorPicker::HeadphoneColorPicker (TdSyncTypes::Output& record, Property_Base<int>& selected)
    : output (record)
    , selectedOutput (selected)
    , lookAndFeel (makeColorsSliderLookAndFeel())
{
    // Listens to every output because the selection can change; syncPropertyChanged ignores those
    // not selected.
    for (auto& headphone : output.headphones)
        listeners.listen (headphone.headphoneColour, *this);
    lookAndFeel->useHeadphoneColours();

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // One unit per colour: truncating the value gives the index, so 4.1 and 4.9 both mean entry 4.
    // The end stop 16.0 is limited to 15 where the value is read.
    slider.setRange (0.0, 16.0, 0.1);
    slider.setLookAndFeel (lookAndFeel.get());
    slider.addListener (this);
    addAndMakeVisible (slider);
}

HeadphoneColorPicker::~HeadphoneColorPicker()
{
    listeners.clear();
    slider.removeListener (this);
    // JUCE asserts when a LookAndFeel is destroyed while a component still uses it, so the slider
    // lets go of it here.
    slider.setLookAndFeel (nullptr);
}

// Puts the thumb in the middle of the colour's band: index 4 becomes 4.5, which reads back as
// entry 4.
void HeadphoneColorPicker::showColour (juce::Colour colour)
{
    // Shown only: a console colour off the list must not be replaced by the first entry.
    slider.setValue (headphoneColourIndex (colour) + 0.5, juce::dontSendNotification);
}

// Writes the colour under the thumb to the selected output. Dragging within the band of the colour
// already stored writes nothing, and neither does a selection out of range.
void HeadphoneColorPicker::sliderValueChanged (juce::Slider*)
{
    const int output_ = selectedOutput.get();
    if (output_ < 0 || output_ >= TdSyncTypes::Output::numHeadphones)
        return;

    const int k = (int)juce::jlimit (0.0, 15.0, slider.getValue());
    auto& colour = output.headphones[(size_t)output_].headphoneColour;
    if (headphoneColourList()[(size_t)k] != colour.get())
        colour.setAsync (headphoneColourList()[(size_t)k]);
}

// Moves the thumb only when its band shows another colour: if the user stopped at 4.9 and entry 4
// is reported back, it stays there instead of jumping to 4.5. A colour off the list puts the thumb
// at 0.5.
void HeadphoneColorPicker::syncPropertyChanged (SyncPropertyBase<juce::Colour>& property)
{
    const int output_ = selectedOutput.get();
    if (output_ < 0 || output_ >= TdSyncTypes::Output::numHeadphones || &property != &output.headphones[(size_t)output_].headphoneColour)
        return;

    const int k = (int)juce::jlimit (0.0, 15.0, slider.getValue());
    if (headphoneColourList()[(size_t)k] != property.get())
        showColour (property.get());
}

void HeadphoneColorPicker::resized()
{
    slider.setBounds (getLocalBounds());
}

void HeadphoneColorPicker::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (130), 0.0f, AppColours::get (128), (float)getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
}

// ---- HeadphoneColorPopup -------------------------------------------------------------------------

HeadphoneColorPopup::HeadphoneColorPopup (TdSyncTypes::Output& record, Property_Base<int>& selected)
    : juce::DialogWindow ("Color Selection Slider", AppColours::get (2), true, false)
    , picker (record, selected)
{
    // The base is told to close on Escape and to stay off the desktop, so the popup can live as a
    // child component of the page.
    setOpaque (false);
    setResizable (false, false);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setTitleBarButtonsRequired (0, false);
    setVisible (false);
    // The picker is a member, so the window must not own it; false keeps the popup from resizing
    // to fit it.
    setContentNonOwned (&picker, false);
}

HeadphoneColorPopup::~HeadphoneColorPopup()
{
    // Detaches the picker while it still exists, since members are destroyed before the
    // DialogWindow base.
    clearContentComponent();
}

// Escape leads here. The popup is only hidden and serves again at the next picker click.
void HeadphoneColorPopup::closeButtonPressed()
{
    setVisible (false);
}

void HeadphoneColorPopup::resized()
{
    // The base lays out its content first; the picker is then stretched over the whole popup, so
    // the order matters.
    juce::DialogWindow::resized();
    picker.setBounds (getLocalBounds());
}

// ---- HeadphoneTypeButton -------------------------------------------------------------------------

HeadphonesConfig::HeadphoneTypeButton::HeadphoneTypeButton (int buttonType)
    : juce::Button ({})
    , type (buttonType)
{
    setOpaque (false);
    if (type >= 0 && type < 3)
    {
        icon = makeConfigDrawable (typeIcons[type].svg);
        iconBox = {0, 0, typeIcons[type].width, typeIcons[type].height};
    }
    setSelected (false);
}

HeadphonesConfig::HeadphoneTypeButton::~HeadphoneTypeButton() = default;

void HeadphonesConfig::HeadphoneTypeButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    if (selected)
    {
        bottomColour = AppColours::get (112);
        topColour = ColourShading::towardsWhite (AppColours::get (112), 5.0f / 7.0f);
    }
    else
    {
        topColour = bottomColour = AppColours::get (119);
    }

    // Each swap looks for the colour the other state left, so repeating a state changes nothing:
    // the first false turns the black icon to colour 120, and a second finds no black left. Type 0
    // keeps its own greys.
    if (icon != nullptr && type != 0)
    {
        if (selected)
            icon->replaceColour (AppColours::get (120), iconBlack);
        else
            icon->replaceColour (iconBlack, AppColours::get (120));
    }
    repaint();
}

void HeadphonesConfig::HeadphoneTypeButton::resized()
{
    iconBox.setPosition (getWidth() / 2 - iconBox.getWidth() / 2, getHeight() / 2 - iconBox.getHeight() / 2);
}

void HeadphonesConfig::HeadphoneTypeButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    g.setColour (AppColours::get (120));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 9.0f);
    g.setGradientFill (juce::ColourGradient::vertical (topColour, 0.0f, bottomColour, h));
    g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, 9.0f);
    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// ---- PickerButton --------------------------------------------------------------------------------

HeadphonesConfig::PickerButton::PickerButton()
    : juce::Button ({})
    , icon (makeAudioSetupIcon (AudioSetupIcon::picker))
{
    setOpaque (false);
}

HeadphonesConfig::PickerButton::~PickerButton() = default;

// Zero hides the icon, not the button, which still takes clicks. The icon appears while the mouse
// is over the button or the row's number, the latter reported by the page through rowHovered.
float HeadphonesConfig::PickerButton::iconOpacity (bool mouseOver, bool down) const noexcept
{
    if (!mouseOver && !rowHovered)
        return 0.0f;
    return down ? 0.4f : 1.0f;
}

void HeadphonesConfig::PickerButton::resized()
{
    iconBox = {(getWidth() - 27) / 2, (getHeight() - 27) / 2, 27, 27};
}

void HeadphonesConfig::PickerButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (const float opacity = iconOpacity (highlighted || isMouseOver(), down); icon != nullptr && opacity > 0.0f)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, opacity);
}

// ---- HeadphonesConfig ----------------------------------------------------------------------------

HeadphonesConfig::HeadphonesConfig (TdSyncTypes::Output& record, Property_Base<bool>& enabled, int outputs)
    : output (record)
    , interfaceEnabled (enabled)
    , numOutputs (juce::jlimit (0, TdSyncTypes::Output::numHeadphones, outputs))
{
    // numOutputs is already limited to the headphones the record has, because the row loops index
    // them with it.
    CORVANE_ASSERT_MESSAGE_THREAD();
    warning = std::make_unique<TDDialogPopup> (0, &interfaceEnabled);
    colourPopup = std::make_unique<HeadphoneColorPopup> (output, selectedOutput);
    setOpaque (false);

    for (int c = 0; c < 3; ++c)
        titles[(size_t)c] = juce::translate (columnTitles[c]);

    auto icon = makeConfigWarningIcon();
    if (icon != nullptr)
        icon->replaceColour (AppColours::get (97), AppColours::get (117));
    auto& card = *warning->content;
    card.setIcon (std::move (icon));
    card.setTitle (juce::translate ("This will increase the headphone output. Please turn down your headphones first."));
    card.setButtonCount (1);
    card.setButton1Text (juce::translate ("OK"));
    card.setButton1Colour (AppColours::get (117));
    addChildComponent (*warning);

    // This brings only changes; rebuildOutputs applies the flag's present value to the buttons it
    // makes.
    accessibleConnection = interfaceEnabled.changed.connect ([this] (bool accessible)
                                                             { setButtonsAccessible (accessible); });
    // Type clicks, cancelWarning and a press outside the popup all hide it by emitting this
    // signal.
    closeConnection = closeColourPopup.connect ([this]
                                                { colourPopup->setVisible (false); });

    addChildComponent (*colourPopup);
    rebuildOutputs();
}

HeadphonesConfig::~HeadphonesConfig()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    closeConnection.disconnect();
    accessibleConnection.disconnect();
    typeListeners.clear();
    colourListeners.clear();
    for (auto& picker : pickerButtons)
        picker->removeListener (this);
}

// Replaces the buttons and fills every row. Each button is appended, so its place in the vector is
// its row number, which typeChanged, mouseMove and resized rely on.
void HeadphonesConfig::rebuildOutputs()
{
    for (auto& picker : pickerButtons)
        picker->removeListener (this);
    pickerButtons.clear();
    for (auto& column : typeButtons)
        column.clear();

    for (int i = 0; i < numOutputs; ++i)
    {
        auto& headphone = output.headphones[(size_t)i];
        typeListeners.listen (headphone.headphoneType, *this);
        colourListeners.listen (headphone.headphoneColour, *this);

        auto& number = numberLabels[(size_t)i];
        number.setText (juce::String (i + 1), juce::dontSendNotification);
        number.setFont (AppFonts::getFontWithPointHeight (47.0f, 0));
        number.setColour (juce::Label::textColourId, AppColours::get (64));
        number.setOpaque (false);
        number.setEditable (false);
        number.setJustificationType (juce::Justification::centred);
        // Passes the label's mouse events to the page as well, where mouseMove lights the row's
        // picker icon and mouseDown closes the popup.
        number.addMouseListener (this, false);
        addAndMakeVisible (number);

        auto picker = std::make_unique<PickerButton>();
        picker->setDescription (juce::translate ("Headphones channel ") + juce::String (i + 1) + juce::translate (" color picker"));
        picker->addListener (this);
        addAndMakeVisible (*picker);
        pickerButtons.push_back (std::move (picker));

        const auto channelText = juce::translate ("Headphones channel ") + juce::String (i + 1);
        for (int t = 0; t < 3; ++t)
        {
            auto button = std::make_unique<HeadphoneTypeButton> (t);
            // High sensitivity is written at once; the two other types go through requestType,
            // which may ask first.
            if (t == highSensitivity)
                button->onClick = [this, i]
                {
                    closeColourPopup();
                    output.headphones[(size_t)i].headphoneType.setAsync (HeadphonesType (highSensitivity));
                };
            else
                button->onClick = [this, i, t]
                { requestType (i, t); };
            button->setDescription (channelText + juce::translate (typeDescriptions[t]));
            addAndMakeVisible (*button);
            typeButtons[(size_t)t].push_back (std::move (button));
        }

        // Must follow the creation of the row's three type buttons, which typeChanged indexes.
        // False, because a first display is not a change to announce.
        typeChanged (i, false);
        colourChanged (i);
    }

    setButtonsAccessible (interfaceEnabled.get());
    // The new buttons have no bounds yet, and no size change need follow to trigger a layout.
    resized();
}

void HeadphonesConfig::requestType (int i, int type)
{
    closeColourPopup();
    if (i < 0 || i >= numOutputs)
        return;

    // The reference leads into the record, not the page, so the pending action keeps to this
    // output.
    auto& property = output.headphones[(size_t)i].headphoneType;
    // Going from type 2 to 0 is written at once; going from 1 to 0 or 2 waits for the dialog.
    if ((int)property.get() != highSensitivity || type == (int)property.get())
    {
        property.setAsync (HeadphonesType (type));
        return;
    }

    // Leaving high sensitivity raises the level: only after "OK".
    warning->content->onButton1 ([&property, type]
                                 { property.setAsync (HeadphonesType (type)); });
    warning->visibility (true);
}

void HeadphonesConfig::cancelWarning()
{
    // The pending write is dropped before the dialog is hidden, so hiding cannot lead to it.
    warning->content->clearButton1Callback();
    if (warning->isVisible())
        warning->visibility (false);
    closeColourPopup();
}

// Opens the colour popup at the clicked picker's row. The row is stored in selectedOutput before
// the popup shows, so that a drag writes to this output. Placing the thumb sends no notification,
// so opening the popup writes no colour.
void HeadphonesConfig::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < (int)pickerButtons.size(); ++i)
    {
        if (pickerButtons[(size_t)i].get() != button)
            continue;

        if (selectedOutput.get() != i)
            selectedOutput.set (i);
        colourPopup->setBounds (popupBoxes[(size_t)i]);
        resized();
        colourPopup->getPicker().showColour (output.headphones[(size_t)i].headphoneColour.get());
        colourPopup->setVisible (true);
        return;
    }
}

// One listener serves all rows, so the address tells which one changed. Changes that arrive here
// are announced, whether or not they began with a click on this page.
void HeadphonesConfig::syncPropertyChanged (SyncPropertyBase<HeadphonesType>& property)
{
    for (int i = 0; i < numOutputs; ++i)
        if (&property == &output.headphones[(size_t)i].headphoneType)
            typeChanged (i, true);
}

void HeadphonesConfig::syncPropertyChanged (SyncPropertyBase<juce::Colour>& property)
{
    for (int i = 0; i < numOutputs; ++i)
        if (&property == &output.headphones[(size_t)i].headphoneColour)
            colourChanged (i);
}

// Lights the button of the current type and clears the others in the row. A value outside 0 to 2
// lights none, and the announcement then leaves the type out.
void HeadphonesConfig::typeChanged (int i, bool announce)
{
    const int value = (int)output.headphones[(size_t)i].headphoneType.get();
    for (int t = 0; t < 3; ++t)
        typeButtons[(size_t)t][(size_t)i]->setSelected (t == value);

    if (announce && isShowing())
    {
        juce::String text = "Headphones channel " + juce::String (i + 1);
        if (value >= 0 && value < 3)
            text += typeAnnouncements[value];
        AccessibilityAnnouncer::announce (text + " selected");
    }
}

void HeadphonesConfig::colourChanged (int i)
{
    numberLabels[(size_t)i].setColour (juce::Label::textColourId, output.headphones[(size_t)i].headphoneColour.get());
    repaint();
}

void HeadphonesConfig::setButtonsAccessible (bool accessible)
{
    for (auto& column : typeButtons)
        for (auto& button : column)
            button->setAccessible (accessible);
    for (auto& picker : pickerButtons)
        picker->setAccessible (accessible);
}

// Events come from the page itself or from a number label, so the position is converted to page
// coordinates, which the popup's bounds use.
void HeadphonesConfig::mouseDown (const juce::MouseEvent& e)
{
    if (colourPopup->isVisible() && !colourPopup->getBounds().contains (e.getEventRelativeTo (this).getPosition()))
        closeColourPopup();
}

// Marks the picker whose number is under the mouse and clears the others. rowHovered is a plain
// flag, so the page is repainted, which redraws the buttons on it too.
void HeadphonesConfig::mouseMove (const juce::MouseEvent& e)
{
    const auto at = e.getEventRelativeTo (this).getPosition();
    for (int i = 0; i < (int)pickerButtons.size(); ++i)
        pickerButtons[(size_t)i]->rowHovered = numberLabels[(size_t)i].getBounds().contains (at);
    repaint();
}

void HeadphonesConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    warning->setBounds (0, 0, w, h);

    const int header = juce::jmin (h, 77);
    const int c0 = juce::jmin (w, 138);
    int rest = w - c0;
    // Hands out the width from left to right until none is left. At w = 600 the columns start at
    // 138, 291 and 444, each 130 wide; at w = 400 the second gets 109 and the third 0.
    const auto take = [&rest] (int wanted)
    {
        const int got = juce::jmax (0, juce::jmin (rest, wanted));
        rest -= got;
        return got;
    };
    const int col1 = take (130), gap1 = take (23), col2 = take (130), gap2 = take (23), col3 = take (130);
    const int columnX[3] = {c0, c0 + col1 + gap1, c0 + col1 + gap1 + col2 + gap2};
    const int columnW[3] = {col1, col2, col3};

    for (int j = 0; j < 3; ++j)
        titleBoxes[(size_t)j] = {columnX[j] + 10, 0, juce::jmax (0, columnW[j] - 20), header};

    // With c0 at 138, half is 69 and third 46: the picker takes 23 to 69 and the number 69 to 115.
    const int half = c0 / 2;
    const int third = (2 * half) / 3;
    int y = header;
    for (int i = 0; i < numOutputs; ++i)
    {
        // Full rows start at 77, 186, 295 and 404. When the height runs out the last ones shrink:
        // at h = 300 the third row gets 5 and the fourth 0.
        const int rowHeight = juce::jmax (0, juce::jmin (h - y, 89));
        const int labelX = c0 - half;
        numberLabels[(size_t)i].setBounds (labelX, y, juce::jmin (half, third), rowHeight);
        const int pickerW = juce::jmin (labelX, third);
        pickerButtons[(size_t)i]->setBounds (labelX - pickerW, y, pickerW, rowHeight);
        for (int t = 0; t < 3; ++t)
            typeButtons[(size_t)t][(size_t)i]->setBounds (columnX[t], y, columnW[t], rowHeight);
        // The popup overlaps the lowest quarter of its row: the first one starts at 77 + 89 - 22 =
        // 144 and ends at 179, above the second row at 186.
        popupBoxes[(size_t)i] = {0, y + rowHeight - rowHeight / 4, w, 35};

        y += rowHeight;
        if (i + 1 < numOutputs)
            y += juce::jmax (0, juce::jmin (h - y, 20));
    }

    // The buttons' descriptions already hold the channel number, so accessibility clients need not
    // meet the labels too.
    for (auto& number : numberLabels)
        number.setAccessible (false);
}

void HeadphonesConfig::paint (juce::Graphics& g)
{
    g.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    g.setColour (AppColours::get (64));
    for (int j = 0; j < 3; ++j)
        g.drawFittedText (titles[(size_t)j], titleBoxes[(size_t)j], juce::Justification::centred, 2);
}

// Four rows, one for each of the first four outputs of the record.
HeadphonesConfigHalvex::HeadphonesConfigHalvex (TdSyncTypes::Output& record, Property_Base<bool>& enabled)
    : HeadphonesConfig (record, enabled, 4)
{
}

// Two rows; further outputs of the record get none.
HeadphonesConfigBrisko::HeadphonesConfigBrisko (TdSyncTypes::Output& record, Property_Base<bool>& enabled)
    : HeadphonesConfig (record, enabled, 2)
{
}
