#include "ui/switcher/settings/ZantorStreamProfiles.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/switcher/settings/AlertWindowLookAndFeel.h"
#include "ui/switcher/settings/PasswordWidget.h"
#include "ui/switcher/settings/ZantorSettingsIcons.h"

namespace
{
const juce::Colour labelColour (0xff6c6c6c);
const juce::Colour darkButtonColour (0xff2c2c2c);

constexpr int listX = 17, listY = 15, listWidth = 321, listHeight = 565;
constexpr int scrollBarThickness = 5, itemPitch = 36, itemHeight = 30;
constexpr int columnX = listX + listWidth + 25, rightMargin = 25;
constexpr int labelHeight = 25, editorHeight = 29, pairPitch = labelHeight + editorHeight + 2;
constexpr int bottomRowY = listY + listHeight + 15, bottomRowHeight = 40;
constexpr int showKeyWidth = 58, showKeyGap = 5;
constexpr int switchSize = 16, textInset = 32;

void styleLabel (juce::Label& label, const char* text)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setColour (juce::Label::textColourId, labelColour);
    label.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    label.setJustificationType (juce::Justification::centredLeft);
}

void styleButton (juce::TextButton& button, const char* text)
{
    button.setButtonText (juce::translate (text));
    button.getProperties().set (zantorFontSizeKey, 16.0);
}

void setButtonColours (juce::TextButton& button, juce::Colour background, juce::Colour text)
{
    button.setColour (juce::TextButton::buttonColourId, background);
    button.setColour (juce::TextButton::buttonOnColourId, background);
    button.setColour (juce::TextButton::textColourOffId, text);
    button.setColour (juce::TextButton::textColourOnId, text);
}

/** Each of red, green and blue times 5/7, truncated: a pressed control. */
juce::Colour pressedColour (juce::Colour c)
{
    const auto scale = [] (juce::uint8 v)
    { return (juce::uint8) (int)((float)v * 0.71428573f); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}
} // namespace

//==============================================================================
ZantorStreamProfiles::Toggle::Toggle()
    : juce::Button ({})
{
}

void ZantorStreamProfiles::Toggle::paintButton (juce::Graphics& g, bool, bool down)
{
    const bool on = getToggleState();
    auto c = on ? juce::Colours::white : juce::Colour (0xffd9d9d9);
    if (down)
        c = pressedColour (c);
    const auto w = (float)getWidth(), h = (float)getHeight();
    g.setColour (c);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    if (on)
    {
        g.setColour (juce::Colour (0xff1d6aff));
        g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f), 3.0f);
    }
}

//==============================================================================
ZantorStreamProfiles::ProfileItem::ProfileItem (const juce::String& profileName, int slotIndex)
    : name (profileName)
    , slot (slotIndex)
{
    addAndMakeVisible (toggle);
    selectedConnection = selected.changed.connect ([this] (bool)
                                                   { repaint(); });
    enabledConnection = enabled.changed.connect ([this] (bool on)
                                                 { toggle.setToggleState (on, juce::dontSendNotification); });
}

juce::String ZantorStreamProfiles::ProfileItem::getShownText() const
{
    return name.isEmpty() ? juce::String ("Profile") : name;
}

void ZantorStreamProfiles::ProfileItem::mouseDown (const juce::MouseEvent& e)
{
    // The switch's own area belongs to the switch.
    if (juce::roundToInt (e.position.x) > textInset)
        selected.set (true);
}

void ZantorStreamProfiles::ProfileItem::paint (juce::Graphics& g)
{
    g.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    g.setColour (selected.get() ? juce::Colours::white : juce::Colours::white.withAlpha ((juce::uint8)0x99));
    g.drawText (getShownText(), juce::Rectangle<int> (textInset, 0, juce::jmax (0, getWidth() - textInset), getHeight()),
                juce::Justification::centredLeft, true);
}

void ZantorStreamProfiles::ProfileItem::resized()
{
    toggle.setBounds (8, (getHeight() - switchSize) / 2, switchSize, switchSize);
}

//==============================================================================
ZantorStreamProfiles::DisabledOverlay::DisabledOverlay (Property_Base<ZantorUIMode>& mode)
    : uiMode (mode)
{
    textConnection = text.changed.connect ([this] (const juce::String&)
                                           { repaint(); });
    backButton.setButtonText (juce::translate ("BACK"));
    // The look draws a button of this name outlined in its text colour.
    backButton.setName (zantorOutlinedStyle);
    backButton.setComponentID (zantorOutlinedStyle);
    setButtonColours (backButton, juce::Colour (0xff272727), juce::Colour (0xffff0055));
    backButton.setLookAndFeel (&lookAndFeel);
    backButton.onClick = [this]
    { uiMode.set (ZantorUIMode::overview); };
    addAndMakeVisible (backButton);
}

ZantorStreamProfiles::DisabledOverlay::~DisabledOverlay()
{
    backButton.setLookAndFeel (nullptr);
}

void ZantorStreamProfiles::DisabledOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000).withAlpha ((juce::uint8)0x80));
    const int px = (getWidth() - 461) / 2, py = (getHeight() - 163) / 2;
    g.setColour (juce::Colour (0xff272727));
    g.fillRoundedRectangle (juce::Rectangle<int> (px, py, 461, 163).toFloat(), 4.0f);
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (18.0f));
    g.drawText (text.get(), juce::Rectangle<int> (px, py + 21, 461, 79), juce::Justification::centred, true);
}

void ZantorStreamProfiles::DisabledOverlay::resized()
{
    const int px = (getWidth() - 461) / 2, py = (getHeight() - 163) / 2;
    backButton.setBounds (px + 144, py + 100, 172, 34);
}

//==============================================================================
ZantorStreamProfiles::ZantorStreamProfiles (Session& s, Property_Base<UID>& selected, Property_Base<ZantorUIMode>& uiMode)
    : session (s)
    , selectedDevice (selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    overlay = std::make_unique<DisabledOverlay> (uiMode);
    lookAndFeel = std::make_unique<AlertWindowLookAndFeel> (ZantorSettingsIcons::make (ZantorSettingsIcons::Icon::warningTriangle), 54, 47);

    styleLabel (nameLabel, "Name");
    styleLabel (serverLabel, "Server");
    styleLabel (streamKeyLabel, "Stream Key");
    styleLabel (qualityLabel, "Streaming Quality");

    for (auto* editor : {&nameEditor, &serverEditor, &streamKeyEditor})
    {
        editor->setComponentID (CorvaneLookAndFeelMarkers::zantorStyle);
        editor->setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
        editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff797979));
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        editor->setMultiLine (false);
        editor->setJustification (juce::Justification::centredLeft);
        editor->addListener (this);
    }

    styleButton (lowButton, "Low");
    styleButton (mediumButton, "Medium");
    styleButton (highButton, "High");
    styleButton (addButton, "Add Profile");
    styleButton (settingsButton, "Stream Settings");
    styleButton (deleteButton, "Delete");
    styleButton (saveButton, "Save");
    for (auto* button : {&addButton, &settingsButton, &deleteButton, &saveButton})
    {
        button->setColour (juce::TextButton::buttonColourId, darkButtonColour);
        button->setColour (juce::TextButton::buttonOnColourId, darkButtonColour);
    }
    for (auto* button : {&lowButton, &mediumButton, &highButton, &addButton, &settingsButton, &deleteButton, &saveButton})
        button->addListener (this);

    // White, as the pass-phrase field's "Show" sits on white: its masking colours its text.
    styleButton (showKeyButton, "Show");
    showKeyButton.setColour (juce::TextButton::buttonColourId, juce::Colours::white);
    showKeyButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
    showKeyButton.onClick = [this]
    { streamKeyShown.set (!streamKeyShown.get()); };

    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff797979));
    viewport.setViewedComponent (&listContent, false);

    addAndMakeVisible (viewport);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&nameLabel, &nameEditor, &serverLabel, &serverEditor, &streamKeyLabel,
                                                                      &streamKeyEditor, &showKeyButton, &addButton, &settingsButton,
                                                                      &deleteButton, &saveButton})
        addAndMakeVisible (*c);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&qualityLabel, &lowButton, &mediumButton, &highButton})
        addChildComponent (*c);
    addChildComponent (*overlay);

    deviceBinding.followKeyChanges (selectedDevice, [this] (UID key)
                                    { deviceChanged (key); });
    ownConnections.emplace_back (selectedIndex.changed.connect ([this] (int slot)
                                                                { selectedIndexChanged (slot); }));
    ownConnections.emplace_back (editedProfile.name.changed.connect ([this] (const juce::String& t)
                                                                     { nameChanged (t); }));
    ownConnections.emplace_back (editedProfile.server.changed.connect ([this] (const juce::String& t)
                                                                       { serverChanged (t); }));
    ownConnections.emplace_back (editedProfile.streamKey.changed.connect ([this] (const juce::String& t)
                                                                          { streamKeyChanged (t); }));
    ownConnections.emplace_back (streamKeyShown.changed.connect ([this] (bool shown)
                                                                 { streamKeyShownChanged (shown); }));
    streamKeyShownChanged (streamKeyShown.get());
    selectedIndexChanged (-1);
    ownConnections.emplace_back (settingsShown.changed.connect ([this] (bool shown)
                                                                { settingsShownChanged (shown); }));
    setLookAndFeel (lookAndFeel.get());
}

ZantorStreamProfiles::~ZantorStreamProfiles()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setLookAndFeel (nullptr);
    deviceBinding.stopFollowing();
    ownConnections.clear();
    for (auto* editor : {&nameEditor, &serverEditor, &streamKeyEditor})
        editor->removeListener (this);
    lookAndFeel.reset();
    overlay.reset();
    viewport.setViewedComponent (nullptr, false);
    clearItems();
}

ZantorInfo& ZantorStreamProfiles::model() const
{
    return session.getZantorInfo (selectedDevice.get());
}

ZantorStreamProfiles::ProfileItem* ZantorStreamProfiles::findItem (int slot) const
{
    for (auto& item : items)
        if (item->getSlotIndex() == slot)
            return item.get();
    return nullptr;
}

void ZantorStreamProfiles::clearItems()
{
    listContent.removeAllChildren();
    items.clear();
}

void ZantorStreamProfiles::deviceChanged (UID key)
{
    deviceBinding.clear();
    clearItems();
    if (key == emptySessionKey)
        return;

    auto& info = session.getZantorInfo (key);
    const auto overlaySlot = [this] (bool)
    { updateOverlay(); };
    deviceBinding.connect (info.live.changed, overlaySlot);
    deviceBinding.connect (info.record.changed, overlaySlot);
    deviceBinding.connect (info.newStreamBitRate.changed, [this] (StreamQuality q)
                           { qualityChanged (q); });
    deviceBinding.connect (info.streamsClearing.changed, [this] (bool)
                           { rebuildList(); });
    for (int i = 0; i < ZantorInfo::numStreams; ++i)
    {
        auto& stream = info.streams[(size_t)i];
        deviceBinding.connect (stream.index.changed, [this] (int)
                               { rebuildList(); });
        deviceBinding.connect (stream.name.changed, [this] (const juce::String&)
                               { rebuildList(); });
        deviceBinding.connect (stream.enabled.changed, [this, i] (bool on)
                               {
                                                                           // Mid-rewrite the items are stale; the rebuild at its end
                                                                           // takes the flags as they are, writing nothing back.
                                                                           if (model().streamsClearing.get())
                                                                               return;
                                                                           if (auto* item = findItem (i))
                                                                               item->enabled.set (on); });
    }
    qualityChanged (info.newStreamBitRate.get());
    rebuildList();
    updateOverlay();
}

void ZantorStreamProfiles::rebuildList()
{
    auto& info = model();
    // The remote control is rewriting the slots; their end calls this again.
    if (info.streamsClearing.get())
        return;
    if (!saving)
        selectedIndex.set (-1);
    clearItems();

    for (int i = 0; i < ZantorInfo::numStreams; ++i)
    {
        const auto& stream = info.streams[(size_t)i];
        if (stream.index.get() == -1)
            continue;
        auto item = std::make_unique<ProfileItem> (stream.name.get(), i);
        // Before connecting, so that nothing is written back.
        item->enabled.set (stream.enabled.get());
        item->selected.changed.connect ([this, i] (bool on)
                                        {
                                            if (on)
                                            {
                                                settingsShown.set (false);
                                                selectedIndex.set (i);
                                            } });
        item->enabled.changed.connect ([this, i] (bool on)
                                       { enableSlot (i, on); });
        item->getSwitch().onClick = [this, i]
        { enableOnly (i); };
        listContent.addAndMakeVisible (*item);
        items.push_back (std::move (item));
    }
    markSelection();
    addButton.setEnabled (items.size() < (size_t)ZantorInfo::numStreams);
    resized();
}

void ZantorStreamProfiles::markSelection()
{
    const int chosen = selectedIndex.get();
    for (auto& item : items)
        item->selected.set (item->getSlotIndex() == chosen);
}

void ZantorStreamProfiles::enableSlot (int slot, bool on)
{
    auto& streams = model().streams;
    if (on)
        for (int j = 0; j < ZantorInfo::numStreams; ++j)
        {
            auto& other = streams[(size_t)j];
            if (j != slot && other.index.get() != -1 && other.enabled.get())
            {
                other.enabled.set (false);
                break;
            }
        }
    streams[(size_t)slot].enabled.set (on);
}

void ZantorStreamProfiles::enableOnly (int slot)
{
    auto* chosen = findItem (slot);
    // A profile is not switched off by its own switch.
    if (chosen == nullptr || chosen->enabled.get())
        return;
    for (auto& item : items)
        item->enabled.set (false);
    chosen->enabled.set (true);
}

void ZantorStreamProfiles::selectedIndexChanged (int slot)
{
    markSelection();
    const bool chosen = slot != -1;
    const bool bound = selectedDevice.get() != emptySessionKey;
    if (chosen && bound)
    {
        const auto& stream = model().streams[(size_t)slot];
        editedProfile.name.set (stream.name.get());
        editedProfile.server.set (stream.server.get());
        editedProfile.streamKey.set (stream.streamKey.get());
    }
    else
    {
        editedProfile.name.set ({});
        editedProfile.server.set ({});
        editedProfile.streamKey.set ({});
    }
    // A key shown for one profile is never left showing for the next.
    streamKeyShown.set (false);

    for (auto* editor : {&nameEditor, &serverEditor, &streamKeyEditor})
    {
        editor->setEnabled (chosen);
        editor->setTextToShowWhenEmpty (chosen ? juce::translate ("Enter") : juce::String(), labelColour);
    }
    deleteButton.setEnabled (chosen);
    saveButton.setEnabled (false);
    markSelection();
}

void ZantorStreamProfiles::settingsShownChanged (bool shown)
{
    for (juce::Component* c : std::initializer_list<juce::Component*>{&nameLabel, &nameEditor, &serverLabel, &serverEditor, &streamKeyLabel,
                                                                      &streamKeyEditor, &showKeyButton, &deleteButton, &saveButton})
        c->setVisible (!shown);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&qualityLabel, &lowButton, &mediumButton, &highButton})
        c->setVisible (shown);
    if (shown && selectedIndex.get() != -1)
        selectedIndex.set (-1);
}

namespace
{
void showInEditor (juce::TextEditor& editor, const juce::String& text)
{
    if (editor.getText() != text)
        editor.setText (text, juce::dontSendNotification);
}
} // namespace

void ZantorStreamProfiles::nameChanged (const juce::String& text)
{
    showInEditor (nameEditor, text);
}

void ZantorStreamProfiles::serverChanged (const juce::String& text)
{
    showInEditor (serverEditor, text);
}

void ZantorStreamProfiles::streamKeyChanged (const juce::String& text)
{
    showInEditor (streamKeyEditor, text);
}

void ZantorStreamProfiles::streamKeyShownChanged (bool shown)
{
    PasswordWidget::applyPasswordMasking (streamKeyEditor, showKeyButton, shown);
}

void ZantorStreamProfiles::qualityChanged (StreamQuality quality)
{
    for (auto q : {ZantorInfo::streamLow, ZantorInfo::streamMedium, ZantorInfo::streamHigh})
    {
        auto& button = getQualityButton (q);
        if (q == quality)
            setButtonColours (button, juce::Colours::white, juce::Colour (0xff000000));
        else
            setButtonColours (button, darkButtonColour, juce::Colours::white);
    }
}

void ZantorStreamProfiles::updateOverlay()
{
    const auto& info = model();
    const bool rec = info.record.get(), live = info.live.get();
    const bool free = !rec && !live;
    for (auto* button : {&lowButton, &mediumButton, &highButton, &settingsButton})
        button->setEnabled (free);
    if (free)
    {
        overlay->setVisible (false);
        return;
    }

    juce::String notice;
    if (rec)
        notice << juce::translate ("RECORDING");
    if (rec && live)
        notice << juce::translate (" AND");
    if (live)
        notice << juce::translate (" STREAMING");
    notice << juce::translate (" ACTIVE");
    overlay->text.set (notice);
    overlay->setVisible (true);
    settingsShown.set (false);
}

void ZantorStreamProfiles::buttonClicked (juce::Button* button)
{
    auto& info = model();
    if (button == &addButton)
        info.addStream();
    else if (button == &settingsButton)
        settingsShown.set (true);
    else if (button == &lowButton)
        info.newStreamBitRate.set (ZantorInfo::streamLow);
    else if (button == &mediumButton)
        info.newStreamBitRate.set (ZantorInfo::streamMedium);
    else if (button == &highButton)
        info.newStreamBitRate.set (ZantorInfo::streamHigh);
    else if (button == &deleteButton)
    {
        if (selectedIndex.get() != -1)
            info.deleteStream (selectedIndex.get());
    }
    else if (button == &saveButton)
    {
        const int slot = selectedIndex.get();
        if (slot == -1)
            return;
        saving = true;
        auto& stream = info.streams[(size_t)slot];
        stream.name.set (editedProfile.name.get());
        stream.server.set (editedProfile.server.get());
        stream.streamKey.set (editedProfile.streamKey.get());
        if (items.size() == 1)
            stream.enabled.set (true);
        saveButton.setEnabled (false);
        saving = false;
    }
}

void ZantorStreamProfiles::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == &nameEditor)
        editedProfile.name.set (editor.getText());
    else if (&editor == &serverEditor)
        editedProfile.server.set (editor.getText());
    else if (&editor == &streamKeyEditor)
        editedProfile.streamKey.set (editor.getText());
    saveButton.setEnabled (true);
}

void ZantorStreamProfiles::visibilityChanged()
{
    if (!isVisible())
        streamKeyShown.set (false);
}

void ZantorStreamProfiles::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff212121), 0.0f, juce::Colour (0xff000000), (float)getHeight()));
    g.fillRect (getLocalBounds());
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (viewport.getBounds().getUnion (addButton.getBounds()).toFloat(), 2.0f);
}

void ZantorStreamProfiles::resized()
{
    const auto bounds = getLocalBounds();
    const auto cut = [&bounds] (int x, int y, int w, int h)
    { return juce::Rectangle<int> (x, y, juce::jmax (0, w), juce::jmax (0, h)).getIntersection (bounds); };

    overlay->setBounds (bounds);
    viewport.setBounds (cut (listX, listY, listWidth, listHeight));
    const int itemWidth = listWidth - scrollBarThickness;
    for (size_t k = 0; k < items.size(); ++k)
        items[k]->setBounds (0, itemPitch * (int)k, itemWidth, itemHeight);
    listContent.setSize (itemWidth, itemPitch * (int)items.size());

    const int columnWidth = getWidth() - columnX - rightMargin;
    const std::pair<juce::Label*, juce::TextEditor*> pairs[] = {{&nameLabel, &nameEditor}, {&serverLabel, &serverEditor}, {&streamKeyLabel, &streamKeyEditor}};
    for (int p = 0; p < 3; ++p)
    {
        const int y = listY + p * pairPitch;
        pairs[p].first->setBounds (cut (columnX, y, columnWidth, labelHeight));
        pairs[p].second->setBounds (cut (columnX, y + labelHeight, columnWidth, editorHeight));
    }
    // The key's "Show" takes the right end of its row.
    auto keyRow = streamKeyEditor.getBounds();
    showKeyButton.setBounds (keyRow.removeFromRight (juce::jmin (keyRow.getWidth(), showKeyWidth)));
    keyRow.removeFromRight (juce::jmin (keyRow.getWidth(), showKeyGap));
    streamKeyEditor.setBounds (keyRow);

    qualityLabel.setBounds (nameLabel.getBounds());
    const auto nameArea = cut (columnX, listY + labelHeight, columnWidth, editorHeight);
    const int qualityWidth = juce::jmax (0, (columnWidth - 10) / 3);
    int x = columnX;
    for (auto* button : {&lowButton, &mediumButton, &highButton})
    {
        button->setBounds (cut (x, nameArea.getY() + 10, qualityWidth, 40));
        x += qualityWidth + 5;
    }

    addButton.setBounds (cut (21, bottomRowY, 147, bottomRowHeight));
    settingsButton.setBounds (cut (173, bottomRowY, 147, bottomRowHeight));
    deleteButton.setBounds (cut (532, bottomRowY, 163, bottomRowHeight));
    saveButton.setBounds (cut (701, bottomRowY, 163, bottomRowHeight));
}
