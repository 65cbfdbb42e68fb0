/*
 * Edits a pad's MIDI trigger settings, keeping four numbers twice: in the pad's synced properties
 * and in local properties that the value boxes edit. A box sets its local property, whose
 * connected writer sends the number to the pad; a change of the pad's property comes back through
 * syncPropertyChanged, which refreshes the box and the local copy. Comparing before a local
 * property is set keeps an unchanged number from going round again. setPad unbinds the old pad,
 * binds the new one and runs the handlers once to load its values. The pad's custom flag enables
 * or disables the boxes and the send and type buttons.
 */
#include "ui/console/pads/PadsMidiPage.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <limits>

namespace
{
// Prepares a label that is pure display: it cannot be edited and lets clicks through to the
// control beneath. A point height of 0 keeps the label's own font.
void setUpLabel (juce::Label& label, const juce::String& text, float points)
{
    label.setText (text, juce::dontSendNotification);
    if (points > 0.0f)
        label.setFont (AppFonts::getFontWithPointHeight (points, 0));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
}

/** Dims a control's two labels (colour 70) and disables it while inactive. */
void applyActiveLook (juce::Component& control, juce::Label& first, juce::Label& second, bool active)
{
    const auto colour = AppColours::get (active ? 64 : 70);
    first.setColour (juce::Label::textColourId, colour);
    second.setColour (juce::Label::textColourId, colour);
    control.setEnabled (active);
    control.repaint();
}

void paintActiveOutline (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (AppColours::get (120));
    g.drawRoundedRectangle (area.toFloat().reduced (2.0f), 5.0f, 2.0f);
}

/** Parses a run of decimal digits, saturating at the largest int rather than overflowing. */
int parseSaturating (const juce::String& digits)
{
    constexpr int most = std::numeric_limits<int>::max();
    int n = 0;
    for (const auto c : digits)
    {
        // Holds for decimal digits alone, so the caller has to reject other text first. An empty
        // string skips the loop and gives 0.
        const int d = (int)(c - '0');
        // Tested before multiplying, because signed overflow is undefined. With n at 214748364 a
        // digit 7 still fits and gives 2147483647, while for a digit 8 the limit drops to
        // 214748363 and the largest int is returned.
        if (n > (most - d) / 10)
            return most;
        n = n * 10 + d;
    }
    return n;
}
} // namespace

//==============================================================================
PadsMidiPage::CustomMidiButton::CustomMidiButton (int kind)
    : juce::Button (juce::String())
{
    setOpaque (false);
    setUpLabel (label, juce::translate (kind == 0 ? "Default" : "Custom"), 0.0f);
    label.setAccessible (false);
    addAndMakeVisible (label);
    setDescription (label.getText());
}

void PadsMidiPage::CustomMidiButton::setSelected (bool s)
{
    selected = s;
    // Palette id 65 when selected and 64 when not.
    label.setColour (juce::Label::textColourId, AppColours::get (64 + (s ? 1 : 0)));
    repaint();
}

void PadsMidiPage::CustomMidiButton::paintButton (juce::Graphics& g, bool, bool)
{
    TriggerModeButton::paintChoiceFace (g, getLocalBounds(), selected);
}

void PadsMidiPage::CustomMidiButton::resized()
{
    label.setBounds (getLocalBounds());
}

//==============================================================================
PadsMidiPage::TitledButton::TitledButton (const juce::String& titleText, const juce::String& valueText, float valuePoints, int insetBy,
                                          bool half)
    : juce::Button (juce::String())
    , inset (insetBy)
    , titleTakesHalf (half)
{
    setUpLabel (title, titleText, 15.0f);
    setUpLabel (value, valueText, valuePoints);
    title.setAccessible (false);
    value.setAccessible (false);
    addAndMakeVisible (title);
    addAndMakeVisible (value);
    // Starts disabled and dimmed until a pad's custom flag is read.
    setActive (false);
}

void PadsMidiPage::TitledButton::setActive (bool a)
{
    active = a;
    applyActiveLook (*this, title, value, a);
}

void PadsMidiPage::TitledButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (active)
        paintActiveOutline (g, getLocalBounds());
}

void PadsMidiPage::TitledButton::resized()
{
    auto area = getLocalBounds().reduced (inset);
    // The title takes half or a third of the height and the value gets the rest. A button 65 high
    // with an inset of 4 has 57 to share, 19 and 38; one 49 high with an inset of 2 splits 45 into
    // 22 and 23.
    title.setBounds (area.removeFromTop (titleTakesHalf ? area.getHeight() / 2 : area.getHeight() / 3));
    value.setBounds (area);
}

PadsMidiPage::TypeButton::TypeButton()
    : TitledButton (juce::translate ("Type"), "CC", 33.0f, 4, false)
{
}

void PadsMidiPage::TypeButton::setType (int type)
{
    if (type == 1)
    {
        value.setText ("Note", juce::dontSendNotification);
        setDescription (juce::translate ("MIDI Trigger Type: Note Button"));
    }
    else if (type == 0)
    {
        value.setText ("CC", juce::dontSendNotification);
        setDescription (juce::translate ("MIDI Trigger Type: Control Change Button"));
    }
    else
    {
        // An unknown type leaves the text and description alone and announces nothing.
        return;
    }
    resized();
    // The type also arrives here when a pad is loaded, so the check keeps a page that is not on
    // screen from speaking.
    if (isShowing())
        AccessibilityAnnouncer::announce (getDescription());
}

PadsMidiPage::SendButton::SendButton()
    : TitledButton (juce::translate ("Send"), {}, 15.0f, 2, true)
{
    setDescription (title.getText() + " ");
}

void PadsMidiPage::SendButton::setSend (int send, int mode)
{
    static const char* const latchingTexts[] = {"On", "Off", "On + Off"};
    static const char* const momentaryTexts[] = {"Press", "Release", "Press + Release"};
    // send indexes the arrays below, so a value outside 0 to 2 must leave before that.
    if (send < 0 || send > 2)
        return;
    // The same send value reads differently by mode: 2 is "On + Off" when latching and "Press +
    // Release" otherwise.
    value.setText ((mode == 1 ? latchingTexts : momentaryTexts)[send], juce::dontSendNotification);
    setDescription (title.getText() + " " + value.getText());
}

//==============================================================================
PadsMidiPage::MidiValueComp::MidiValueComp (const juce::String& titleText, Property_Base<int>& v, int lo, int hi, bool follows)
    : value (v)
    , minimum (lo)
    , maximum (hi)
    , followsType (follows)
{
    setUpLabel (title, titleText, 15.0f);
    setUpLabel (valueLabel, {}, 33.0f);
    title.setAccessible (false);
    valueLabel.setAccessible (false);
    // The value is typed after a double click and kept when the editor loses focus.
    valueLabel.setEditable (false, true, false);
    // Reverses the click-through set by setUpLabel; without it the label would not receive the
    // double click that opens its editor.
    valueLabel.setInterceptsMouseClicks (true, true);
    valueLabel.setWantsKeyboardFocus (true);
    valueLabel.addListener (this);
    // The label covers most of the box and now takes the mouse itself, so the box listens to it in
    // order to see drags and wheel moves that begin over the number.
    valueLabel.addMouseListener (this, false);
    addAndMakeVisible (title);
    addAndMakeVisible (valueLabel);
    setActive (false);
    updateDescription();
}

PadsMidiPage::MidiValueComp::~MidiValueComp()
{
    valueLabel.removeMouseListener (this);
    valueLabel.removeListener (this);
}

void PadsMidiPage::MidiValueComp::showValue (int v)
{
    // Clamps what is displayed and writes nothing back: a channel of 0 is shown as 1 while the
    // property keeps its 0.
    valueLabel.setText (juce::String (juce::jlimit (minimum, maximum, v)), juce::dontSendNotification);
    updateDescription();
}

void PadsMidiPage::MidiValueComp::setActive (bool a)
{
    active = a;
    applyActiveLook (*this, title, valueLabel, a);
    // While inactive the box and its label let the mouse through, so no drag or edit can start on
    // them.
    setInterceptsMouseClicks (a, a);
}

void PadsMidiPage::MidiValueComp::setTriggerType (int type)
{
    // Just the first box is created with this flag; the others keep their titles whatever the
    // type.
    if (!followsType)
        return;
    if (type == 0)
        title.setText ("Control", juce::dontSendNotification);
    else if (type == 1)
        title.setText ("Note", juce::dontSendNotification);
    resized();
    updateDescription();
}

void PadsMidiPage::MidiValueComp::updateDescription()
{
    setDescription (title.getText() + " " + valueLabel.getText() + " button");
}

void PadsMidiPage::MidiValueComp::setLocal (int v)
{
    // Drags and wheel steps both end here, so neither can leave the range, and pushing on at a
    // limit sets nothing.
    const int clamped = juce::jlimit (minimum, maximum, v);
    if (clamped != value.get())
        value.set (clamped);
}

void PadsMidiPage::MidiValueComp::mouseDown (const juce::MouseEvent&)
{
    // Drags are measured from the value at the press, not from the latest one, so repeated drag
    // events do not add up.
    dragStart = value.get();
}

void PadsMidiPage::MidiValueComp::mouseDrag (const juce::MouseEvent& e)
{
    // Uses a difference of positions, which comes out the same whether the event is relative to
    // the label or to the box. Movements under 5 are ignored, so a slightly shaky click changes
    // nothing.
    const int dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y);
    if (std::abs (dy) < 5)
        return;
    // Upwards is negative in screen coordinates, so dragging up raises the value, one step for 4
    // pixels: 40 up from 60 gives 70.
    setLocal (dragStart - dy / 4);
}

void PadsMidiPage::MidiValueComp::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The event may be relative to the label, so it is converted to this box's coordinates before
    // the test.
    if (!getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
        return;
    // The sign of the delta alone counts, so a large one moves no further than a small one.
    if (wheel.deltaY > 0.0f)
        setLocal (value.get() + 1);
    else if (wheel.deltaY < 0.0f)
        setLocal (value.get() - 1);
}

void PadsMidiPage::MidiValueComp::labelTextChanged (juce::Label*)
{
    const auto text = valueLabel.getText();
    // Anything but digits, including a minus sign, puts the old value back. Empty text passes this
    // test and is handled below.
    if (!text.containsOnly ("0123456789"))
    {
        valueLabel.setText (juce::String (value.get()), juce::dontSendNotification);
        return;
    }
    const int n = parseSaturating (text);
    const int g = juce::jlimit (minimum, maximum, n);
    // Shows the number really used: 300 in a box of 0 to 127 becomes 127, and empty text parses as
    // 0 and so becomes 1 in the channel box. No notification is sent, as that would call this
    // method again.
    if (g != n || text.isEmpty())
        valueLabel.setText (juce::String (g), juce::dontSendNotification);
    if (g != value.get())
        value.set (g);
    updateDescription();
}

void PadsMidiPage::MidiValueComp::paint (juce::Graphics& g)
{
    if (active)
        paintActiveOutline (g, getLocalBounds());
}

void PadsMidiPage::MidiValueComp::resized()
{
    auto area = getLocalBounds().reduced (4);
    title.setBounds (area.removeFromTop (area.getHeight() / 3));
    valueLabel.setBounds (area);
}

//==============================================================================
PadsMidiPage::PadsMidiPage (TdSyncTypes::SoundPads& p, Property_Base<int>& selected)
    : pads (p)
    , selectedPad (selected)
{
    // The index of a box is also that of its local property and of its entry in intProperties;
    // reordering one means reordering all three. The first box alone follows the trigger type. The
    // ranges are MIDI's 7-bit data values and its channels 1 to 16.
    boxes[0] = std::make_unique<MidiValueComp> (juce::translate ("Control"), locals[0], 0, 127, true);
    boxes[1] = std::make_unique<MidiValueComp> (juce::translate ("Channel"), locals[1], 1, 16, false);
    boxes[2] = std::make_unique<MidiValueComp> (juce::translate ("On"), locals[2], 0, 127, false);
    boxes[3] = std::make_unique<MidiValueComp> (juce::translate ("Off"), locals[3], 0, 127, false);

    setUpLabel (valuesLabel, juce::translate ("Values"), 15.0f);
    valuesLabel.setDescription (valuesLabel.getText());

    for (juce::Button* b : std::initializer_list<juce::Button*>{&momentary, &latching, &defaultButton, &customButton, &sendButton, &typeButton})
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }
    for (auto& box : boxes)
        addAndMakeVisible (*box);
    addAndMakeVisible (valuesLabel);

    selection = selectedPad.changed.connect ([this] (int index)
                                             { setPad (index); });
    // i is captured by value so that a writer keeps its own index after the loop. The pad is read
    // when the writer runs, so it serves whichever pad is bound then, and without a pad the edit
    // stays local.
    for (size_t i = 0; i < locals.size(); ++i)
        writers[i] = locals[i].changed.connect ([this, i] (int v)
                                                {
            if (pad != nullptr)
                intProperties()[i]->setAsync (v); });

    // Comes last because it fills the boxes and may set the local properties, whose writers must
    // already be connected.
    setPad (selectedPad.get());
}

PadsMidiPage::~PadsMidiPage()
{
    selection.disconnect();
    detach();
}

std::array<SyncProperty<int>*, 4> PadsMidiPage::intProperties() const
{
    // The pad must be bound. The pointers lead into it, so they are good just as long as it is
    // held.
    jassert (pad != nullptr);
    return {&pad->padTriggerControl, &pad->padTriggerChannel, &pad->padTriggerOn, &pad->padTriggerOff};
}

void PadsMidiPage::detach()
{
    // The listeners are cleared while the pad is still held, since the properties they are bound
    // to live inside it.
    modeListener.clear();
    sendListener.clear();
    typeListener.clear();
    customListener.clear();
    intListeners.clear();
    pad.reset();
}

void PadsMidiPage::setPad (int padIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    detach();
    if (padIndex == -1)
        return;

    pad = pads.get (padIndex);
    if (pad == nullptr)
        return;

    modeListener.listen (pad->padTriggerMode, *this);
    sendListener.listen (pad->padTriggerSend, *this);
    customListener.listen (pad->padTriggerCustom, *this);
    typeListener.listen (pad->padTriggerType, *this);
    for (auto* p : intProperties())
        intListeners.listen (*p, *this);

    // Loads the present values through the same handlers that later changes use. The casts select
    // the bool and int overloads.
    syncPropertyChanged (pad->padTriggerMode);
    syncPropertyChanged (pad->padTriggerSend);
    syncPropertyChanged (static_cast<SyncPropertyBase<bool>&> (pad->padTriggerCustom));
    syncPropertyChanged (pad->padTriggerType);
    for (auto* p : intProperties())
        syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (*p));
}

bool PadsMidiPage::canWrite() const noexcept
{
    // Both are tested because they are separate states: pad is what this page has bound,
    // selectedPad what the editor has chosen.
    return pad != nullptr && selectedPad.get() != -1;
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>&)
{
    if (!canWrite())
        return;
    const int mode = (int)pad->padTriggerMode.get();
    momentary.setSelected (mode == 0);
    latching.setSelected (mode == 1);
    // The wording of the send button depends on the mode, so a mode change has to refresh it too:
    // send 0 turns from "Press" into "On" when the pad becomes latching.
    sendButton.setSend ((int)pad->padTriggerSend.get(), mode);
    repaint();
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerSend>&)
{
    if (pad == nullptr)
        return;
    sendButton.setSend ((int)pad->padTriggerSend.get(), (int)pad->padTriggerMode.get());
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerType>&)
{
    if (pad == nullptr)
        return;
    const int type = (int)pad->padTriggerType.get();
    typeButton.setType (type);
    // The type also names the first number, as "Note" for type 1 and "Control" for type 0.
    boxes[0]->setTriggerType (type);
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    if (pad == nullptr)
        return;
    const bool custom = pad->padTriggerCustom.get();
    defaultButton.setSelected (!custom);
    customButton.setSelected (custom);
    sendButton.setActive (custom);
    typeButton.setActive (custom);
    for (auto& box : boxes)
        box->setActive (custom);
}

void PadsMidiPage::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (pad == nullptr)
        return;
    const auto props = intProperties();
    for (size_t i = 0; i < props.size(); ++i)
    {
        // The four numbers share this handler, so the sender is identified by its address.
        if (props[i] != &property)
            continue;
        const int v = props[i]->get();
        boxes[i]->showValue (v);
        // An edit made in a box returns here with the number the local property already holds;
        // skipping the set then ends the round trip.
        if (v != locals[i].get())
            locals[i].set (v);
    }
}

void PadsMidiPage::buttonClicked (juce::Button* button)
{
    if (!canWrite())
        return;

    const auto setMode = [this] (TdSyncTypes::Pad::TriggerMode m)
    {
        // Pressing the choice that is already set sends nothing. The buttons light up when the
        // property reports its change, not here.
        if (pad->padTriggerMode.get() != m)
            pad->padTriggerMode.setAsync (m);
    };
    const auto setCustom = [this] (bool c)
    {
        if (pad->padTriggerCustom.get() != c)
            pad->padTriggerCustom.setAsync (c);
    };

    if (button == &momentary)
        setMode (TdSyncTypes::Pad::momentary);
    else if (button == &latching)
        setMode (TdSyncTypes::Pad::latching);
    else if (button == &defaultButton)
        setCustom (false);
    else if (button == &customButton)
        setCustom (true);
    else if (button == &sendButton)
    {
        const int send = (int)pad->padTriggerSend.get();
        // Steps through 0, 1, 2 and back to 0; a value outside that range is left as it is.
        if (send >= 0 && send <= 2)
            pad->padTriggerSend.setAsync ((TdSyncTypes::Pad::TriggerSend) ((send + 1) % 3));
    }
    else if (button == &typeButton)
    {
        const int type = (int)pad->padTriggerType.get();
        // 1 - type swaps 0 and 1, which holds for those two values alone, hence the test.
        if (type == 0 || type == 1)
            pad->padTriggerType.setAsync ((TdSyncTypes::Pad::TriggerType) (1 - type));
    }
}

void PadsMidiPage::resized()
{
    const int inner = juce::jmax (0, getWidth() - 36);
    auto area = getLocalBounds();
    const auto row = [&area, inner] (int h)
    {
        // Cuts a strip off the remaining area and then insets it by 18 on both sides. Calls whose
        // result is dropped serve as vertical gaps.
        auto r = area.removeFromTop (juce::jmin (h, area.getHeight()));
        return r.withX (18).withWidth (inner);
    };
    const auto take = [] (juce::Rectangle<int>& r, int w)
    { return r.removeFromLeft (juce::jmin (w, r.getWidth())); };

    row (28);
    auto modes = row (46);
    momentary.setBounds (take (modes, 280));
    latching.setBounds (modes.removeFromRight (juce::jmin (280, modes.getWidth())));

    valuesLabel.setBounds (area.removeFromTop (juce::jmin (45, area.getHeight())));

    auto values = row (65);
    typeButton.setBounds (take (values, 96));
    for (auto& box : boxes)
    {
        // Drops a gap of 22 before placing the box. The type button and four boxes need 96 + 4 *
        // 118 = 568, so they keep their full width from a page width of 604 upwards; below that
        // the last ones shrink first.
        take (values, 22);
        box->setBounds (take (values, 96));
    }

    row (25);
    auto last = row (49);
    // withLeft works on a copy, so last is still whole and the two buttons below start from its
    // left edge. The jmax stops the button from reaching past that edge on a narrow page.
    sendButton.setBounds (last.withLeft (juce::jmax (last.getX(), last.getRight() - 214)));
    defaultButton.setBounds (take (last, 161));
    take (last, 8);
    customButton.setBounds (take (last, 161));
}
