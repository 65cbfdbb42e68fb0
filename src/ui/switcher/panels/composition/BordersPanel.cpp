/*
 * Lays out the border controls and wires them to the scene copy being edited, and keeps the size
 * spinner within its range. The wiring has two lifetimes: the dragging flag follows the spinner
 * for as long as the panel exists, while the toggle link, the colour and the enabled state of the
 * row are bound only while `active` is true. One picker lives as long as the panel and is lent to
 * a fresh holder component each time a call-out opens, so it has to be detached before it is shown
 * again.
 */
#include "ui/switcher/panels/composition/BordersPanel.h"

#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/DismissCallOutBox.h"
#include "ui/common/FillComponent.h"
#include "ui/switcher/TextToggle.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorPopups.h"
#include "ui/switcher/panels/composition/ColourPicker.h"

#include <algorithm>
#include <climits>

IntSpinner::IntSpinner (Property_Base<int>& v, const juce::String& captionText, int lowest, int highest)
    : Spinner<int> (v, captionText, 1)
    , minimum (lowest)
    , maximum (highest)
{
}

// Out-of-range values are pulled to the nearest limit, not refused: with limits 1 and 100, 250
// sets 100 and 0 sets 1. Both limits are public and can change, so a maximum below the minimum is
// raised to it, because jlimit needs its limits in order; every value then becomes the minimum.
void IntSpinner::setValue (int newValue)
{
    value.set (juce::jlimit (minimum, std::max (minimum, maximum), newValue));
}

// Steps from the property's present value and leaves the spinner's own limits to setValue: at 98
// with a maximum of 100, a step of 5 gives 103 and sets 100.
void IntSpinner::nudge (int delta)
{
    // Wide of the int range never wraps round.
    setValue ((int)juce::jlimit<juce::int64> (INT_MIN, INT_MAX, (juce::int64)value.get() + delta));
}

void IntSpinner::updateText()
{
    valueLabel.setText (juce::String (value.get()), juce::dontSendNotification);
}

//==============================================================================
CompositionPanel::BordersPanel::BordersPanel (SceneEditCopy& scene, Property_Base<bool>& active)
    : editedScene (scene)
    , divider (std::make_unique<FillComponent> (juce::Colour (0xFF6C6C6C), FillComponent::rectangle, 3.0f))
    , applyToggle (std::make_unique<TextToggle> (TextToggle::switchRow))
    , colourButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape))
    , picker (std::make_unique<ColourPicker> (scene.scene.borderColour))
    , sizeSpinner (std::make_unique<IntSpinner> (scene.scene.borderSize, juce::translate ("SIZE"), 1, 100))
{
    header.setText (juce::translate ("BORDERS"), juce::dontSendNotification);
    header.setFont (getZantorFontWithPointHeight (16.0f));
    header.setColour (juce::Label::textColourId, juce::Colour (0xFF6C6C6C));
    header.setJustificationType (juce::Justification::centredLeft);

    applyToggle->text.set (juce::translate ("APPLY BORDERS"));

    colourLabel.setText (juce::translate ("COLOUR"), juce::dontSendNotification);
    colourLabel.setBorderSize ({});
    colourLabel.setFont (getZantorFontWithPointHeight (16.0f));
    colourLabel.setJustificationType (juce::Justification::centredLeft);

    sizeSpinner->getCaption().setColour (juce::Label::textColourId, juce::Colours::white);
    sizeSpinner->getValueLabel().setText (juce::String (scene.scene.borderSize.get()), juce::dontSendNotification);

    addAndMakeVisible (header);
    addAndMakeVisible (*divider);
    addAndMakeVisible (*applyToggle);
    addAndMakeVisible (colourLabel);
    addAndMakeVisible (*colourButton);
    addAndMakeVisible (*sizeSpinner);

    // The click captures `this`, which is fine because the button is owned by the panel and goes
    // with it.
    colourButton->onClick = [this]
    { showColourPicker(); };

    // No border size reaches the switcher while the user is still changing it.
    editedScene.scene.borderSizeDragging.set (sizeSpinner->editing.get());
    editingConnection = sizeSpinner->editing.changed.connect ([this] (bool held)
                                                              { editedScene.scene.borderSizeDragging.set (held); });
    // Only a change of `active` is acted on; its present value is not read here, so the toggle and
    // colour stay unbound until it next changes.
    activeConnection = active.changed.connect ([this] (bool on)
                                               { activeChanged (on); });
}

CompositionPanel::BordersPanel::~BordersPanel()
{
    // A call-out still showing the picker must not keep it: it is this panel's.
    if (picker->getParentComponent() != nullptr)
        picker->getParentComponent()->removeChildComponent (picker.get());
}

// Clearing first means a second activation cannot leave two sets of connections behind. On
// deactivation nothing else is reset, so the controls keep showing the last values until the next
// activation.
void CompositionPanel::BordersPanel::activeChanged (bool on)
{
    sceneBinding.clear();
    if (!on)
        return;
    auto& scene = editedScene.scene;
    sceneBinding.link (scene.borderEnable, applyToggle->on);
    sceneBinding.connect (scene.borderEnable.changed, [this] (bool enabled)
                          { setRowEnabled (enabled); });
    sceneBinding.connect (scene.borderColour.changed, [this] (juce::Colour c)
                          { updateColourButton (c); });
    // The connections above fire only on later changes, so the present enabled state and colour
    // are applied by hand.
    setRowEnabled (scene.borderEnable.get());
    updateColourButton (scene.borderColour.get());
}

// The apply toggle is left out on purpose of use: if it were disabled with the row, borders could
// not be switched back on from here.
void CompositionPanel::BordersPanel::setRowEnabled (bool enabled)
{
    colourLabel.setEnabled (enabled);
    colourButton->setEnabled (enabled);
    sizeSpinner->setEnabled (enabled);
}

void CompositionPanel::BordersPanel::updateColourButton (juce::Colour colour)
{
    shownColour = colour;
    colourButton->setColours (colour, juce::Colours::black, juce::Colour (0x00000000), juce::Colour (0x00000000));
    colourButton->repaint();
}

// The same picker is reused for each opening, so any call-out still around it is dismissed and the
// picker taken out of its old parent before it gets a new one.
void CompositionPanel::BordersPanel::showColourPicker()
{
    const auto anchor = getScreenBounds();
    dismissEnclosingCallOutBox (*picker);
    if (picker->getParentComponent() != nullptr)
        picker->getParentComponent()->removeChildComponent (picker.get());

    // The call-out takes ownership of this holder, not of the picker: a JUCE parent does not
    // delete its children, so the picker survives when the holder goes. The holder copies the
    // picker's size because the picker fills it from the top left.
    auto holder = std::make_unique<juce::Component>();
    holder->setSize (picker->getWidth(), picker->getHeight());
    holder->addAndMakeVisible (*picker);

    ZantorPopups::CallOut callOut;
    callOut.content = std::move (holder);
    callOut.target = anchor;
    callOut.lookAndFeel = &picker->getPickerLookAndFeel();
    callOut.arrowSize = 0.0f;
    callOut.name = zantorNoBackgroundStyle;
    callOut.alwaysOnTop = true;
    callOut.consumeDismissalClicks = false;
    ZantorPopups::current().launchCallOut (std::move (callOut));
}

// The tops are fixed sums of the heights above them (27 is 19 + 1 + 7, and 54 is 27 + 20 + 7),
// while `take` hands out what is left of the height from top to bottom. The calls must therefore
// stay in visual order, gaps included. At height 60 the header, line, gap, toggle and gap use 54,
// so the last row gets 6 instead of 25; at 79 or more everything has its full height.
void CompositionPanel::BordersPanel::resized()
{
    const int w = getWidth();
    int h = getHeight();
    const auto take = [&h] (int wanted)
    {
        const int got = std::max (0, std::min (h, wanted));
        h -= got;
        return got;
    };
    header.setBounds (0, 0, w, take (19));
    divider->setBounds (0, 19, w, take (1));
    take (7);
    applyToggle->setBounds (0, 27, w, take (20));
    take (7);
    const int row = take (25);
    colourLabel.setBounds (0, 54, std::min (w, 70), row);
    colourButton->setBounds (75, 54, 25, row);
    // The spinner gets the width right of 135 and shrinks to nothing when the panel is narrower
    // than that.
    sizeSpinner->setBounds (135, 54, std::max (0, w - 135), row);
}
