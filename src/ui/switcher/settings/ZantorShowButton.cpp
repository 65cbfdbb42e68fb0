/*
 * Builds the show tile, its renaming and its window around one flag, `active`, which is false
 * while the bound switcher records or streams. A new device key rebinds the tile to that
 * switcher's model, and changes in the model's recording or streaming work the flag out again. The
 * flag then drives the tile, its name and the page in the window, which got a reference to it. The
 * close button and a new key both close the window through its `closeRequested` signal.
 */
#include "ui/switcher/settings/ZantorShowButton.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/common/TitleBarButtons.h"
#include "ui/switcher/NameEditor.h"
#include "ui/switcher/settings/ZantorLogo.h"
#include "ui/switcher/settings/ZantorShowComponent.h"
#include "ui/switcher/settings/ZantorShowIcons.h"

#include <cmath>

//==============================================================================
ZantorShowName::ZantorShowName (float pointHeight, juce::Font font)
    : editor (std::make_unique<NameEditor> (pointHeight, juce::Justification::centredLeft, 1, std::move (font)))
    , pencil (juce::String(), juce::DrawableButton::ImageFitted)
    , pencilIcon (ZantorShowIcons::makePencil())
    , restriction (maxShowNameLength, showNameCharacters)
{
    editor->setTextColour (juce::Colour (0xff949494));
    editor->getEditor().setInputFilter (&restriction, false);
    pencil.setImages (pencilIcon.get());
    pencil.setEdgeIndent (0);
    pencil.onClick = [this]
    { editor->editing.set (true); };
}

ZantorShowName::~ZantorShowName()
{
    // Members are destroyed in reverse order, so the filter would go before the editor that still
    // points to it.
    editor->getEditor().setInputFilter (nullptr, false);
}

void ZantorShowName::applyActive (bool isActive)
{
    // Ends an edit whichever way the flag goes; updateActive() relies on this when the switcher
    // changes.
    if (editor->editing.get())
        editor->textEditorEscapeKeyPressed (editor->getEditor());
    editor->setAlpha (isActive ? 1.0f : 0.5f);
    pencil.setEnabled (isActive);
}

//==============================================================================
ZantorShowWindow::ZantorShowWindow (Session& session, Property_Base<UID>& deviceUID, Property_Base<bool>& active, DirectoryChooser& chooser,
                                    Clock& clock)
    : juce::DocumentWindow (juce::String(), juce::Colour (0x00000000), juce::DocumentWindow::closeButton, false)
{
    page = std::make_unique<ZantorShowComponent> (session, deviceUID, active, chooser, clock);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (28);
    // The page has set its size by now and the window adopts it, but `page` stays the owner.
    setContentNonOwned (page.get(), true);
    setResizable (false, false);
    lookAndFeel = std::make_unique<LookAndFeel>();
    setLookAndFeel (lookAndFeel.get());
    setVisible (false);

    closeConnection = closeRequested.connect ([this]
                                              { close(); });
    // A window never shows a switcher other than the one it was opened for.
    deviceConnection = deviceUID.changed.connect ([this] (UID)
                                                  { closeRequested(); });
}

// The window owns neither the page nor the look and feel, so both are taken off it before they are
// freed. JUCE asserts when a look and feel is destroyed while still in use.
ZantorShowWindow::~ZantorShowWindow()
{
    deviceConnection.disconnect();
    closeConnection.disconnect();
    clearContentComponent();
    setLookAndFeel (nullptr);
    page.reset();
    lookAndFeel.reset();
}

void ZantorShowWindow::openAround (juce::Component& component)
{
    auto* ancestor = component.getTopLevelComponent();
    // close() takes the window off the desktop but leaves its visible flag set, so the flag alone
    // would not tell that it is closed.
    if (!isOnDesktop() || !isVisible())
    {
        addToDesktop();
        setAlwaysOnTop (true);
        centreAroundComponent (ancestor, getWidth(), getHeight());
        setVisible (true);
    }
    toFront (true);
    shown.set (true);
}

void ZantorShowWindow::closeButtonPressed()
{
    closeRequested();
}

void ZantorShowWindow::close()
{
    if (isOnDesktop())
        removeFromDesktop();
    shown.set (false);
}

void ZantorShowWindow::LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int w, int h, int, int,
                                                                const juce::Image*, bool)
{
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (0, 0, w, h);
}

juce::Button* ZantorShowWindow::LookAndFeel::createDocumentWindowButton (int buttonType)
{
    // The window asks for its title bar buttons here and takes ownership of the one returned.
    if (buttonType == juce::DocumentWindow::closeButton)
        return new CloseButton (juce::String());
    return nullptr;
}

void ZantorShowWindow::LookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                                                   int titleBarH, juce::Button*, juce::Button*, juce::Button* closeButton, bool)
{
    if (closeButton == nullptr)
        return;
    // The button needs 23 pixels, a margin of 5 and its width of 18; on a narrower bar, half of
    // what is lacking comes off the margin. A bar 15 wide lacks 8, so the offset is 1.
    const int shortfall = juce::jmax (0, 23 - titleBarW);
    closeButton->setBounds (titleBarX + 5 - shortfall / 2, titleBarY + (titleBarH - 18) / 2, 18, 18);
}

//==============================================================================
ZantorShowButton::ZantorShowButton (Session& s, Property_Base<UID>& uid, juce::Font f, DirectoryChooser* chooser, Clock& clock)
    : juce::Button (juce::String())
    , session (s)
    , deviceUID (uid)
    , font (std::move (f))
    , ownChooser (chooser != nullptr ? nullptr : makeSystemDirectoryChooser())
    , name (20.0f, font)
{
    logo = std::make_unique<ZantorLogo> (session, deviceUID);
    // Clicks on the logo and the name fall through to the tile, so they open the window too.
    logo->setInterceptsMouseClicks (false, false);
    getNameEditor().setInterceptsMouseClicks (false, false);

    window = std::make_unique<ZantorShowWindow> (session, deviceUID, active, chooser != nullptr ? *chooser : *ownChooser, clock);
    mirrorProperty (window->shown, windowShown);

    addAndMakeVisible (*logo);
    addAndMakeVisible (getNameEditor());
    addAndMakeVisible (getPencil());

    // Outside an edit the name's area is part of the button.
    lifetime.connect (getNameEditor().editing.changed, [this] (bool editing)
                      { getNameEditor().setInterceptsMouseClicks (editing, editing); });
    lifetime.connect (active.changed, [this] (bool isActive)
                      { setActive (isActive); });
    deviceBinding.followKeyChanges (deviceUID, [this] (UID key)
                                    { deviceChanged (key); });
    setSize (165, 55);
}

ZantorShowButton::~ZantorShowButton()
{
    // Following stops first, so no key change can bind the tile anew while it is taken apart. The
    // window goes last, while the chooser and the flag it refers to still exist.
    deviceBinding.stopFollowing();
    deviceChanged (emptySessionKey);
    lifetime.clear();
    window.reset();
}

std::unique_ptr<ZantorShowButton> createShowButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, juce::Font font,
                                                    DirectoryChooser* chooser)
{
    return std::make_unique<ZantorShowButton> (session, deviceUID, std::move (font), chooser);
}

void ZantorShowButton::deviceChanged (UID key)
{
    // Cut before the test for the empty key, so that key leaves the tile bound to nothing; the
    // destructor relies on it.
    deviceBinding.clear();
    if (key == emptySessionKey)
        return;

    auto& model = session.getZantorInfo (key);
    deviceBinding.link (model.showName, getNameEditor().name);
    deviceBinding.connect (model.showName.changed, [this] (const juce::String& name)
                           { fitToName (name); });
    deviceBinding.connect (model.record.changed, [this] (bool)
                           { updateActive(); });
    deviceBinding.connect (model.live.changed, [this] (bool)
                           { updateActive(); });
    fitToName (model.showName.get());
    updateActive();
}

void ZantorShowButton::updateActive()
{
    auto& model = session.getZantorInfo (deviceUID.get());
    // An unchanged flag must still reach the listeners: two idle switchers both give true, yet an
    // edit begun for the first has to end.
    active.forceSet (!(model.record.get() || model.live.get()));
}

void ZantorShowButton::setActive (bool isActive)
{
    name.applyActive (isActive);
    setEnabled (isActive);
}

void ZantorShowButton::fitToName (const juce::String& name)
{
    const auto textWidth = (int)std::ceil (getNameEditor().getLabel().getFont().getStringWidthFloat (name));
    // The 116 pixels are the 98 that resized() takes off the name's width and 18 to spare. A text
    // 60 wide gives 176; one 40 wide stays at the minimum of 165.
    setSize (juce::jmax (165, textWidth + 116), 55);
}

void ZantorShowButton::clicked()
{
    window->openAround (*this);
}

void ZantorShowButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (juce::Colour (0xff292929));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void ZantorShowButton::resized()
{
    // At 165 x 55 the logo is 45 square, the name runs from 60 to 127 and the pencil from 132 to
    // 153. The limits keep the widths from going negative on a smaller tile.
    const int w = getWidth(), h = getHeight();
    const int side = juce::jmax (0, juce::jmin (w, h) - 10);
    logo->setBounds (juce::jmin (5, w), juce::jmin (5, h), juce::jmin (side, juce::jmax (0, w - 5)), juce::jmax (0, h - 10));

    const int nameX = juce::jmin (60, w);
    getNameEditor().setBounds (nameX, (h - 30) / 2, juce::jmax (0, w - 98), 30);
    const int pencilX = juce::jmax (0, w - 33);
    getPencil().setBounds (pencilX, (h - 21) / 2, juce::jmin (21, w - pencilX), 21);
}
