/*
 * Replaces a document window's title bar with a logo, two round-trip-free icon buttons and a panel
 * that names the active switcher and holds its menu. JUCE asks createDocumentWindowButton() for
 * the buttons and positionDocumentWindowButtons() for their places; the panel travels in the
 * maximise button's slot. It follows the active key through one connection and that switcher's
 * name through a second, which is replaced on each key change. The session, key property and
 * chooser are held by reference and must outlive the look-and-feel.
 */
#include "ui/switcher/ZantorLookAndFeelWithTitlebar.h"

#include "core/Session.h"
#include "ui/switcher/ZantorTitleBarIcons.h"

#include <algorithm>
#include <cmath>

ZantorTrafficLightButton::ZantorTrafficLightButton (std::unique_ptr<juce::Drawable> p)
    : juce::Button ({})
    , picture (std::move (p))
{
}

void ZantorTrafficLightButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    if (picture != nullptr)
        picture->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, shouldDrawButtonAsHighlighted ? 0.7f : 1.0f);
}

ZANTORCloseButton::ZANTORCloseButton()
    : ZantorTrafficLightButton (ZantorTitleBarIcons::makeCloseIcon())
{
}

ZANTORMinimiseButton::ZANTORMinimiseButton()
    : ZantorTrafficLightButton (ZantorTitleBarIcons::makeMinimiseIcon())
{
}

ZantorLookAndFeelWithTitlebar::CustomPanel::CustomPanel (Session& s, Property_Base<BaseSessionInfo::UID>& activeDeviceUID, DirectoryChooser& chooser)
    : juce::Button ({})
    , session (s)
    , mainMenu (s, activeDeviceUID, chooser)
{
    // The panel refuses clicks itself but lets its children have them. As the label and dividers
    // refuse them too, only the menu reacts, and a click elsewhere does not act as a maximise
    // button.
    setInterceptsMouseClicks (false, true);
    leftDivider.setInterceptsMouseClicks (false, false);
    rightDivider.setInterceptsMouseClicks (false, false);
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    nameLabel.setFont (getZantorFontWithPointHeight (20.0f));
    nameLabel.setJustificationType (juce::Justification::centredLeft);

    addAndMakeVisible (leftDivider);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (rightDivider);
    addAndMakeVisible (mainMenu);

    // The handler captures `this`, so the destructor has to cut this connection.
    uidConnection = activeDeviceUID.changed.connect ([this] (BaseSessionInfo::UID uid)
                                                     { showSwitcher (uid); });
    // Shows the switcher that is already active, without waiting for a change.
    showSwitcher (activeDeviceUID.get());
}

ZantorLookAndFeelWithTitlebar::CustomPanel::~CustomPanel()
{
    // The empty key makes showSwitcher() drop the name connection and return before it looks
    // anything up in the session.
    showSwitcher (emptySessionKey);
    uidConnection.disconnect();
}

void ZantorLookAndFeelWithTitlebar::CustomPanel::showSwitcher (BaseSessionInfo::UID uid)
{
    // Dropped before the new lookup, so a rename of the previous switcher can no longer overwrite
    // the label. An empty key stops here and leaves the text as it was.
    nameConnection.disconnect();
    if (uid == emptySessionKey)
        return;
    auto& name = session.getDeviceState (uid).name;
    nameConnection = name.changed.connect ([this] (const juce::String& text)
                                           { nameLabel.setText (text, juce::dontSendNotification); });
    nameLabel.setText (name.get(), juce::dontSendNotification);
}

void ZantorLookAndFeelWithTitlebar::CustomPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    leftDivider.setBounds (0, (h - 20) / 2, 2, 20);
    // The label runs on under the menu. At a width of 400 it covers 6 to 400, while the divider
    // sits at 329 and the menu at 331; both were added after the label and so lie in front of it.
    nameLabel.setBounds (6, 0, w - 6, h);
    mainMenu.setBounds (w - 69, 0, 69, h);
    rightDivider.setBounds (w - 71, 0, 2, h);
}

ZantorLookAndFeelWithTitlebar::ZantorLookAndFeelWithTitlebar (Session& s, Property_Base<BaseSessionInfo::UID>& uid, DirectoryChooser& c)
    : session (s)
    , activeDeviceUID (uid)
    , chooser (c)
    , logo (ZantorTitleBarIcons::makeLogo())
{
}

ZantorLookAndFeelWithTitlebar::~ZantorLookAndFeelWithTitlebar() = default;

void ZantorLookAndFeelWithTitlebar::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int, int, int, int, const juce::Image*, bool)
{
    g.fillAll (juce::Colour (0xFF2C2C2C));
    // The fixed box from x 98 to 297 fits the gap that positionDocumentWindowButtons() leaves
    // between the minimise button and the panel when the bar starts at 0.
    if (logo != nullptr)
        logo->drawWithin (g, juce::Rectangle<float> (98.0f, 3.0f, 199.0f, 34.0f), juce::RectanglePlacement::centred, 1.0f);
}

juce::Button* ZantorLookAndFeelWithTitlebar::createDocumentWindowButton (int buttonType)
{
    switch (buttonType)
    {
    // The window takes ownership of the returned button. It asks only for the types it was set up
    // with, so the panel appears only in a window that requests a maximise button.
    case juce::DocumentWindow::closeButton:
        return new ZANTORCloseButton();
    case juce::DocumentWindow::minimiseButton:
        return new ZANTORMinimiseButton();
    case juce::DocumentWindow::maximiseButton:
        return new CustomPanel (session, activeDeviceUID, chooser);
    default:
        return nullptr;
    }
}

void ZantorLookAndFeelWithTitlebar::positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h, juce::Button* minimiseButton,
                                                                   juce::Button* maximiseButton, juce::Button* closeButton, bool)
{
    // Always on the left; each step takes what is left of a narrow bar.
    juce::Rectangle<int> bar (x, y, w, h);
    // A null button still uses up its column, so the others keep their places. From x 0, close
    // covers 20 to 36, minimise 50 to 66, and after the gap of 237 the panel starts at 303.
    const auto place = [&bar, h] (juce::Button* button, int skipBefore)
    {
        bar.removeFromLeft (std::min (bar.getWidth(), skipBefore));
        const auto column = bar.removeFromLeft (std::min (bar.getWidth(), 16));
        if (button != nullptr)
            button->setBounds (column.getCentreX() - 8, column.getY() + (h - 16) / 2, 16, 16);
    };
    place (closeButton, 20);
    place (minimiseButton, 14);
    bar.removeFromLeft (std::min (bar.getWidth(), 237));
    if (maximiseButton != nullptr)
        maximiseButton->setBounds (bar);
}

juce::Rectangle<int> ZantorLookAndFeelWithTitlebar::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea)
{
    const int width = static_cast<int> (std::ceil (getZantorFontWithPointHeight (14.0f).getStringWidthFloat (tipText))) + 10;
    // The tip opens towards the middle of the area. In an area 1000 wide, a tip 80 wide for a
    // pointer at 900 covers 808 to 888; for a pointer at 100 it starts at 124. The last step pulls
    // it back inside near the edges.
    const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - width - 12 : screenPos.x + 24;
    const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - 26 : screenPos.y + 6;
    return juce::Rectangle<int> (x, y, width, 20).constrainedWithin (parentArea);
}

void ZantorLookAndFeelWithTitlebar::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colour (0xFF313131));
    // Must stay the font measured in getTooltipBounds(); the 10 added there leaves about 5 on each
    // side of the centred text.
    g.setFont (getZantorFontWithPointHeight (14.0f));
    g.setColour (juce::Colours::white);
    g.drawText (text, juce::Rectangle<int> (0, 0, width, height), juce::Justification::centred, true);
}
