/*
 * Builds the rows of the firmware update page: a common row and its variants for devices whose
 * battery is checked first, for devices with build texts and for wireless devices. The page sets a
 * row's properties; handlers connected in the constructors turn each change into new version
 * texts, a new choice of visible controls or a repaint. Clicks leave the row as signals carrying
 * deviceKey, so the row starts no update itself. The battery row also runs a timer that puts one
 * question per connection to the unit and drops answers that come too late. Rows are created,
 * changed and destroyed on the message thread.
 */
#include "ui/update/FirmwareUpdateRows.h"

#include "devices/UnitQuestions.h"
#include "devices/WirelessDevice.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppFonts.h"
#include "ui/update/FirmwareUpdateArt.h"
#include "ui/update/FirmwareUpdateLookAndFeel.h"

namespace
{
using Palette = FirmwareUpdateComponent::LookAndFeel;

juce::String versionText (FirmwareVersion v)
{
    return juce::String::formatted ("%d.%d.%d", (int)v.major, (int)v.minor, (int)v.patch);
}

// Shared by paint() and resized(), so that drawn parts and child components line up. In a row
// without indent the image starts at x 15 and the text at 15 + 43 + 10 = 68.
constexpr int leftMargin = 15;
constexpr int imageColumn = 43;
constexpr int topMargin = 10;
constexpr int lineHeight = 19;
constexpr int firstLineY = 13;
} // namespace

//==============================================================================
FirmwareUpdateComponent::Tick::Tick()
{
    // Clicks pass through the tick to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

void FirmwareUpdateComponent::Tick::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (Palette::green));
    g.fillEllipse (getLocalBounds().toFloat());
    const auto shape = getLookAndFeel().getTickShape (0.75f);
    // At the 33 x 33 size given by Item::resized() the check mark gets a 19 x 13 area, and the
    // transform keeps its proportions inside it. A tick of 14 or less in width or 20 or less in
    // height would leave no room for the mark.
    const auto area = getLocalBounds().toFloat().withTrimmedLeft (7.0f).withTrimmedRight (7.0f).withTrimmedTop (10.0f).withTrimmedBottom (10.0f);
    g.setColour (juce::Colours::white);
    g.fillPath (shape, shape.getTransformToScaleToFit (area, true));
}

//==============================================================================
using Item = FirmwareUpdateComponent::Item;

// checkState is 0 for a row without a battery check, 1 while the check is pending and 2 once it
// has ended. With updatable false, updateControls() shows no button and no progress bar in this
// row.
Item::Item (UID key, juce::String serial, std::unique_ptr<juce::Drawable> image, int checkState, bool updatable, int indentWidth)
    : deviceKey (key)
    , serialNumber (std::move (serial))
    , batteryCheckState (checkState)
    , canUpdateHere (updatable)
    , indent (indentWidth)
    , deviceImage (std::move (image))
    , usbIcon (FirmwareUpdateArt::makeUsbIcon())
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const struct
    {
        juce::TextButton& button;
        juce::uint32 colour;
    } buttons[] = {{updateButton, Palette::blue},
                   {retryButton, Palette::orange},
                   {requiredUpdateButton, Palette::red},
                   {backupAndUpdateButton, Palette::red}};
    for (const auto& b : buttons)
    {
        b.button.setColour (juce::TextButton::buttonColourId, juce::Colour (b.colour));
        b.button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        addChildComponent (b.button);
    }
    // The buttons, the tick and the bar are added hidden, and updateControls() alone decides when
    // they appear.
    addChildComponent (tick);

    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (Palette::progressTrack));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (Palette::green));
    progressBar.setPercentageDisplay (false);
    addChildComponent (progressBar);

    // The label lies exactly over the progress bar and is added after it, so its text is painted
    // on top. It is not switched by updateControls(); with an empty text it simply draws nothing.
    statusLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    statusLabel.setAlpha (0.4f);
    statusLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (statusLabel);

    // Connects a reaction to a property and ignores the new value: the reactions read the
    // properties afresh, so they do not depend on which one changed. The connection is kept in
    // connections, and the handler lives as long as that entry.
    auto onChange = [this] (auto& property, auto reaction)
    { connections.emplace_back (property.changed.connect ([this, reaction] (const auto&)
                                                          { reaction (*this); })); };
    const auto repaintRow = [] (Item& row)
    { row.repaint(); };
    const auto versions = [] (Item& row)
    { row.updateVersionTexts(); };
    const auto controls = [] (Item& row)
    { row.updateControls(); };
    const auto controlsAndRepaint = [] (Item& row)
    {
        row.updateControls();
        row.repaint();
    };
    onChange (deviceName, repaintRow);
    // These three also decide the version texts, and updateVersionTexts() ends with
    // updateControls() and repaint(), so they need no further reaction.
    onChange (currentVersion, versions);
    onChange (availableVersion, versions);
    onChange (updateAvailable, versions);
    for (auto* p : {&batteryLow, &updateRequired, &updating, &needsBackup})
        onChange (*p, controls);
    // These also affect what paint() draws, such as the error line, the USB icon or the version
    // colour, so updating the child components alone would leave old text on the row.
    for (auto* p : {&updateFailed, &backupFailed, &connected, &updatesThroughHost, &offersKnown, &askingUnit})
        onChange (*p, controlsAndRepaint);
    onChange (unsuppliedNote, controlsAndRepaint);
    // A value outside 0 to 1 becomes -1.0, which a juce::ProgressBar shows as activity without a
    // position: 0.5 stays 0.5, while 1.2 or -3 gives -1.0.
    connections.emplace_back (updateProgress.changed.connect ([this] (float v)
                                                              { progressValue = (v < 0.0f || v > 1.0f) ? -1.0 : (double)v; }));
    connections.emplace_back (statusText.changed.connect ([this] (const juce::String& t)
                                                          { statusLabel.setText (t, juce::dontSendNotification); }));
    // A busy page disables the buttons but leaves them visible, so this stays apart from
    // updateControls(), which only changes visibility.
    connections.emplace_back (pageBusy.changed.connect ([this] (bool isBusy)
                                                        {
                                                            for (auto* b : {&updateButton, &retryButton, &requiredUpdateButton, &backupAndUpdateButton})
                                                                b->setEnabled (!isBusy); }));

    updateButton.onClick = [this]
    { updateRequested (deviceKey); };
    retryButton.onClick = [this]
    {
        if (updateRequired.get())
            requiredUpdateRequested (deviceKey);
        else
            updateRequested (deviceKey);
    };
    requiredUpdateButton.onClick = [this]
    { requiredUpdateRequested (deviceKey); };
    backupAndUpdateButton.onClick = [this]
    { backupAndUpdateRequested (deviceKey); };

    updateVersionTexts();
}

Item::~Item()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The handlers capture this and use the child components, so they must go before the members
    // are destroyed.
    connections.clear();
}

void Item::updateControls()
{
    // While the unit is being asked, the offers may be out of date, so the buttons and the tick
    // are hidden. A running update keeps its progress bar. A pending battery check is left to the
    // next test, which hides the bar as well.
    if (askingUnit.get() && batteryCheckState != 1)
    {
        for (juce::Component* c : {(juce::Component*)&tick, (juce::Component*)&updateButton, (juce::Component*)&retryButton,
                                   (juce::Component*)&requiredUpdateButton, (juce::Component*)&backupAndUpdateButton})
            c->setVisible (false);
        progressBar.setVisible (updating.get() && canUpdateHere && !updatesThroughHost.get());
        return;
    }
    // Until the battery check has ended nothing may be started, and the battery row paints its
    // "Checking Battery" text in the space of the controls.
    if (batteryCheckState == 1)
    {
        for (juce::Component* c : {(juce::Component*)&tick, (juce::Component*)&updateButton, (juce::Component*)&retryButton,
                                   (juce::Component*)&requiredUpdateButton, (juce::Component*)&backupAndUpdateButton, (juce::Component*)&progressBar})
            c->setVisible (false);
        return;
    }

    const bool low = batteryLow.get(), failed = updateFailed.get(), required = updateRequired.get(), available = updateAvailable.get(),
               busyNow = updating.get(), backup = needsBackup.get(), unsupplied = unsuppliedNote.get().isNotEmpty();
    // The tick means that nothing is left to do, so it needs offersKnown: without it a row that
    // has not been checked yet would look up to date. It is set before the return below, so a row
    // that cannot be updated here can still show it.
    tick.setVisible (offersKnown.get() && !(low || failed || required || available || busyNow || unsupplied));
    // An update whose image cannot be had would only fail: it is not offered.
    if (!canUpdateHere || (unsupplied && !busyNow))
    {
        for (juce::Component* c : {(juce::Component*)&updateButton, (juce::Component*)&retryButton, (juce::Component*)&requiredUpdateButton,
                                   (juce::Component*)&backupAndUpdateButton, (juce::Component*)&progressBar})
            c->setVisible (false);
        return;
    }
    // Update, Retry and the backup button share one place in resized(), so these conditions must
    // exclude one another: Update needs no failure and no backup, the backup button needs a backup
    // and no failure, and Retry needs a failure. All need an available update, which rules out the
    // tick, and none shows during an update, when the bar may take the space.
    updateButton.setVisible (available && !busyNow && !backup && !failed && !low);
    // An update that is required and needs a backup offers two ways on, side by side: updating at
    // once or backing up first. If it is required but needs no backup, the plain Update button is
    // shown instead.
    const bool erasing = available && required && backup && !busyNow && !failed && !low;
    requiredUpdateButton.setVisible (erasing);
    backupAndUpdateButton.setVisible (erasing);
    retryButton.setVisible (failed && available && connected.get() && !required && !backup && !busyNow && !low);
    progressBar.setVisible (busyNow && !updatesThroughHost.get());
}

void Item::updateVersionTexts()
{
    availableVersionText.clear();
    currentVersionText = versionText (currentVersion.get());
    if (availableVersion.get() != currentVersion.get())
        availableVersionText = versionText (availableVersion.get());
    else if (updateAvailable.get())
        currentVersionText << "!";
    updateControls();
    repaint();
}

// After a failure the icon asks for the device to be plugged in, so it goes away once the device
// is connected, and a row that cannot be updated here does not get it from this test.
bool Item::showsUsbIcon() const
{
    return (updateFailed.get() || backupFailed.get()) && canUpdateHere && !connected.get();
}

// The order sets the priority: a missing connection hides the kind of failure, and a backup error
// comes before an update error. paint() takes the text from here only after a failure; otherwise
// it draws the same parts one by one in their own colours, so a change in their order or wording
// has to be made in both places.
juce::String Item::getSecondLineText() const
{
    if (updateFailed.get() || backupFailed.get())
    {
        if (!connected.get())
            return juce::translate ("Not connected");
        return juce::translate (backupFailed.get() ? "Backup error" : "Could Not Update");
    }
    if (unsuppliedNote.get().isNotEmpty())
        return currentVersionText + " " + unsuppliedNote.get();
    if (availableVersionText.isEmpty())
        return currentVersionText;
    return currentVersionText + " " + juce::String::fromUTF8 ("\xe2\x86\x92") + " " + availableVersionText;
}

// The first match wins: a failure, then a differing version, then an offer of the same version or
// a note. Green needs offersKnown; until then the version is black, since nothing is known about
// its being current.
juce::Colour Item::getVersionColour() const
{
    if (updateFailed.get() || backupFailed.get())
        return juce::Colour (Palette::orange);
    if (availableVersionText.isNotEmpty())
        return juce::Colour (Palette::darkRed);
    if (updateAvailable.get() || unsuppliedNote.get().isNotEmpty())
        return juce::Colour (Palette::orange);
    return offersKnown.get() ? juce::Colour (Palette::green) : juce::Colours::black;
}

void Item::drawUsbIconAt (juce::Graphics& g, juce::Rectangle<float> box) const
{
    if (usbIcon != nullptr)
        usbIcon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
}

void Item::paint (juce::Graphics& g)
{
    const int h = getHeight();
    const int imageX = leftMargin + indent;
    if (deviceImage != nullptr)
    {
        const auto below = juce::Rectangle<int> (imageX, topMargin, imageColumn, juce::jmax (0, h - topMargin));
        // The image is centred in the part below the top margin, not in the whole row: at height
        // 65 that part runs from 10 to 65, so the centre is at y 37.
        const auto box = juce::Rectangle<int> (imageColumn, imageColumn).withCentre (below.getCentre());
        deviceImage->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    const int textX = imageX + imageColumn + 10;
    const int textWidth = juce::jmax (0, getWidth() - textX);
    g.setColour (juce::Colours::black);
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    g.drawText (deviceName.get(), textX, firstLineY, textWidth, lineHeight, juce::Justification::centredLeft, true);

    const int secondY = firstLineY + lineHeight;
    const auto regular = AppFonts::getFontWithPointHeight (14.0f, 0);
    g.setFont (regular);
    // A failure replaces the whole version line, so this branch returns before versions, arrow or
    // note are drawn.
    if (updateFailed.get() || backupFailed.get())
    {
        g.setColour (juce::Colour (Palette::orange));
        g.drawText (getSecondLineText(), textX, secondY, textWidth, lineHeight, juce::Justification::centredLeft, true);
        if (showsUsbIcon())
            drawUsbIconAt (g, {321.0f, 15.0f, 10.0f, 34.0f});
        return;
    }

    // The switcher's versions are long texts: their boxes take the width they need.
    const bool wideTexts = deviceKey.deviceClass == 29;
    // Other devices get a fixed 38 per version, which keeps the arrows of rows with the same
    // indent in line. With wide texts the box is the measured width rounded up plus 5, so 80.2
    // gives 86.
    auto boxWidth = [&] (const juce::String& text)
    { return wideTexts ? (int)std::ceil (regular.getStringWidthFloat (text)) + 5 : 38; };

    int x = textX;
    g.setColour (getVersionColour());
    const int currentWidth = boxWidth (currentVersionText);
    g.drawText (currentVersionText, x, secondY, currentWidth, lineHeight, juce::Justification::centredLeft, true);
    x += currentWidth;
    if (unsuppliedNote.get().isNotEmpty())
    {
        // The buttons' column is free: the note may run to the row's end.
        g.setColour (juce::Colour (Palette::orange));
        g.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
        // The note starts 4 after the version and ends 10 before the row's edge. In a 500 wide row
        // with x at 106 it runs from 110 to 490, a width of 380; jmax covers rows too narrow for
        // it.
        g.drawText (unsuppliedNote.get(), x + 4, secondY, juce::jmax (0, getWidth() - 10 - x - 4), lineHeight, juce::Justification::centredLeft, true);
    }
    else if (availableVersionText.isNotEmpty())
    {
        g.setColour (juce::Colours::black);
        g.drawText (juce::String::fromUTF8 ("\xe2\x86\x92"), x, secondY, 20, lineHeight, juce::Justification::centredLeft, true);
        x += 20;
        g.drawText (availableVersionText, x, secondY, boxWidth (availableVersionText), lineHeight, juce::Justification::centredLeft, true);
    }
}

// In a 500 x 65 row the bar covers x 340 to 490, the shared button place 385 to 485, and the tick
// the last 33 of that place, from 452.
void Item::resized()
{
    const int w = getWidth(), h = getHeight();
    const int right = w - 10;
    const int centreY = topMargin + (h - topMargin) / 2;

    progressBar.setBounds (right - 150, centreY - 10, 150, 20);
    statusLabel.setBounds (progressBar.getBounds());

    const juce::Rectangle<int> buttonColumn (right - 110, topMargin, 110, h - topMargin);
    const auto buttonBounds = juce::Rectangle<int> (100, 33).withCentre (buttonColumn.getCentre());
    for (auto* b : {&updateButton, &retryButton, &backupAndUpdateButton})
        b->setBounds (buttonBounds);
    tick.setBounds (buttonBounds.getRight() - 33, buttonBounds.getY(), 33, 33);

    // The button is 70 wide in a column of 60, so it reaches 5 past each side. In a 500 wide row
    // it covers x 310 to 380 and leaves a gap of 5 to the backup button at 385.
    const juce::Rectangle<int> requiredColumn (buttonColumn.getX() - 5 - 60, topMargin, 60, h - topMargin);
    requiredUpdateButton.setBounds (juce::Rectangle<int> (70, 33).withCentre (requiredColumn.getCentre()));
}

//==============================================================================
using BatteryItem = FirmwareUpdateComponent::ItemWithBattery;

// The row starts with check state 1, so no button can appear before the battery check has ended.
BatteryItem::ItemWithBattery (HidDevices& hid, UnitQuestions& unitQuestions, UID key, juce::String serial, std::unique_ptr<juce::Drawable> image)
    : Item (key, std::move (serial), std::move (image), 1, true, 0)
    , hidDevices (hid)
    , questions (unitQuestions)
{
    connections.emplace_back (batteryLow.changed.connect ([this] (bool)
                                                          { repaint(); }));
    connections.emplace_back (connected.changed.connect ([this] (bool c)
                                                         { onConnectedChanged (c); }));
    connections.emplace_back (pageBusy.changed.connect ([this] (bool)
                                                        { updatePolling(); }));
    // Handles a device that is already connected, for which no change may follow.
    onConnectedChanged (connected.get());
}

BatteryItem::~ItemWithBattery()
{
    // A question still out is not waited for; its answer finds the row's SafePointer empty and
    // does nothing.
    stopTimer();
    lease.reset();
}

// Each connection starts a new check, since an earlier result says nothing about the battery now.
// Raising checkNumber makes an outstanding answer stale, and clearing batteryQuestionOut lets the
// new check ask without waiting for it. On a disconnection the state stays as it is and only the
// polling stops.
void BatteryItem::onConnectedChanged (bool isConnected)
{
    if (isConnected)
    {
        ++checkNumber;
        batteryQuestionOut = false;
        batteryCheckState = 1;
        checkStartMs = juce::Time::getMillisecondCounterHiRes();
        if (batteryLow.get())
            batteryLow.set (false);
        // batteryCheckState is a plain field without a change signal, so the controls and the text
        // have to be refreshed by hand.
        updateControls();
        repaint();
    }
    updatePolling();
}

// The lease and the timer go together: both exist only while the device is connected and the page
// is not busy. The old lease is dropped before a new one is made, so the row does not hold two. A
// busy period does not restart the check, because checkStartMs and checkNumber are left alone.
void BatteryItem::updatePolling()
{
    lease.reset();
    if (!connected.get() || pageBusy.get())
    {
        stopTimer();
        return;
    }
    lease = std::make_unique<HidDeviceLease> (hidDevices, deviceKey.id);
    startTimer (pollMs);
}

void BatteryItem::timerCallback()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The question waits until more than checkDelayMs has passed since the connection and is asked
    // once per check. The timer is not stopped after the answer, so the lease stays held and later
    // ticks return here.
    if (batteryCheckState != 1 || batteryQuestionOut || juce::Time::getMillisecondCounterHiRes() - checkStartMs <= checkDelayMs)
        return;
    // The reply may take the unit's whole time-out: the window goes on meanwhile.
    batteryQuestionOut = true;
    // The question carries all it needs: the id and check number as copies, and the row as a
    // SafePointer that is only looked into when the answer runs. The row may therefore be deleted
    // meanwhile, but hidDevices is held by reference and must outlive the question.
    questions.ask ([&hid = hidDevices, id = deviceKey.id, check = checkNumber, row = juce::Component::SafePointer<ItemWithBattery> (this)]() mutable -> UnitQuestions::Answer
                   {
                       bool low = false;
                       const bool read = queryWirelessDeviceStatus (hid, id, low);
                       return [row = std::move (row), check, read, low]
                       {
                           if (auto* r = row.getComponent())
                               r->onBatteryAnswer (check, read, low);
                       }; });
}

void BatteryItem::onBatteryAnswer (int check, bool read, bool low)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // If the device is replugged during check 3, the new check is number 4 and the late answer for
    // 3 is dropped here. It must not touch batteryQuestionOut either, as that flag now belongs to
    // check 4.
    if (check != checkNumber || batteryCheckState != 1)
        return;
    batteryQuestionOut = false;
    batteryCheckState = 2;
    // Only a reply that was read may change batteryLow; after a failed read it keeps the value it
    // had.
    if (read)
        batteryLow.forceSet (low);
    // A failed read ends the check all the same.
    updateControls();
    repaint();
}

void BatteryItem::paint (juce::Graphics& g)
{
    Item::paint (g);
    // The text ends 20 before the right edge, over the place of the buttons. They and the tick are
    // hidden in both cases below: by the check state in the first, by batteryLow in the second.
    const auto area = juce::Rectangle<int> (0, 0, juce::jmax (0, getWidth() - 20), getHeight());
    g.setFont (AppFonts::getFontWithPointHeight (13.0f, 0));
    if (batteryCheckState == 1)
    {
        g.setColour (juce::Colours::black);
        g.drawText (juce::translate ("Checking Battery"), area, juce::Justification::centredRight, true);
    }
    else if (batteryLow.get())
    {
        g.setColour (juce::Colour (Palette::darkRed));
        g.drawText (juce::translate ("Battery <5%"), area, juce::Justification::centredRight, true);
    }
}

//==============================================================================
using BuildItem = FirmwareUpdateComponent::ItemWithBuildN;

BuildItem::ItemWithBuildN (UID key, juce::String serial, std::unique_ptr<juce::Drawable> image)
    : Item (key, std::move (serial), std::move (image), 0, true, 0)
{
    for (auto* p : {&currentBuildText, &availableBuildText})
        connections.emplace_back (p->changed.connect ([this] (const juce::String&)
                                                      { updateVersionTexts(); }));
    // The base constructor filled the texts from the version numbers; this replaces them with the
    // build texts.
    updateVersionTexts();
}

void BuildItem::updateVersionTexts()
{
    currentVersionText = currentBuildText.get();
    // Equal builds leave this empty, so no arrow is drawn: "120" and "124" show both, "120" twice
    // shows one. Unlike the base version, no "!" is added when an update is offered for the same
    // build.
    availableVersionText = availableBuildText.get() != currentBuildText.get() ? availableBuildText.get() : juce::String();
    updateControls();
    repaint();
}

//==============================================================================
using WirelessItem = FirmwareUpdateComponent::ItemWireless;

// The feature decides canUpdateHere, so a model without it gets no buttons in this row. The base
// is built before deviceType is set, which is why the parameter is used here. The indent of 45
// moves the image to x 60 and the text to 113, making room for the wireless symbol.
WirelessItem::ItemWireless (UID key, std::unique_ptr<juce::Drawable> image, uint16_t type)
    : Item (key, {}, std::move (image), 0, modelHas (type, ModelFeature::updatesThroughReceiver), 45)
    , deviceType (type)
    , wirelessIcon (FirmwareUpdateArt::makeWirelessIcon())
{
}

bool WirelessItem::showsUsbIcon() const
{
    // A transmitter not updated through its receiver is updated over its own USB connection only.
    return Item::showsUsbIcon() || (!modelHas (deviceType, ModelFeature::updatesThroughReceiver) && updateAvailable.get());
}

void WirelessItem::paint (juce::Graphics& g)
{
    Item::paint (g);
    const int h = getHeight();
    if (wirelessIcon != nullptr)
    {
        // The symbol is centred in the space the indent opened, x 15 to 60, just left of the
        // device image.
        const auto column = juce::Rectangle<int> (leftMargin, topMargin, indent, juce::jmax (0, h - topMargin));
        wirelessIcon->drawWithin (g, juce::Rectangle<int> (15, 15).withCentre (column.getCentre()).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    // Such a row has its buttons hidden, so the USB icon takes their place to show that the
    // available update needs a cable. In a 500 wide row its column runs from x 447 to 480.
    if (!modelHas (deviceType, ModelFeature::updatesThroughReceiver) && updateAvailable.get())
    {
        const auto column = juce::Rectangle<int> (getWidth() - 20 - 33, topMargin, 33, juce::jmax (0, h - topMargin));
        drawUsbIconAt (g, juce::Rectangle<int> (10, 34).withCentre (column.getCentre()).toFloat());
    }
}
