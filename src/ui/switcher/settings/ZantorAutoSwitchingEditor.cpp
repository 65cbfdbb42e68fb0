// The item editor of the auto-switching page: the tiles, the item's switch and priority
// and its audio links, bound to the followed switcher's model.

#include "ui/switcher/settings/ZantorAutoSwitching.h"

#include "core/Session.h"
#include "ui/common/AppFonts.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/ZantorPopups.h"
#include "ui/switcher/settings/ZantorAutoSwitchingIcons.h"

#include <bitset>

namespace
{
// Splits the item numbers into scenes and inputs. Subtracting it gives the index in videoInputs:
// item 9 is videoInputs[2], the tile "3".
constexpr int firstInputItem = 7;

// Scales the colour channels to about five sevenths, rounding down, and keeps the alpha. The light
// tile's 185, 193, 207 becomes 132, 137, 147.
juce::Colour pressedShade (juce::Colour c)
{
    constexpr float scale = 0.714286f;
    return juce::Colour ((juce::uint8) (int)((float)c.getRed() * scale), (juce::uint8) (int)((float)c.getGreen() * scale),
                         (juce::uint8) (int)((float)c.getBlue() * scale), c.getAlpha());
}
} // namespace

// The constructor calls this too, possibly before a device is selected. The refresh methods then
// leave their controls alone, but the tile's frame is still set and the link row is laid out
// empty.
void ZantorAutoSwitching::onSelectedItemChanged (int n)
{
    refreshTitle();
    refreshEnabled();
    refreshPriority();
    rebuildLinks();
    for (size_t i = 0; i < itemButtons.size(); ++i)
        itemButtons[i]->selected.set ((int)i == n);
}

// Dropping the old connections first keeps a previously selected switcher from refreshing the
// page, and keeps handlers from piling up when devices change.
void ZantorAutoSwitching::onDeviceChanged (UID key)
{
    enabledConnections.clear();
    priorityConnections.clear();
    maskConnections.clear();
    nameConnections.clear();
    if (key == emptySessionKey)
        return;

    auto& device = session->getZantorInfo (key);
    // All items are connected, not just the selected one: the tiles show the on state of each, and
    // a change of selection then needs no reconnecting. The handlers ignore the value they are
    // given and read the model again.
    for (auto& entry : device.autoSwitchItems)
    {
        enabledConnections.emplace_back (entry.enabled.changed.connect ([this] (bool)
                                                                        { refreshEnabled(); }));
        priorityConnections.emplace_back (entry.priority.changed.connect ([this] (ZantorInfo::AutoSwitchingPriority)
                                                                          { refreshPriority(); }));
        maskConnections.emplace_back (entry.linksMask.changed.connect ([this] (uint64_t)
                                                                       { rebuildLinks(); }));
    }
    // A source's name and on state both appear on its card, and the on state also decides whether
    // the add button is enabled, so either change rebuilds the row.
    for (auto& source : device.audioSources)
    {
        nameConnections.emplace_back (source.enabled.changed.connect ([this] (bool)
                                                                      { rebuildLinks(); }));
        nameConnections.emplace_back (source.name.changed.connect ([this] (const std::string&)
                                                                   { rebuildLinks(); }));
    }
    for (auto& scene : device.scenes)
        nameConnections.emplace_back (scene.name.changed.connect ([this] (const juce::String&)
                                                                  { refreshTitle(); }));
    for (auto& input : device.videoInputs)
        nameConnections.emplace_back (input.name.changed.connect ([this] (const juce::String&)
                                                                  { refreshTitle(); }));
    // Connecting reports only later changes, so the values the model already holds are read here.
    refreshTitle();
    refreshEnabled();
    refreshPriority();
    rebuildLinks();
}

void ZantorAutoSwitching::refreshTitle()
{
    if (!bound())
        return;
    // Uses the same clamp as item(), so the title and the values below it belong to the same item.
    const int n = juce::jlimit (0, ZantorInfo::numAutoSwitchItems - 1, selectedItem.get());
    auto& device = model();
    const auto& buttonText = itemButtons[(size_t)n]->getButtonText();
    juce::String title;
    if (n >= firstInputItem)
    {
        // A name from the model wins. If it is empty, the tile's text completes a generic one, so
        // item 7 becomes "Input 1".
        title = device.videoInputs[(size_t)(n - firstInputItem)].name.get();
        if (title.isEmpty())
            title = juce::translate ("Input ") + buttonText;
    }
    else
    {
        title = device.scenes[(size_t)n].name.get();
        if (title.isEmpty())
            title = juce::translate ("Scene ") + buttonText;
    }
    titleButton.setButtonText (title);
    // The title button's width is computed from its text, so a new title needs a new layout.
    resized();
}

// Updates the on state of all tiles, then the switch and the controls of the selected item. The
// states are set without notification because JUCE would otherwise report a click, and
// buttonClicked() would write to the model again.
void ZantorAutoSwitching::refreshEnabled()
{
    if (!bound())
        return;
    auto& device = model();
    for (size_t i = 0; i < itemButtons.size(); ++i)
        itemButtons[i]->setToggleState (device.autoSwitchItems[i].enabled.get(), juce::dontSendNotification);

    const bool on = item().enabled.get();
    onOffLabel.setText (on ? "ON" : "OFF", juce::dontSendNotification);
    enableSwitch.setToggleState (on, juce::dontSendNotification);
    selectPriorityLabel.setEnabled (on);
    audioLinksLabel.setEnabled (on);
    for (size_t p = 0; p < priorityToggles.size(); ++p)
    {
        priorityToggles[p]->setEnabled (on);
        priorityToggles[p]->setAlpha (on ? 1.0f : 0.5f);
        priorityLabels[p]->setEnabled (on);
    }
    // The cards and the add button are enabled only while the item is on, and rebuildLinks() is
    // what applies that to them.
    rebuildLinks();
}

void ZantorAutoSwitching::refreshPriority()
{
    if (!bound())
        return;
    // The value doubles as the toggle's index, so at most one toggle is lit, and a value outside 0
    // to 2 would light none.
    const auto priority = (int)item().priority.get();
    for (size_t p = 0; p < priorityToggles.size(); ++p)
        priorityToggles[p]->setToggleState (priority == (int)p, juce::dontSendNotification);
}

// Deletes the cards and makes new ones from the selected item's mask, in source order: a mask of
// binary 101 gives cards for sources 0 and 2, at x = 0 and 146. Pointers to cards must not be kept
// across a call.
void ZantorAutoSwitching::rebuildLinks()
{
    linksStrip.removeAllChildren();
    linkItems.clear();
    if (bound())
    {
        auto& device = model();
        auto& entry = item();
        const auto mask = entry.linksMask.get();
        const bool itemOn = entry.enabled.get();
        for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
        {
            // The 1 has to be 64 bits wide, as shifting a plain int would fail for the higher bits
            // of the mask.
            if ((mask & (uint64_t (1) << k)) == 0)
                continue;
            auto& source = device.audioSources[(size_t)k];
            auto link = std::make_unique<LinkItem> (juce::String::fromUTF8 (source.name.get().c_str()));
            // Two separate states: `active` says the source is on and dims what the card paints,
            // while the enabled state set below says the item is on and dims the whole component.
            // With both off the card appears at 0.5 * 0.5 = 0.25.
            link->active.set (source.enabled.get());
            // The page can be deleted between the click and the posted call; the safe pointer is
            // then null and the call does nothing.
            const juce::Component::SafePointer<ZantorAutoSwitching> self (this);
            link->removeClicked.connect ([self, k]
                                         {
                                             // Posted: the click's own card is deleted by the rebuild that follows.
                                             juce::MessageManager::callAsync ([self, k]
                                                                              { if (self != nullptr) self->removeLink (k); }); });
            link->setEnabled (itemOn);
            linksStrip.addAndMakeVisible (*link);
            linkItems.push_back (std::move (link));
        }
        int sourcesOn = 0;
        for (auto& source : device.audioSources)
            sourcesOn += source.enabled.get() ? 1 : 0;
        // Counts all 64 bits, including any beyond the known sources that have no card. With eight
        // bits set one more link can be added; with nine the button is disabled.
        const auto linked = (int)std::bitset<64> (mask).count();
        addLinkButton->setEnabled (linked < 9 && sourcesOn > 0 && itemOn);
    }
    // Also reached without a device, where it shrinks the emptied strip to nothing.
    resized();
}

// Menu id 3 sets bit 2, turning binary 001 into 101. The cards are not touched here: the mask's
// change signal leads to rebuildLinks(). An id of 0 is what JUCE returns for a menu closed without
// a choice.
void ZantorAutoSwitching::addLink (int r)
{
    if (r <= 0 || r > ZantorInfo::numAudioSources)
        return;
    auto& mask = item().linksMask;
    mask.set (mask.get() | (uint64_t (1) << (r - 1)));
}

// Clears one bit and keeps the rest: k = 2 turns binary 101 into 001. The range check keeps the
// shift below the width of the mask.
void ZantorAutoSwitching::removeLink (int k)
{
    if (k < 0 || k >= 64)
        return;
    auto& mask = item().linksMask;
    mask.set (mask.get() & ~(uint64_t (1) << k));
}

// Offers the sources that are on; those already linked are listed but cannot be chosen. Ids are k
// + 1 because JUCE reserves 0 for a dismissed menu. The answer comes through a callback, so the
// page is held by a safe pointer.
void ZantorAutoSwitching::showAddMenu()
{
    juce::PopupMenu menu;
    auto& device = model();
    const auto mask = item().linksMask.get();
    for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
    {
        auto& source = device.audioSources[(size_t)k];
        if (source.enabled.get())
            menu.addItem (k + 1, juce::String::fromUTF8 (source.name.get().c_str()), (mask & (uint64_t (1) << k)) == 0, false);
    }
    const juce::Component::SafePointer<ZantorAutoSwitching> self (this);
    ZantorPopups::current().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (addLinkButton.get()).withMinimumWidth (200),
                                      [self] (int r)
                                      {
                                          if (self != nullptr)
                                              self->addLink (r);
                                      });
}

// Writes to the model or to `selectedItem` and leaves the controls alone; they are updated by the
// change signals. mouseDown() calls it as well, passing a toggle that was not itself clicked.
void ZantorAutoSwitching::buttonClicked (juce::Button* button)
{
    if (button == &enableSwitch)
    {
        auto& enabled = item().enabled;
        // Inverts the model's value, not the switch's, since the switch does not toggle on a
        // click.
        enabled.set (!enabled.get());
        return;
    }
    for (size_t p = 0; p < priorityToggles.size(); ++p)
        if (button == priorityToggles[p].get())
        {
            item().priority.set (ZantorInfo::AutoSwitchingPriority ((int)p));
            return;
        }
    if (button == addLinkButton.get())
    {
        showAddMenu();
        return;
    }
    for (size_t i = 0; i < itemButtons.size(); ++i)
        if (button == itemButtons[i].get())
        {
            selectedItem.set ((int)i);
            return;
        }
}

// Receives the priority labels' clicks as well as the page's own, so the source component is
// compared. A disabled label is ignored, which keeps the priority fixed while the item is off.
void ZantorAutoSwitching::mouseDown (const juce::MouseEvent& e)
{
    for (size_t p = 0; p < priorityLabels.size(); ++p)
        if (e.eventComponent == priorityLabels[p].get() && priorityLabels[p]->isEnabled())
        {
            buttonClicked (priorityToggles[p].get());
            return;
        }
}

//==============================================================================
ZantorAutoSwitching::Button::Button (const juce::String& text)
    : juce::Button (text)
{
    // The toggle state shows whether the item is on in the model, so a click must only select the
    // tile and not change it.
    setClickingTogglesState (false);
    selectedConnection = selected.changed.connect ([this] (bool)
                                                   { repaint(); });
}

// The selection frame is a full-size blue shape with the tile painted over it, 3 pixels smaller on
// each side: an 80 by 75 tile leaves 74 by 69 inside. The inset is kept when unselected, so the
// tile does not change size.
void ZantorAutoSwitching::Button::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const int w = getWidth(), h = getHeight();
    if (selected.get())
    {
        g.setColour (juce::Colour (0xff0075ff));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.8f);
    }
    const juce::Rectangle<int> inner (3, 3, juce::jmax (0, w - 6), juce::jmax (0, h - 6));
    if (!isEnabled())
    {
        g.setColour (juce::Colour (0xff375266));
        g.fillRoundedRectangle (inner.toFloat(), 3.8f);
        return;
    }
    const bool on = getToggleState();
    auto fill = juce::Colour (on ? 0xffb9c1cf : 0xff575757);
    if (shouldDrawButtonAsDown)
        fill = pressedShade (fill);
    g.setColour (fill);
    g.fillRoundedRectangle (inner.toFloat(), 3.8f);
    g.setColour (juce::Colour (on ? 0xff000000 : 0xffb7b7b7));
    g.setFont (getZantorFontWithPointHeight (21.13f));
    g.drawText (getButtonText(), juce::Rectangle<int> (8, 3, juce::jmax (0, w - 6), juce::jmax (0, h - 6)), juce::Justification::topLeft, true);
}

//==============================================================================
ZantorAutoSwitching::LinkItem::LinkItem (const juce::String& n)
    : name (n)
    , removeButton (juce::String(), juce::DrawableButton::ImageFitted)
    , removeIcon (ZantorAutoSwitchingIcons::makeRemove())
{
    removeButton.setImages (removeIcon.get());
    removeButton.onClick = [this]
    { removeClicked(); };
    addChildComponent (removeButton);
    // The card gets no exit event of its own when the pointer leaves straight from the remove
    // button, so it listens to the button's events too.
    removeButton.addMouseListener (this, false);
    activeConnection = active.changed.connect ([this] (bool)
                                               { repaint(); });
}

ZantorAutoSwitching::LinkItem::~LinkItem()
{
    removeButton.removeMouseListener (this);
}

void ZantorAutoSwitching::LinkItem::mouseEnter (const juce::MouseEvent&)
{
    updateRemoveButton();
}

void ZantorAutoSwitching::LinkItem::mouseExit (const juce::MouseEvent&)
{
    updateRemoveButton();
}

void ZantorAutoSwitching::LinkItem::updateRemoveButton()
{
    // The true argument counts the pointer as over the card while it is over a child. Without it,
    // the button would hide as soon as the pointer reached it.
    removeButton.setVisible (isEnabled() && isMouseOverOrDragging (true));
    repaint();
}

void ZantorAutoSwitching::LinkItem::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    updateRemoveButton();
}

// Only the top 45 pixels are painted as the card. The rest of the 88-pixel height is left for the
// remove button, which resized() puts at y = 60.
void ZantorAutoSwitching::LinkItem::paint (juce::Graphics& g)
{
    const float a = active.get() ? 1.0f : 0.5f;
    const int w = getWidth(), cardHeight = juce::jmin (getHeight(), 45);
    const bool lit = isEnabled() && isMouseOverOrDragging (true);
    g.setColour (juce::Colour (lit ? 0xff6c6c6cu : 0xff1f1f1fu).withAlpha (a));
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, w, cardHeight).toFloat(), 2.0f);
    g.setColour (juce::Colours::white.withAlpha (a));
    g.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    // Allows two lines and, with a minimum scale of 1, does not squeeze the letters of long names.
    // The 20 pixels on each side stay free.
    g.drawFittedText (name, juce::Rectangle<int> (20, 0, juce::jmax (0, w - 40), cardHeight), juce::Justification::centred, 2, 1.0f);
}

void ZantorAutoSwitching::LinkItem::resized()
{
    removeButton.setBounds ((getWidth() - 28) / 2, getHeight() - 28, 28, 28);
}

//==============================================================================
ZantorAutoSwitching::AddLinkButton::AddLinkButton()
    : juce::Button (juce::String())
    , plus (ZantorAutoSwitchingIcons::makePlus())
{
}

void ZantorAutoSwitching::AddLinkButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    g.setColour (juce::Colour (shouldDrawButtonAsDown ? 0xff2266b6 : 0xff308fff));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    if (plus != nullptr)
        plus->drawWithin (g, getLocalBounds().withSizeKeepingCentre (15, 15).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// JUCE still paints a disabled button the same way here, so the dimming comes from the component's
// alpha, which rebuildLinks() triggers through setEnabled().
void ZantorAutoSwitching::AddLinkButton::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}
