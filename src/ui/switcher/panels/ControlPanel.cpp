/*
 * Decides what the switcher window's control column shows from the view mode, the selected button
 * and the edit copies of scene, media, overlay and input. Most signals lead to updateContent,
 * which works out visibility afresh and finishes in resized, where only visible parts take up
 * space. The open section is kept in `toggleGroup`: the view mode and the section headers set it,
 * and toggleGroupChanged passes it on to the headers and editors. Subscriptions to the followed
 * switcher are replaced when the key changes, and the name editor's link is remade on each update.
 */
#include "ui/switcher/panels/ControlPanel.h"

#include "core/Session.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/panels/SceneAudioPanel.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"
#include "ui/switcher/panels/control/ControlPanelMessages.h"
#include "ui/switcher/panels/control/EmptyScenePanel.h"
#include "ui/switcher/panels/control/FadeToBlackPanel.h"
#include "ui/switcher/panels/control/InputSourcePanel.h"
#include "ui/switcher/panels/keying/KeyingPanel.h"
#include "ui/switcher/panels/media/MediaKinds.h"
#include "ui/switcher/panels/media/MediaPanel.h"
#include "ui/switcher/panels/scene/OverlayPanel.h"

namespace
{
constexpr juce::uint32 controlPanelRed = 0xffff0055u;
constexpr juce::uint32 controlPanelCyan = 0xff1fd6efu;
constexpr juce::uint32 controlPanelGreen = 0xff1fef81u;

// The input source section has its height fixed here; the other sections publish a preferred
// height that resized reads.
constexpr int inputSourceHeight = 167;

/** The group each section header opens, in header order. */
constexpr std::array<ToggleGroup, ControlPanel::numSections> sectionGroups{inputSourceGroup, multisourceGroup, keyGroup, mediaGroup, overlayGroup, sceneAudioGroup};

// The same index selects a header's text, its group and its editor, so this array,
// `sectionGroups`, the `editors` array in the constructor and the Section values have to keep one
// order.
constexpr std::array<const char*, ControlPanel::numSections> sectionTexts{"INPUT SOURCE", "MULTISOURCE", "KEY", "MEDIA", "OVERLAY", "SCENE AUDIO"};

/** "A" to "G" for 0 to 6; empty outside. */
juce::String letterOf (int index)
{
    return index >= 0 && index < 7 ? juce::String::charToString ((juce::juce_wchar) ('A' + index)) : juce::String();
}

/** "1" to "6" for 0 to 5; empty outside. */
juce::String digitOf (int index)
{
    return index >= 0 && index < 6 ? juce::String (index + 1) : juce::String();
}

void setUpButton (juce::TextButton& button, const char* text, juce::uint32 textColour, juce::Button::Listener& listener)
{
    // The name holds the style constant and is the same for all three buttons, so buttonClicked
    // tells them apart by address.
    button.setName (zantorOutlinedStyle);
    button.setButtonText (juce::translate (text).toUpperCase());
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::black);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (textColour));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (textColour));
    button.addListener (&listener);
}

// Takes back one linkTo of the constructor by naming the slot and the follower it was made with.
// The source key belongs to the caller, so a link left in place would point into a section after
// its destruction.
template <typename Key>
void unlinkKey (Property_Base<BaseSessionInfo::UID>& source, Key& follower)
{
    source.changed.disconnect (&Property_Base<BaseSessionInfo::UID>::forceSet, &follower);
}
} // namespace

// The sections are built first, then arranged as children, then linked and connected, and at the
// end the current values are applied. The order matters because the slots use the sections,
// headers and prompts without null checks.
ControlPanel::ControlPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, SceneEditCopy& editedScene, ZantorInfo::VideoInputInfo& editedInput,
                            MediaEditCopy& editedMedia, OverlayEditCopy& editedOverlay, Property_Base<UIVideoModeType>& mode, Property_Base<bool>& move,
                            Property_Base<bool>& inspectFlag, AssignMediaSignal& assignMedia, ZantorDialogues& d, Clock& c)
    : session (s)
    , deviceKey (key)
    , scene (editedScene)
    , input (editedInput)
    , media (editedMedia)
    , overlay (editedOverlay)
    , videoMode (mode)
    , moveMode (move)
    , inspect (inspectFlag)
    , dialogues (d)
    , clock (c)
    , confirmation (*this, s, [this]
                    { return deviceKey.get(); })
    , nameEditor (24.0f, juce::Justification::horizontallyCentred | juce::Justification::bottom, 0, getZantorFontWithPointHeight (1.0f))
{
    title.setBorderSize ({});
    title.setFont (getZantorFontWithPointHeight (24.0f));
    title.setJustificationType (juce::Justification::centred);

    for (size_t i = 0; i < sectionToggles.size(); ++i)
    {
        sectionToggles[i] = std::make_unique<TextToggle> (TextToggle::header);
        auto text = juce::translate (sectionTexts[i]);
        // These two headings are upper-cased after translation; the rest keep the case their
        // translation gives them.
        if (i == mediaSection || i == overlaySection)
            text = text.toUpperCase();
        sectionToggles[i]->text.set (text);
    }

    inputSource = std::make_unique<InputSourcePanel> (session, deviceKey, input, dialogues);
    emptyScenePanel = std::make_unique<EmptyScenePanel> (session, deviceKey, scene);
    composition = std::make_unique<CompositionPanel> (session, scene, dialogues);
    keying = std::make_unique<KeyingPanel> (session, deviceKey, dialogues, input);
    mediaPanel = std::make_unique<MediaPanel> (media, toggleGroup, assignMedia);
    overlayPanel = std::make_unique<OverlayPanel> (overlay, toggleGroup, assignMedia);
    sceneAudio = std::make_unique<SceneAudioPanel> (session);
    fadeToBlackPanel = std::make_unique<FadeToBlackPanel> (session);

    // Drags stay with the controls inside a section; otherwise dragging on one of them could
    // scroll the page instead.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    viewport.setScrollBarThickness (5);
    // The false keeps ownership here: `content` is a member, and the viewport must not delete it.
    viewport.setViewedComponent (&content, false);

    setUpButton (deleteButton, "DELETE", controlPanelRed, *this);
    setUpButton (reassignButton, "REASSIGN", controlPanelCyan, *this);
    setUpButton (cancelButton, "CANCEL", controlPanelRed, *this);

    newSceneMessage = std::make_unique<NewSceneMessage>();
    deletedPanel = std::make_unique<DeletedPanel> (clock);
    savedPanel = std::make_unique<SavedPanel> (clock);
    movePanel = std::make_unique<MovePanel>();

    // Later children lie above earlier ones: the confirmations and the move prompt on top.
    addChildComponent (title);
    addChildComponent (nameEditor);
    const std::array<juce::Component*, numSections> editors{inputSource.get(), composition.get(), keying.get(),
                                                            mediaPanel.get(), overlayPanel.get(), sceneAudio.get()};
    for (size_t i = 0; i < sectionToggles.size(); ++i)
    {
        // Headers are children of the panel and editors are children of the scrolled content, so a
        // long editor scrolls while its header stays in place.
        addChildComponent (*sectionToggles[i]);
        content.addChildComponent (editors[i]);
        // Inserting the panel here places it above the first header and below the later ones. It
        // covers the whole panel when shown, so its place in the order matters.
        if (i == inputSourceSection)
            addChildComponent (*emptyScenePanel);
    }
    addChildComponent (*fadeToBlackPanel);
    addChildComponent (cancelButton);
    addChildComponent (deleteButton);
    addChildComponent (reassignButton);
    addChildComponent (*newSceneMessage);
    addAndMakeVisible (viewport);
    addChildComponent (*deletedPanel);
    addChildComponent (*savedPanel);
    addChildComponent (*movePanel);

    // One way: the sections follow the window's key, never set it.
    deviceKey.linkTo (composition->deviceKey);
    deviceKey.linkTo (mediaPanel->deviceKey);
    deviceKey.linkTo (overlayPanel->deviceKey);
    deviceKey.linkTo (sceneAudio->device);
    deviceKey.linkTo (fadeToBlackPanel->deviceKey);

    // updateContent takes no value and reads its inputs itself, so signals with different argument
    // types can share this one reaction.
    const auto refresh = [this]
    { updateContent(); };
    lifetime.connect (videoMode.changed, [this] (UIVideoModeType m)
                      { videoModeChanged (m); });
    lifetime.connect (toggleGroup.changed, [this] (ToggleGroup g)
                      { toggleGroupChanged (g); });
    lifetime.connect (scene.index.changed, [refresh] (int)
                      { refresh(); });
    lifetime.connect (media.index.changed, [refresh] (int)
                      { refresh(); });
    lifetime.connect (overlay.index.changed, [refresh] (int)
                      { refresh(); });
    lifetime.connect (input.index.changed, [refresh] (int)
                      { refresh(); });
    lifetime.connect (moveMode.changed, [refresh] (bool)
                      { refresh(); });
    lifetime.connect (media.media.filePath.changed, [refresh] (const juce::String&)
                      { refresh(); });
    lifetime.connect (overlay.overlay.filePath.changed, [refresh] (const juce::String&)
                      { refresh(); });
    lifetime.connect (inspect.changed, [this] (bool on)
                      { inspectChanged (on); });
    for (size_t i = 0; i < sectionToggles.size(); ++i)
    {
        const auto group = sectionGroups[i];
        // Switching off closes the group only if it is still this header's. When the open group
        // moves from key to media, toggleGroupChanged switches the key header off; by then the
        // group is media, so this slot leaves it alone instead of closing the section just opened.
        lifetime.connect (sectionToggles[i]->on.changed, [this, group] (bool on)
                          {
                                                                                if (on)
                                                                                    toggleGroup.set (group);
                                                                                else if (toggleGroup.get() == group)
                                                                                    toggleGroup.set (noGroup); });
    }
    // A new preferred height changes positions but not what is visible, so a layout is enough and
    // updateContent is not needed.
    for (auto* height : {&composition->preferredHeight, &keying->preferredHeight, &mediaPanel->preferredHeight, &overlayPanel->preferredHeight,
                         &sceneAudio->preferredHeight})
        lifetime.connect (height->changed, [this] (int)
                          { resized(); });

    // The connections above report later changes, so the present values are applied by hand.
    // Closing all groups first gives headers and editors a known state; the mode then opens its
    // section and fills in the rest.
    inspectChanged (inspect.get());
    toggleGroupChanged (noGroup);
    videoModeChanged (videoMode.get());
    // A panel built while the window already follows a switcher listens to it at once; this
    // only connects, it sends nothing.
    deviceBinding.followKey (deviceKey, [this] (BaseSessionInfo::UID k)
                             { deviceChanged (k); });
}

ControlPanel::~ControlPanel()
{
    // The slots capture `this` and go first, so no signal can reach the panel while it is taken
    // apart. The key links follow while the sections they point into still exist.
    lifetime.clear();
    deviceBinding.stopFollowing();
    nameBinding.clear();
    unlinkKey (deviceKey, composition->deviceKey);
    unlinkKey (deviceKey, mediaPanel->deviceKey);
    unlinkKey (deviceKey, overlayPanel->deviceKey);
    unlinkKey (deviceKey, sceneAudio->device);
    unlinkKey (deviceKey, fadeToBlackPanel->deviceKey);
    for (auto* b : {&deleteButton, &reassignButton, &cancelButton})
        b->removeListener (this);
}

void ControlPanel::deviceChanged (BaseSessionInfo::UID key)
{
    // The previous switcher's slots are dropped before new ones are made, or both switchers would
    // drive the panel. With an empty key there is no model to look up, but the content is still
    // updated so that the old switcher's title and name disappear.
    deviceBinding.clear();
    if (key == emptySessionKey)
    {
        updateContent();
        return;
    }
    auto& info = session.getZantorInfo (key);
    deviceBinding.connect (info.menuSelected.changed, [this] (const juce::String& text)
                           { menuSelectionChanged (text); });
    // The selection is announced again with its own value (a forced set) to refresh its
    // views: only a real change moves the previous selection.
    deviceBinding.connect (info.sceneBuilderSelection.aboutToChange, [this, &info] (int next)
                           {
                                                                                          // With 2 selected, choosing 4 stores 2 here;
                                                                                          // announcing 4 again leaves the 2 in place, so
                                                                                          // CANCEL can still go back to it. The slot holds a
                                                                                          // reference to this switcher's model, which is why
                                                                                          // it belongs in `deviceBinding` and ends with it.
                                                                                          if (next != info.sceneBuilderSelection.get())
                                                                                              previousSelectedButton = info.sceneBuilderSelection.get(); });
    // The headline and name read the selection: follow it, not only the copies it moves.
    deviceBinding.connect (info.sceneBuilderSelection.changed, [this] (int)
                           { updateContent(); });
    updateContent();
}

void ControlPanel::videoModeChanged (UIVideoModeType mode)
{
    ToggleGroup group = noGroup;
    switch (mode)
    {
    case sceneView:
        group = multisourceGroup;
        break;
    case inputView:
        group = inputSourceGroup;
        break;
    case mediaView:
        group = mediaGroup;
        break;
    case overlayView:
        group = overlayGroup;
        break;
    // The remaining modes have no section of their own and close whichever one is open. The key
    // and scene audio groups are not opened by a mode.
    default:
        break;
    }
    toggleGroup.set (group);
    // Needed even when the group stays the same: going from emptyScene to fadeToBlack means
    // noGroup both times, yet the title and the visible panels differ.
    updateContent();
}

void ControlPanel::toggleGroupChanged (ToggleGroup group)
{
    // Setting a header calls its slot from the constructor, which sets the group again. That
    // settles at once, because the header switched on asks for the group already held and the
    // others no longer match it.
    for (size_t i = 0; i < sectionToggles.size(); ++i)
        sectionToggles[i]->on.set (group == sectionGroups[i]);
    inputSource->setVisible (group == inputSourceGroup);
    composition->setVisible (group == multisourceGroup);
    keying->setVisible (group == keyGroup);
    // The media, overlay and scene audio panels receive just their flag here, while resized asks
    // whether they are visible, so their visibility has to follow from that flag. The layout comes
    // last to see the new state.
    composition->active.set (group == multisourceGroup);
    keying->active.set (group == keyGroup);
    mediaPanel->active.set (group == mediaGroup);
    overlayPanel->active.set (group == overlayGroup);
    sceneAudio->active.set (group == sceneAudioGroup);
    resized();
}

void ControlPanel::inspectChanged (bool on)
{
    const auto colour = on ? juce::Colour (controlPanelGreen) : juce::Colours::white;
    // Title and name editor occupy the same row, so both take the colour and it stays the same
    // when one replaces the other.
    title.setColour (juce::Label::textColourId, colour);
    nameEditor.setTextColour (colour);
}

void ControlPanel::menuSelectionChanged (const juce::String& text)
{
    // Shown once however often the news repeats while it shows.
    if (text == "menuSavedScene")
        savedPanel->showBriefly();
}

void ControlPanel::showDeleted()
{
    deletedPanel->showBriefly();
}

void ControlPanel::updateContent()
{
    // The old name link goes before another is made, so that text typed for one item cannot reach
    // the item edited before it.
    nameBinding.clear();
    const int mode = static_cast<int> (videoMode.get());
    const auto key = deviceKey.get();
    // Without a switcher, or in the two setup modes, the flags below stay false, which hides the
    // title, the name and the prompts. It also keeps the model from being looked up with an empty
    // key.
    const bool live = key != emptySessionKey && mode != sceneSetup && mode != keyingSetup;

    int sel = -1;
    bool camera = false, sceneSel = false, mediaSel = false, overlaySel = false;
    bool newScene = false, empty = false, multi = false, fade = false, moving = false;
    if (live)
    {
        sel = session.getZantorInfo (key).sceneBuilderSelection.get();
        // The selection is one number whose range tells the kind: -65 to -60 are the cameras and 0
        // to 6 the scenes. A scene also needs its edit copy to hold an index, since the name comes
        // from that copy.
        camera = sel >= -65 && sel <= -60;
        sceneSel = sel >= 0 && sel <= 6 && scene.index.get() != -1;
        mediaSel = mode == mediaView && media.index.get() != -1;
        overlaySel = mode == overlayView && overlay.index.get() != -1;
        // A new scene is offered in the scene view while no scene button is chosen, which is
        // either a camera or the value -1.
        newScene = mode == sceneView && (camera || sel == -1);
        empty = mode == emptyScene;
        multi = mode == sceneView;
        fade = mode == fadeToBlack;
        moving = moveMode.get();
    }

    title.setVisible (newScene || moving || empty || fade);
    // The order of the tests is their priority: in the scene view with nothing selected, NEW SCENE
    // is shown even during a move.
    if (newScene)
        title.setText (juce::translate ("NEW SCENE"), juce::dontSendNotification);
    else if (moving)
        title.setText (juce::translate ("MOVE"), juce::dontSendNotification);
    else if (empty)
        title.setText (juce::translate ("SELECT TYPE"), juce::dontSendNotification);
    else if (fade)
        title.setText (juce::translate ("FADE TO BLACK"), juce::dontSendNotification);

    const bool named = !moving && !fade && (sceneSel || mediaSel || overlaySel || camera);
    nameEditor.setVisible (named);
    if (named)
    {
        // A code outside the letter or digit table keeps the caption; the name is linked all the same.
        const auto caption = [this] (const juce::String& word, const juce::String& mark)
        {
            if (mark.isNotEmpty())
                nameCaption.set (word + mark);
        };
        if (sceneSel)
        {
            caption (juce::translate ("SCENE").toUpperCase() + " ", letterOf (sel));
            nameBinding.link (scene.scene.name, nameEditor.name);
        }
        else if (mediaSel)
        {
            // Adding 1065 turns the selection into a letter index: -1065 gives 0 and the mark A,
            // -1059 gives 6 and the mark G.
            caption (juce::translate ("MEDIA").toUpperCase() + " ", letterOf (sel + 1065));
            nameBinding.link (media.media.name, nameEditor.name);
        }
        else if (overlaySel)
        {
            // Overlays use the same scheme with another offset: -2065 gives A and -2060 gives F.
            caption (juce::translate ("OVERLAY").toUpperCase() + " ", letterOf (sel + 2065));
            nameBinding.link (overlay.overlay.name, nameEditor.name);
        }
        else
        {
            // -65 gives index 0 and the caption ending in 1, -60 gives index 5 and the ending 6.
            caption (juce::translate ("CAM-").toUpperCase(), digitOf (sel + 65));
            nameBinding.link (input.name, nameEditor.name);
        }
    }

    // Outside the live state the text may stay as it was, because `moving` is false then and the
    // prompt is hidden.
    if (live)
        movePanel->text.set (mediaSel     ? "SELECT A MEDIA BUTTON TO\n MOVE AND SWAP."
                             : overlaySel ? "SELECT AN OVERLAY BUTTON\n TO MOVE AND SWAP."
                                          : "SELECT A SCENE BUTTON TO\nMOVE AND SWAP.");

    getSectionToggle (inputSourceSection).setVisible (camera && !fade && (mode == noView || mode == inputView));
    getSectionToggle (multisourceSection).setVisible (multi);
    getSectionToggle (mediaSection).setVisible (mediaSel);
    getSectionToggle (overlaySection).setVisible (overlaySel);
    getSectionToggle (sceneAudioSection).setVisible (false);
    getSectionToggle (keySection).setVisible (mode == inputView);

    emptyScenePanel->setVisible (empty);
    newSceneMessage->setVisible (newScene);
    movePanel->setVisible (moving);
    fadeToBlackPanel->active.set (fade);

    // During a move and in the modes listed first there is nothing to offer for deletion. A
    // selected media or overlay button must hold a file, as emptying an empty one would do
    // nothing; a scene needs an index.
    bool deletable = false;
    if (mode == sceneSetup || mode == emptyScene || mode == keyingSetup || mode == inputView || moving)
        deletable = false;
    else if (mediaSel)
        deletable = !isMediaPathEmpty (media.media.filePath.get());
    else if (overlaySel)
        deletable = !isMediaPathEmpty (overlay.overlay.filePath.get());
    else
        deletable = scene.index.get() != -1;
    deleteButton.setVisible (deletable);
    reassignButton.setVisible (deletable);
    // CANCEL appears during a move or in emptyScene, and both of these make `deletable` false.
    // CANCEL and DELETE are therefore not visible together, and resized relies on that when it
    // gives them the same row.
    cancelButton.setVisible (moving || (mode == emptyScene && scene.index.get() != -1));

    // The layout reads the visibility set above, so it has to come last.
    resized();
}

void ControlPanel::buttonClicked (juce::Button* button)
{
    if (button == &deleteButton)
    {
        askToDelete();
    }
    else if (button == &reassignButton)
    {
        // Setting the flag is enough: its change signal runs updateContent, which shows the move
        // prompt and exchanges these buttons for CANCEL.
        moveMode.set (true);
    }
    else if (button == &cancelButton)
    {
        // One press cancels one thing. A move is ended first and the selection left alone; without
        // a move, CANCEL leaves the empty scene for the button selected before it.
        if (moveMode.get())
        {
            moveMode.set (false);
            return;
        }
        const auto key = deviceKey.get();
        if (videoMode.get() == emptyScene && key != emptySessionKey)
        {
            // A copy: the set passes its value by reference to the about-to-change slot,
            // which moves the member itself.
            const int previous = previousSelectedButton;
            session.getZantorInfo (key).sceneBuilderSelection.set (previous);
        }
    }
}

void ControlPanel::askToDelete()
{
    // Media and overlay buttons are emptied, anything else deletes the scene.
    const auto mode = videoMode.get();
    // Request, item and name start out for a scene and are replaced as a set for media and
    // overlays, so the question names the same thing the answer deletes. The request is a pointer
    // to a member, because the model it is called on is supplied when the answer comes.
    RecordSignal<int> ZantorInfo::*request = &ZantorInfo::clearScene;
    Property_Base<int>* item = &scene.index;
    auto name = scene.scene.name.get().quoted ('\'');
    if (mode == mediaView)
    {
        request = &ZantorInfo::mediaFileDelete;
        item = &media.index;
        name = media.media.name.get();
    }
    else if (mode == overlayView)
    {
        request = &ZantorInfo::overlayFileDelete;
        item = &overlay.index;
        name = overlay.overlay.name.get();
    }
    // The answer acts on the switcher and the item asked about, or not at all.
    const int index = item->get();
    // `item` points at an index in the edit copies, not at a local variable, so it can still be
    // read after this method has returned. `index` is a copy and keeps the number the question was
    // about.
    auto confirm = confirmation.guard ([this, request, index] (ZantorInfo& info)
                                       {
                                           (info.*request) (index);
                                           showDeleted(); },
                                       [item]
                                       { return item->get(); });
    dialogues.showDialogue ("ARE YOU SURE YOU WANT TO DELETE\n" + name + "?", "DELETE", "CANCEL", std::move (confirm), {}, juce::Colour (controlPanelRed),
                            juce::Colours::white);
}

juce::Component* ControlPanel::sectionEditor (Section s) const
{
    switch (s)
    {
    case inputSourceSection:
        return inputSource.get();
    case multisourceSection:
        return composition.get();
    case keySection:
        return keying.get();
    case mediaSection:
        return mediaPanel.get();
    case overlaySection:
        return overlayPanel.get();
    case sceneAudioSection:
        return sceneAudio.get();
    // Listing the count instead of using a default label lets a compiler warn when a new section
    // is missing here.
    case numSections:
        break;
    }
    return nullptr;
}

int ControlPanel::sectionEditorHeight (Section s) const
{
    switch (s)
    {
    case inputSourceSection:
        return inputSourceHeight;
    case multisourceSection:
        // Negative heights are raised to zero because takeRow would otherwise move the next row
        // upwards and add to the space left.
        return juce::jmax (0, composition->preferredHeight.get());
    case keySection:
        return juce::jmax (0, keying->preferredHeight.get());
    case mediaSection:
        return juce::jmax (0, mediaPanel->preferredHeight.get());
    case overlaySection:
        return juce::jmax (0, overlayPanel->preferredHeight.get());
    case sceneAudioSection:
        return juce::jmax (0, sceneAudio->preferredHeight.get());
    case numSections:
        break;
    }
    return 0;
}

void ControlPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The width between margins of 9 on each side: 282 for a panel 300 wide, and 0 instead of a
    // negative width for very narrow ones.
    const int a = w < 19 ? 0 : w - 18;

    for (auto* c : std::initializer_list<juce::Component*>{emptyScenePanel.get(), deletedPanel.get(), savedPanel.get()})
        c->setBounds (getLocalBounds());

    const int titleHeight = juce::jlimit (0, 35, h - 3);
    title.setBounds (9, 3, a, titleHeight);
    nameEditor.setBounds (9, 3, a, titleHeight);

    // The title row ends at 3 + 35. From here `y` is the top of the free area and `rest` its
    // height; rows are cut from the bottom first, so the buttons keep their space when the panel
    // is short.
    int y = 38;
    int rest = juce::jmax (0, h - y);
    // Cuts a strip from the lower end and returns it. With a height of 600, `rest` starts at 562;
    // a margin of 9 and a row of 34 leave 519, so the row runs from 557 to 591. Once nothing is
    // left, the strips have no height.
    const auto takeFromBottom = [&] (int wanted)
    {
        const int taken = juce::jmin (rest, wanted);
        rest -= taken;
        return juce::Rectangle<int> (9, y + rest, a, taken);
    };
    if (cancelButton.isVisible() || deleteButton.isVisible())
    {
        takeFromBottom (9);
        const auto row = takeFromBottom (34);
        cancelButton.setBounds (row);
        deleteButton.setBounds (row);
    }
    if (reassignButton.isVisible())
    {
        // Continuing the example, the next margin and row leave 476 and put REASSIGN at 514 to
        // 548, a gap of 9 above DELETE.
        takeFromBottom (9);
        reassignButton.setBounds (takeFromBottom (34));
    }
    if (newSceneMessage->isVisible())
        newSceneMessage->setBounds (takeFromBottom (90));
    takeFromBottom (9);

    // Both panels fill the area between the title and the buttons, so they are placed before the
    // sections start using it up.
    movePanel->setBounds (9, y, a, rest);
    fadeToBlackPanel->setBounds (9, y, a, rest);
    const int gap = juce::jmin (rest, 12);
    y += gap;
    rest -= gap;
    int contentBottom = y + rest;

    const int accordionTop = y;
    int openTop = -1;
    juce::Component* openEditor = nullptr;
    int openHeight = 0;
    // The counterpart for the upper end: it moves `y` down and shrinks `rest` by the same amount,
    // so their sum, the lower edge, stays put.
    const auto takeRow = [&] (int wanted)
    {
        const int taken = juce::jmin (rest, wanted);
        const int top = y;
        y += taken;
        rest -= taken;
        return juce::Rectangle<int> (9, top, a, taken);
    };
    for (auto s : {inputSourceSection, multisourceSection, keySection, mediaSection, overlaySection})
    {
        auto& toggle = getSectionToggle (s);
        // A hidden header takes no row and its editor is skipped as well, so the headers below it
        // move up.
        if (!toggle.isVisible())
            continue;
        if (s == keySection)
            takeRow (9);
        toggle.setBounds (takeRow (29));
        auto* editor = sectionEditor (s);
        if (editor == nullptr || !editor->isVisible())
            continue;
        const auto region = takeRow (sectionEditorHeight (s));
        openTop = region.getY();
        openEditor = editor;
        // The input source editor is cut to the space available, while the others keep their full
        // preferred height and scroll: with 500 wanted and 300 left, the content is 500 high
        // behind a shorter viewport.
        openHeight = s == inputSourceSection ? region.getHeight() : sectionEditorHeight (s);
    }

    auto& sceneAudioToggle = getSectionToggle (sceneAudioSection);
    if (sceneAudioToggle.isVisible())
    {
        const int rowY = juce::jmin (contentBottom - 29, y + 9);
        sceneAudioToggle.setBounds (9, rowY, a, juce::jmin (29, juce::jmax (0, contentBottom - rowY)));
        if (sceneAudio->isVisible())
        {
            openTop = sceneAudioToggle.getBottom();
            openEditor = sceneAudio.get();
            openHeight = sectionEditorHeight (sceneAudioSection);
        }
        else
        {
            contentBottom = rowY;
        }
    }

    const int top = openEditor != nullptr ? openTop : accordionTop;
    // The extra width puts the scroll bar beside the editor and not over it. For a panel 300 wide
    // this is 282 + 5 + 3 = 290, which starts at 9 and ends at 299, just inside the panel.
    viewport.setBounds (9, top, a + viewport.getScrollBarThickness() + 3, juce::jmax (0, contentBottom - top));
    if (openEditor != nullptr)
    {
        // Positions are relative to the scrolled content, hence the zero origin. The content gets
        // the same size, and from that the viewport works out how far it can scroll.
        openEditor->setBounds (0, 0, a, openHeight);
        content.setSize (a, openHeight);
    }
    else
    {
        // With no section open, the empty content leaves nothing to scroll.
        content.setSize (0, 0);
    }
}

void ControlPanel::paint (juce::Graphics& g)
{
    // The outer colour is filled first because it remains visible at the corners, outside the
    // rounded shape.
    g.fillAll (juce::Colour (0xff383838u));
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    // `nameCaption` keeps its last text when the name editor is hidden, so the visibility test
    // stops an old caption from appearing behind the title.
    if (nameEditor.isVisible() && nameCaption.get().isNotEmpty())
    {
        // The caption sits over the name, which the editor draws at the bottom of the row.
        g.setColour (juce::Colour (0xffb7b7b7u));
        g.setFont (getZantorFontWithPointHeight (11.0f));
        // The caption gets the top 12 pixels of the 35 pixel row. It is painted by the parent and
        // so lies beneath the editor.
        g.drawText (nameCaption.get(), nameEditor.getBounds().withHeight (12), juce::Justification::centredLeft, true);
    }
}
