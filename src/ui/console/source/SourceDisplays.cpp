/*
 * Draws two displays for digital sources. The first shows an icon above a hint, which for
 * Bluetooth gives way to the connected device's name. The second shows a coloured tile with the
 * picture and name of a recognised hosted device, and otherwise uncovers a nested display of the
 * first type. Hints are built once at construction, while change callbacks store new state and ask
 * for a repaint, and paint works from that state and the areas set in resized.
 */
#include "ui/console/source/SourceDisplays.h"

#include "core/DeviceImages.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/source/SourceSetupPictures.h"

namespace
{
constexpr int bluetoothKind = 10;
constexpr float hintPoints = 14.0f;

// A null second line means a one-line hint, and a null first line means no hint at all. The bold
// flag affects the first line alone.
struct HintLines
{
    const char* first;
    const char* second;
    bool firstBold;
};

// The texts are returned untranslated because they serve as lookup keys; makeHint translates them.
// A kind not listed gets an empty hint.
HintLines hintLinesOf (int kind)
{
    switch (kind)
    {
    case 2:
        return {"Headset", nullptr, false};
    case 7:
        return {"Select Halvex Main as the output", "device on your computer", false};
    case 8:
        return {"Select Halvex Chat as the output", "device on your computer", false};
    case 9:
        return {"Select Halvex Secondary as the", "output device on your computer", false};
    case bluetoothKind:
        return {"No Device Connected", "Discoverable as HALVEX", true};
    case 12:
        return {"Select Halvex Game as the output", "device on your computer", false};
    case 13:
        return {"Select Halvex Music as the output", "device on your computer", false};
    case 14:
        return {"Select Halvex Virtual A as the output", "device on your computer", false};
    case 15:
        return {"Select Halvex Virtual B as the output", "device on your computer", false};
    default:
        return {nullptr, nullptr, false};
    }
}
} // namespace

DigitalSourceDisplay::DigitalSourceDisplay (int kind, std::unique_ptr<juce::Drawable> iconToOwn, TdSyncTypes::Network& networkRecord)
    : sourceKind (kind)
    , icon (std::move (iconToOwn))
    , network (networkRecord)
    , hint (makeHint (kind))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);
    // The hint also serves as the accessible description. It is set once, so it stays the same
    // when a device name replaces the hint on screen.
    setDescription (hint.getText());

    // The name shows from the next change on; what was there before stays unread.
    if (sourceKind == bluetoothKind)
        addressListener.listen (network.btConnectedAddress, *this);
}

DigitalSourceDisplay::~DigitalSourceDisplay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

juce::AttributedString DigitalSourceDisplay::makeHint (int kind)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    const auto lines = hintLinesOf (kind);

    if (lines.first == nullptr)
        return text;

    const auto colour = AppColours::get (64);
    text.append (juce::translate (lines.first), AppFonts::getFontWithPointHeight (hintPoints, lines.firstBold ? 1 : 0), colour);

    if (lines.second != nullptr)
    {
        // The line break is appended by itself, so that each line is translated under its own key.
        text.append ("\n", AppFonts::getFontWithPointHeight (hintPoints, 0), colour);
        text.append (juce::translate (lines.second), AppFonts::getFontWithPointHeight (hintPoints, 0), colour);
    }

    return text;
}

void DigitalSourceDisplay::syncPropertyChanged (SyncPropertyBase<juce::String>&)
{
    connectedDeviceChanged();
}

void DigitalSourceDisplay::connectedDeviceChanged()
{
    const auto address = network.btConnectedAddress.get();
    // The name is what follows the first " - ": in "x - Phone" the separator is at 1 and the name
    // starts at 4, giving "Phone". Later separators stay part of the name. Without one the name is
    // empty, which brings the hint back.
    const int separator = address.indexOf (" - ");
    connectedName = separator < 0 ? juce::String() : address.substring (separator + 3);
    repaint();
}

void DigitalSourceDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The text takes the bottom third and the icon the rest, with 15 pixels free above and below.
    // At height 200 the text spans 134 to 200 and the icon 15 to 119. The clamps keep a very small
    // component from giving a negative size.
    textArea = {0, h - h / 3, w, h / 3};
    iconArea = {0, 15, juce::jmax (0, w), juce::jmax (0, h - h / 3 - 30)};
}

void DigitalSourceDisplay::paint (juce::Graphics& g)
{
    if (icon != nullptr)
    {
        // The swap is repeated at each paint, but once the black is gone it finds nothing more to
        // replace.
        if (sourceKind == 2)
            icon->replaceColour (juce::Colour (0xff000000u), juce::Colour (0xffffffffu));

        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    if (sourceKind != bluetoothKind || connectedName.isEmpty())
    {
        hint.draw (g, textArea.toFloat());
        return;
    }

    g.setColour (AppColours::get (64));
    g.setFont (AppFonts::getFontWithPointHeight (hintPoints, 0));
    g.drawText (connectedName, textArea, juce::Justification::centred, true);
}

USB2SourceDisplay::USB2SourceDisplay (Property_Base<int>& hostedDeviceType, sigslot::signal<juce::Colour>& channelColourChanged,
                                      TdSyncTypes::Network& network)
    : fallback (9, source_setup_pictures::makeUsbTrident(), network)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);
    // The fallback is a child that paints itself, so showing or hiding it is enough to switch
    // between the two views.
    addAndMakeVisible (fallback);

    nameLabel.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    nameLabel.setEditable (false);
    addAndMakeVisible (nameLabel);

    colourConnection = channelColourChanged.connect ([this] (juce::Colour c)
                                                     { setTileColour (c); });
    hostedConnection = hostedDeviceType.changed.connect ([this] (int id)
                                                         { setHostedDevice (id); });
    // The connection reports later changes, so the present device is read once here. The tile
    // colour has no such first read and waits for its signal.
    setHostedDevice (hostedDeviceType.get());
}

USB2SourceDisplay::~USB2SourceDisplay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

juce::String USB2SourceDisplay::hostedDeviceName (int id)
{
    // An empty name stands both for an unknown id and for a model that is not hosted on the
    // console. setHostedDevice uses it as its test for a known device.
    const auto* model = modelOfDeviceType (id);
    return model != nullptr && model->has (ModelFeature::hostedOnConsole) ? model->name : juce::String();
}

void USB2SourceDisplay::setHostedDevice (int id)
{
    // Dropped first, so that an unknown device cannot keep the previous one's picture.
    picture.reset();
    const auto name = hostedDeviceName (id);
    knownDevice = name.isNotEmpty();

    if (knownDevice)
        picture = deviceTypeHas (id, ModelFeature::ownSourcePicture) ? source_setup_pictures::makeBelvixUsb() : getDeviceTypeImage ((uint16_t)id);

    nameLabel.setText (name, juce::dontSendNotification);
    // Exactly one of the fallback and the name label is visible at a time.
    fallback.setVisible (!knownDevice);
    nameLabel.setVisible (knownDevice);
    repaint();
}

void USB2SourceDisplay::setTileColour (juce::Colour colour)
{
    tileColour = colour;
    repaint();
}

void USB2SourceDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    fallback.setBounds (0, 0, w, h);

    // Taking x off both sides keeps the tile centred: a width of 300 gives 128, and 301 gives 129.
    const int x = (w - 128) / 2;
    // At height 200 the tile spans 7 to 200, the label takes the bottom 36 from 164, and the
    // picture fills 14 to 164. When space runs short, the label keeps its height first and the
    // picture shrinks to nothing.
    tileArea = {x, juce::jmin (h, 7), w - 2 * x, juce::jmax (h - 7, 0)};
    const int labelHeight = juce::jmin (tileArea.getHeight(), 36);
    labelArea = tileArea.withTop (tileArea.getBottom() - labelHeight);
    const int rest = tileArea.getHeight() - labelHeight;
    pictureArea = tileArea.withTop (tileArea.getY() + juce::jmin (rest, 7)).withBottom (labelArea.getY());
    nameLabel.setBounds (labelArea);
}

void USB2SourceDisplay::paint (juce::Graphics& g)
{
    if (!knownDevice)
        return;

    g.setColour (tileColour);
    g.fillRoundedRectangle (tileArea.toFloat(), 5.0f);

    // A known device may have no picture; the tile and the name still show.
    if (picture != nullptr)
        picture->drawWithin (g, pictureArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
