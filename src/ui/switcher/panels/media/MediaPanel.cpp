/*
 * Shows and edits the media entry selected in the scene builder. Activating the panel lets
 * keyBinding follow the device key; deviceChanged, a new file path and a new media index all lead
 * to updateContent, which chooses between the drop target, the path row and the editors and
 * publishes the wanted height. The sound and video editors are switched through their `active`
 * properties and listen to the entry just while that is true. A click writes to the entry and
 * leaves the tiles alone; the entry's change signals bring them up to date. A drop likewise only
 * sends a request, and the new path comes back through the entry.
 */
#include "ui/switcher/panels/media/MediaPanel.h"

#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/panels/media/MediaIcons.h"
#include "ui/switcher/panels/media/MediaKinds.h"

namespace
{
constexpr juce::uint32 mediaPanelGrey = 0xff6c6c6cu;
constexpr juce::uint32 mediaPanelTextGrey = 0xffb7b7b7u;

void setUpMediaHeading (juce::Component& owner, juce::Label& heading, const char* text)
{
    heading.setText (juce::translate (text).toUpperCase(), juce::dontSendNotification);
    // Without the label's default border the text starts at the same x as the separator under it.
    heading.setBorderSize ({});
    heading.setFont (getZantorFontWithPointHeight (16.0f));
    heading.setJustificationType (juce::Justification::centredLeft);
    heading.setColour (juce::Label::textColourId, juce::Colour (mediaPanelGrey));
    owner.addAndMakeVisible (heading);
}

// Takes over the icon and returns it with black replaced by white. A caller that still needs the
// black icon passes a copy, as the video editor does.
std::unique_ptr<juce::Drawable> whiteMediaIcon (std::unique_ptr<juce::Drawable> icon)
{
    return MediaIcons::recoloured (std::move (icon), juce::Colours::black, juce::Colours::white);
}

/** A playback tile of the editors: white caption when off, black when on, heard by `listener`. */
void setUpMediaTile (juce::Component& owner, ToggleWithLabel& tile, juce::Button::Listener& listener)
{
    tile.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    tile.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    tile.addListener (&listener);
    owner.addAndMakeVisible (tile);
}

/** The height a part may take at `y` of a panel `height` high. */
int heightBelow (int y, int wanted, int height)
{
    // Clips a part at the panel's bottom edge: 70 wanted at y 198 of a panel 230 high gives 32,
    // and of a panel 150 high gives 0 rather than a negative height.
    return juce::jlimit (0, wanted, height - y);
}
} // namespace

//==============================================================================
MediaPanel::DropTarget::DropTarget (AssignMediaSignal& assignMediaSignal, Property_Base<int>& mediaIndex)
    : assignMedia (assignMediaSignal)
    , index (mediaIndex)
{
}

bool MediaPanel::DropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    // Any extension: the switcher decides what a media button can play.
    return isZantorMediaDrop (details.description);
}

void MediaPanel::DropTarget::itemDragEnter (const SourceDetails& details)
{
    // Kept until the drag leaves or drops: paint() shows the name and itemDropped() sends it
    // without reading the details it is given.
    draggedName = zantorMediaDraggedName (details.description);
    repaint();
}

void MediaPanel::DropTarget::itemDragExit (const SourceDetails&)
{
    draggedName = {};
    repaint();
}

void MediaPanel::DropTarget::itemDropped (const SourceDetails&)
{
    // The window assigns the file; the panel shows it once the entry's path changes.
    assignMedia (std::make_pair (index.get(), draggedName));
    // JUCE need not call itemDragExit() after a drop, so the name is cleared here too, but only
    // after the signal that carries it.
    draggedName = {};
    repaint();
}

void MediaPanel::DropTarget::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    auto text = juce::translate ("DRAG AND DROP FROM\n MEDIA LIBRARY");
    if (draggedName.isNotEmpty())
    {
        text = draggedName;
        g.setColour (juce::Colour (mediaPanelGrey));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    }
    g.setColour (juce::Colour (mediaPanelTextGrey));
    g.setFont (getZantorFontWithPointHeight (16.0f));
    // At most two lines and no horizontal squeezing, so a name that is too long is cut short.
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 2, 1.0f);

    juce::Path outline;
    // The half-pixel inset keeps the 1 px stroke inside the component: at width 200 the path runs
    // from 0.5 to 199.5 and the stroke covers 0 to 200.
    outline.addRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f);
    const float dashes[] = {2.0f, 2.0f};
    juce::Path dashed;
    // createDashedStroke() yields the outlines of the dashes, 2 px on and 2 px off, which is why
    // the result is filled and not stroked.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createDashedStroke (dashed, outline, dashes, 2);
    g.fillPath (dashed);
}

//==============================================================================
MediaPanel::AudioPanel::AudioPanel (ZantorInfo::MediaFileInfo& entry)
    : media (entry)
    , startEndSeparator (juce::Colour (mediaPanelGrey), FillComponent::rectangle, 3.0f)
    , startSpinner (entry.mediaInStart, entry.envelopeDragging, "%", [&entry] (float v)
                    { entry.setMediaInStart (v, true); })
    , endSpinner (entry.mediaOutEnd, entry.envelopeDragging, "%", [&entry] (float v)
                  { entry.setMediaOutEnd (v, true); })
    , fadeSeparator (juce::Colour (mediaPanelGrey), FillComponent::rectangle, 3.0f)
    , fadeInSpinner (entry.mediaInEnd, entry.envelopeDragging, "%", [&entry] (float v)
                     { entry.setMediaInEnd (v); })
    , fadeOutSpinner (entry.mediaOutStart, entry.envelopeDragging, "%", [&entry] (float v)
                      { entry.setMediaOutStart (v); })
    , playbackSeparator (juce::Colour (mediaPanelGrey), FillComponent::rectangle, 3.0f)
{
    // The spinners bound above share one envelope: START/END edits mediaInStart and mediaOutEnd,
    // FADE edits mediaInEnd and mediaOutStart, and all four are given the same envelopeDragging
    // property.
    setUpMediaHeading (*this, startEndHeading, "START/END");
    setUpMediaHeading (*this, fadeHeading, "FADE");
    setUpMediaHeading (*this, playbackHeading, "PLAYBACK MODE");
    for (auto* c : std::initializer_list<juce::Component*>{&startEndSeparator, &startSpinner, &endSpinner, &fadeSeparator, &fadeInSpinner,
                                                           &fadeOutSpinner, &playbackSeparator})
        addAndMakeVisible (c);
    for (auto* b : {&pressModeButton, &loopButton, &replayButton})
        setUpMediaTile (*this, *b, *this);
    pressModeButton.setEdgeIndent (20);
    replayButton.setEdgeIndent (23);
    // This connection lasts as long as the panel; the three to the entry come and go in
    // setActive(). `active` starts out false, so the panel is hidden by hand below.
    activeConnection = active.changed.connect ([this] (bool on)
                                               { setActive (on); });
    setVisible (false);
}

MediaPanel::AudioPanel::~AudioPanel()
{
    // The tiles hold a plain pointer to this panel as their listener, so it is withdrawn while the
    // panel is still whole.
    for (auto* b : {&pressModeButton, &loopButton, &replayButton})
        b->removeListener (this);
}

void MediaPanel::AudioPanel::setActive (bool on)
{
    // Dropping the old connections first means that a repeated activation does not hear a change
    // twice, and that a hidden editor does not react to the entry.
    pressModeConnection.disconnect();
    nextSceneTypeConnection.disconnect();
    replayConnection.disconnect();
    if (on)
    {
        pressModeConnection = media.pressMode.changed.connect ([this] (NimblPad::PressModeType m)
                                                               { pressModeChanged (m); });
        nextSceneTypeConnection = media.nextSceneType.changed.connect ([this] (ZantorInfo::WhenFinishedType t)
                                                                       { nextSceneTypeChanged (t); });
        replayConnection = media.replay.changed.connect ([this] (bool r)
                                                         { replayChanged (r); });
        // Changes made while the editor was inactive went unheard, so the current values are read
        // once now.
        pressModeChanged (media.pressMode.get());
        nextSceneTypeChanged (media.nextSceneType.get());
        replayChanged (media.replay.get());
    }
    setVisible (on);
}

// Shows the press mode on its tile, then refreshes the other two, whose look and availability
// depend on it.
void MediaPanel::AudioPanel::pressModeChanged (NimblPad::PressModeType mode)
{
    juce::String text;
    std::unique_ptr<juce::Drawable> icon;
    switch (mode)
    {
    case NimblPad::toggle:
        text = "Toggle";
        icon = MediaIcons::makeToggleIcon();
        break;
    case NimblPad::hold:
        text = "Hold";
        icon = MediaIcons::makeHoldIcon();
        break;
    case NimblPad::oneshot:
        text = "1 Shot";
        icon = MediaIcons::makeOneShotIcon();
        break;
    default:
        break;
    }
    pressModeButton.setButtonText (text.isEmpty() ? text : juce::translate (text));
    // An unknown mode shows no icon: an empty drawable rather than none, which the button
    // does not take.
    icon = icon != nullptr ? whiteMediaIcon (std::move (icon)) : std::make_unique<juce::DrawableComposite>();
    // The button makes its own copy of the drawable, so the local icon may go at the end of this
    // method.
    pressModeButton.setImages (icon.get());

    // The loop and replay tiles read the press mode as well as their own value, so a change of
    // mode alone can alter their captions.
    nextSceneTypeChanged (media.nextSceneType.get());
    replayChanged (media.replay.get());
    const auto current = media.pressMode.get();
    // Toggle enables both tiles, Hold leaves loop enabled and dims replay, and 1 Shot dims both.
    loopButton.setEnabled (current != NimblPad::oneshot);
    loopButton.setAlpha (current == NimblPad::oneshot ? 0.5f : 1.0f);
    replayButton.setEnabled (current == NimblPad::toggle);
    replayButton.setAlpha (current != NimblPad::toggle ? 0.5f : 1.0f);
}

void MediaPanel::AudioPanel::nextSceneTypeChanged (ZantorInfo::WhenFinishedType type)
{
    // 1 Shot shows "Loop Off" even when finishedLoop is stored. The stored value is not touched,
    // so a change back to Toggle shows "Loop On" again.
    const bool on = type == ZantorInfo::finishedLoop && media.pressMode.get() != NimblPad::oneshot;
    auto icon = whiteMediaIcon (on ? MediaIcons::makeLoopIcon() : MediaIcons::makeLoopOffIcon());
    loopButton.setImages (icon.get());
    // The tile takes the indent off its icon box: at 68 by 70 px, 28 leaves 40 by 22 for the loop
    // icon and 15 leaves 53 by 35 for the loop-off icon.
    loopButton.setEdgeIndent (on ? 28 : 15);
    loopButton.setButtonText (juce::translate (on ? "Loop On" : "Loop Off"));
    loopButton.repaint();
    loopButton.resized();
}

void MediaPanel::AudioPanel::replayChanged (bool replay)
{
    // 1 Shot reads "Replay" whatever the flag says; the flag itself stays as it is.
    const bool restarts = replay || media.pressMode.get() == NimblPad::oneshot;
    auto icon = whiteMediaIcon (restarts ? MediaIcons::makeReplayIcon() : MediaIcons::makeContinueIcon());
    replayButton.setImages (icon.get());
    replayButton.setButtonText (juce::translate (restarts ? "Replay" : "Continue"));
}

// Sets the clicked property and stops there. Loop turns any value other than finishedLoop into
// finishedLoop, and finishedLoop into finishedNone.
void MediaPanel::AudioPanel::buttonClicked (juce::Button* button)
{
    if (button == &pressModeButton)
    {
        const auto mode = media.pressMode.get();
        // Steps to the next enum value and wraps from oneshot to toggle; a value outside that
        // range also restarts at toggle. The cast relies on the values between the two having no
        // gaps.
        media.pressMode.set (mode >= NimblPad::oneshot || mode < NimblPad::toggle ? NimblPad::toggle : (NimblPad::PressModeType) (mode + 1));
    }
    else if (button == &loopButton)
        media.nextSceneType.set (media.nextSceneType.get() == ZantorInfo::finishedLoop ? ZantorInfo::finishedNone : ZantorInfo::finishedLoop);
    else if (button == &replayButton)
        media.replay.set (!media.replay.get());
}

void MediaPanel::AudioPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The left spinner keeps its width longest: 212 px gives 104 and 104 with 4 between them, 150
    // gives 104 and 46, and 80 gives 80 and 0.
    const int half = juce::jmin (w, 104);
    const int other = juce::jlimit (0, 104, w - 104);
    startEndHeading.setBounds (0, 0, w, heightBelow (0, 19, h));
    startEndSeparator.setBounds (0, 19, w, heightBelow (19, 1, h));
    startSpinner.setBounds (0, 33, half, heightBelow (33, 29, h));
    endSpinner.setBounds (w - other, 33, other, heightBelow (33, 29, h));
    fadeHeading.setBounds (0, 83, w, heightBelow (83, 19, h));
    fadeSeparator.setBounds (0, 102, w, heightBelow (102, 1, h));
    fadeInSpinner.setBounds (0, 116, half, heightBelow (116, 29, h));
    fadeOutSpinner.setBounds (w - other, 116, other, heightBelow (116, 29, h));
    playbackHeading.setBounds (0, 166, w, heightBelow (166, 19, h));
    playbackSeparator.setBounds (0, 185, w, heightBelow (185, 1, h));
    // The tiles keep their 68 px width in a narrow panel. They end at 198 + 70 = 268, the height
    // updateContent() adds for a sound, so the two must change together.
    pressModeButton.setBounds (0, 198, 68, heightBelow (198, 70, h));
    loopButton.setBounds (72, 198, 68, heightBelow (198, 70, h));
    replayButton.setBounds (144, 198, 68, heightBelow (198, 70, h));
}

//==============================================================================
MediaPanel::VideoPanel::VideoPanel (ZantorInfo::MediaFileInfo& entry)
    : media (entry)
    , playbackSeparator (juce::Colour (mediaPanelGrey), FillComponent::rectangle, 3.0f)
{
    setUpMediaHeading (*this, playbackHeading, "PLAYBACK MODE");
    addAndMakeVisible (playbackSeparator);
    const std::pair<ToggleWithLabel*, std::unique_ptr<juce::Drawable>> buttons[] = {{&onceButton, MediaIcons::makeContinueIcon()},
                                                                                    {&loopButton, MediaIcons::makeLoopIcon()}};
    for (const auto& [button, dark] : buttons)
    {
        // Recolouring consumes the icon it is given, so it gets a copy; the black original is
        // still needed for the on state.
        const auto light = whiteMediaIcon (dark->createCopy());
        // The first four images are the off states, the fifth is the on state. JUCE also uses the
        // fifth for hovered and pressed while on, as no others are given.
        button->setImages (light.get(), light.get(), light.get(), light.get(), dark.get());
        setUpMediaTile (*this, *button, *this);
    }
    onceButton.setButtonText (juce::translate ("Once"));
    loopButton.setButtonText (juce::translate ("Loop"));
    onceButton.setEdgeIndent (26);
    loopButton.setEdgeIndent (30);
    activeConnection = active.changed.connect ([this] (bool on)
                                               { setActive (on); });
    setVisible (false);
}

MediaPanel::VideoPanel::~VideoPanel()
{
    onceButton.removeListener (this);
    loopButton.removeListener (this);
}

void MediaPanel::VideoPanel::setActive (bool on)
{
    // As in the sound editor, the entry is heard only while active and its value is read once on
    // activation.
    nextSceneTypeConnection.disconnect();
    if (on)
    {
        nextSceneTypeConnection = media.nextSceneType.changed.connect ([this] (ZantorInfo::WhenFinishedType t)
                                                                       { nextSceneTypeChanged (t); });
        nextSceneTypeChanged (media.nextSceneType.get());
    }
    setVisible (on);
}

void MediaPanel::VideoPanel::nextSceneTypeChanged (ZantorInfo::WhenFinishedType type)
{
    // The tiles mirror the entry and form no radio group of their own: a value that is neither
    // finishedNone nor finishedLoop leaves both off.
    onceButton.setToggleState (type == ZantorInfo::finishedNone, juce::dontSendNotification);
    loopButton.setToggleState (type == ZantorInfo::finishedLoop, juce::dontSendNotification);
}

void MediaPanel::VideoPanel::buttonClicked (juce::Button* button)
{
    if (button == &onceButton)
        media.nextSceneType.set (ZantorInfo::finishedNone);
    else if (button == &loopButton)
        media.nextSceneType.set (ZantorInfo::finishedLoop);
}

void MediaPanel::VideoPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int once = juce::jmin (w, 103);
    playbackHeading.setBounds (0, 0, w, heightBelow (0, 19, h));
    playbackSeparator.setBounds (0, 19, w, heightBelow (19, 1, h));
    onceButton.setBounds (0, 32, once, heightBelow (32, 70, h));
    // Once keeps its width first: 212 px gives 103, a gap of 6 and 103, while 150 px leaves 41 for
    // Loop.
    loopButton.setBounds (once + 6, 32, juce::jlimit (0, 103, w - once - 6), heightBelow (32, 70, h));
}

//==============================================================================
MediaPanel::MediaPanel (MediaEditCopy& entry, Property_Base<ToggleGroup>& toggleGroup, AssignMediaSignal& assignMediaSignal)
    : media (entry)
    , dropTarget (assignMediaSignal, entry.index)
    , mediaIcon (whiteMediaIcon (MediaIcons::makeMediaIcon()))
    , audioPanel (entry.media)
    , videoPanel (entry.media)
{
    fileNameLabel.setFont (getZantorFontWithPointHeight (16.0f));
    fileNameLabel.setJustificationType (juce::Justification::centredLeft);
    // A long path is cut short at full letter width instead of being squeezed.
    fileNameLabel.setMinimumHorizontalScale (1.0f);
    // No colour of its own: the label takes the window look-and-feel's text colour.

    for (auto* c : std::initializer_list<juce::Component*>{&dropTarget, &fileNameLabel, &audioPanel, &videoPanel})
        content.addChildComponent (c);
    dropTarget.setVisible (false);
    fileNameLabel.setVisible (false);
    // One parent for all parts lets the open section hide them together while each keeps the
    // visibility updateContent() gave it.
    addChildComponent (content);

    // Another media button may have the same path, so the index needs a connection besides the one
    // to filePath.
    mediaIndexConnection = media.index.changed.connect ([this] (int)
                                                        { updateContent(); });
    toggleGroupConnection = toggleGroup.changed.connect ([this] (ToggleGroup group)
                                                         { toggleGroupChanged (group); });
    activeConnection = active.changed.connect ([this] (bool on)
                                               { setActive (on); });
    content.setVisible (toggleGroup.get() == mediaGroup);
    setVisible (false);
    repaint();
}

void MediaPanel::toggleGroupChanged (ToggleGroup group)
{
    content.setVisible (group == mediaGroup);
    // The media icon is drawn by this component and not by `content`, so hiding `content` does not
    // remove it without a repaint.
    repaint();
}

void MediaPanel::setActive (bool on)
{
    keyBinding.followKeyWhile (on, deviceKey, emptySessionKey, [this] (BaseSessionInfo::UID key)
                               { deviceChanged (key); });
    setVisible (on);
}

void MediaPanel::deviceChanged (BaseSessionInfo::UID key)
{
    // Both editors go off first, so that the one updateContent() turns on again reconnects and
    // rereads its values for the new device.
    audioPanel.active.set (false);
    videoPanel.active.set (false);
    // Without a device only the editors are switched off; the drop target, the path row and the
    // wanted height are left as they were.
    if (key == emptySessionKey)
        return;
    keyBinding.connect (media.media.filePath.changed, [this] (const juce::String&)
                        { updateContent(); });
    updateContent();
}

void MediaPanel::updateContent()
{
    // These defaults are the case without a device or a selected button: nothing is shown, yet
    // `noFile` still asks for the height of the drop target.
    bool noFile = true, showDrop = false, showLabel = false, audio = false, video = false;
    if (active.get() && !(deviceKey.get() == emptySessionKey) && media.index.get() != -1)
    {
        const auto path = media.media.filePath.get();
        fileNameLabel.setText (path, juce::dontSendNotification);
        noFile = isMediaPathEmpty (path);
        showDrop = noFile;
        showLabel = !noFile;
        audio = mediaPathHasExtensionIn (path, zantorSoundExtensions());
        video = mediaPathHasExtensionIn (path, zantorVideoExtensions());
    }
    dropTarget.setVisible (showDrop);
    fileNameLabel.setVisible (showLabel);
    audioPanel.active.set (audio);
    videoPanel.active.set (video);
    // 134 is the drop target (9 + 125) and 46 the path row (9 + 27 + 10). A sound asks for 46 +
    // 268 = 314, a video for 46 + 114 = 160, and a file of neither kind for 46.
    preferredHeight.set ((noFile ? 134 : 46) + (audio ? 268 : 0) + (video ? 114 : 0));
    repaint();
}

void MediaPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    content.setBounds (0, 0, w, h);
    dropTarget.setBounds (0, 9, w, 125);
    // Leaves room for the icon, which paint() draws from x 5 to 26.
    const int indent = juce::jmin (26, w);
    // The row and then the gap below it shrink in a low panel: a height of 40 gives a row of 22
    // and a gap of 9, so the editor starts at 40 with no height.
    const int labelHeight = juce::jmax (0, juce::jmin (27, h - 18));
    fileNameLabel.setBounds (indent, 9, w - indent, labelHeight);
    const int rest = juce::jmax (0, h - 9 - labelHeight);
    const int y = 9 + labelHeight + juce::jmin (10, rest);
    const auto editor = juce::Rectangle<int> (0, y, w, juce::jmax (0, h - y));
    // Both editors get the same area, since the file's kind decides which one is visible.
    audioPanel.setBounds (editor);
    videoPanel.setBounds (editor);
}

void MediaPanel::paint (juce::Graphics& g)
{
    if (!content.isVisible() || !fileNameLabel.isVisible() || mediaIcon == nullptr)
        return;
    const auto label = fileNameLabel.getBounds();
    // Centres the 14 px box on the path row: a row at y 9 and 27 high gives 9 - 2 + 17 / 2 = 15,
    // with integer division.
    const juce::Rectangle<float> box (5.0f, (float)(label.getY() - 2 + (label.getHeight() - 10) / 2), 21.0f, 14.0f);
    mediaIcon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
}
