/*
 * Shows a caption and a box with the current custom mix's name, and asks for the list when the box
 * is clicked. The name flows one way, from the property's change signal through showName into the
 * label and the description; nothing here writes the property. The box's resized works out the
 * rectangles that its paintButton later fills.
 */
#include "ui/console/quelby/CustomMixesSelector.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

CustomMixesSelector::OpenPopupButton::OpenPopupButton (Property_Base<juce::String>& currentCustomName)
    : juce::Button ({})
{
    label.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    addAndMakeVisible (label);
    // Shown by hand once, since the connection below reports later changes only. Its lambda
    // captures `this`, so the connection must not outlast the button.
    showName (currentCustomName.get());
    nameConnection = currentCustomName.changed.connect ([this] (const juce::String& name)
                                                        { showName (name); });
}

void CustomMixesSelector::OpenPopupButton::showName (const juce::String& name)
{
    label.setText (name, juce::dontSendNotification);
    setDescription (juce::translate ("Profile") + " " + name);
}

void CustomMixesSelector::OpenPopupButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // For a box of 100 by 26, c is 15: the text takes 0 to 85 and the arrow column 85 to 100. Both
    // arrows are 9 by 7 at x 88, the upper from y 3 to 10 and the lower from 16 to 23. The limits
    // keep the sizes at zero or more in a tiny box.
    const int c = juce::jmin (w, 15);
    textArea = {0, 0, w - c, h};
    arrowColumn = {w - c, 0, c, h};
    upperArrow = {w - c + 3, 3, juce::jmax (0, c - 6), juce::jmax (0, h / 2 - 6)};
    lowerArrow = {w - c + 3, h / 2 + 3, juce::jmax (0, c - 6), juce::jmax (0, h / 2 - 6)};
    label.setBounds (textArea.withTrimmedLeft (juce::jmin (textArea.getWidth(), 5)));
}

void CustomMixesSelector::OpenPopupButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const float alpha = down ? 0.6f : 1.0f;
    const auto text = textArea.toFloat(), column = arrowColumn.toFloat();

    juce::Path textFace, columnFace;
    // Only the left corners are rounded here and only the right ones on the column, so the two
    // faces meet in a straight seam.
    textFace.addRoundedRectangle (text.getX(), text.getY(), text.getWidth(), text.getHeight(), 4.0f, 4.0f, true, false, true, false);
    columnFace.addRoundedRectangle (column.getX(), column.getY(), column.getWidth(), column.getHeight(), 4.0f, 4.0f, false, true, false, true);
    g.setColour (AppColours::get (111).withMultipliedAlpha (alpha));
    g.fillPath (textFace);
    g.setColour (AppColours::get (170).withMultipliedAlpha (alpha));
    g.fillPath (columnFace);

    const auto up = upperArrow.toFloat(), low = lowerArrow.toFloat();
    juce::Path arrows;
    arrows.addTriangle (up.getCentreX(), up.getY(), up.getRight(), up.getBottom(), up.getX(), up.getBottom());
    arrows.addTriangle (low.getX(), low.getY(), low.getRight(), low.getY(), low.getCentreX(), low.getBottom());
    // The arrows take no `alpha`, so a press fades the two faces but not them.
    g.setColour (AppColours::get (0));
    g.fillPath (arrows);
}

CustomMixesSelector::CustomMixesSelector (sigslot::signal<bool>& listVisibility, Property_Base<juce::String>& currentCustomName)
    : box (currentCustomName)
{
    label.setText (juce::translate ("Profile"), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false);
    addAndMakeVisible (label);

    // The click only ever emits true, so hiding the list is left to others. The signal is captured
    // by reference and must outlive the box.
    box.onClick = [&listVisibility]
    { listVisibility (true); };
    addAndMakeVisible (box);
}

void CustomMixesSelector::resized()
{
    auto area = getLocalBounds();
    label.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 62)));
    area.removeFromLeft (juce::jmin (area.getWidth(), 3));
    // The box keeps 22 free at its right. At a width of 300 the caption takes 62 and the gap 3, so
    // the box starts at 65 and is 213 wide, ending at 278. At 87 or less its width is 0.
    const int boxWidth = area.getWidth() - juce::jmin (area.getWidth(), 22);
    box.setBounds (area.getX(), (getHeight() - 26) / 2, boxWidth, 26);
}
