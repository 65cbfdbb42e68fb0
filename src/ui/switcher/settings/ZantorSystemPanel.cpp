/*
 * Switches between four sub-pages laid over one another and draws the last of them, a page of
 * device texts, itself. A change of `mode` or of the frame's `active` ends in `showMode`, which
 * sets the sub-pages' own `active` flags, and each sub-page reacts to its flag by itself. The
 * information page follows the selected device while active, copies two texts from its record in
 * `deviceChanged` and lays out its rows afresh at every paint. The constructor must build the
 * sub-pages before anything calls `showMode`, since that dereferences all four.
 */
#include "ui/switcher/settings/ZantorSystemPanel.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/AppVersion.h"
#include "ui/switcher/settings/ZantorBluetoothPanel.h"
#include "ui/switcher/settings/ZantorNetworkPanel.h"
#include "ui/switcher/settings/ZantorTimeAndDatePanel.h"

#include <initializer_list>

namespace
{
// Shared by `paint` and `getResetNoteBounds`, so a change here moves the rows and the note
// together. The row count of three is written out in both methods and has to be changed in both.
constexpr int infoFirstRowY = 123, infoRowHeight = 50, infoRowGap = 21, infoNoteGap = 29;
constexpr int infoNoteX = 59, infoNoteHeight = 100;

// Translates only the title; the value is drawn as given. An empty value still leaves the title
// and its line break.
juce::AttributedString makeInfoRow (const juce::String& title, const juce::String& value)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (juce::translate (title), AppFonts::getFontWithPointHeight (16.0f, 0), juce::Colour (0xff6c6c6c));
    text.append ("\n", AppFonts::getFontWithPointHeight (16.0f, 0), juce::Colour (0xff6c6c6c));
    text.append (value, AppFonts::getFontWithPointHeight (17.0f, 0), juce::Colours::white);
    return text;
}
} // namespace

//==============================================================================
ZantorSystemPanel::ZantorSystemPanel (Session* session, Property_Base<UID>* selectedDevice)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    timeAndDatePanel = std::make_unique<TimeAndDatePanel> (session, selectedDevice);
    networkPanel = std::make_unique<ZantorNetworkPanel> (session, selectedDevice);
    bluetoothPanel = std::make_unique<ZantorBluetoothPanel> (session, selectedDevice);
    infoPanel = std::make_unique<InfoPanel> (session, selectedDevice);
    for (juce::Component* page : std::initializer_list<juce::Component*>{timeAndDatePanel.get(), networkPanel.get(), bluetoothPanel.get(), infoPanel.get()})
    {
        page->setVisible (false);
        // Adds the page without showing it, unlike `addAndMakeVisible`.
        addChildComponent (*page);
    }
    activeConnection = active.changed.connect ([this] (bool a)
                                               { activeChanged (a); });
    modeConnection = mode.changed.connect ([this] (Mode m)
                                           { showMode (m); });
    // The starting mode was set before the connection existed, so it has to be applied by hand.
    showMode (mode.get());
    setVisible (false);
}

// The connections go first, so that no late change of `mode` or `active` reaches `showMode` once
// the sub-pages are gone.
ZantorSystemPanel::~ZantorSystemPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    modeConnection.disconnect();
    activeConnection.disconnect();
    infoPanel.reset();
    bluetoothPanel.reset();
    networkPanel.reset();
    timeAndDatePanel.reset();
}

void ZantorSystemPanel::showMode (Mode m)
{
    // Strictly in this order: a page taking over from a later one wakes before it sleeps.
    networkPanel->active.set (m == Mode::Network);
    timeAndDatePanel->active.set (m == Mode::DateAndTime);
    bluetoothPanel->active.set (m == Mode::Bluetooth);
    infoPanel->active.set (m == Mode::Info);
}

// Hiding leaves `mode` untouched, so showing the page again brings back the sub-page last chosen.
void ZantorSystemPanel::activeChanged (bool isActive)
{
    showMode (isActive ? mode.get() : Mode::None);
    setVisible (isActive);
}

// Inactive sub-pages are sized too, so that one already fits when `mode` turns to it.
void ZantorSystemPanel::resized()
{
    for (juce::Component* page : std::initializer_list<juce::Component*>{timeAndDatePanel.get(), networkPanel.get(), bluetoothPanel.get(), infoPanel.get()})
        page->setBounds (getLocalBounds());
}

//==============================================================================
ZantorSystemPanel::InfoPanel::InfoPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    title.setText (juce::translate ("Info"), juce::dontSendNotification);
    title.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);
    activeConnection = active.changed.connect ([this] (bool a)
                                               { activeChanged (a); });
    setVisible (false);
}

// Disconnecting before `stopFollowing` keeps a change of `active` from starting to follow again
// during teardown.
ZantorSystemPanel::InfoPanel::~InfoPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    activeConnection.disconnect();
    selection.stopFollowing();
}

void ZantorSystemPanel::InfoPanel::activeChanged (bool isActive)
{
    selection.followKeyWhile (isActive, selectedDevice, emptySessionKey, [this] (UID uid)
                              { deviceChanged (uid); });
    setVisible (isActive);
}

// Clearing first means that an empty key leaves both texts blank instead of keeping those of the
// previous device.
void ZantorSystemPanel::InfoPanel::deviceChanged (UID uid)
{
    serialNumber.clear();
    firmwareVersion.clear();
    if (uid != emptySessionKey)
    {
        // A key no slot holds gives the default record, whose texts are empty.
        auto& slot = session.getDeviceState (selectedDevice.get());
        serialNumber = slot.serialNumber;
        firmwareVersion = slot.zantor->softwareVersion.get();
    }
    // The texts are drawn in `paint` and held by no child component, so new ones appear only after
    // a repaint.
    repaint();
}

juce::AttributedString ZantorSystemPanel::InfoPanel::getRow (int index) const
{
    switch (index)
    {
    case 0:
        return makeInfoRow ("Serial Number", serialNumber);
    case 1:
        return makeInfoRow ("Device Firmware", firmwareVersion);
    default:
        return makeInfoRow ("Software Version", getAppVersionString());
    }
}

juce::AttributedString ZantorSystemPanel::InfoPanel::getResetNote()
{
    const auto regular = AppFonts::getFontWithPointHeight (16.0f, 0);
    const auto bold = AppFonts::getFontWithPointHeight (16.0f, 1);
    const juce::Colour grey (0xff5f5f5f);
    juce::AttributedString note;
    note.setJustification (juce::Justification::centredLeft);
    note.setWordWrap (juce::AttributedString::byWord);
    note.append (juce::translate ("Reset Device"), bold, juce::Colours::white);
    note.append ("\n\n");
    note.append (juce::translate ("This device can only be reset via the hardware. In order to factory reset device go to "), regular, grey);
    note.append (juce::translate ("Settings > About > Reset "), bold, grey);
    note.append (juce::translate ("and follow the steps."), regular, grey);
    return note;
}

// Starts below three rows and the two gaps between them: 123 + 150 + 42 + 29 = 344. The width
// leaves 59 on the left and 87 on the right, so a panel 500 wide gives a box 354 wide. In a panel
// 400 high the clipping cuts the height from 100 to 56.
juce::Rectangle<int> ZantorSystemPanel::InfoPanel::getResetNoteBounds() const
{
    const int y = infoFirstRowY + 3 * infoRowHeight + 2 * infoRowGap + infoNoteGap;
    return juce::Rectangle<int> (infoNoteX, y, juce::jmax (0, getWidth() - 146), infoNoteHeight).getIntersection (getLocalBounds());
}

void ZantorSystemPanel::InfoPanel::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    area.removeFromTop (infoFirstRowY);
    for (int i = 0; i < 3; ++i)
    {
        // Gaps lie only between rows, which puts them at 123, 194 and 265. In a panel too short
        // for them, `removeFromTop` hands out only the height that is left.
        if (i > 0)
            area.removeFromTop (infoRowGap);
        getRow (i).draw (g, area.removeFromTop (infoRowHeight).toFloat());
    }
    getResetNote().draw (g, getResetNoteBounds().toFloat());
}

void ZantorSystemPanel::InfoPanel::resized()
{
    title.setBounds (juce::Rectangle<int> (21, 63, juce::jmax (0, getWidth() - 42), 26).getIntersection (getLocalBounds()));
}
