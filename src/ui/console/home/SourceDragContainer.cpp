/*
 * Draws a source's tile and starts a drag that carries its key text as the drag description. The
 * base class loads icon, box and text from a table indexed by source, and two variants then
 * replace the COMBO3 drawing. The linked variant draws two connectors instead and handles its
 * unlink button, either writing the link modes directly or sending a reassign request. The base
 * constructor leaves the key text empty, so a derived constructor has to call updateSourceIcon
 * before mouseDrag can start anything.
 */
#include "ui/console/home/SourceDragContainer.h"

#include "ui/common/AppColours.h"
#include "ui/common/ColourShading.h"
#include "ui/console/home/AudioSetupIcons.h"

namespace
{
struct SourceIconEntry
{
    AudioSetupIcon icon;
    // When false, the base leaves the icon null and uses just the width and height, so the icon
    // named in that row is not loaded from here.
    bool hasIcon;
    int width, height;
};

// By source: COMBO3 and the pairs get their icons from the model and linked variants.
constexpr SourceIconEntry sourceDragIcons[audioSetupSources] = {
    {AudioSetupIcon::connector1, true, 30, 50},
    {AudioSetupIcon::connector2, true, 30, 50},
    {AudioSetupIcon::connector3, false, 30, 50},
    {AudioSetupIcon::connector4, true, 30, 50},
    {AudioSetupIcon::connector1, false, 30, 50},
    {AudioSetupIcon::connector1, false, 30, 50},
    {AudioSetupIcon::connector1, false, 30, 50},
    {AudioSetupIcon::usb1, true, 24, 35},
    {AudioSetupIcon::usbChat, true, 22, 24},
    {AudioSetupIcon::usb2, true, 24, 35},
    {AudioSetupIcon::bluetooth, true, 28, 41},
    {AudioSetupIcon::sounds, true, 32, 29},
    {AudioSetupIcon::game, true, 26, 26},
    {AudioSetupIcon::music, true, 20, 21},
    {AudioSetupIcon::virtualA, true, 17, 17},
    {AudioSetupIcon::virtualB, true, 15, 17},
};

void closeColourPopup (Property_Base<int>& colourPopupChannel)
{
    if (colourPopupChannel.get() != -1)
        colourPopupChannel.set (-1);
}

void startSnapshotDrag (juce::DragAndDropContainer& container, juce::Component& source, const juce::String& description)
{
    auto snapshot = source.createComponentSnapshot (source.getLocalBounds(), true, 1.0f);
    snapshot.multiplyAllAlphas (0.6f);
    container.startDragging (description, &source, juce::ScaledImage (snapshot, 1.0), true, nullptr, nullptr);
}
} // namespace

SourceDragContainer::SourceDragContainer (int sourceToShow, Property_Base<int>& popupChannel)
    : source (sourceToShow)
    , colourPopupChannel (popupChannel)
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setComponentID ("device");
}

SourceDragContainer::~SourceDragContainer() = default;

void SourceDragContainer::updateSourceIcon()
{
    icon.reset();
    // An unknown source keeps this 30 by 50 box and gets no icon; the test comes before the table
    // lookup.
    int w = 30, h = 50;

    if (isKnownSource (source))
    {
        const auto& entry = sourceDragIcons[source];
        w = entry.width;
        h = entry.height;

        if (entry.hasIcon)
            icon = makeAudioSetupIcon (entry.icon);
    }

    keyText = inputSourceTypeName (source);
    // The box starts at the origin; resized has to run afterwards to centre it, which is why the
    // variants call it after this method.
    iconBounds = {0, 0, w, h};
    setDescription (keyText);
}

void SourceDragContainer::mouseDown (const juce::MouseEvent&)
{
    closeColourPopup (colourPopupChannel);
}

void SourceDragContainer::mouseDrag (const juce::MouseEvent& e)
{
    // A press without movement starts no drag, and neither does a container whose key text is
    // still empty.
    if (!e.mouseWasDraggedSinceMouseDown() || keyText.isEmpty())
        return;

    startSnapshotDrag (*this, *this, getDescription());
}

void SourceDragContainer::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (137), area.getY(), AppColours::get (136), area.getBottom()));
    g.fillRoundedRectangle (area, 4.0f);

    if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void SourceDragContainer::resized()
{
    // Halves are rounded down separately: a width of 101 and a 15 wide icon give 50 - 7 = 43.
    iconBounds.setPosition (getWidth() / 2 - iconBounds.getWidth() / 2, getHeight() / 2 - iconBounds.getHeight() / 2);
}

SourceDragContainerHalvex::SourceDragContainerHalvex (int sourceToShow, Property_Base<int>& popupChannel)
    : SourceDragContainer (sourceToShow, popupChannel)
{
    updateSourceIcon();
}

void SourceDragContainerHalvex::updateSourceIcon()
{
    // The base runs first because it clears the icon and sets the box; a COMBO3 drawing loaded
    // before it would be lost.
    SourceDragContainer::updateSourceIcon();

    if (source == COMBO3)
        icon = makeAudioSetupIcon (AudioSetupIcon::connector3);

    resized();
    repaint();
}

SourceDragContainerBrisko::SourceDragContainerBrisko (int sourceToShow, Property_Base<int>& popupChannel)
    : SourceDragContainer (sourceToShow, popupChannel)
{
    updateSourceIcon();
}

void SourceDragContainerBrisko::updateSourceIcon()
{
    SourceDragContainer::updateSourceIcon();

    if (source == COMBO3)
        icon = makeWhiteHeadset();

    resized();
    repaint();
}

// For example, COMBO6 gives "Inputs 2 + 3 are already assigned." in the untranslated text,
// followed by the unpairing sentence on a second line.
juce::String makeUnlinkReassignMessage (int source)
{
    juce::String text = juce::translate ("Inputs");

    if (source == COMBO5)
        text << " 1 + 2 ";
    else if (source == COMBO6)
        text << " 2 + 3 ";
    else if (source == COMBO7)
        text << " 3 + 4 ";

    return text + juce::translate ("are already assigned.") + "\n" + juce::translate ("Re-assigning will unpair any associated wireless TX devices.");
}

LinkedSourceDragContainer::UnlinkButton::UnlinkButton()
    : juce::Button ({})
    , icon (makeAudioSetupIcon (AudioSetupIcon::chain))
{
    setOpaque (false);
}

void LinkedSourceDragContainer::UnlinkButton::resized()
{
    // A square 3 pixels in from each side: a 22 wide, 40 high button gets a 16 pixel icon at (3,
    // 12).
    const int side = getWidth() - 6;
    iconBounds = {3, (getHeight() - side) / 2, side, side};
}

void LinkedSourceDragContainer::UnlinkButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto fill = AppColours::get (127);
    g.fillAll (down ? ColourShading::scaled (fill, ColourShading::pressed) : fill);

    if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

LinkedSourceDragContainer::LinkedSourceDragContainer (int pairSource, Property_Base<LinkModes>& modes, ChannelRecords& channelRecords,
                                                      Property_Base<int>& popupChannel, sigslot::signal<ReassignDialogVals>& request)
    : SourceDragContainer (pairSource, popupChannel)
    , channels (channelRecords)
    , linkModes (modes)
    , reassignRequest (request)
    , pairIndex (pairSource - COMBO5)
{
    unlinkButton.addListener (this);
    const int first = pairIndex + 1;
    unlinkButton.setDescription (juce::translate ("Unlink inputs ") + juce::String (first) + " and " + juce::String (first + 1));
    addAndMakeVisible (unlinkButton);
    // The call resolves to this class's own override, and it needs pairIndex, which the
    // initialiser list has already set.
    updateSourceIcon();
}

LinkedSourceDragContainer::~LinkedSourceDragContainer()
{
    unlinkButton.removeListener (this);
}

void LinkedSourceDragContainer::updateSourceIcon()
{
    static constexpr AudioSetupIcon connectors[] = {AudioSetupIcon::connector1, AudioSetupIcon::connector2,
                                                    AudioSetupIcon::connector3, AudioSetupIcon::connector4};
    // The clamp keeps first + 1 within the four connectors; pair index 1 picks connectors 2 and 3.
    const int first = juce::jlimit (0, 2, pairIndex);
    leftIcon = makeAudioSetupIcon (connectors[first]);
    rightIcon = makeAudioSetupIcon (connectors[first + 1]);
    keyText = inputSourceTypeName (source);
    setDescription (keyText);
    resized();
    repaint();
}

void LinkedSourceDragContainer::resized()
{
    const int w = getWidth();
    const int h = juce::jmax (0, getHeight());
    // Centres a block about 125 wide: at width 200 the margin is 37, inner is 126, each box is 52
    // and the remaining 22 go to the unlink button. Below 124 the margin turns negative and the
    // block overhangs both edges.
    const int margin = (w - 125) / 2;
    const int inner = juce::jmax (0, w - 2 * margin);
    const int box = inner / 2 - 11;

    juce::Rectangle<int> area (margin, 0, inner, h);
    leftBounds = area.removeFromLeft (juce::jmin (area.getWidth(), juce::jmax (0, box)));
    rightBounds = area.removeFromRight (juce::jmin (area.getWidth(), juce::jmax (0, box)));
    middleBounds = area;
    unlinkButton.setBounds (middleBounds);
}

void LinkedSourceDragContainer::paint (juce::Graphics& g)
{
    juce::Path left, right;
    const auto l = leftBounds.toFloat();
    const auto r = rightBounds.toFloat();
    // Only the outer corners are rounded, so the two halves meet the square button between them
    // with straight edges.
    left.addRoundedRectangle (l.getX(), l.getY(), l.getWidth(), l.getHeight(), 4.0f, 4.0f, true, false, true, false);
    right.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.0f, 4.0f, false, true, false, true);
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (137), 0.0f, AppColours::get (136), (float)getHeight()));
    g.fillPath (left);
    g.fillPath (right);

    const auto drawNatural = [&g] (juce::Drawable* d, juce::Rectangle<int> area)
    {
        if (d == nullptr)
            return;
        const auto size = d->getDrawableBounds();
        d->drawWithin (g, juce::Rectangle<float> (size.getWidth(), size.getHeight()).withCentre (area.toFloat().getCentre()),
                       juce::RectanglePlacement::centred, 1.0f);
    };
    drawNatural (leftIcon.get(), leftBounds);
    drawNatural (rightIcon.get(), rightBounds);
}

// Unlinking has two outcomes. If no channel uses the pair, the new modes are written at once;
// otherwise nothing is written here and the request carries the changed modes, the channel and the
// replacement source to its receivers.
void LinkedSourceDragContainer::buttonClicked (juce::Button* button)
{
    if (button != &unlinkButton || pairIndex < 0 || pairIndex > 2)
        return;

    auto modes = linkModes.get();
    // Guarantees three entries, so the write at pairIndex stays in range even when the stored list
    // is shorter.
    modes.resize (3, unlinked);
    int target = -1;

    for (int c = 0; c < (int)channels.size() && target < 0; ++c)
        if (channels[(size_t)c]->channelInputSource.get() == source)
            target = c;

    modes[(size_t)pairIndex] = unlinked;

    if (target < 0)
    {
        linkModes.set (modes);
        return;
    }

    ReassignDialogVals vals;
    vals.dialogText = makeUnlinkReassignMessage (source);
    vals.sourcesToClear = {source};
    // The pair's lower input takes its place: for COMBO6, pairIndex is 1, which is COMBO2.
    vals.newSource = (InputSourceType)pairIndex;
    vals.targetChannel = target;
    vals.linkModes = modes;
    reassignRequest (vals);
}
