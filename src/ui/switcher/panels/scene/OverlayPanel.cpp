/*
 * Switches between a drop target and the controls for an overlay's picture. While the panel is
 * active it follows the device key, and a device connects the overlay's file path to refresh,
 * which chooses the view; the selected index leads there too. ADJUST works through the shared
 * placing property: the click flips the property, and the property's signal then sets the button's
 * look. The content's visibility follows the open section separately from the panel's own, which
 * follows active.
 */
#include "ui/switcher/panels/scene/OverlayPanel.h"

#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/ZantorTitleBarIcons.h"
#include "ui/switcher/panels/media/MediaKinds.h"

namespace
{
constexpr juce::uint32 overlayPanelGrey = 0xff6c6c6cu;

// Stacked frames, drawn in black and shown in white.
constexpr const char* overlayIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="19" viewBox="0 0 26 19">
<rect x="1" y="5" width="18" height="13" fill="none" stroke="#000000" stroke-width="2"/>
<path d="M5 1H25V15" fill="none" stroke="#000000" stroke-width="2"/>
</svg>)";

std::unique_ptr<juce::Drawable> makeOverlayIcon()
{
    // May be null if the text gives no drawable; paint then leaves the icon out.
    auto icon = ZantorTitleBarIcons::fromSvgText (overlayIconSvg);
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, juce::Colours::white);
    return icon;
}
} // namespace

bool OverlayPanel::DropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return isZantorMediaDrop (details.description, zantorGraphicsExtensions());
}

OverlayPanel::OverlayPanel (OverlayEditCopy& overlaySelection, Property_Base<ToggleGroup>& toggleGroup, AssignMediaSignal& assignMediaSignal)
    : selection (overlaySelection)
    , dropTarget (assignMediaSignal, overlaySelection.index)
    , overlayIcon (makeOverlayIcon())
    , divider (juce::Colour (overlayPanelGrey), FillComponent::rectangle, 3.0f)
{
    fileNameLabel.setFont (getZantorFontWithPointHeight (16.0f));
    fileNameLabel.setJustificationType (juce::Justification::centred);
    // A scale of 1 forbids squeezing the letters, so a long name is shortened with an ellipsis
    // instead.
    fileNameLabel.setMinimumHorizontalScale (1.0f);

    headingLabel.setText (juce::translate ("SIZE AND POSITION"), juce::dontSendNotification);
    headingLabel.setBorderSize ({});
    headingLabel.setColour (juce::Label::textColourId, juce::Colour (overlayPanelGrey));
    headingLabel.setFont (getZantorFontWithPointHeight (16.0f));
    headingLabel.setJustificationType (juce::Justification::centredLeft);

    adjustButton.setName (zantorOutlinedStyle);
    adjustButton.setButtonText (juce::translate ("ADJUST").toUpperCase());
    adjustButton.getProperties().set (zantorFontSizeKey, 16.0);
    adjustButton.getProperties().set (zantorCornerSizeKey, 3.0);
    // Both fills are transparent, so the on state shows in the text colour alone.
    adjustButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    adjustButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    adjustButton.setColour (juce::TextButton::textColourOffId, juce::Colour (overlayPanelGrey));
    adjustButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff1fd6efu));
    adjustButton.setToggleState (selection.placing.get(), juce::dontSendNotification);
    // Flips the property and not the button, so a change of placing from elsewhere and a click end
    // in the same handler, which updates the toggle without notification.
    adjustButton.onClick = [this]
    { selection.placing.set (!selection.placing.get()); };

    for (auto* c : std::initializer_list<juce::Component*>{&dropTarget, &fileNameLabel, &headingLabel, &divider, &adjustButton})
        content.addAndMakeVisible (c);
    addChildComponent (content);

    indexConnection = selection.index.changed.connect ([this] (int)
                                                       { refresh(); });
    adjustingConnection = selection.placing.changed.connect ([this] (bool on)
                                                             { adjustButton.setToggleState (on, juce::dontSendNotification); });
    toggleGroupConnection = toggleGroup.changed.connect ([this] (ToggleGroup group)
                                                         {
                                                             content.setVisible (group == overlayGroup);
                                                             repaint(); });
    activeConnection = active.changed.connect ([this] (bool on)
                                               { activeChanged (on); });
    // The handler above runs on changes; the section open at construction is applied here.
    content.setVisible (toggleGroup.get() == overlayGroup);
    // Matches active, which starts false; activeChanged shows the panel later.
    setVisible (false);
}

OverlayPanel::~OverlayPanel() = default;

void OverlayPanel::activeChanged (bool on)
{
    keyBinding.followKeyWhile (on, deviceKey, emptySessionKey, [this] (BaseSessionInfo::UID key)
                               { deviceChanged (key); });
    setVisible (on);
}

void OverlayPanel::deviceChanged (BaseSessionInfo::UID key)
{
    if (key == emptySessionKey)
        return;
    keyBinding.connect (selection.overlay.filePath.changed, [this] (const juce::String&)
                        { refresh(); });
    // The path connection reports later changes, so the path the overlay already has is read now.
    refresh();
}

void OverlayPanel::refresh()
{
    // Stays true when the panel is inactive, has no device or has no selected button. In those
    // cases the label keeps its old text, but it is hidden.
    bool showDrop = true;
    if (active.get() && deviceKey.get() != emptySessionKey && selection.index.get() != -1)
    {
        const auto path = selection.overlay.filePath.get();
        fileNameLabel.setText (path, juce::dontSendNotification);
        showDrop = isMediaPathEmpty (path);
    }
    dropTarget.setVisible (showDrop);
    for (auto* c : std::initializer_list<juce::Component*>{&fileNameLabel, &headingLabel, &divider, &adjustButton})
        c->setVisible (!showDrop);
    // 134 is the bottom of the drop target in resized, 9 + 125, so the height is the same in both
    // views and the section does not jump.
    preferredHeight.set (134);
    // The icon is painted by the panel and not by a child, so the change of view must redraw it.
    repaint();
}

void OverlayPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    content.setBounds (0, 0, w, h);
    dropTarget.setBounds (0, 9, juce::jmax (w, 0), 125);
    const int indent = juce::jmin (w, 26);
    // Leaves 9 pixels above and below the name: a height of 134 gives the full 27, a height of 30
    // gives 12, and 18 or less gives 0.
    const int nameHeight = juce::jmax (0, juce::jmin (h - 18, 27));
    fileNameLabel.setBounds (indent, 9, juce::jmax (0, w - 26), nameHeight);
    const int headingY = fileNameLabel.getBottom() + 7;
    headingLabel.setBounds (0, headingY, w, 20);
    divider.setBounds (0, headingLabel.getBottom(), w, 1);
    const int adjustY = divider.getBottom() + 7;
    // At a height of 134 the name ends at 36, the heading covers 43 to 63, the divider ends at 64
    // and the button starts at 71 with its full 27 pixels. At a height of 80 it gets the 9 that
    // remain, and below 71 it gets 0.
    adjustButton.setBounds (0, adjustY, w, juce::jlimit (0, 27, h - adjustY));
}

void OverlayPanel::paint (juce::Graphics& g)
{
    // The icon belongs to the file name, so it is left out when the drop target is shown or
    // another section is open.
    if (!content.isVisible() || !fileNameLabel.isVisible() || overlayIcon == nullptr)
        return;
    const auto label = fileNameLabel.getBounds();
    // Spans x from 5 to 26, where the label begins. For a label at y 9 and 27 high, the integer
    // division gives 8, so the box starts at 15.
    const juce::Rectangle<float> box (5.0f, (float)(label.getY() + (label.getHeight() - 10) / 2 - 2), 21.0f, 14.0f);
    overlayIcon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
}
