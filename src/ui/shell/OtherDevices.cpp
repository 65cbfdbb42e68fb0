/*
 * Draws the footer and turns a click on it into an empty selection. A change of otherCount picks
 * the caption, lays the footer out again and repaints it, and paint reads the number back for the
 * circle. The caption makes its text editor on demand, so its look is handed over as a style
 * callback rather than set once.
 */
#include "ui/shell/OtherDevices.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/shell/MainComponent.h"
#include "ui/shell/TileIcons.h"

OtherDevices::OtherDevices (Property_Base<UID>& selected)
    : selectedDevice (selected)
{
    // Holds only as long as paint fills the whole area before drawing anything else.
    setOpaque (true);
    // resized centres the caption by its text height, so the layout is repeated for each newly
    // made editor.
    caption.onEditorMade = [this]
    { resized(); };
    addAndMakeVisible (caption);
    lookAndFeelChanged();
    connection = otherCount.changed.connect ([this] (int count)
                                             { countChanged (count); });
    countChanged (otherCount.get());
}

OtherDevices::~OtherDevices() = default;

void OtherDevices::styleCaption()
{
    caption.setStyle ([] (juce::TextEditor& editor)
                      {
                          editor.setReadOnly (true);
                          editor.setMultiLine (true, true);
                          editor.setJustification (juce::Justification::centredLeft);
                          // Lets clicks on the caption fall through to the footer's mouseDown; the
                          // editor would otherwise take them.
                          editor.setInterceptsMouseClicks (false, false);
                          editor.setCaretVisible (false);
                          editor.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
                          const auto grey = AppColours::get (9);
                          const auto clear = AppColours::get (2);
                          editor.setColour (juce::TextEditor::textColourId, grey);
                          editor.setColour (juce::TextEditor::highlightedTextColourId, grey);
                          for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId,
                                          juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                                          juce::TextEditor::shadowColourId})
                              editor.setColour (id, clear);
                          editor.setColour (juce::CaretComponent::caretColourId, clear);
                          // setFont and the text colour apply to text added later, so text already
                          // in the editor is restyled here.
                          editor.applyFontToAllText (editor.getFont(), true);
                          editor.applyColourToAllText (grey, true); });
}

void OtherDevices::lookAndFeelChanged()
{
    // Made anew each time: once recoloured, the old drawable has no black left for replaceColour
    // to find.
    chevron = TileIcons::makeChevron();
    if (chevron != nullptr)
        chevron->replaceColour (juce::Colours::black, AppColours::get (9));
    styleCaption();
}

void OtherDevices::countChanged (int count)
{
    // Counts of 0 and 1 both take the singular wording, 2 and up the plural.
    caption.setText (juce::translate (count > 1 ? "other devices connected" : "other device connected"));
    resized();
    repaint();
}

void OtherDevices::mouseDown (const juce::MouseEvent&)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (selectedDevice.get() != MainComponent::noDeviceKey)
        selectedDevice.set (MainComponent::noDeviceKey);
}

void OtherDevices::resized()
{
    const int w = getWidth(), h = getHeight();
    const int x = juce::jmin (w, 72);
    // The first pass sets the final width, since the text height depends on how the caption wraps
    // in it; the second centres the caption by that height. With h = 60 and a text height of 17,
    // th is 22 and y is 19 - 2 = 17.
    caption.setBounds (x, 0, w - x, h);
    const int th = caption.getTextHeight() + 5;
    caption.setBounds (x, (h - th) / 2 - 2, w - x, th);
}

void OtherDevices::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (AppColours::get (10));

    if (chevron != nullptr)
    {
        // Drawn mirrored, so that it points back.
        const juce::Rectangle<float> area (24.43f, (float)(h - 22) / 2.0f, 20.57f, 22.0f);
        // Confines the mirroring to the chevron; otherwise the count would be drawn mirrored as
        // well.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::scale (-1.0f, 1.0f, area.getCentreX(), 0.0f));
        chevron->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }

    const int cx = juce::jmin (w, 50);
    // Shrinks with a narrow footer: at width 60 the circle is 10 wide, at width 40 it has no
    // width.
    const juce::Rectangle<int> circle (cx, (h - 22) / 2, juce::jmin (w - cx, 22), 22);
    g.setColour (AppColours::get (9));
    g.fillEllipse (circle.toFloat());
    g.setColour (AppColours::get (10));
    g.setFont (AppFonts::getFontWithPointHeight (12.0f, 1));
    g.drawText (juce::String (otherCount.get()), circle, juce::Justification::centred, false);
}
