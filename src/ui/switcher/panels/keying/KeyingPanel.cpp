/*
 * Runs the keyer settings of one camera input. While `active` is true, setActive links the
 * sliders, colour choice and switches with the input's properties and shows the numeric rows as
 * text. The CHROMA switch is not linked: updateKeyEnabled derives it from key mode, bypass and
 * advanced state, and chromaToggled turns a user's press back into writes to them. Presses on it
 * arrive at the panel's mouseDown, where the keying limit can refuse them. Visibility follows the
 * ADVANCED switch and the switcher's update mode, and resized stacks whatever is visible.
 */
#include "ui/switcher/panels/keying/KeyingPanel.h"

#include "core/Session.h"
#include "ui/common/FillComponent.h"
#include "ui/switcher/TextToggle.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorTitleBarIcons.h"
#include "ui/switcher/panels/keying/KeyingControls.h"
#include "ui/switcher/panels/scene/KeyBgButton.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace keying
{
constexpr juce::uint32 dimText = 0xFF6C6C6C;

// One slider of the advanced section. The property is a pointer to member, so the table is
// independent of the input; parameterProperty applies it to the edited one.
struct SliderRow
{
    const char* name;
    float minimum, maximum;
    uint64_t steps;
    Property_Base<float> ZantorInfo::VideoInputInfo::*property;
};

using Input = ZantorInfo::VideoInputInfo;

// The index in this table is the index in `parameters` and in layoutOrder, so moving a line here
// means adapting layoutOrder. These six properties occur in numericRows as well, with the same
// ranges; a limit changed in one table belongs in the other too.
const std::array<SliderRow, KeyingPanel::numParameters> sliderRows{{
    {"SIMILARITY", 0.25f, 5.0f, 200, &Input::engA},
    {"SMOOTHNESS", 0.0f, 15.0f, 200, &Input::engLumaSup},
    {"SPILL REDUCTION", 0.0f, 2.0f, 100, &Input::engB},
    {"KEY LIFT", 0.0f, 0.05f, 100, &Input::engKeyLift},
    {"KEY GAIN", 0.0f, 60.0f, 400, &Input::engKeyGain},
    {"LUMA COMPENSATION", 0.0f, 1.0f, 100, &Input::engLumaComp},
}};

struct NumericRow
{
    const char* label;
    float minimum, maximum;
    Property_Base<float> ZantorInfo::VideoInputInfo::*property;
};

// Also addressed by index: firstMaskRow counts the seven rows before MASK X, and layoutOrder adds
// numericTag to these positions.
const std::array<NumericRow, KeyingPanel::numNumericRows> numericRows{{
    {"HUE", 0.0f, 6.2831855f, &Input::engHue},
    {"A", 0.25f, 5.0f, &Input::engA},
    {"B", 0.0f, 2.0f, &Input::engB},
    {"KEY LIFT", 0.0f, 0.05f, &Input::engKeyLift},
    {"KEY GAIN", 0.0f, 60.0f, &Input::engKeyGain},
    {"LUMA SUP", 0.0f, 15.0f, &Input::engLumaSup},
    {"LUMA COMP", 0.0f, 1.0f, &Input::engLumaComp},
    {"MASK X", 0.0f, 1.0f, &Input::engMaskX},
    {"MASK Y", 0.0f, 1.0f, &Input::engMaskY},
    {"MASK W", 0.0f, 1.0f, &Input::engMaskW},
    {"MASK H", 0.0f, 1.0f, &Input::engMaskH},
}};

/** The numeric rows from HUE to LUMA COMP dim to half when the keyer is off; the mask rows
    vanish. */
constexpr int firstMaskRow = 7;

/** The order of the advanced rows below the ADVANCED switch: a slider row (its index) or a
    numeric row (its index + 100). */
constexpr int numericTag = 100;
// A slider is followed by the numeric row of the same property: 1 (SMOOTHNESS) and 105 (LUMA SUP)
// both edit engLumaSup. HUE and the four mask rows have no slider and close the list. Entries
// below 100 are read as sliders, so numericTag must stay above the highest slider index.
constexpr std::array<int, KeyingPanel::numParameters + KeyingPanel::numNumericRows> layoutOrder{
    1, numericTag + 5, 4, numericTag + 4, 0, numericTag + 1, 2, numericTag + 2, 3, numericTag + 3, 5, numericTag + 6,
    numericTag + 0, numericTag + 7, numericTag + 8, numericTag + 9, numericTag + 10};

// A keyhole, 55 x 35.
constexpr const char* keyholeSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="55" height="35" viewBox="0 0 55 35">
<circle cx="27.5" cy="11" r="9" fill="none" stroke="#1FD6EF" stroke-width="3"/>
<path d="M24 18L21 33H34L31 18" fill="none" stroke="#1FD6EF" stroke-width="3" stroke-linejoin="round"/>
<circle cx="27.5" cy="11" r="2.5" fill="#1FD6EF"/></svg>)";

/** The text of a numeric entry as a value: clamped to the range and cut (not rounded) to
    three decimals. Text that is no number reads 0. */
float numericEntryValue (const juce::String& text, float minimum, float maximum)
{
    // Clamping comes after reading, so an emptied A field reads 0 and becomes its minimum 0.25,
    // and 7 becomes 5.
    const auto v = std::clamp (text.getDoubleValue(), (double)minimum, (double)maximum);
    // A typed 1.001 is 1000.9999... thousandths in binary; the small lift keeps it 1.001.
    return (float)(std::trunc (v * 1000.0 + 1.0e-6) / 1000.0);
}

std::unique_ptr<TextToggle> makeSwitch (const char* text)
{
    auto toggle = std::make_unique<TextToggle> (TextToggle::switchRow);
    toggle->text.set (juce::translate (text));
    return toggle;
}
} // namespace keying
} // namespace

KeyingPanel::KeyingPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, ZantorDialogues& d, ZantorInfo::VideoInputInfo& editedInput)
    : session (s)
    , deviceKey (key)
    , dialogues (d)
    , input (editedInput)
    , chromaToggle (keying::makeSwitch ("CHROMA"))
    , chromaDivider (makeFillComponent (juce::Colour (keying::dimText)))
    , colourSelector (std::make_unique<ColourSelector> (editedInput))
    , backgroundDivider (makeFillComponent (juce::Colour (keying::dimText)))
    , backgroundChooser (std::make_unique<KeyBgButton> (s, editedInput))
    , advancedToggle (keying::makeSwitch ("ADVANCED"))
    , bypassToggle (keying::makeSwitch ("BYPASS"))
{
    chromaToggle->setColour (juce::Label::textColourId, juce::Colour (keying::dimText));
    // The panel decides whether a press may turn the keyer on (the keying limit).
    chromaToggle->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*chromaToggle);
    addAndMakeVisible (*chromaDivider);
    addAndMakeVisible (*colourSelector);

    resetButton.setButtonText (juce::translate ("RESET").toUpperCase());
    resetButton.setName (zantorOutlinedStyle);
    resetButton.setComponentID (zantorOutlinedStyle);
    resetButton.getProperties().set (zantorFontSizeKey, 16.0);
    resetButton.getProperties().set (zantorCornerSizeKey, 3.0);
    resetButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    resetButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF46D614));
    resetButton.setColour (juce::TextButton::textColourOffId, juce::Colour (keying::dimText));
    resetButton.setColour (juce::TextButton::textColourOnId, juce::Colour (keying::dimText));
    // The handler captures the panel, which owns the button and so outlives it.
    resetButton.onClick = [this]
    { resetKeyer(); };
    addAndMakeVisible (resetButton);

    backgroundLabel.setText (juce::translate ("BACKGROUND").toUpperCase(), juce::dontSendNotification);
    backgroundLabel.setBorderSize ({});
    backgroundLabel.setColour (juce::Label::textColourId, juce::Colour (keying::dimText));
    backgroundLabel.setFont (getZantorFontWithPointHeight (16.0f));
    backgroundLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (backgroundLabel);
    addAndMakeVisible (*backgroundDivider);

    // One way: the chooser follows the window's switcher and never sets it.
    backgroundChooser->deviceKey.set (deviceKey.get());
    lifetime.connect (deviceKey.changed, [this] (BaseSessionInfo::UID k)
                      { backgroundChooser->deviceKey.set (k); });
    addAndMakeVisible (*backgroundChooser);
    addAndMakeVisible (*advancedToggle);

    // Added hidden; updateControlVisibility decides later which rows appear.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& row = keying::sliderRows[i];
        parameters[i] = std::make_unique<Parameter> (juce::translate (row.name), row.minimum, row.maximum, row.steps);
        addChildComponent (*parameters[i]);
    }
    for (size_t i = 0; i < numericRows.size(); ++i)
    {
        configureKeyingLabel (*this, numericRows[i].label, keying::numericRows[i].label);
        configureNumericEditor (*this, numericRows[i].editor);
    }
    addChildComponent (*bypassToggle);

    // Connections in `lifetime` last as long as the panel, whether active or not. Those to the
    // input are in inputBinding and are remade on every activation.
    lifetime.connect (active.changed, [this] (bool on)
                      { setActive (on); });
    lifetime.connect (chromaToggle->on.changed, [this] (bool on)
                      { chromaToggled (on); });
    lifetime.connect (advancedToggle->on.changed, [this] (bool)
                      { updateControlVisibility(); });
}

KeyingPanel::~KeyingPanel()
{
    // An editor that still has the focus would report its loss to a panel half gone.
    for (auto& row : numericRows)
        row.editor.removeListener (this);
    // Input and switcher are let go before the controls their callbacks reach are destroyed.
    unbind();
    lifetime.clear();
}

Property_Base<float>& KeyingPanel::numericProperty (int row)
{
    // at() throws for a row outside the table, including a -1 from numericRowOf; callers check for
    // that first.
    return input.*(keying::numericRows.at ((size_t)row).property);
}

Property_Base<float>& KeyingPanel::parameterProperty (int row)
{
    return input.*(keying::sliderRows.at ((size_t)row).property);
}

int KeyingPanel::numericRowOf (const juce::TextEditor& editor) const
{
    for (size_t i = 0; i < numericRows.size(); ++i)
        if (&numericRows[i].editor == &editor)
            return (int)i;
    // The editor is none of the rows' own; applyNumericEntry then ignores it.
    return -1;
}

//==============================================================================
void KeyingPanel::unbind()
{
    inputBinding.clear();
    deviceBinding.stopFollowing();
}

void KeyingPanel::setActive (bool on)
{
    // Starting from nothing makes a repeated call with true harmless: no link or callback is
    // doubled. applyNumericEntry relies on this to refresh the rows.
    unbind();
    if (!on)
    {
        // Forgets the switcher too, so that isDevelopmentSwitcher answers false until the next
        // activation.
        deviceChanged (emptySessionKey);
        return;
    }

    // The controls lead their links: the input's value is copied in first, and a write to
    // the input (which is linked with the switcher's model) then goes out once, not a
    // second time through the control.
    auto link = [this] (auto& control, auto& property)
    {
        control.set (property.get());
        inputBinding.link (control, property);
    };
    link (colourSelector->keyColour, input.chromaKeyColour);
    for (size_t i = 0; i < parameters.size(); ++i)
        link (parameters[i]->value, parameterProperty ((int)i));
    link (advancedToggle->on, input.keyAdvanced);
    link (bypassToggle->on, input.engKeyBypass);

    // Key mode, bypass and advanced state together decide what CHROMA shows, so a change of any
    // one of them derives it anew.
    inputBinding.connect (input.keyMode.changed, [this] (ZantorInfo::KeyModeType)
                          { updateKeyEnabled(); });
    inputBinding.connect (input.engKeyBypass.changed, [this] (bool)
                          { updateKeyEnabled(); });
    inputBinding.connect (input.keyAdvanced.changed, [this] (bool)
                          {
                                                                          updateKeyEnabled();
                                                                          updateControlVisibility(); });
    updateKeyEnabled();
    updateEnablement();

    // Editors hold text and cannot be linked to a float, so the value is written now and again at
    // each change. The way back is applyNumericEntry.
    for (size_t i = 0; i < numericRows.size(); ++i)
    {
        showNumericValue ((int)i);
        inputBinding.connect (numericProperty ((int)i).changed, [this, i] (float)
                              { showNumericValue ((int)i); });
    }
    updateControlVisibility();
    deviceBinding.followKey (deviceKey, [this] (BaseSessionInfo::UID k)
                             { deviceChanged (k); });
}

// The final false keeps setText from sending a text change. A stored 0.05 appears as "0.050".
void KeyingPanel::showNumericValue (int row)
{
    // The classic locale: "." whatever the user's.
    numericRows.at ((size_t)row).editor.setText (juce::String (numericProperty (row).get(), 3), false);
}

void KeyingPanel::deviceChanged (BaseSessionInfo::UID key)
{
    // Ends the watch on the former switcher's update mode before another is set up.
    deviceBinding.clear();
    // updateControlVisibility asks isDevelopmentSwitcher, which reads this key, so it is stored
    // first.
    modeDevice = key;
    if (key == emptySessionKey)
        return;
    deviceBinding.connect (session.getZantorInfo (key).device.updateMode.changed, [this] (ZantorInfo::ZantorUpdateMode)
                           { updateControlVisibility(); });
    updateControlVisibility();
}

bool KeyingPanel::isDevelopmentSwitcher()
{
    return modeDevice != emptySessionKey && (int)session.getZantorInfo (modeDevice).device.updateMode.get() == developmentUpdateMode;
}

//==============================================================================
void KeyingPanel::updateKeyEnabled()
{
    // In advanced mode the bypass alone decides: with bypass off the switch shows on even if the
    // key mode is none. Otherwise the key mode must be chroma.
    const bool keyed = input.keyAdvanced.get() ? !input.engKeyBypass.get() : input.keyMode.get() == ZantorInfo::keyChroma;
    // Setting the switch runs chromaToggled, which must not write this derived state back to the
    // input. The former flag is restored instead of cleared, so a nested call does not lift the
    // guard of the outer one.
    const bool wasWriting = writingChroma;
    writingChroma = true;
    chromaToggle->on.set (keyed);
    // Needed besides the call in chromaToggled, which does not run when the switch already had
    // this state.
    updateEnablement();
    writingChroma = wasWriting;
}

void KeyingPanel::chromaToggled (bool on)
{
    updateEnablement();
    if (writingChroma)
        return;
    // Advanced mode turns the keyer on and off through the bypass; key mode and colour stay as
    // they are.
    if (input.keyAdvanced.get())
    {
        input.engKeyBypass.set (!on);
        return;
    }
    if (on)
    {
        // Both go out even when unchanged, so that the switcher and every listener agree.
        input.chromaKeyColour.forceSet (ColourSelector::isBlue (input.chromaKeyColour.get()) ? ColourSelector::blue : ColourSelector::green);
        input.keyMode.forceSet (ZantorInfo::keyChroma);
    }
    else
    {
        // The colour is kept, so keying resumes with the same choice.
        input.keyMode.set (ZantorInfo::keyNone);
    }
}

void KeyingPanel::updateEnablement()
{
    // Follows the CHROMA switch as shown, so it must run after that switch has been set.
    const bool en = chromaToggle->on.get();
    colourSelector->setEnabled (en);
    resetButton.setEnabled (en);
    advancedToggle->setEnabled (en);
    backgroundChooser->setEnabled (en);
    for (auto& parameter : parameters)
        parameter->setEnabled (en);
    for (auto& row : numericRows)
    {
        row.label.setEnabled (en);
        row.editor.setEnabled (en);
    }
    bypassToggle->setEnabled (en);

    // Some controls are dimmed by alpha besides being disabled. With keying off, the editors of
    // rows 0 to 6 go to 0.5 and those from row 7 on to 0; an alpha of 0 leaves them in the layout,
    // so nothing below moves.
    const float dimmed = en ? 1.0f : 0.5f;
    advancedToggle->setAlpha (dimmed);
    backgroundChooser->setAlpha (dimmed);
    for (size_t i = 0; i < numericRows.size(); ++i)
        numericRows[i].editor.setAlpha ((int)i < keying::firstMaskRow ? dimmed : (en ? 1.0f : 0.0f));
}

void KeyingPanel::updateControlVisibility()
{
    // ADVANCED brings up the sliders; the numeric rows and BYPASS also need a development
    // switcher. The three results have their own heights: off is basic, on is advanced, on with
    // development is the tallest.
    const bool adv = advancedToggle->on.get();
    const bool dev = isDevelopmentSwitcher();
    for (auto& parameter : parameters)
        parameter->setVisible (adv);
    for (auto& row : numericRows)
    {
        row.label.setVisible (adv && dev);
        row.editor.setVisible (adv && dev);
    }
    bypassToggle->setVisible (adv && dev);
    preferredHeight.set (!adv ? basicHeight : (dev ? developmentHeight : advancedHeight));
    // Called directly because showing or hiding children does not lay them out, and the height may
    // be the same as before. It reads the visibility, so it comes after the changes above.
    resized();
}

void KeyingPanel::applyNumericEntry (juce::TextEditor& editor)
{
    // Return and loss of focus both end here, so one entry may be applied twice. The second time
    // it finds the value already cut to three decimals and stores the same again.
    const int row = numericRowOf (editor);
    if (row < 0)
        return;
    const auto& range = keying::numericRows[(size_t)row];
    numericProperty (row).set (keying::numericEntryValue (editor.getText(), range.minimum, range.maximum));
    // Rebinding shows every value again with three decimals, the stored one included.
    setActive (active.get());
}

void KeyingPanel::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    applyNumericEntry (editor);
}

void KeyingPanel::textEditorFocusLost (juce::TextEditor& editor)
{
    applyNumericEntry (editor);
}

void KeyingPanel::resetKeyer()
{
    // Passing through none makes the step to chroma a real change even if chroma was already set.
    // From none, the single write below is enough. No other property is written here.
    if (input.keyMode.get() != ZantorInfo::keyNone)
        input.keyMode.set (ZantorInfo::keyNone);
    input.keyMode.set (ZantorInfo::keyChroma);
}

//==============================================================================
bool KeyingPanel::keyingLimitReached()
{
    // Without a switcher, or with a development one, there is no limit.
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return false;
    auto& info = session.getZantorInfo (key);
    if ((int)info.device.updateMode.get() == developmentUpdateMode)
        return false;
    // An input counts if it has a key mode, is not bypassed and has a connected signal. Of three
    // inputs with chroma, one bypassed and one "disconnected", a single one counts.
    const auto keyed = std::count_if (info.videoInputs.begin(), info.videoInputs.end(), [] (const ZantorInfo::VideoInputInfo& v)
                                      {
                                          const auto& standard = v.standard.get();
                                          return v.keyMode.get() != ZantorInfo::keyNone && !v.engKeyBypass.get() && standard.isNotEmpty()
                                                 && standard != "disconnected"; });
    return keyed >= maxKeyedInputs;
}

void KeyingPanel::showKeyingLimit()
{
    dialogues.showDialogue ("KEYING LIMIT REACHED.\nMAXIMUM OF 2 KEYED INPUTS", "DISMISS", {}, {}, {}, juce::Colour (0xFF1FD6EF),
                            juce::Colours::transparentBlack, ZantorTitleBarIcons::fromSvgText (keying::keyholeSvg), {54, 35});
}

void KeyingPanel::mouseDown (const juce::MouseEvent& e)
{
    // The switch takes no clicks itself, so the event arrives in the panel's coordinates and is
    // converted to the switch's own; presses elsewhere on the panel are ignored.
    const auto onToggle = e.getEventRelativeTo (chromaToggle.get());
    if (!chromaToggle->getLocalBounds().contains (onToggle.getPosition()))
        return;
    // Turning the keyer off is never refused. The limit is asked before the switch moves, so a
    // refused press changes nothing in the input.
    if (!chromaToggle->on.get() && keyingLimitReached())
    {
        showKeyingLimit();
        return;
    }
    // Passed on in the switch's coordinates; a resulting change of its state reaches
    // chromaToggled.
    chromaToggle->mouseDown (onToggle);
}

//==============================================================================
void KeyingPanel::resized()
{
    const int w = std::max (0, getWidth() - 2);
    chromaToggle->setBounds (0, 4, w, 29);
    chromaDivider->setBounds (0, 33, w, 1);
    colourSelector->setBounds (0, 38, w, 29);
    resetButton.setBounds (0, 71, w, 29);
    backgroundLabel.setBounds (0, 112, w, 20);
    backgroundDivider->setBounds (0, 132, w, 1);
    backgroundChooser->setBounds (0, 145, w, 29);
    advancedToggle->setBounds (0, 184, w, 29);

    // The rows above have fixed places; from here on y moves down by visible rows alone, so hidden
    // ones leave no gap. Sliders take 49 each and numeric rows 28: six sliders end at 511, and
    // eleven numeric rows after them at 819, where BYPASS then stands.
    int y = 217;
    for (const auto entry : keying::layoutOrder)
    {
        if (entry < keying::numericTag)
        {
            auto& parameter = *parameters[(size_t)entry];
            // Visibility must be settled before this runs, which is why updateControlVisibility
            // calls resized last.
            if (!parameter.isVisible())
                continue;
            parameter.setBounds (0, y, w, 42);
            y += 49;
        }
        else
        {
            auto& row = numericRows[(size_t)(entry - keying::numericTag)];
            // The label stands for its editor too, as both are always shown and hidden together.
            if (!row.label.isVisible())
                continue;
            row.label.setBounds (0, y, w / 2, 21);
            // With w at 200 the label covers 0 to 100 and the editor 101 to 201, which still fits,
            // since w is 2 less than the panel's width.
            row.editor.setBounds (w / 2 + 1, y, w / 2, 21);
            y += 28;
        }
    }
    bypassToggle->setBounds (0, y, w, 29);
}
