/*
 * Turns a press on the title bar's menu into a popup menu, whose ABOUT entry opens the pop-over.
 * The pop-over is built once, with the menu that owns it; each opening refreshes its text and
 * lends it to a new holder component, which is handed to the call-out box. Between openings it
 * stays connected to the active switcher's property, and through that to the logs property that
 * shows its download button. The callbacks given to the popup menu and the folder chooser hold a
 * SafePointer, since either may answer after its component has gone.
 */
#include "ui/switcher/ZantorMainMenu.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorSFTPClient.h"
#include "ui/common/AppVersion.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/common/DismissCallOutBox.h"
#include "ui/switcher/ZantorPopups.h"
#include "ui/switcher/ZantorTitleBarIcons.h"

#include <algorithm>

ZantorMainMenu::AboutPopOver::AboutPopOver (Session& s, Property_Base<BaseSessionInfo::UID>& uid, DirectoryChooser& c)
    : session (s)
    , activeDeviceUID (uid)
    , chooser (c)
{
    setLookAndFeel (&lookAndFeel);
    infoIcon = ZantorTitleBarIcons::makeInfoIcon();
    aboutText.setJustification (juce::Justification::centredTop);

    closeButton.setButtonText ("CLOSE");
    closeButton.setName (zantorOutlinedStyle);
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFF0055));
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFF0055));
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF383838));
    closeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF383838));
    closeButton.onClick = [this]
    { dismissEnclosingCallOutBox (*this); };
    addAndMakeVisible (closeButton);

    const auto logsIcon = ZantorTitleBarIcons::makeLogsIcon();
    logsButton.setImages (logsIcon.get());
    logsButton.addListener (this);
    // Added hidden; followSwitcher() decides whether the button shows.
    addChildComponent (logsButton);

    uidConnection = activeDeviceUID.changed.connect ([this] (BaseSessionInfo::UID key)
                                                     { followSwitcher (key); });
    // The signal reports later changes only, so the switcher that is already active is taken up by
    // hand.
    followSwitcher (activeDeviceUID.get());
    setSize (402, 345);
}

ZantorMainMenu::AboutPopOver::~AboutPopOver()
{
    followSwitcher (emptySessionKey);
    uidConnection.disconnect();
    // An open box and its holder draw with this pop-over's look-and-feel, which goes now.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
    {
        // dismiss() only posts a message, so the box can outlive this destructor; it and the
        // holder must let go of the look-and-feel first.
        box->setLookAndFeel (nullptr);
        if (auto* holder = getParentComponent())
            holder->setLookAndFeel (nullptr);
        box->dismiss();
    }
    logsButton.removeListener (this);
    setLookAndFeel (nullptr);
}

void ZantorMainMenu::AboutPopOver::followSwitcher (BaseSessionInfo::UID uid)
{
    // Dropped before the key is looked at, so the former switcher can no longer show or hide the
    // button, even when no new one follows.
    logsConnection.disconnect();
    if (uid == emptySessionKey)
        return;
    auto& logsEnabled = session.getZantorInfo (uid).logsEnabled;
    logsConnection = logsEnabled.changed.connect ([this] (bool available)
                                                  { logsButton.setVisible (available); });
    logsButton.setVisible (logsEnabled.get());
}

void ZantorMainMenu::AboutPopOver::updateContent()
{
    auto& slot = session.getDeviceState (activeDeviceUID.get());
    const auto font = getZantorFontWithPointHeight (16.0f);
    const juce::Colour white (0xFFFFFFFF);
    const juce::Colour grey (0xFF6C6C6C);
    // The version the switcher reports of itself, as its tile and information page show it;
    // the slot's numeric firmware record belongs to devices that are updated over USB.
    const auto firmware = slot.zantor->softwareVersion.get();

    // Rebuilt whole: a heading, then three grey captions, each over its white value. The values
    // are copied in, so a version that changes while the box is open shows only after another
    // call.
    aboutText.clear();
    aboutText.setJustification (juce::Justification::centredTop);
    aboutText.append ("ABOUT", font, white);
    aboutText.append ("\n");
    aboutText.append ("SERIAL", font, grey);
    aboutText.append ("\n");
    aboutText.append (slot.serialNumber, font, white);
    aboutText.append ("\n");
    aboutText.append ("DEVICE FIRMWARE", font, grey);
    aboutText.append ("\n");
    aboutText.append (firmware, font, white);
    aboutText.append ("\n");
    aboutText.append ("SOFTWARE VERSION", font, grey);
    aboutText.append ("\n");
    aboutText.append (getAppVersionString(), font, white);
    repaint();
}

void ZantorMainMenu::AboutPopOver::paint (juce::Graphics& g)
{
    if (infoIcon != nullptr)
        infoIcon->drawWithin (g, juce::Rectangle<float> (static_cast<float> ((getWidth() - 36) / 2), 20.0f, 36.0f, 36.0f), juce::RectanglePlacement::centred,
                              1.0f);
    aboutText.draw (g, juce::Rectangle<float> (0.0f, 67.0f, static_cast<float> (getWidth()), static_cast<float> (getHeight() - 67)));
}

void ZantorMainMenu::AboutPopOver::resized()
{
    // At 402 x 345 the row starts at 291 and CLOSE at (402 - 203) / 2 = 99. CLOSE alone is
    // centred; the logs button goes 15 pixels to its right, from 317 to 367, so hiding it moves
    // nothing.
    const int rowTop = getHeight() - 54;
    const int closeX = (getWidth() - 203) / 2;
    closeButton.setBounds (closeX, rowTop, 203, 34);
    logsButton.setBounds (closeX + 203 + 15, rowTop, 50, 34);
}

void ZantorMainMenu::AboutPopOver::buttonClicked (juce::Button* button)
{
    if (button != &logsButton)
        return;
    const juce::Component::SafePointer<AboutPopOver> self (this);
    chooser.chooseDirectory (juce::translate ("Please select a directory"), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                             [self] (const juce::File& folder)
                             {
                                 // A null pointer means the pop-over went while the chooser was
                                 // open; an empty File is taken as no folder chosen.
                                 if (self == nullptr || folder == juce::File())
                                     return;
                                 // The key is read now, not at the press: if the active switcher
                                 // changed meanwhile, the new one's logs are fetched.
                                 self->session.findZantorSFTPClient (self->activeDeviceUID.get()).downloadLogs (folder);
                             });
}

ZantorMainMenu::ZantorMainMenu (Session& session, Property_Base<BaseSessionInfo::UID>& activeDeviceUID, DirectoryChooser& chooser)
    : emblemIcon (ZantorTitleBarIcons::makeEmblem())
    , chevronIcon (ZantorTitleBarIcons::makeChevron())
    , aboutPopOver (std::make_unique<AboutPopOver> (session, activeDeviceUID, chooser))
{
}

// Destroys the pop-over too, whose own destructor detaches and dismisses a box that is still open.
ZantorMainMenu::~ZantorMainMenu() = default;

void ZantorMainMenu::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    if (emblemIcon != nullptr)
        emblemIcon->drawWithin (g, juce::Rectangle<int> (13, 7, std::min (w - 13, 27), std::min (h - 7, 27)).toFloat(), juce::RectanglePlacement::centred,
                                1.0f);
    // Starts at x = 44, 4 pixels after the emblem's area, and ends at 55, so a narrower component
    // cuts it off.
    if (chevronIcon != nullptr)
        chevronIcon->drawWithin (g, juce::Rectangle<int> (13 + 27 + 4, 7 + (h - 14) / 2, 11, 7).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void ZantorMainMenu::mouseDown (const juce::MouseEvent&)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    juce::PopupMenu::Item about ("ABOUT");
    // Must not be 0, which JUCE returns when a menu is closed without a choice.
    about.setID (aboutItemId);
    about.setEnabled (true);
    about.setTicked (false);
    about.setImage (ZantorTitleBarIcons::makeInfoIcon());
    menu.addItem (std::move (about));

    const juce::Component::SafePointer<ZantorMainMenu> self (this);
    ZantorPopups::current().showMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (233),
                                      [self] (int result)
                                      {
                                          if (self != nullptr && result == aboutItemId)
                                              self->openAbout();
                                      });
}

void ZantorMainMenu::openAbout()
{
    auto* window = findParentComponentOfClass<juce::DocumentWindow>();
    if (window == nullptr)
        return;
    const auto windowArea = window->getLocalBounds();
    aboutPopOver->updateContent();

    // The call-out takes ownership of its content, but the pop-over belongs to this menu and is
    // used again. The holder goes in between: a JUCE component does not delete its children, so
    // the pop-over survives the holder.
    auto holder = std::make_unique<juce::Component>();
    holder->setLookAndFeel (&aboutPopOver->getPopOverLookAndFeel());
    holder->setSize (aboutPopOver->getWidth(), aboutPopOver->getHeight());
    aboutPopOver->setVisible (true);
    holder->addAndMakeVisible (*aboutPopOver);

    ZantorPopups::CallOut callOut;
    callOut.content = std::move (holder);
    // A one-pixel target in the window's own coordinates, half the pop-over's height above the
    // middle, so that a box hanging below it comes out centred. In an 800 x 600 window it is x =
    // 399, y = 299 - 172 = 127.
    callOut.target = {windowArea.getX() + (windowArea.getWidth() - 1) / 2, windowArea.getY() + (windowArea.getHeight() - 1) / 2 - aboutPopOver->getHeight() / 2,
                      1, 1};
    // Inside the window: a box of its own on the desktop is drawn opaque where there is no
    // compositor, so its transparent margin showed as black over the pads.
    callOut.parent = window;
    callOut.lookAndFeel = &aboutPopOver->getPopOverLookAndFeel();
    callOut.arrowSize = 0.0f;
    ZantorPopups::current().launchCallOut (std::move (callOut));
}
