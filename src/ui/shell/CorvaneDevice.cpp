/*
 * Draws one device's tile and keeps it in step with the device's slot: picture, name with role
 * badge, firmware line, battery gauge and settings button. Control runs both ways through
 * observable properties. Slot signals end in the on... and show... methods, which refresh labels,
 * description and layout, while clicks and finished name edits write to the selected-device,
 * page-device and slot-name properties. The tile then reacts to those writes through the same
 * signals as its siblings do. Two timers, told apart by id, end the wait for a USB device to
 * become ready and the shortest hold of a pressed picture.
 */
#include "ui/shell/CorvaneDevice.h"

#include "core/DeviceClasses.h"
#include "devices/usbmic/TalvoGo2.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/WirelessNames.h"
#include "ui/shell/DeviceClassImages.h"
#include "ui/shell/MainComponent.h"
#include "ui/shell/TileIcons.h"

#include <cmath>

namespace
{
const juce::Colour genericTileGrey{0xffb4b4b4u};

/** The charging cases and the hub are ready as soon as they are listed. */
bool genericTileProductWaits (uint16_t productId)
{
    const auto role = modelRoleOf (productId);
    return role != ModelRole::chargingCase && role != ModelRole::hub;
}
} // namespace

//==============================================================================
CorvaneDevice::BatteryIndicator::BatteryIndicator (Property_Base<uint8_t>& batteryLevel)
    : level (&batteryLevel)
    , outline (TileIcons::makeBatteryOutline())
    , fill (TileIcons::makeBatteryFill())
{
    connection = level->changed.connect ([this] (uint8_t)
                                         { levelChanged(); });
    // Run once by hand, so that the description exists before the level first changes.
    levelChanged();
}

CorvaneDevice::BatteryIndicator::~BatteryIndicator() = default;

void CorvaneDevice::BatteryIndicator::levelChanged()
{
    // The tile's updateDescription copies this text, so it must be renewed before the tile's own
    // level slot runs; otherwise the tile would announce the previous percentage.
    setDescription ("Battery " + juce::String ((int)level->get()) + " percent");
    repaint();
}

void CorvaneDevice::BatteryIndicator::paint (juce::Graphics& g)
{
    if (outline != nullptr)
        outline->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    const int percent = level->get();
    // At 0 percent only the outline is drawn.
    if (percent != 0 && fill != nullptr)
    {
        // The fill keeps two pixels clear on either side and gives up two more at its full end. A
        // gauge 20 wide has inner 16 and a full width of 14, so 50 percent draws 7 pixels. The
        // clamps keep the width from going negative on a very narrow gauge.
        const int inner = juce::jmax (getWidth() - 4, 0);
        const float width = (float)percent / 100.0f * (float)(inner - juce::jmin (inner, 2));
        fill->drawWithin (g, {2.0f, 2.0f, width, (float)juce::jmax (getHeight() - 4, 0)}, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

//==============================================================================
CorvaneDevice::SettingsButton::SettingsButton()
    : juce::Button ("")
{
    connection = inverted.changed.connect ([this] (bool)
                                           { rebuildImages(); });
    rebuildImages();
}

CorvaneDevice::SettingsButton::~SettingsButton() = default;

// Starts from new gears on each call, because a gear already recoloured has no white left to
// replace when `inverted` changes back. The off gear is grey in both modes; the on gear is black
// on the white fill, or keeps its own colour on the black fill of the inverted mode.
void CorvaneDevice::SettingsButton::rebuildImages()
{
    offImage = TileIcons::makeGear();
    onImage = TileIcons::makeGear();
    if (offImage != nullptr)
        offImage->replaceColour (juce::Colours::white, juce::Colour (0xff979292u));
    if (onImage != nullptr && !inverted.get())
        onImage->replaceColour (juce::Colours::white, juce::Colours::black);
    repaint();
}

void CorvaneDevice::SettingsButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds().toFloat();
    if (getToggleState())
    {
        g.setColour (inverted.get() ? juce::Colours::black : juce::Colours::white);
        g.fillRoundedRectangle (area, 3.0f);
    }
    else
    {
        g.setColour (juce::Colour (0xff5b5b5bu));
        g.fillRoundedRectangle (area, 3.0f);
        // The one-pixel inset leaves the grey fill showing as a rim. The gradient's lower colour
        // has zero alpha, so the dark top fades into that same grey.
        const auto inner = area.reduced (1.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff272727u), 1.0f, juce::Colour (0x002c2c2cu), inner.getBottom()));
        g.fillRoundedRectangle (inner, 3.0f);
    }
    if (auto* image = getToggleState() ? onImage.get() : offImage.get())
        image->drawWithin (g, juce::Rectangle<float> (11.0f, 11.0f).withCentre (area.getCentre()), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
CorvaneDevice::CorvaneDevice (Session& owningSession, Session::DeviceSlot& deviceSlot, HidDevices& hid, Property_Base<UID>& selected,
                              Property_Base<UID>& page, Clock& waitClock)
    : DeviceComponent (deviceSlot.uid, deviceSlot.serialNumber)
    , session (owningSession)
    , slot (deviceSlot)
    , hidDevices (hid)
    , selectedDevice (selected)
    , pageDevice (page)
    , clock (waitClock)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    using namespace DeviceClass;
    const auto deviceClass = key.deviceClass;

    // 1. Picture, name and firmware line.
    pictureImage = getDeviceClassImage (key, hidDevices);
    if (pictureImage != nullptr)
    {
        pictureButton.setImages (pictureImage.get());
        // Screen readers get the tile's single description (see updateDescription) instead of its
        // separate parts.
        pictureButton.setAccessible (false);
        // The button would otherwise keep the press to itself. Listening to its nested children
        // too lets a press anywhere on the picture reach the tile's mouseDown.
        pictureButton.addMouseListener (this, true);
        addAndMakeVisible (pictureButton);
    }
    nameLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    // The name must not be squeezed: layoutOwnRow places the badge from the unscaled text width.
    nameLabel.setMinimumHorizontalScale (1.0f);
    nameLabel.setAccessible (false);
    nameLabel.addListener (this);
    // A click on the name selects like one on the tile; a double-click renames.
    nameLabel.addMouseListener (this, false);
    // Editing starts on a double-click only, and losing focus keeps the typed text. This is a
    // first value; updateNameEditable decides the final one at the end of the constructor.
    nameLabel.setEditable (false, isWireless (deviceClass), false);
    addAndMakeVisible (nameLabel);
    for (auto* line : {&firmwareLabel, &addressLabel})
    {
        line->setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
        line->setColour (juce::Label::textColourId, genericTileGrey);
        // Clicks fall through to the tile, so pressing these lines selects it as well.
        line->setInterceptsMouseClicks (false, false);
        line->setAccessible (false);
    }
    firmwareLabel.setText (juce::translate ("Firmware") + " v" + formatVersion (slot.firmwareVersion), juce::dontSendNotification);
    addAndMakeVisible (firmwareLabel);

    // 2. The battery gauge (its own slot hears the level before the tile's).
    batteryIndicator = std::make_unique<BatteryIndicator> (slot.wireless.batteryLevel);
    batteryIndicator->setInterceptsMouseClicks (false, false);
    // Added hidden for every class, so the layout and the description code can rely on the object
    // being there.
    addChildComponent (*batteryIndicator);
    if (showsTileBattery (deviceClass))
    {
        batteryIndicator->setVisible (true);
        connections.emplace_back (slot.wireless.batteryLevel.changed.connect ([this] (uint8_t)
                                                                              { updateDescription(); }));
    }

    // 3. Settings button and busy bar, hidden.
    settingsButton = std::make_unique<SettingsButton>();
    settingsButton->setDescription ("Settings");
    settingsButton->addListener (this);
    addChildComponent (*settingsButton);
    addChildComponent (busyBar);

    // 4. A USB device that is not ready yet waits, disabled.
    if (const auto info = hidDevices.getDeviceInfo (key.id);
        info.has_value() && waitsForTileReadiness (deviceClass) && genericTileProductWaits (info->productId) && !session.isDeviceReady (key))
    {
        // While disabled, the tile ignores presses in mouseDown and so cannot be selected by one.
        // The readiness timer polls the session and lifts this.
        setEnabled (false);
        busyBar.setVisible (true);
        busySince = clock.monotonicMs();
        startTimer (readinessTimerId, readinessPeriodMs);
    }

    // 5. and 6.
    connections.emplace_back (nameColour.changed.connect ([this] (juce::Colour c)
                                                          { onNameColourChanged (c); }));
    for (auto* colour : {&backgroundTopColour, &backgroundBottomColour})
        connections.emplace_back (colour->changed.connect ([this] (juce::Colour)
                                                           { repaint(); }));
    connections.emplace_back (backgroundInset.changed.connect ([this] (int)
                                                               { repaint(); }));
    connections.emplace_back (slot.name.changed.connect ([this] (const juce::String& text)
                                                         { onSlotNameChanged (text); }));
    connections.emplace_back (selectedDevice.changed.connect ([this] (UID k)
                                                              { onSelectedDeviceChanged (k); }));
    connections.emplace_back (pageDevice.changed.connect ([this] (UID k)
                                                          { onPageDeviceChanged (k); }));
    // slot.zantor is dereferenced only behind this class test, here and below; keep the test in
    // front of any new use.
    if (deviceClass == zantor)
        connections.emplace_back (slot.zantor->connected.changed.connect ([this] (bool connected)
                                                                         { updateNameEditable (connected); }));
    // The signals report later changes only, so the present values are applied by hand. This must
    // come after steps 2 and 3: these handlers use the settings button and the battery gauge
    // without a null check.
    onNameColourChanged (nameColour.get());
    onSlotNameChanged (slot.name.get());
    onSelectedDeviceChanged (selectedDevice.get());
    onPageDeviceChanged (pageDevice.get());

    // 7. The switcher's own lines, kept up with what discovery reports.
    if (deviceClass == zantor)
    {
        showZantorLines();
        // Made visible before the final setSize, because layoutOwnRow gives the address a row only
        // when its label is visible.
        addAndMakeVisible (addressLabel);
        connections.emplace_back (slot.zantor->softwareVersion.changed.connect ([this] (const juce::String&)
                                                                               { showZantorLines(); }));
        connections.emplace_back (slot.zantor->transport.changed.connect ([this] (ZantorTransportType)
                                                                         { showZantorLines(); }));
        connections.emplace_back (slot.zantor->ipAddress.changed.connect ([this] (const juce::String&)
                                                                         { showZantorLines(); }));
    }

    // 8.
    updateNameEditable (deviceClass == zantor && slot.zantor->connected.get());
    updateDescription();
    lookAndFeelChanged();
    setSize (tileWidth, tileHeight);
}

// The slot, the session and the two shared properties must outlive the tile, which still writes to
// the device here.
CorvaneDevice::~CorvaneDevice()
{
    // A tile deleted in the middle of a press would otherwise leave the device's picture flag set.
    setPictureHeld (false);
    stopTimer (readinessTimerId);
    stopTimer (pictureTimerId);
    if (openEditor != nullptr)
        openEditor->removeListener (this);
    // Dropped before the members go, so that no signal can call into a half-destroyed tile.
    massStorageConnections.clear();
    connections.clear();
}

//==============================================================================
void CorvaneDevice::onNameColourChanged (juce::Colour c)
{
    nameLabel.setColour (juce::Label::textColourId, c);
    nameLabel.setColour (juce::Label::textWhenEditingColourId, c);
    nameLabel.setColour (juce::Label::backgroundWhenEditingColourId, AppColours::get (2));
    // A new badge is fetched for each colour, since replaceColour looks for black and a badge
    // already tinted may have none left.
    roleBadge = getWirelessRoleBadge (key.deviceClass);
    if (roleBadge != nullptr)
        roleBadge->replaceColour (juce::Colours::black, c);
    // Only exact opaque black counts as a dark name; it turns the pressed button black with a
    // light gear.
    settingsButton->inverted.set (c == juce::Colours::black);
    repaint();
}

void CorvaneDevice::onSlotNameChanged (const juce::String& text)
{
    // The label shows the result of getWirelessFamilyName, which can differ from the slot's raw
    // text.
    nameLabel.setText (getWirelessFamilyName (text, key.deviceClass), juce::dontSendNotification);
    updateDescription();
    // The badge sits right behind the name, so a new text needs a new layout even though the
    // tile's size is unchanged.
    resized();
}

// The argument matters only for the switcher; the other classes ignore it, which is why the
// storage slots can pass false. For a transmitter, mounting with an empty path blocks editing,
// while mounting with a path already known allows it.
void CorvaneDevice::updateNameEditable (bool switcherConnected)
{
    using namespace DeviceClass;
    const auto deviceClass = key.deviceClass;
    bool editable = false;
    if (deviceClass == zantor)
        editable = switcherConnected;
    else if (!isWireless (deviceClass))
        editable = false;
    else if (isReceiver (deviceClass))
        editable = true;
    else // a transmitter whose storage is being mounted has no name to edit
        editable = !(slot.wireless.storageState.get() == massStorageMounting && slot.wireless.storagePath.get().isEmpty());
    nameLabel.setEditable (false, editable, false);
}

void CorvaneDevice::onSelectedDeviceChanged (UID selected)
{
    using namespace DeviceClass;
    const auto deviceClass = key.deviceClass;
    settingsButton->setVisible (selected == key && showsTileSettingsButton (deviceClass));

    // This runs on every change of selection, so the old connections go first; otherwise they
    // would pile up and call updateNameEditable several times per change.
    massStorageConnections.clear();
    // Storage is followed only on transmitters, and only if it has not already ended when the
    // selection changes.
    if (isWireless (deviceClass) && !isReceiver (deviceClass) && slot.wireless.storageState.get() != massStorageEnded)
    {
        massStorageConnections.emplace_back (slot.wireless.storageState.changed.connect ([this] (MassStorageState)
                                                                                         { updateNameEditable (false); }));
        massStorageConnections.emplace_back (slot.wireless.storagePath.changed.connect ([this] (const juce::String&)
                                                                                        { updateNameEditable (false); }));
    }
    onSlotNameChanged (slot.name.get());
}

void CorvaneDevice::onPageDeviceChanged (UID page)
{
    // The button's state comes from the page property alone, without a notification, so showing it
    // here cannot count as a click.
    settingsButton->setToggleState (page == key, juce::dontSendNotification);
}

void CorvaneDevice::showZantorLines()
{
    firmwareLabel.setText (juce::translate ("Firmware") + " v" + slot.zantor->softwareVersion.get(), juce::dontSendNotification);
    addressLabel.setText (slot.zantor->transport.get() == zantorLinkLocal ? juce::String ("USB") : "IP: " + slot.zantor->ipAddress.get(),
                          juce::dontSendNotification);
    // The description is assembled from the labels' text, so it comes after both have been set.
    updateDescription();
}

void CorvaneDevice::updateDescription()
{
    auto text = nameLabel.getText() + " " + getWirelessRoleText (key.deviceClass) + " " + firmwareLabel.getText();
    if (DeviceClass::showsTileBattery (key.deviceClass))
        text << " " << batteryIndicator->getDescription();
    setDescription (text);
}

//==============================================================================
juce::String CorvaneDevice::getDeviceName() const
{
    // Gives the text being typed, not the stored name; the result is empty when no edit is open or
    // the name may not be edited.
    if (nameLabel.isEditableOnDoubleClick())
        if (auto* editor = nameLabel.getCurrentTextEditor())
            return editor->getText();
    return {};
}

void CorvaneDevice::setDeviceName (const juce::String& text)
{
    // The text goes in first because the editor opens with what the label shows. The slot's name
    // is written only when that edit ends, in editorHidden.
    nameLabel.setText (text, juce::dontSendNotification);
    nameLabel.showEditor();
}

void CorvaneDevice::dropEdit()
{
    if (nameLabel.getCurrentTextEditor() == nullptr)
        return;
    // hideEditor calls editorHidden before it returns, and that would store the typed text. The
    // flag holds only for this scope and suppresses the write.
    const juce::ScopedValueSetter<bool> dropping (droppingEdit, true);
    nameLabel.hideEditor (true);
}

// Left empty because names are stored in editorHidden, which also runs when the text did not
// change.
void CorvaneDevice::labelTextChanged (juce::Label*)
{
}

void CorvaneDevice::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if (label != &nameLabel)
        return;
    // The filter stays owned by the tile (false), so editorHidden takes it off again instead of
    // letting the editor delete it.
    editor.setInputFilter (&nameFilter, false);
    editor.addListener (this);
    openEditor = &editor;
}

void CorvaneDevice::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    if (label != &nameLabel)
        return;
    editor.removeListener (this);
    editor.setInputFilter (nullptr, false);
    // Cleared before the name is written: that write can lead through onSlotNameChanged to the
    // layout, which measures the open editor's text for as long as this pointer is set.
    openEditor = nullptr;
    // The editor holds what ends the edit: the typed text after Return or a loss of focus,
    // the unchanged name after Escape. An empty name stores the family name.
    if (!droppingEdit)
        slot.name.set (getWirelessFamilyName (editor.getText(), key.deviceClass));
    // A dropped edit writes nothing, so no signal would follow; this call moves the badge back
    // from the typed text to the stored name.
    onSlotNameChanged (slot.name.get());
}

void CorvaneDevice::textEditorTextChanged (juce::TextEditor&)
{
    resized(); // the badge follows the typed text
}

//==============================================================================
bool CorvaneDevice::isPressOnPicture (const juce::MouseEvent& e) const
{
    // The parent test covers presses that land on a child inside the button. Without a picture the
    // button was never added, so nothing counts as a press on it.
    return pictureImage != nullptr && (e.eventComponent == &pictureButton || pictureButton.isParentOf (e.eventComponent));
}

void CorvaneDevice::mouseDown (const juce::MouseEvent& e)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (!isEnabled())
        return;
    if (isPressOnPicture (e) && DeviceClass::holdsTilePictureOnPress (key.deviceClass))
    {
        // The picture stays held for at least pictureHoldMs. A shorter press is ended by the
        // timer, which then finds picturePressed false; a longer one is ended by mouseUp, as the
        // timer has already run out. The press still goes on to select the tile.
        setPictureHeld (true);
        picturePressed = true;
        pressedAt = clock.monotonicMs();
        startTimer (pictureTimerId, pictureHoldMs);
    }
    if (selectedDevice.get() != key)
        selectedDevice.set (key);
}

void CorvaneDevice::mouseUp (const juce::MouseEvent& e)
{
    if (!isPressOnPicture (e) || !DeviceClass::holdsTilePictureOnPress (key.deviceClass))
        return;
    picturePressed = false;
    if (clock.monotonicMs() - pressedAt >= pictureHoldMs)
        setPictureHeld (false);
}

// Transmitter pictures go through the slot's wireless parameter, the TalvoGo2 through entry 2 of
// its family record. For any other class the call does nothing, so the destructor can make it
// unconditionally.
void CorvaneDevice::setPictureHeld (bool held)
{
    const auto deviceClass = key.deviceClass;
    if (DeviceClass::forwardsTilePictureToTransmitter (deviceClass))
        slot.wireless.parameter7.set (held);
    else if (deviceClass == DeviceClass::talvoGo2)
        session.getFamilyRecord<TalvoGo2SlotRecord> (key)[2].set (held);
}

void CorvaneDevice::buttonClicked (juce::Button* button)
{
    if (button != settingsButton.get())
        return;
    // A second press on the open page's button closes the page by choosing the no-device key.
    pageDevice.set (pageDevice.get() == key ? MainComponent::noDeviceKey : key);
}

void CorvaneDevice::timerCallback (int timerId)
{
    if (timerId == readinessTimerId)
    {
        // The wait has a limit: after more than readinessWaitMs the tile is enabled even if the
        // session never reported the device ready.
        if (session.isDeviceReady (key) || clock.monotonicMs() - busySince > readinessWaitMs)
        {
            setEnabled (true);
            busyBar.setVisible (false);
            stopTimer (readinessTimerId);
        }
    }
    else if (timerId == pictureTimerId)
    {
        // If the picture is still pressed, its release is left to mouseUp. The timer stops either
        // way, so it fires once per press.
        if (!picturePressed)
            setPictureHeld (false);
        stopTimer (pictureTimerId);
    }
}

//==============================================================================
void CorvaneDevice::lookAndFeelChanged()
{
    firmwareLabel.setColour (juce::Label::textColourId, genericTileGrey);
}

void CorvaneDevice::resized()
{
    layoutOwnRow();
}

void CorvaneDevice::layoutOwnRow()
{
    if (batteryIndicator == nullptr || settingsButton == nullptr)
        return; // still being built
    const int contentWidth = juce::jmax (getWidth() - 30, 0);
    // The height is capped at tileHeight, so a taller component keeps its rows at the top instead
    // of stretching them.
    const int contentHeight = juce::jmax (juce::jmin (getHeight(), tileHeight) - 30, 0);

    // Columns are cut from the left, and none takes more than is left, so widths cannot go
    // negative. At a width of 300, rest starts at 270; after 17, 65 and 5 the text column starts
    // at x0 = 102 with w = 183.
    int rest = contentWidth;
    const int leftGap = juce::jmin (rest, 17);
    rest -= leftGap;
    const int pictureWidth = juce::jmin (rest, 65);
    rest -= pictureWidth;
    pictureButton.setBounds (15 + leftGap, 15, pictureWidth, contentHeight);
    busyBar.setBounds (15 + leftGap + (pictureWidth - 60) / 2, (contentHeight - 10) / 2 + 50, 60, 10);

    const int textGap = juce::jmin (rest, 5);
    rest -= textGap;
    const int x0 = 15 + leftGap + pictureWidth + textGap;
    const int w = rest;
    const int r = contentHeight / 3;

    // Row 1: the name, and the badge right after its text.
    const int nameHeight = juce::jmin (contentHeight, r);
    // Holds back 45 pixels so that the badge fits behind even the longest name: with w = 183 the
    // label gets 138, and 10 of gap plus 30 of badge end at 178.
    const int labelWidth = w - juce::jmin (45, w);
    nameLabel.setBounds (x0, 15, labelWidth, nameHeight);
    const auto shownText = openEditor != nullptr ? openEditor->getText() : nameLabel.getText();
    const int t = juce::jmin ((int)std::ceil (nameLabel.getFont().getStringWidthFloat (shownText)), labelWidth, w);
    const int g = juce::jmin (10, w - t);
    const int s = juce::jmin (30, w - t - g);
    // The badge stays 30 wide; when fewer than 30 pixels are left it is centred on the space there
    // is and may overlap its neighbours.
    roleBadgeBounds = {x0 + t + g + (s - 30) / 2, 15 + (nameHeight - r) / 2, 30, r};

    int y = 15 + nameHeight;
    int left = contentHeight - nameHeight;
    const int firmwareHeight = juce::jmin (r, left);
    firmwareLabel.setBounds (x0, y, w, firmwareHeight);
    y += firmwareHeight;
    left -= firmwareHeight;
    // Without an address line its third goes to the gauge and the button: at a contentHeight of
    // 90, h is 30 without it and 0 with it.
    if (addressLabel.isVisible())
    {
        const int addressHeight = juce::jmin (r, left);
        addressLabel.setBounds (x0, y, w, addressHeight);
        y += addressHeight;
        left -= addressHeight;
    }

    // Below the rows: the battery gauge and the settings button.
    const int h = left;
    const int top5 = juce::jmin (5, h);
    batteryIndicator->setBounds (x0 + juce::jmin (5, w), y + top5 + 1, juce::jmax (juce::jmin (20, w - 5), 0), juce::jmax (h - top5 - 2, 0));
    const int a = juce::jmin (5, w);
    const int b = juce::jmin (20, w - a);
    const int c = juce::jmin (9, w - a - b);
    // The button keeps its 62 by 23 size and is centred in the space left, so tight space shifts
    // it but never shrinks it. With w = 183 it starts 34 pixels into the text column.
    settingsButton->setBounds (x0 + a + b + c + (juce::jmin (62, w - a - b - c) - 62) / 2, y + top5 + (h - top5 - 23) / 2, 62, 23);
    // The badge is painted by the tile and is not a child component, so moving its bounds redraws
    // nothing by itself.
    repaint();
}

void CorvaneDevice::paint (juce::Graphics& g)
{
    const int i = backgroundInset.get();
    const auto area = juce::Rectangle<int> (i, i, juce::jmax (getWidth() - 2 * i, 0), juce::jmax (getHeight() - 2 * i, 0));
    fillTileBackground (g, area.toFloat(), backgroundTopColour.get(), backgroundBottomColour.get(), i != 0);
    // The badge is drawn at half strength while the tile waits, since paint has to show the
    // disabled state for it.
    if (roleBadge != nullptr)
        roleBadge->drawWithin (g, roleBadgeBounds.toFloat(), juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.5f);
}
