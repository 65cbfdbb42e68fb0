/*
 * Binds rows of on/off buttons to six boolean properties of the selected pad. A selection change
 * goes to bindPad, which moves the listeners to the new pad and loads its values; a click only
 * toggles the property behind the button. The new look arrives through syncPropertyChanged, which
 * finds the button by comparing property addresses and calls setOn. propertyOf is the one mapping
 * used in both directions, so the type numbers there have to agree with those in channelLook.
 */
#include "ui/console/pads/BackChannelPage.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/PadArtwork.h"

namespace
{
struct ChannelLook
{
    const char* caption;
    const char* spokenName;
    PadArtwork::Icon icon;
    int iconWidth, iconHeight;
};

ChannelLook channelLook (int type)
{
    using I = PadArtwork::Icon;
    switch (type)
    {
    case 0:
        return {"1", "", I::emptyPad, 0, 0};
    case 1:
        return {"2", "Channel 2 ", I::emptyPad, 0, 0};
    case 2:
        return {"3", "Channel 3 ", I::emptyPad, 0, 0};
    case 3:
        return {"4", "Channel 4 ", I::emptyPad, 0, 0};
    case 4:
        return {"", "USB 1 Chat ", I::usbChat, 27, 58};
    case 5:
        return {"", "USB 2 Main ", I::usbMain, 31, 48};
    // Type 6 lands here, as would any other value outside 0 to 5.
    default:
        return {"", "Bluetooth ", I::bluetooth, 27, 39};
    }
}

constexpr int backChanButtonW = 108, backChanButtonH = 85;
} // namespace

//==============================================================================
BackChannelPage::BackChanButton::BackChanButton (int t)
    : juce::Button (juce::String())
    , type (t)
{
    const auto look = channelLook (type);
    setUpPadCaption (caption, {}, 58.0f, 1, false);
    if (type <= 3)
    {
        caption.setText (look.caption, juce::dontSendNotification);
        addAndMakeVisible (caption);
    }
    else
    {
        icon = PadArtwork::make (look.icon);
        iconBox = {0, 0, look.iconWidth, look.iconHeight};
    }
    if (type > 0)
        spokenName = juce::translate (look.spokenName);
    setDescription (type == 0 ? juce::translate ("Channel 1: always on") : juce::String());
    // Has to come last: setOn recolours the icon and builds the description from spokenName. The
    // button has no parent yet, so nothing is announced.
    setOn (false);
}

BackChannelPage::BackChanButton::~BackChanButton() = default;

// Each call on a showing switchable button announces its state, even if the state has not changed,
// so binding another pad can announce several in a row.
void BackChannelPage::BackChanButton::setOn (bool shouldBeOn)
{
    on = shouldBeOn;
    background = AppColours::get (on ? 112 : 118);
    if (caption.isVisible())
        caption.setColour (juce::Label::textColourId, AppColours::get (on ? 65 : 64));
    if (icon != nullptr)
    {
        // The drawing holds one of the two colours: dark on the lit face, light on the dark one.
        if (on)
            icon->replaceColour (AppColours::get (1), AppColours::get (0));
        else
            icon->replaceColour (AppColours::get (0), AppColours::get (1));
    }
    repaint();
    // Channel 1 keeps the fixed description from its constructor.
    if (type >= 1)
    {
        setDescription (spokenName + juce::translate (on ? "is on. Click to turn off." : "is off. Click to turn on."));
        if (isShowing())
            AccessibilityAnnouncer::announce (getDescription());
    }
}

void BackChannelPage::BackChanButton::resized()
{
    if (icon != nullptr)
        iconBox.setPosition (getWidth() / 2 - iconBox.getWidth() / 2, getHeight() / 2 - iconBox.getHeight() / 2);
    else
        caption.setBounds (getLocalBounds());
}

void BackChannelPage::BackChanButton::paintButton (juce::Graphics& g, bool, bool)
{
    PadArtwork::paintLightenedFace (g, getLocalBounds().toFloat(), background, 6.5f);
    PadArtwork::drawCentred (g, icon.get(), iconBox);
}

//==============================================================================
BackChannelPage::BackChannelPage (TdSyncTypes::SoundPads& p, Property_Base<int>& selectedPad, int channels)
    : pads (p)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);
    setUpPadCaption (description, "When pressed, a mix is created separate from the main mix to allow\n communication between the channels selected below.", 14.0f);
    addAndMakeVisible (description);

    microphoneIcon = PadArtwork::makeRecoloured (PadArtwork::Icon::microphone, AppColours::get (0), AppColours::get (1));
    backChannelIcon = PadArtwork::makeRecoloured (PadArtwork::Icon::backChannel, AppColours::get (0).withAlpha ((juce::uint8)0xcc),
                                                  AppColours::get (1).withAlpha ((juce::uint8)0xcc));

    usbChatButton = std::make_unique<BackChanButton> (4);
    usbMainButton = std::make_unique<BackChanButton> (5);
    bluetoothButton = std::make_unique<BackChanButton> (6);
    for (auto* b : {usbChatButton.get(), usbMainButton.get(), bluetoothButton.get()})
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    for (int type = 0; type < channels; ++type)
    {
        auto button = std::make_unique<BackChanButton> (type);
        // Channel 1 is lit and gets no listener, so clicking it leaves the pad unchanged.
        if (type == 0)
            button->setOn (true);
        else
            button->addListener (this);
        addAndMakeVisible (*button);
        channelButtons.push_back (std::move (button));
    }

    // Bound last, once every button exists.
    selection = selectedPad.changed.connect ([this] (int index)
                                             { bindPad (index); });
    // The signal reports only later changes, so the pad already selected is bound by hand.
    bindPad (selectedPad.get());
}

BackChannelPage::~BackChannelPage()
{
    // Cutting the selection first means that no pad can be bound while the page is being taken
    // apart.
    selection.disconnect();
    listeners.clear();
}

void BackChannelPage::bindPad (int padIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A negative index keeps the present pad and its listeners.
    if (padIndex < 0)
        return;
    // Listeners leave before pad is replaced, because they watch properties inside the old pad and
    // this shared pointer may be its last owner.
    listeners.clear();
    pad = pads.get (padIndex);
    // With no pad at this index the page stays unbound: clicks are ignored and the buttons keep
    // their last look.
    if (pad == nullptr)
        return;
    for (auto* p : {&pad->padMixerBackChannelMic2, &pad->padMixerBackChannelMic3, &pad->padMixerBackChannelMic4,
                    &pad->padMixerBackChannelUsb1Comms, &pad->padMixerBackChannelUsb2Main, &pad->padMixerBackChannelBluetooth})
        listeners.listen (*p, *this);
    // Pushes the current values through the same path as a change, so the buttons match the new
    // pad at once.
    for (auto* p : {&pad->padMixerBackChannelMic2, &pad->padMixerBackChannelMic3, &pad->padMixerBackChannelMic4,
                    &pad->padMixerBackChannelUsb1Comms, &pad->padMixerBackChannelUsb2Main, &pad->padMixerBackChannelBluetooth})
        syncPropertyChanged (*p);
}

SyncProperty<bool>* BackChannelPage::propertyOf (const BackChanButton& button) const
{
    if (pad == nullptr)
        return nullptr;
    switch (button.getType())
    {
    case 1:
        return &pad->padMixerBackChannelMic2;
    case 2:
        return &pad->padMixerBackChannelMic3;
    case 3:
        return &pad->padMixerBackChannelMic4;
    case 4:
        return &pad->padMixerBackChannelUsb1Comms;
    case 5:
        return &pad->padMixerBackChannelUsb2Main;
    case 6:
        return &pad->padMixerBackChannelBluetooth;
    default:
        return nullptr;
    }
}

// With no pad bound, propertyOf returns null, so no button matches.
void BackChannelPage::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    std::vector<BackChanButton*> buttons{usbChatButton.get(), usbMainButton.get(), bluetoothButton.get()};
    for (auto& b : channelButtons)
        buttons.push_back (b.get());
    // Only the buttons this console has: a two-channel console's Mic3 and Mic4 find none.
    for (auto* b : buttons)
        if (propertyOf (*b) == &property)
            b->setOn (property.get());
}

void BackChannelPage::buttonClicked (juce::Button* button)
{
    if (pad == nullptr)
        return;
    auto* b = dynamic_cast<BackChanButton*> (button);
    if (b == nullptr)
        return;
    // The button's look is left alone here; it changes when the property reports its new value.
    if (auto* property = propertyOf (*b))
        property->toggle();
}

void BackChannelPage::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    // Clipping h to what is left makes the lower rows shrink, down to zero height, on a short
    // page. The full stack needs 322 pixels: 76 + 5 + 40 + 14 + 85 + 17 + 85.
    const auto take = [&area] (int h)
    { return area.removeFromTop (juce::jmin (h, area.getHeight())); };

    description.setBounds (take (76));
    take (5);
    const auto icons = take (40);
    // The two icons form one 66 wide block, 23 + 43. With an odd remainder the second gets the
    // extra pixel: at width 459, e is 196 and the widths are 23 and 44.
    const int e = (w - 66) / 2;
    microphoneIconArea = {e, icons.getY() + (icons.getHeight() - juce::jmin (34, icons.getHeight())) / 2, 23, juce::jmin (34, icons.getHeight())};
    backChannelIconArea = {e + 23, icons.getY(), 43 + ((w - 66) % 2 != 0 ? 1 : 0), icons.getHeight()};
    take (14);
    const auto row = take (85);
    channelRow = {(w - 459) / 2, row.getY(), 459 + ((w - 459) % 2 != 0 ? 1 : 0), row.getHeight()};
    take (17);
    const auto outputs = take (85);
    // Three 108 wide buttons with 9 pixel gaps: 3 * 108 + 2 * 9 = 342, hence the steps of 117 and
    // 234.
    const int l = (w - 342) / 2;
    usbChatButton->setBounds (l, outputs.getY(), backChanButtonW, outputs.getHeight());
    usbMainButton->setBounds (l + 117, outputs.getY(), backChanButtonW, outputs.getHeight());
    bluetoothButton->setBounds (l + 234, outputs.getY(), backChanButtonW, outputs.getHeight());

    // An empty button list would make the division by n below a division by zero.
    if (channelRow.getWidth() <= 0 || channelRow.getHeight() <= 0 || channelButtons.empty())
        return;
    const int n = (int)channelButtons.size();
    const int slot = channelRow.getWidth() / n;
    for (int i = 0; i < n; ++i)
    {
        // At row width 459, four buttons get slots of 114 and sit 3 pixels in; two get slots of
        // 229 and sit 60 in.
        const int slotX = channelRow.getX() + i * slot;
        channelButtons[(size_t)i]->setBounds (slotX + (slot - backChanButtonW) / 2, channelRow.getY() + (channelRow.getHeight() - backChanButtonH) / 2, backChanButtonW, backChanButtonH);
    }
}

void BackChannelPage::paint (juce::Graphics& g)
{
    PadArtwork::drawCentred (g, microphoneIcon.get(), microphoneIconArea);
    PadArtwork::drawCentred (g, backChannelIcon.get(), backChannelIconArea);
}
