/*
 * Builds the page, draws its header and two introduction screens, and lays out the editor. `mode`
 * decides what is on screen: the wizard buttons only set it, its signal runs onModeChanged, which
 * shows the matching children and repaints, and paint() reads it again to choose the header and
 * text. Editor values take another path, from the selected switcher's model through the refresh
 * methods into the child components. Those methods end in resized() where a width depends on
 * content, so resized() runs on data changes as well as on size changes.
 */
#include "ui/switcher/settings/ZantorAutoSwitching.h"

#include "core/ApplicationSettings.h"
#include "core/Session.h"
#include "ui/common/AppFonts.h"
#include "ui/common/FillComponent.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/settings/ZantorAutoSwitchingIcons.h"
#include "ui/switcher/settings/ZantorSettingsIcons.h"

namespace
{
// Indexed like the model's autoSwitchItems, so the order matters: entry 0 is scene A, entry 7 is
// input 1. refreshTitle() also builds its fallback names from these texts, for example "Scene A"
// or "Input 1".
constexpr const char* itemTexts[] = {"A", "B", "C", "D", "E", "F", "G", "1", "2", "3", "4", "5", "6"};

// Sets the same colour for the on and off states, so the button's toggle state never changes its
// fill. The look and feel is only referenced, not owned, which is why the destructor has to detach
// it.
void styleWizardButton (juce::TextButton& button, const char* text, juce::Colour colour, juce::LookAndFeel& lookAndFeel)
{
    button.setButtonText (juce::translate (text));
    button.setLookAndFeel (&lookAndFeel);
    button.getProperties().set (zantorFontSizeKey, 18.0);
    button.setColour (juce::TextButton::buttonColourId, colour);
    button.setColour (juce::TextButton::buttonOnColourId, colour);
}

// The zero border makes the text start exactly at the label's bounds, so the pixel positions in
// resized() are also the positions of the text.
void styleLabel (juce::Label& label, const juce::String& text, const juce::Font& font, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setFont (font);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    label.setJustificationType (justification);
}
} // namespace

//==============================================================================
ZantorAutoSwitching::ZantorAutoSwitching (Session* s, Property_Base<UID>* device, ApplicationSettings* appSettings)
    : session (s)
    , selectedDevice (device)
    , settings (appSettings)
{
    // The wizard.
    styleWizardButton (skipButton, "Skip", juce::Colour (0xff424242), lookAndFeel);
    styleWizardButton (nextButton, "Next", juce::Colour (0xff424242), lookAndFeel);
    styleWizardButton (backButton, "Back", juce::Colour (0xff424242), lookAndFeel);
    styleWizardButton (getStartedButton, "Get Started", juce::Colour (0xff308fff), lookAndFeel);
    dontShowToggle.setButtonText (juce::translate ("Do not show again").toUpperCase());
    dontShowToggle.setLookAndFeel (&lookAndFeel);
    // Skipping goes to the editor without touching the stored setting, so the introduction comes
    // back the next time the page is activated.
    skipButton.onClick = [this]
    { mode.set (editorPage); };
    nextButton.onClick = [this]
    { mode.set (stepsPage); };
    backButton.onClick = [this]
    { mode.set (introPage); };
    getStartedButton.onClick = [this]
    {
        // This is the one place where the toggle's state is stored. Ticking the box and then going
        // back or leaving the page saves nothing.
        settings->DontShowZantorAutoSwitching.set (dontShowToggle.getToggleState());
        mode.set (editorPage);
    };

    // The icon's black parts become transparent so that the page's gradient shows through them.
    // The icon may be null, and paint() checks for that again before drawing.
    robotIcon = ZantorSettingsIcons::make (ZantorSettingsIcons::Icon::robot);
    if (robotIcon != nullptr)
        robotIcon->replaceColour (juce::Colours::black, juce::Colour (0x00000000));
    hostStrip = ZantorAutoSwitchingIcons::makeHostStrip();
    guestStrip = ZantorAutoSwitchingIcons::makeGuestStrip();
    hostGuestStrip = ZantorAutoSwitchingIcons::makeHostGuestStrip();
    stepPicture = ZantorAutoSwitchingIcons::makeStepPicture();

    // The editor.
    for (size_t i = 0; i < itemButtons.size(); ++i)
    {
        // Each tile reports its clicks to buttonClicked(), which finds the item by comparing
        // pointers, so a tile must stay at the array index of its item.
        itemButtons[i] = std::make_unique<Button> (itemTexts[i]);
        itemButtons[i]->addListener (this);
    }
    // Fills the gap at the end of the second row, which has six inputs under seven scenes. Being
    // disabled makes Button::paintButton draw a flat tile without text, and it has no listener.
    blankButton = std::make_unique<Button> (juce::String());
    blankButton->setEnabled (false);

    titleButton.setLookAndFeel (&lookAndFeel);
    titleButton.getProperties().set (zantorFontSizeKey, 20.0);
    titleButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd9d9d9));
    titleButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd9d9d9));
    titleButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff000000));
    titleButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    // The title is a button in looks only: it takes no mouse clicks, and its text is set by
    // refreshTitle().
    titleButton.setInterceptsMouseClicks (false, false);

    styleLabel (onOffLabel, {}, getZantorFontWithPointHeight (20.0f), juce::Justification::centred);
    enableSwitch.setComponentID ("iosStyle");
    // A click must not flip the switch by itself. buttonClicked() changes the model, and
    // refreshEnabled() then shows the model's value, so the switch cannot drift from it.
    enableSwitch.setClickingTogglesState (false);
    enableSwitch.addListener (this);

    separator1 = std::make_unique<FillComponent> (juce::Colour (0xff434343), FillComponent::rectangle, 3.0f);
    separator2 = std::make_unique<FillComponent> (juce::Colour (0xff434343), FillComponent::rectangle, 3.0f);
    styleLabel (selectPriorityLabel, juce::translate ("Select Priority"), AppFonts::getFontWithPointHeight (20.0f, 1), juce::Justification::centredLeft);
    styleLabel (audioLinksLabel, juce::translate ("Audio Links"), AppFonts::getFontWithPointHeight (20.0f, 1), juce::Justification::centredLeft);

    // Ordered by priority value, 0 to 2, like the toggles and labels. On screen the order is
    // reversed, since resized() places index 2 first.
    constexpr const char* priorityTexts[] = {"Low", "Medium", "High"};
    for (size_t p = 0; p < priorityToggles.size(); ++p)
    {
        priorityToggles[p] = makeToggleWithHold();
        priorityToggles[p]->onColour = juce::Colour (0xff1fef81);
        priorityToggles[p]->addListener (this);
        priorityLabels[p] = std::make_unique<juce::Label>();
        styleLabel (*priorityLabels[p], juce::translate (priorityTexts[p]), AppFonts::getFontWithPointHeight (20.0f, 0), juce::Justification::centred);
        // Makes a click on the word work like a click on its toggle: the label's mouse events
        // arrive in the page's mouseDown().
        priorityLabels[p]->addMouseListener (this, false);
    }

    // The strip is a member of the page, so the viewport is told (false) not to delete it.
    linksViewport.setViewedComponent (&linksStrip, false);
    // Only the horizontal bar may appear, and it sits above the cards because the second argument
    // of setScrollBarPosition is false. resized() allows for its 4 pixels when placing the add
    // button.
    linksViewport.setScrollBarsShown (false, true, false, false);
    linksViewport.setScrollBarPosition (true, false);
    linksViewport.setScrollBarThickness (4);
    linksViewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff6c6c6c));
    linksViewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    addLinkButton = std::make_unique<AddLinkButton>();
    addLinkButton->addListener (this);

    // Children are added hidden. onModeChanged(), called at the end of the constructor, makes the
    // ones of the current mode visible.
    for (auto* child : wizardChildren())
        addChildComponent (child);
    for (auto* child : editorChildren())
        addChildComponent (child);

    // Connected once the children exist, because the handlers reach into nearly all of them.
    ownConnections.emplace_back (active.changed.connect ([this] (bool b)
                                                         { onActiveChanged (b); }));
    ownConnections.emplace_back (mode.changed.connect ([this] (Mode m)
                                                       { onModeChanged (m); }));
    ownConnections.emplace_back (selectedItem.changed.connect ([this] (int n)
                                                               { onSelectedItemChanged (n); }));
    ownConnections.emplace_back (selectedDevice->changed.connect ([this] (UID key)
                                                                  { onDeviceChanged (key); }));
    // Connecting does not deliver the current values, so both handlers are run once by hand. The
    // second one ends in resized() even when no device is selected, so each owned child used there
    // must have been created by now.
    onModeChanged (mode.get());
    onSelectedItemChanged (selectedItem.get());
}

// Takes the page apart in an order that leaves no callback able to reach a half-destroyed object:
// connections first, then the cards, then the look and feel and the mouse listeners.
ZantorAutoSwitching::~ZantorAutoSwitching()
{
    // These include a connection to the selected-device property, which the page does not own. The
    // four lists after it hold connections to the switcher model, which the page does not own
    // either.
    ownConnections.clear();
    enabledConnections.clear();
    priorityConnections.clear();
    maskConnections.clear();
    nameConnections.clear();
    linksStrip.removeAllChildren();
    linkItems.clear();
    // The look and feel is declared after these components and so is destroyed before them.
    // Without this loop they would still refer to it at that point, which JUCE asserts against.
    for (auto* styled : std::initializer_list<juce::Component*>{&skipButton, &nextButton, &backButton, &dontShowToggle, &getStartedButton, &titleButton})
        styled->setLookAndFeel (nullptr);
    for (auto& label : priorityLabels)
        label->removeMouseListener (this);
}

// The buttons in this list are shown one by one in onModeChanged(), as the two introduction pages
// use different ones.
std::vector<juce::Component*> ZantorAutoSwitching::wizardChildren()
{
    return {&skipButton, &nextButton, &backButton, &dontShowToggle, &getStartedButton};
}

// Collects the children that are visible only in editor mode. The constructor and onModeChanged()
// both use it, so a new editor component added here is parented and also shown and hidden with the
// others. It must be called after the owned components have been created. The link cards are not
// in it, as they live inside the viewport's strip.
std::vector<juce::Component*> ZantorAutoSwitching::editorChildren()
{
    std::vector<juce::Component*> children;
    for (auto& button : itemButtons)
        children.push_back (button.get());
    children.insert (children.end(), {blankButton.get(), &titleButton, &onOffLabel, &enableSwitch, separator1.get(), &selectPriorityLabel,
                                      separator2.get(), &audioLinksLabel, &linksViewport, addLinkButton.get()});
    for (size_t p = 0; p < priorityToggles.size(); ++p)
    {
        children.push_back (priorityToggles[p].get());
        children.push_back (priorityLabels[p].get());
    }
    return children;
}

// Looked up on each call instead of being stored, so the result follows the selected device. The
// refresh methods check bound() before they call it.
ZantorInfo& ZantorAutoSwitching::model() const
{
    return session->getZantorInfo (selectedDevice->get());
}

// `selectedItem` is a public property and can be set to a number outside the tiles, so the index
// is clamped: 20 gives the last item and -1 the first.
ZantorInfo::AutoSwitchItem& ZantorAutoSwitching::item() const
{
    return model().autoSwitchItems[(size_t)juce::jlimit (0, ZantorInfo::numAutoSwitchItems - 1, selectedItem.get())];
}

// Each activation starts again at the introduction or the editor, whatever mode the page was left
// in. The mode is set before the page becomes visible, so the previous mode is not shown first.
void ZantorAutoSwitching::onActiveChanged (bool isActive)
{
    if (isActive)
    {
        const bool skipIntroduction = settings->DontShowZantorAutoSwitching.get();
        mode.set (skipIntroduction ? editorPage : introPage);
        dontShowToggle.setToggleState (skipIntroduction, juce::dontSendNotification);
    }
    setVisible (isActive);
}

// The single place that matches child visibility to the mode. The repaint is needed because the
// header and the introduction texts are drawn by paint() and are not components.
void ZantorAutoSwitching::onModeChanged (Mode m)
{
    skipButton.setVisible (m == introPage);
    nextButton.setVisible (m == introPage);
    backButton.setVisible (m == stepsPage);
    dontShowToggle.setVisible (m == stepsPage);
    getStartedButton.setVisible (m == stepsPage);
    for (auto* child : editorChildren())
        child->setVisible (m == editorPage);
    repaint();
}

//==============================================================================
// Painting and layout of the page and the wizard

void ZantorAutoSwitching::paint (juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff212121), 0.0f, 0.0f, juce::Colour (0xff000000), 0.0f, (float)height, false));
    g.fillAll();

    const auto m = mode.get();
    int headerX = 316;
    if (m == editorPage)
    {
        // The top works out at 41 - 5 - 3 = 33, as the integer division of -7 by 2 gives -3. This
        // centres the 51-pixel icon roughly on the 44-pixel title, a little raised.
        if (robotIcon != nullptr)
            robotIcon->drawWithin (g, juce::Rectangle<int> (316, 41 - 5 + (44 - 51) / 2, 58, 51).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        // Added even when the icon is missing, so the title stays at 316 + 58 + 5 = 379.
        // getTitleX() repeats this sum and must change together with it.
        headerX += 58;
    }
    headerX += 5;
    g.setColour (juce::Colour (0xffffffff));
    g.setFont (getZantorFontWithPointHeight (28.0f));
    g.drawText (juce::translate ("Auto Switching").toUpperCase(), juce::Rectangle<int> (headerX, 41, juce::jmax (0, width - headerX), 44),
                juce::Justification::centredLeft, true);

    const auto white = juce::Colour (0xffffffff);
    if (m == introPage)
    {
        // `y` runs down the page as a cursor: the text starts at 103, the robot's block at 209,
        // and the three example rows at 312, 377 and 440. The last row ends at 497, clear of the
        // buttons at 549. Changing one step moves everything drawn after it.
        int y = 85 + 18;
        juce::AttributedString text;
        const auto font = getZantorFontWithPointHeight (20.0f);
        text.append (juce::translate ("Link microphones to all camera angles that they appear in. Set "), font, white);
        text.append ("\n", font, white);
        text.append (juce::translate ("priorities to influence how frequently camera angles are used. "), font, white);
        text.setJustification (juce::Justification::centredLeft);
        text.setWordWrap (juce::AttributedString::byWord);
        text.draw (g, juce::Rectangle<int> ((width - 642) / 2, y, 642, 62).toFloat());
        y += 62 + 44;
        if (robotIcon != nullptr)
            robotIcon->drawWithin (g, juce::Rectangle<int> ((width - 68) / 2, y + 3, 68, 61).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        y += 68;

        const auto labelFont = getZantorFontWithPointHeight (20.0f);
        g.setFont (labelFont);
        // Sets the colour but not the font, so it depends on the setFont call just before it.
        const auto drawWord = [&] (const juce::String& word, juce::Rectangle<int> box, juce::Colour colour)
        {
            g.setColour (colour);
            g.drawText (word, box, juce::Justification::centred, true);
        };
        const juce::Colour grey (0xff6c6c6c);
        const int labelX = 124;
        // Row 1: HOST.
        y += 35;
        drawWord (juce::translate ("HOST").toUpperCase(), {labelX, y, 67, 35}, white);
        int stripX = labelX + 67 + 31;
        if (hostStrip != nullptr)
            hostStrip->drawWithin (g, juce::Rectangle<int> (stripX, y, 425, 35).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        // Works out at 222 + 425 + 52 = 699. The third row has a wider strip but reaches the same
        // column with 206 + 478 + 15 = 699, so the three priority words line up.
        const int priorityX = stripX + 425 + 52;
        drawWord (juce::translate ("HIGH").toUpperCase(), {priorityX, y, 67, 35}, grey);
        // Row 2: GUEST.
        y += 35 + 30;
        drawWord (juce::translate ("GUEST").toUpperCase(), {labelX, y, 67, 35}, white);
        if (guestStrip != nullptr)
            guestStrip->drawWithin (g, juce::Rectangle<int> (stripX, y, 425, 35).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        drawWord (juce::translate ("MED").toUpperCase(), {priorityX, y, 67, 35}, grey);
        // Row 3: HOST + GUEST.
        y += 35 + 28;
        drawWord (juce::translate ("HOST").toUpperCase(), {labelX, y, 67, 20}, white);
        drawWord ("+", {labelX, y + 20, 67, 20}, white);
        drawWord (juce::translate ("GUEST").toUpperCase(), {labelX, y + 43, 67, 57 - 43}, white);
        stripX = labelX + 67 + 15;
        // The row is 57 high because its label takes three lines, so the 35-pixel strip is moved
        // down by 11 to sit in its middle.
        if (hostGuestStrip != nullptr)
            hostGuestStrip->drawWithin (g, juce::Rectangle<int> (stripX, y + (57 - 35) / 2, 478, 35).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        drawWord (juce::translate ("LOW").toUpperCase(), {stripX + 478 + 15, y, 67, 57}, grey);
    }
    else if (m == stepsPage)
    {
        struct Step
        {
            const char* number;
            const char* heading;
            const char* first;
            const char* second;
        };
        // The texts are kept untranslated and go through juce::translate when painted, so the
        // static table does not fix a language.
        static const Step steps[] = {
            {"1", "SETUP YOUR SWITCHING PREFERENCES", "Turn on desired inputs / scenes, set priorities and link audio ", "channels. "},
            {"2", "ACTIVATE AUTO-SWITCHING", "Press and hold the AUTO button on the device. The button will ", "remain blue while auto-switching is active."},
            {"3", "DEACTIVATE AUTO-SWITCHING", "Pressing any input or scene buttons on the device will deactivate ",
             "auto-switching and return the device to manual operation."}};
        const auto font = getZantorFontWithPointHeight (17.0f);
        const int left = 68;
        // Keeps the divider inside a narrow page. At a width of 890 the limit of 637 applies, as
        // 890 - 68 = 822 is larger.
        const int dividerWidth = juce::jmin (width - 68, 637);
        int y = 85 + 30;
        for (int i = 0; i < 3; ++i)
        {
            const auto& step = steps[i];
            // removeFromLeft below cuts the number's column out of this row, so what remains,
            // starting at 68 + 54 = 122, is the text's area.
            auto row = juce::Rectangle<int> (left, y, juce::jmax (0, width - left), 90);
            g.setColour (white);
            g.setFont (font);
            g.drawText (step.number, row.removeFromLeft (54), juce::Justification::topLeft, false);
            if (i == 1)
            {
                const int pictureX = width - 156;
                if (stepPicture != nullptr)
                    stepPicture->drawWithin (g, juce::Rectangle<int> (pictureX, y, 91, 90).toFloat(), juce::RectanglePlacement::centred, 1.0f);
                // Ends the text where the picture begins, so long translations wrap instead of
                // running under it. The jmax keeps the width from going negative on a very narrow
                // page.
                row.setRight (juce::jmax (row.getX(), pictureX));
            }
            juce::AttributedString text;
            text.append (juce::translate (step.heading).toUpperCase(), font, white);
            text.append ("\n");
            text.append (juce::translate (step.first), font, white);
            text.append ("\n");
            text.append (juce::translate (step.second), font, white);
            text.setJustification (juce::Justification::topLeft);
            text.setWordWrap (juce::AttributedString::byWord);
            text.draw (g, row.toFloat());
            if (i < 2)
            {
                // One step takes 90 + 29 + 2 + 29 = 150 pixels, which puts the rows at 115, 265
                // and 415. The last one has no divider.
                y += 90 + 29;
                g.setColour (juce::Colour (0xffb7b7b7));
                g.fillRect (left, y, juce::jmax (0, dividerWidth), 2);
                y += 2 + 29;
            }
        }
    }
}

// Vertical positions are fixed numbers, while widths in the editor shrink with the page. It also
// runs from refreshTitle() and rebuildLinks(), because the title's width follows its text and the
// link row follows the number of cards. It therefore must not set anything that leads back to
// those methods.
void ZantorAutoSwitching::resized()
{
    skipButton.setBounds (124, 549, 134, 40);
    nextButton.setBounds (632, 549, 134, 40);
    backButton.setBounds (124, 549, 134, 40);
    dontShowToggle.setBounds (360, 560, 170, 22);
    getStartedButton.setBounds (632, 549, 134, 40);

    // The editor: the area starts 152 from the left and 116 from the top.
    auto area = getLocalBounds().withTrimmedLeft (152).withTrimmedTop (116);
    // Only the left edge and the width of the area are used below; the rows give their y from the
    // top of the page.
    const int areaX = area.getX(), areaW = area.getWidth();
    for (int i = 0; i < 7; ++i)
        itemButtons[(size_t)i]->setBounds (areaX + 84 * i, 116, 80, 75);
    for (int i = 7; i < 13; ++i)
        itemButtons[(size_t)i]->setBounds (areaX + 84 * (i - 7), 200, 80, 75);
    blankButton->setBounds (areaX + 84 * 6, 200, 80, 75);

    // The title row.
    auto titleRow = juce::Rectangle<int> (areaX, 317, areaW, 33);
    // The right margin, the switch and its label are taken first, and the title gets what is left.
    // At a page width of 890 the area is 738 wide, leaving 738 - 157 - 46 - 70 = 465.
    titleRow.removeFromRight (157);
    enableSwitch.setBounds (titleRow.removeFromRight (46).withSizeKeepingCentre (46, 26));
    onOffLabel.setBounds (titleRow.removeFromRight (70));
    const int fitted = lookAndFeel.getTextButtonWidthToFitText (titleButton, 33) + 10;
    // Between 138 and 400 the button follows its text, with 10 pixels to spare. The next line cuts
    // it further if the row has less room.
    const int titleWidth = juce::jlimit (138, 400, fitted);
    titleButton.setBounds (titleRow.getX(), 317, juce::jmin (titleWidth, juce::jmax (0, titleRow.getWidth())), 33);

    const int separatorWidth = juce::jmin (areaW, 590);
    separator1->setBounds (areaX, 367, separatorWidth, 1);

    auto priorityRow = juce::Rectangle<int> (areaX, 387, areaW, 33);
    selectPriorityLabel.setBounds (priorityRow.removeFromLeft (138));
    priorityRow.removeFromLeft (42);
    // Consumes `priorityRow` from the left through the reference, so the order of the three calls
    // is the order on screen: high, medium, low. The gaps differ because the labels do. Once the
    // row is used up, the remaining parts get no width instead of leaving the area.
    const auto place = [&priorityRow] (juce::Component& toggle, juce::Component& label, int gapBefore, int labelGap, int labelWidth)
    {
        priorityRow.removeFromLeft (gapBefore);
        toggle.setBounds (priorityRow.removeFromLeft (26).withSizeKeepingCentre (26, 26));
        priorityRow.removeFromLeft (labelGap);
        label.setBounds (priorityRow.removeFromLeft (labelWidth));
    };
    place (*priorityToggles[2], *priorityLabels[2], 0, 4, 69);
    place (*priorityToggles[1], *priorityLabels[1], 57, 17, 73);
    place (*priorityToggles[0], *priorityLabels[0], 40, 0, 69);

    separator2->setBounds (areaX, 439, separatorWidth, 1);
    audioLinksLabel.setBounds (areaX, 457, areaW, 33);

    const int count = (int)linkItems.size();
    for (int i = 0; i < count; ++i)
        linkItems[(size_t)i]->setBounds (146 * i, 0, 142, 88);
    // Cards repeat every 146 pixels and are 142 wide, so the gap after the last one is taken off:
    // three cards give 434. Without cards the strip is empty, not -4 wide.
    const int stripWidth = count > 0 ? 146 * count - 4 : 0;
    linksStrip.setBounds (0, 0, stripWidth, 88);
    // Four cards need exactly 146 * 4 - 4 = 580, so a fifth is what makes the row scroll on a page
    // with enough width.
    const int viewportWidth = juce::jmin (stripWidth, 580, areaW);
    linksViewport.setBounds (areaX, 502, viewportWidth, 88 + 4);
    const int addX = areaX + viewportWidth + (count > 0 ? 10 : 0);
    // From five cards on, the scroll bar above them pushes the cards down by its 4 pixels, and the
    // button moves with them. With no cards it stands at the left edge of the area.
    addLinkButton->setBounds (addX, 502 + (count >= 5 ? 4 : 0), 38, 45);
}
