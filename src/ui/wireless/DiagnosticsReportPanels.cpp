// The wizard's last steps: the list of tested units and the verdict with the report text.

#include "ui/wireless/WirelessDiagnosticsPanels.h"

#include "core/ApplicationSettings.h"
#include "sync/DesktopOpener.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/wireless/DiagnosticsArtwork.h"

using namespace DiagnosticsLayout;

namespace
{
constexpr int rowHeight = 32;
constexpr int rowWidth = 391;
// The row width of 391 plus the scroll bar's 5, so the vertical bar fits beside the rows without
// hiding part of them.
constexpr int viewportWidth = 396;
// At 32 pixels a row this shows two rows and 21 pixels of a third, so the list scrolls from three
// units on (96 against 85).
constexpr int viewportHeight = 85;
constexpr int viewportY = 14;

/** A fresh icon with its grey paths in the colour of a category state. */
std::unique_ptr<juce::Drawable> tinted (std::unique_ptr<juce::Drawable> icon, juce::Colour grey, juce::Colour colour)
{
    // Only fills of exactly this grey are replaced. If an icon's grey in the artwork changes, the
    // grey passed in must change with it, or the icon keeps its own colour.
    if (icon != nullptr)
        icon->replaceColour (grey, colour);
    return icon;
}
} // namespace

//==============================================================================
WirelessDiagnosticsComponent::ReportPanel::Item::Item (const DeviceReport& r, int index)
    : label (juce::String::formatted ("Device %d (", index + 1) + r.deviceName + ")")
    , firmwareColour (DiagnosticsColours::forCategory (diagnosticsCategoryState (r.firmwareIssues)))
    , memoryColour (DiagnosticsColours::forCategory (diagnosticsCategoryState (r.memoryIssues)))
    , buttonColour (DiagnosticsColours::forCategory (diagnosticsCategoryState (r.buttonIssues)))
    , firmwareIcon (tinted (DiagnosticsArtwork::createChipIcon(), DiagnosticsColours::buttonGrey, firmwareColour))
    , memoryIcon (tinted (DiagnosticsArtwork::createGearIcon(), DiagnosticsColours::buttonGrey, memoryColour))
    , buttonIcon (tinted (DiagnosticsArtwork::createHandIcon(), DiagnosticsColours::notRun, buttonColour))
{
    // A row only displays, so mouse events pass through it to what lies behind.
    setInterceptsMouseClicks (false, false);
}

void WirelessDiagnosticsComponent::ReportPanel::Item::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (DiagnosticsColours::text);
    g.setFont (regular (12.0f));
    // The text ends at 12 + 251 = 263 at the latest, where the first icon starts; a longer name is
    // cut with an ellipsis.
    g.drawText (label, juce::Rectangle<int> (12, 0, std::min (w - 12, 251), h), juce::Justification::centredLeft, true);

    // Centres the 21 pixel high icon boxes in the row: a height of 32 gives 5.5.
    const float y = (float)(h - 21) / 2.0f;
    auto drawIcon = [&g, y] (juce::Drawable* icon, float x, float width)
    {
        // An icon that could not be parsed leaves its place empty, and the others keep their fixed
        // columns.
        if (icon != nullptr)
            icon->drawWithin (g, juce::Rectangle<float> (x, y, width, 21.0f), juce::RectanglePlacement::centred, 1.0f);
    };
    drawIcon (firmwareIcon.get(), 263.0f, 17.0f);
    drawIcon (memoryIcon.get(), 304.0f, 21.0f);
    drawIcon (buttonIcon.get(), 348.0f, 19.0f);
}

//==============================================================================
WirelessDiagnosticsComponent::ReportPanel::ReportPanel (Property_Base<ModeType>& step, DeviceReports& r)
    : reports (r)
{
    styleDiagnosticsButton (anotherButton, "Connect another RX or TX unit to continue testing");
    styleDiagnosticsButton (finishedButton, "I have finished connecting my devices");
    // The buttons only set the wizard's step. The property is captured by reference, so it must
    // outlive this panel's buttons.
    anotherButton.onClick = [&step]
    { step = waitForDevice; };
    finishedButton.onClick = [&step]
    { step = done; };
    addAndMakeVisible (anotherButton);
    addAndMakeVisible (finishedButton);

    // false keeps the viewport from deleting the holder, which is a member of the panel.
    viewport.setViewedComponent (&rowHolder, false);
    viewport.setScrollBarThickness (5);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd4d4d4));
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff272727));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd4d4d4));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff272727));
    addAndMakeVisible (viewport);

    activeConnection = active.changed.connect ([this] (bool a)
                                               { onActiveChanged (a); });
}

// Rows exist only while the step is active: they are dropped on leaving and made afresh on
// entering. Each row fixes its label and colours when it is made, so later changes to the reports
// need a rebuild to show.
void WirelessDiagnosticsComponent::ReportPanel::onActiveChanged (bool isActive)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // This only detaches the rows; clearing items is what destroys them.
    rowHolder.removeAllChildren();
    items.clear();
    if (isActive)
        rebuildItems();
}

void WirelessDiagnosticsComponent::ReportPanel::rebuildItems()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    rowHolder.removeAllChildren();
    items.clear();
    int index = 0;
    for (const auto& r : sortDiagnosticsReports (reports))
    {
        // The number in a label is the place in the sorted list: index 0 gives "Device 1 (" and
        // the name.
        items.push_back (std::make_unique<Item> (r, index++));
        rowHolder.addAndMakeVisible (*items.back());
    }
    // New rows do not change the panel's own size, so no resize would follow by itself and they
    // would stay without bounds.
    resized();
}

void WirelessDiagnosticsComponent::ReportPanel::paint (juce::Graphics& g)
{
    g.setColour (DiagnosticsColours::reportBox);
    // The box is taken from the viewport's bounds and reaches 5 pixels past them on each side, 406
    // x 95, so it follows the list when that moves.
    g.fillRoundedRectangle (viewport.getBounds().expanded (5).toFloat(), 4.0f);
}

void WirelessDiagnosticsComponent::ReportPanel::resized()
{
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setBounds (0, rowHeight * (int)i, rowWidth, rowHeight);
    // The viewport scrolls by the holder's size, so this must match the rows: three give 96, none
    // give 0.
    rowHolder.setBounds (0, 0, rowWidth, rowHeight * (int)items.size());

    const int w = getWidth(), h = getHeight();
    const int room = h - viewportY;
    // In a low panel the list keeps its height and is centred on the room below 14: a height of 89
    // leaves 75, 10 too few, so the top moves up by 5 to 9.
    const int y = room < viewportHeight ? viewportY - (viewportHeight - room) / 2 : viewportY;
    viewport.setBounds (margin + (w - 2 * margin - viewportWidth) / 2, y, viewportWidth, viewportHeight);
    finishedButton.setBounds (margin, h - rowFromBottom, w - 2 * margin, buttonHeight);
    anotherButton.setBounds (margin, h - rowFromBottom - 6 - buttonHeight, w - 2 * margin, buttonHeight);
}

//==============================================================================
WirelessDiagnosticsComponent::DonePanel::DonePanel (DeviceReports& r, sigslot::signal<>& exitRequest,
                                                    Property_Base<juce::String>& site)
    : reports (r)
    , informationSite (site)
    , opener (&DesktopOpener::system())
{
    reportView.setStyle ([] (juce::TextEditor& editor)
                         {
                             editor.setFont (regular (12.0f));
                             editor.setReadOnly (true);
                             editor.setMultiLine (true, true);
                             // Clicks pass the text by, so it cannot take the focus or be selected
                             // with the mouse.
                             editor.setInterceptsMouseClicks (false, false);
                             editor.setMouseCursor (juce::MouseCursor::NormalCursor);
                             editor.setJustification (juce::Justification::topLeft);
                             for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId,
                                             juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                                             juce::TextEditor::shadowColourId})
                                 editor.setColour (id, juce::Colour (0x00000000));
                             editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (0x00000000));
                             editor.setColour (juce::TextEditor::textColourId, DiagnosticsColours::text); });
    // Added hidden; onActiveChanged shows it when there is something to report.
    addChildComponent (reportView);

    styleDiagnosticsButton (contactSupportButton, "Contact Support");
    styleDiagnosticsButton (closeButton, "Close");
    // The site is read at the moment of the click, so a later change of address needs no new
    // handler.
    contactSupportButton.onClick = [this]
    { openInformationPage (informationSite.get(), supportContactPath, *opener); };
    closeButton.onClick = [&exitRequest]
    { exitRequest(); };
    addAndMakeVisible (contactSupportButton);
    addAndMakeVisible (closeButton);

    // Without a site there is nothing to open.
    contactSupportButton.setEnabled (informationSite.get().trim().isNotEmpty());
    // Keeps the button in step with the address while the panel exists; an address of blanks
    // counts as none.
    siteConnection = informationSite.changed.connect ([this] (const juce::String& address)
                                                      { contactSupportButton.setEnabled (address.trim().isNotEmpty()); });

    activeConnection = active.changed.connect ([this] (bool a)
                                               { onActiveChanged (a); });
}

void WirelessDiagnosticsComponent::DonePanel::onActiveChanged (bool isActive)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The old text goes first in either direction, so leaving the step also empties the view.
    reportView.setText ({});
    if (!isActive)
        return;

    const auto text = buildDiagnosticsReport (reports);
    // An empty report text means that no issues were found. This one flag decides both whether the
    // text view is visible and which page paint draws, hence the repaint.
    issuesFound = text.isNotEmpty();
    reportView.setText (text);
    reportView.setVisible (issuesFound);
    repaint();
}

void WirelessDiagnosticsComponent::DonePanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (DiagnosticsColours::text);
    if (issuesFound)
    {
        g.setFont (bold (12.0f));
        g.drawText (juce::translate ("Testing Complete"), juce::Rectangle<int> (0, 11, w, 20), juce::Justification::centred, true);
        g.setFont (regular (12.0f));
        // 138 is the baseline of the first line. The report view ends at 36 + 68 = 104 at the
        // latest, so the two do not meet.
        g.drawMultiLineText (juce::translate ("It is recommended to erase and reset your device and run diagnostics once more. If the "
                                              "issue persists, contact Velk Support."),
                             margin, 138, w - 2 * margin, juce::Justification::centred);
        return;
    }

    g.setFont (bold (12.0f));
    g.drawText (juce::translate ("No Issues Found"), juce::Rectangle<int> (0, 11, w, 20), juce::Justification::centred, true);
    // Centred across the panel: a width of 446 puts the left edge at 187.
    const juce::Rectangle<float> circle ((float)(w - 72) / 2.0f, 43.0f, 72.0f, 72.0f);
    g.setColour (DiagnosticsColours::passed);
    g.fillEllipse (circle);
    const auto tick = getLookAndFeel().getTickShape (1.0f);
    g.setColour (DiagnosticsColours::background);
    // The tick is stretched to fill 38 x 32 exactly, as false drops its proportions. The offsets
    // centre it in the circle: 17 + 38 + 17 and 20 + 32 + 20 both make 72. Painted in the
    // background colour, it looks cut out.
    g.fillPath (tick, tick.getTransformToScaleToFit (juce::Rectangle<float> (circle.getX() + 17.0f, circle.getY() + 20.0f, 38.0f, 32.0f),
                                                     false));
    g.setColour (DiagnosticsColours::text);
    g.setFont (regular (12.0f));
    g.drawText (juce::translate ("If you are experiencing issues, please contact Velk Support."), juce::Rectangle<int> (0, 131, w, 20),
                juce::Justification::centred, true);
}

void WirelessDiagnosticsComponent::DonePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int rowY = h - rowFromBottom;
    // The text gets 68 pixels or whatever is left above the buttons, and never a negative height:
    // a button row at 90 leaves 54, one at 30 leaves 0.
    reportView.setBounds (margin, 36, w - 2 * margin, std::max (0, std::min (68, rowY - 36)));
    const int left = (w - 2 * margin - 9) / 2;
    contactSupportButton.setBounds (margin, rowY, left, buttonHeight);
    // The right button takes the remainder, so an odd pixel is not lost: 400 inside the margins
    // gives 195, a gap of 9 and 196.
    closeButton.setBounds (margin + left + 9, rowY, w - 2 * margin - left - 9, buttonHeight);
}
