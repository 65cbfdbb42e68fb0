/*
 * Joins a switch to a console property and a line of text to the selected device. The two paths
 * are separate: the property listener ends in midiControlChanged, which sets the switch, while the
 * device binding ends in selectedDeviceChanged, which looks the key up in the device list and
 * rewrites the explanation. The switch's spoken description is built from the title and the
 * current explanation, so it is renewed with the device, not with the value.
 */
#include "ui/console/config/MidiConfig.h"

#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
/** The model name the explanation gives a console family; empty for the others. */
juce::String midiModelName (ConsoleFamily family)
{
    switch (family)
    {
    case ConsoleFamily::halvex:
        return "Halvex";
    case ConsoleFamily::brisko:
        return "Brisko";
    default:
        return {};
    }
}
} // namespace

MidiConfig::MidiConfig (SyncTree& tree, Property_Base<BaseSessionInfo::UID>& selectedDevice, HidDevices& devices)
    : hidDevices (devices)
{
    midiControl = std::make_unique<SyncProperty<bool>> (tree, SyncNodePath{"SYSTEM"}, "systemMidiControl", false);
    midiSwitch = std::make_unique<DeviceConfigButton>();
    title = std::make_unique<juce::Label>();
    explanation = makeMultilineLabel();
    setOpaque (false);
    listener.listen (*midiControl, *this);

    title->setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    title->setEditable (false);
    title->setColour (juce::Label::textColourId, AppColours::get (64));
    title->setJustificationType (juce::Justification::centredLeft);
    title->setText (juce::translate ("MIDI Control"), juce::dontSendNotification);
    title->setAccessible (false);
    addAndMakeVisible (*title);

    // The click just sends the opposite value; the switch's look is set in midiControlChanged.
    midiSwitch->onClick = [this]
    { midiControl->setAsync (!midiControl->get()); };
    addAndMakeVisible (*midiSwitch);

    explanation->fontSize = 16.0f;
    explanation->maxLines = 2;
    explanation->justification = juce::Justification::centredLeft;
    explanation->setAccessible (false);
    addAndMakeVisible (*explanation);

    // Loads the initial value by hand. The page has no parent yet, so isShowing() is false and
    // nothing is announced.
    midiControlChanged (*midiControl);

    deviceBinding.followKey (selectedDevice, [this] (BaseSessionInfo::UID key)
                             { selectedDeviceChanged (key); });
}

MidiConfig::~MidiConfig()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The callbacks use the switch, title and explanation, so both bindings end while those still
    // exist.
    deviceBinding.stopFollowing();
    listener.clear();
}

void MidiConfig::midiControlChanged (SyncPropertyBase<bool>& property)
{
    if (&property != midiControl.get())
        return;

    const bool on = midiControl->get();
    midiSwitch->setSelected (on);
    if (isShowing())
        AccessibilityAnnouncer::announce (title->getText() + juce::translate (on ? " active" : " inactive"));
}

void MidiConfig::selectedDeviceChanged (BaseSessionInfo::UID key)
{
    const auto info = hidDevices.getDeviceInfo (key.id);
    if (!info.has_value())
        return;

    // A family without a model name leaves the previous text standing, and the description below
    // is then rebuilt from that text.
    if (const auto model = midiModelName (consoleFamilyOf (info->productId)); model.isNotEmpty())
        explanation->setText (juce::translate ("Allow bi-directional MIDI communication between your computer and ") + model + ".");

    midiSwitch->setDescription (title->getText() + ". " + explanation->text);
    repaint();
}

void MidiConfig::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int top = juce::jmin (h, 71);
    // A height of 200 gives the full row of 90, split into 25 for the title and 65 for the
    // explanation; a height of 80 leaves 9, all for the title.
    const int row = juce::jmax (0, juce::jmin (h - 71, 90));
    midiSwitch->setBounds (juce::jmin (w, 43), top, juce::jmax (0, juce::jmin (w - 43, 62)), row);
    title->setBounds (127, 71, juce::jmax (0, w - 127), juce::jmin (row, 25));
    explanation->setBounds (127, 96, juce::jmax (0, juce::jmin (w - 127, 400)), juce::jmax (0, row - 25));
}
