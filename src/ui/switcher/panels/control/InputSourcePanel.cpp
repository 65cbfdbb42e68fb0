/*
 * Lets the user pick the source of one camera input and draws that input's video standard in a box
 * below. Changes of the model come in through connections that refresh the chooser, the text and
 * the lock silently. A user's choice goes out through sourceChosen, which either writes the input
 * at once or first asks whether to take the source from another input. `input` is the edited
 * input, while the switcher's own list, looked up by device key, tells who else uses a source and
 * whether a recording or stream runs.
 */
#include "ui/switcher/panels/control/InputSourcePanel.h"

#include "core/Session.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <algorithm>

juce::String videoSourceName (int source)
{
    switch (source)
    {
    case 0:
    case 1:
    case 2:
    case 3:
        return "HDMI " + juce::String (source + 1);
    case 4:
        return "USB 1";
    case 5:
        return "USB 2";
    case 6:
        return "USB 4";
    case 7:
        return "USB 5";
    default:
        return "NONE";
    }
}

int videoSourceItemId (int source)
{
    // An item id of 0 means "nothing selected" to juce::ComboBox, hence the shift by one: source 0
    // gets id 1, source 7 gets id 8. Values outside 0 to 7, such as -1 or 12, share the NONE id.
    return source >= 0 && source < ZantorInfo::videoNone ? source + 1 : ControlPanel::InputSourcePanel::noneItemId;
}

ControlPanel::InputSourcePanel::InputSourcePanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, ZantorInfo::VideoInputInfo& in,
                                                  ZantorDialogues& d)
    : session (s)
    , deviceKey (key)
    , input (in)
    , dialogues (d)
    , confirmation (*this, s, [this]
                    { return deviceKey.get(); })
{
    label.setBorderSize ({});
    label.setFont (getZantorFontWithPointHeight (16.0f));
    label.setColour (juce::Label::textColourId, juce::Colour (0xff6c6c6c));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setText (juce::translate ("SELECT SOURCE").toUpperCase(), juce::dontSendNotification);
    addAndMakeVisible (label);
    addAndMakeVisible (divider);

    chooser.setName (zantorOutlinedStyle);
    chooser.setComponentID (zantorOutlinedStyle);
    chooser.getProperties().set (zantorFontSizeKey, 16);
    chooser.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff000000));
    chooser.setLookAndFeel (&menuLookAndFeel);
    // NONE leads the list; sources 4 and 5 have names but are not offered. The ids come from the
    // source and not from the position, so the order here can change without touching
    // sourceChosen.
    for (int source : {8, 0, 1, 2, 3, 6, 7})
        chooser.addItem (videoSourceName (source), videoSourceItemId (source));
    // Selected before the listener is added, and without a notification, so building the panel
    // does not count as a choice.
    showSource();
    chooser.addListener (this);
    addAndMakeVisible (chooser);

    connections.emplace_back (input.source.changed.connect ([this] (ZantorInfo::VideoSourceType)
                                                            { showSource(); }));
    connections.emplace_back (input.standard.changed.connect ([this] (const juce::String& standard)
                                                              { showStandard (standard); }));
    // Reading the switcher sends nothing: the lock and the standard are right from the start.
    showStandard (input.standard.get());
    deviceBinding.followKey (deviceKey, [this] (BaseSessionInfo::UID k)
                             { deviceChanged (k); });
}

ControlPanel::InputSourcePanel::~InputSourcePanel()
{
    connections.clear();
    deviceBinding.stopFollowing();
    chooser.removeListener (this);
    chooser.setLookAndFeel (nullptr);
}

void ControlPanel::InputSourcePanel::deviceChanged (BaseSessionInfo::UID key)
{
    // The former switcher's connections go first, or its recording state would go on calling
    // updateEnabled.
    deviceBinding.clear();
    // updateEnabled looks the switcher up through `bound`, so the key is stored before that call.
    // With an empty key the chooser keeps the state it last had.
    bound = key;
    if (key == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (key);
    // Locked while a recording or a stream runs; that one is merely possible locks nothing.
    deviceBinding.connect (info.record.changed, [this] (bool)
                           { updateEnabled(); });
    deviceBinding.connect (info.live.changed, [this] (bool)
                           { updateEnabled(); });
    updateEnabled();
}

void ControlPanel::InputSourcePanel::updateEnabled()
{
    if (bound == emptySessionKey)
        return;
    const auto& info = session.getZantorInfo (bound);
    // Either one running locks the chooser; both must have stopped before it opens again.
    chooser.setEnabled (!info.record.get() && !info.live.get());
}

void ControlPanel::InputSourcePanel::showSource()
{
    // No notification: a change that came from the model must not return through sourceChosen as
    // if the user had made it.
    chooser.setSelectedId (videoSourceItemId ((int)input.source.get()), juce::dontSendNotification);
}

void ControlPanel::InputSourcePanel::showStandard (const juce::String& standard)
{
    // The text comes from the switcher: control characters would break it into lines of
    // their own, so they are shown as spaces.
    juce::String shown;
    for (auto c : standard.toUpperCase())
        shown += (c < 0x20 || c == 0x7f) ? juce::juce_wchar (' ') : c;
    // append adds to what is already there, so the text starts empty for the new standard.
    standardText = {};
    standardText.setJustification (juce::Justification::centred);
    standardText.append (shown, getZantorFontWithPointHeight (16.0f), juce::Colour (0xff6c6c6c));
    repaint();
}

void ControlPanel::InputSourcePanel::comboBoxChanged (juce::ComboBox*)
{
    sourceChosen();
}

void ControlPanel::InputSourcePanel::sourceChosen()
{
    const int id = chooser.getSelectedId();
    if (id <= 0)
        return;
    // The inverse of videoSourceItemId: "HDMI 3" has id 3 and gives source 2, NONE has id 9 and
    // gives 8.
    const int source = id - 1;
    // Several inputs may be without a source, so NONE is never checked for other users. The edited
    // input is left out of the search, as it does not compete with itself.
    if (id != noneItemId)
    {
        const int me = input.index.get();
        const auto& inputs = session.getZantorInfo (deviceKey.get()).videoInputs;
        bool takenElsewhere = false;
        for (int k = 0; k < ZantorInfo::numVideoInputs; ++k)
            takenElsewhere = takenElsewhere || (k != me && (int)inputs[(size_t)k].source.get() == source);
        if (takenElsewhere)
        {
            // The answer acts on the switcher and the input asked about, or not at all; the
            // chooser shows the input's source again whatever happened.
            auto replace = confirmation.guard ([this, source] (ZantorInfo& info)
                                               { replaceSource (info, source); },
                                               [this]
                                               { return input.index.get(); });
            juce::Component::SafePointer<InputSourcePanel> self (this);
            // The answer may come after the panel is gone, so the callback holds a SafePointer and
            // not `this`.
            auto restore = [self]
            {
                if (self != nullptr)
                    self->showSource();
            };
            dialogues.showDialogue (
                videoSourceName (source) + " ALREADY ASSIGNED.\n REPLACE ? ", "REPLACE", "CANCEL",
                [replace = std::move (replace), restore]
                {
                    // The order matters: showing the source after the replacement displays the new
                    // one if it was made, and the old one if not.
                    replace();
                    restore();
                },
                restore, juce::Colour (0xff1fef81), juce::Colour (0xffff0055));
            return;
        }
    }
    // Ids are compared, not sources: an input holding an out-of-range 12 already shows NONE, and
    // choosing NONE leaves it as it is.
    if (id != videoSourceItemId ((int)input.source.get()))
        input.source.set (ZantorInfo::VideoSourceType (source));
}

void ControlPanel::InputSourcePanel::replaceSource (ZantorInfo& info, int source)
{
    // The others let go before the edited input takes the source. With source 2 chosen for input 1
    // while inputs 0 and 3 hold it, both of those become NONE first.
    const int me = input.index.get();
    for (int k = 0; k < ZantorInfo::numVideoInputs; ++k)
        if (k != me && (int)info.videoInputs[(size_t)k].source.get() == source)
            info.videoInputs[(size_t)k].source.set (ZantorInfo::videoNone);
    // The edited input is a linked copy of the switcher's: written once through it.
    input.source.set (ZantorInfo::VideoSourceType (source));
}

void ControlPanel::InputSourcePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Cuts a height to what is left below y, never below 0: in a panel 60 high the chooser at 43
    // gets 17 of its 29 pixels.
    auto clipped = [h] (int y, int height)
    { return std::max (0, std::min (height, h - y)); };
    label.setBounds (0, 11, w, clipped (11, 19));
    divider.setBounds (0, 30, w, clipped (30, 1));
    chooser.setBounds (0, 43, w, clipped (43, 29));
}

void ControlPanel::InputSourcePanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The box takes what remains below 83: a panel 120 high has a box of 37. A lower panel puts
    // `top` at its bottom edge, which leaves the box empty.
    const int top = std::min (h, 83);
    g.setColour (juce::Colour (0xff6c6c6c));
    g.drawRect (juce::Rectangle<int> (1, top + 1, w - 2, h - top - 2), 2);
    const juce::Rectangle<int> box (0, top, w, h - top);
    // However long the text, it stays inside its box.
    g.reduceClipRegion (box);
    standardText.draw (g, box.toFloat());
}
