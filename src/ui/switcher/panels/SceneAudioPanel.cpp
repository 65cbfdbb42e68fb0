/*
 * Edits the audio mask of whichever item the followed switcher has selected. Activating the panel
 * follows the device, the device leads to its selection, and the selection to one mask, and each
 * step drops the connections of the one before. Clicks and switches write into the mask found by
 * editedMask at that moment, and maskChanged brings the result back to the controls. While no item
 * can be edited, a shared placeholder takes the writes, so the controls need no special case.
 */
#include "ui/switcher/panels/SceneAudioPanel.h"

#include "core/Session.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/panels/SceneAudioMask.h"

#include <algorithm>

namespace
{
constexpr const char* positionKey = "positionKey";

/** Edited while nothing on a switcher is: shared by every panel and never sent. */
Property_Base<uint64_t>& placeholderMask()
{
    static Property_Base<uint64_t> mask{0};
    return mask;
}
} // namespace

SceneAudioPanel::SceneAudioPanel (Session& s)
    : session (s)
{
    for (auto [button, text] : {std::pair{&streamMixButton, "STREAM MIX"}, std::pair{&customButton, "CUSTOM"}})
    {
        button->setButtonText (juce::translate (text).toUpperCase());
        button->getProperties().set (zantorFontSizeKey, 16.0);
        button->getProperties().set (zantorCornerSizeKey, 1.0);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff375266));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff6c6c6c));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    // The switches are created and connected once and live as long as the panel. They start
    // hidden, and only an enabled audio source of the switcher shows its switch.
    for (int k = 0; k < numSources; ++k)
    {
        auto& toggle = toggles[(size_t)k];
        toggle = std::make_unique<TextToggle> (TextToggle::switchRow);
        addChildComponent (*toggle);
        toggleConnections.emplace_back (toggle->on.changed.connect ([this, k] (bool state)
                                                                    { setMaskBit (k, state); }));
    }
    activeConnection = active.changed.connect ([this] (bool on)
                                               { activeChanged (on); });
    setVisible (false);
}

SceneAudioPanel::~SceneAudioPanel()
{
    // The masks and the switcher's properties are not owned by the panel, so the callbacks that
    // capture it are removed before its members go.
    deviceBinding.stopFollowing();
    maskConnection.disconnect();
}

void SceneAudioPanel::activeChanged (bool on)
{
    deviceBinding.followKeyWhile (on, device, emptySessionKey, [this] (BaseSessionInfo::UID uid)
                                  { deviceChanged (uid); });
    setVisible (on);
}

void SceneAudioPanel::deviceChanged (BaseSessionInfo::UID uid)
{
    deviceBinding.clear();
    maskConnection.disconnect();
    // Must be set before selectedItemChanged runs, because editedMask finds the switcher through
    // it.
    bound = uid;
    if (uid == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (uid);
    deviceBinding.connect (info.sceneBuilderSelection.changed, [this] (int)
                           { selectedItemChanged(); });
    selectedItemChanged();
    for (int k = 0; k < numSources; ++k)
    {
        auto& source = info.audioSources[(size_t)k];
        deviceBinding.connect (source.enabled.changed, [this, k] (bool v)
                               { setSourceVisible (k, v); });
        deviceBinding.connect (source.name.changed, [this, k] (const std::string& v)
                               { setSourceName (k, v); });
        deviceBinding.connect (source.position.changed, [this, k] (int v)
                               { setSourcePosition (k, v); });
        setSourceVisible (k, source.enabled.get());
        setSourceName (k, source.name.get());
        setSourcePosition (k, source.position.get());
    }
}

// Looked up on each call and not stored, so that a write goes to the item selected now.
Property_Base<uint64_t>& SceneAudioPanel::editedMask()
{
    if (bound == emptySessionKey)
        return placeholderMask();
    auto& info = session.getZantorInfo (bound);
    auto* mask = audioMaskForSelection (info, info.sceneBuilderSelection.get());
    return mask != nullptr ? *mask : placeholderMask();
}

void SceneAudioPanel::selectedItemChanged()
{
    maskConnection.disconnect();
    // By now editedMask already gives the new item's mask. The switches set by maskChanged write
    // back through it, so they meet their own value there and cannot alter the item that was left.
    auto& mask = editedMask();
    maskConnection = mask.changed.connect ([this] (uint64_t m)
                                           { maskChanged (m); });
    maskChanged (mask.get());
}

void SceneAudioPanel::maskChanged (uint64_t mask)
{
    // A mask of 0x8000000000000005 means custom with sources 0 and 2 on. Clearing bit 63 selects
    // the stream mix but keeps the source bits: the switches still show them, disabled, and they
    // apply again when custom is chosen.
    const bool custom = ((mask >> customBit) & 1u) != 0;
    streamMixButton.setToggleState (!custom, juce::dontSendNotification);
    customButton.setToggleState (custom, juce::dontSendNotification);
    for (int k = 0; k < numSources; ++k)
    {
        auto& toggle = *toggles[(size_t)k];
        toggle.setEnabled (custom);
        // A change runs setMaskBit, which finds the mask already holding the bit.
        toggle.on.set (((mask >> k) & 1u) != 0);
    }
}

void SceneAudioPanel::setMaskBit (int k, bool state)
{
    setAudioMaskBit (editedMask(), k, state);
}

void SceneAudioPanel::buttonClicked (juce::Button* button)
{
    if (button == &streamMixButton)
        setAudioMaskBit (editedMask(), customBit, false);
    else if (button == &customButton)
        setAudioMaskBit (editedMask(), customBit, true);
}

void SceneAudioPanel::setSourceVisible (int k, bool visible)
{
    toggles[(size_t)k]->setVisible (visible);
    // isVisible reads the switch's own flag, not whether it is on screen, so the count is also
    // right while the panel is hidden. Three shown switches give 40 + 78 = 118.
    const auto shown = std::count_if (toggles.begin(), toggles.end(), [] (const auto& t)
                                      { return t->isVisible(); });
    preferredHeight.set (40 + 26 * (int)shown);
}

void SceneAudioPanel::setSourceName (int k, const std::string& name)
{
    toggles[(size_t)k]->text.set (juce::String (name));
}

void SceneAudioPanel::setSourcePosition (int k, int position)
{
    // Kept on the component so that resized can read it; the row depends on this position and not
    // on the source's index.
    toggles[(size_t)k]->getProperties().set (positionKey, position);
    resized();
}

void SceneAudioPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int iw = std::max (std::max (w, 0) - 6, 0);
    const int r = std::max (h - 18, 0);
    const int rowH = std::min (r, 21);
    streamMixButton.setBounds (3, 9, iw / 2, rowH);
    // The second button takes the odd pixel: a panel 207 wide leaves 201, split into 100 and 101.
    customButton.setBounds (3 + iw / 2, 9, iw - iw / 2, rowH);
    // With enough height this is 9 + 21 + 10 = 40, so a switch at position 2 sits at y = 92.
    const int top = 9 + rowH + std::min (r - rowH, 10);
    for (auto& toggle : toggles)
        if (toggle->isVisible())
            toggle->setBounds (3, top + 26 * (int)toggle->getProperties().getWithDefault (positionKey, 0), iw, 18);
}

void SceneAudioPanel::paint (juce::Graphics& g)
{
    const auto a = streamMixButton.getBounds(), b = customButton.getBounds();
    // An empty button is left out, so that the frame encloses only what can be seen.
    auto u = a.isEmpty() ? b : b.isEmpty() ? a
                                           : a.getUnion (b);
    u = u.expanded (3);
    g.setColour (juce::Colour (0xffb7b7b7));
    // The half-pixel offset and the size reduced by one keep the one-pixel line on whole pixels
    // and inside the area.
    g.drawRoundedRectangle ((float)u.getX() + 0.5f, (float)u.getY() + 0.5f, (float)std::max (u.getWidth() - 1, 0), (float)std::max (u.getHeight() - 1, 0),
                            2.0f, 1.0f);
}
