/*
 * Turns the edited scene's layer records into a column of draggable row buttons and turns clicks,
 * drops and drags on those rows back into changes of the scene. Activation leads to bindToDevice,
 * which connects the scene's signals and the device's name lists. After that a change of scene,
 * layout or layer slot ends in rebuildLayerButtons, while a mere change of name or source goes to
 * updateLayerLabels. Visibility flags are the shared state between layoutChanged,
 * updatePreferredHeight and resized, so they have to be set before the height is worked out.
 * Adding, deleting or moving a layer sends a request on the scene and then locks edits, which a
 * polling timer releases.
 */
#include "ui/switcher/panels/composition/CompositionPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorLayouts.h"
#include "ui/common/FillComponent.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorTitleBarIcons.h"
#include "ui/switcher/panels/composition/BordersPanel.h"
#include "ui/switcher/panels/composition/CompositionLayerButton.h"
#include "ui/switcher/panels/composition/CompositionSelector.h"
#include "ui/switcher/panels/scene/VideoSourceSelector.h"

#include <algorithm>
#include <map>

namespace
{
namespace composition
{
// A row is a 9 pixel gap followed by a 24 pixel button, 33 in all. Keep that sum when changing one
// of them: the list is sized in whole pitches, so the last button ends exactly at its bottom edge.
constexpr int rowPitch = 33;
constexpr int rowTop = 9;
constexpr int rowHeight = 24;
constexpr int bordersHeight = 76;

// A warning sign, 55 x 48.
constexpr const char* warningSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="55" height="48" viewBox="0 0 55 48">
<path d="M27.5 2L53 46H2Z" fill="none" stroke="#FFDF37" stroke-width="3" stroke-linejoin="round"/>
<path d="M27.5 17V32" stroke="#FFDF37" stroke-width="3.5" stroke-linecap="round"/>
<circle cx="27.5" cy="39" r="2.2" fill="#FFDF37"/></svg>)";

/** The names of the rectangles of the layout at a flattened index; none when none matches. */
juce::StringArray rectangleNames (const ZantorLayouts& layouts, int index)
{
    juce::StringArray names;
    // Counts layouts across all groups. With groups of 3 and 4 layouts, index 4 is the second
    // layout of the second group. An index of -1, the custom layout, matches nothing and gives an
    // empty list.
    int position = 0;
    for (const auto& group : layouts.layoutGroups)
        for (const auto& layout : group.layouts)
            if (position++ == index)
                for (const auto& r : layout.rectangles)
                    names.add (r.name);
    return names;
}
} // namespace composition
} // namespace

// The selectors and the borders panel are handed references to deviceKey, errorRaised and active,
// so those members must stay declared ahead of the pointers that hold these children.
CompositionPanel::CompositionPanel (Session& s, SceneEditCopy& scene, ZantorDialogues& d, Clock& c)
    : session (s)
    , editedScene (scene)
    , dialogues (d)
    , clock (c)
    , divider (std::make_unique<FillComponent> (juce::Colour (0xFF6C6C6C), FillComponent::rectangle, 3.0f))
    , layoutSelector (std::make_unique<CompositionSelector> (s, deviceKey, scene))
    , layerSourceSelector (std::make_unique<LayerSourceSelector> (s, deviceKey, errorRaised))
    , bordersPanel (std::make_unique<BordersPanel> (scene, active))
    , lookAndFeel (std::make_unique<CompositionLookAndFeel>())
{
    layoutLabel.setText (juce::translate ("LAYOUT"), juce::dontSendNotification);
    layoutLabel.setBorderSize ({});
    layoutLabel.setFont (getZantorFontWithPointHeight (16.0f));
    layoutLabel.setColour (juce::Label::textColourId, juce::Colour (0xFF6C6C6C));
    layoutLabel.setJustificationType (juce::Justification::centredLeft);
    divider->shape = FillComponent::rectangle;

    addLayerButton.setButtonText ("+");
    addLayerButton.setName (zantorOutlinedStyle);
    addLayerButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    addLayerButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    addLayerButton.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    addLayerButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::black);
    addLayerButton.getProperties().set (zantorFontSizeKey, 18.0);
    addLayerButton.getProperties().set (zantorCornerSizeKey, 3.0);
    addLayerButton.addListener (this);

    layerSourceSelector->setEditedScene (&editedScene.scene, &editedScene.index);

    // Added hidden, because which of these show depends on the scene; layoutChanged and
    // rebuildLayerButtons decide that once a device is bound.
    addChildComponent (layoutLabel);
    addChildComponent (*divider);
    addChildComponent (*layoutSelector);
    addChildComponent (addLayerButton);
    addAndMakeVisible (layerList);
    addChildComponent (*bordersPanel);
    setLookAndFeel (lookAndFeel.get());

    // These connections last as long as the panel, unlike the ones in binding, which depend on the
    // panel being active.
    lifetime.connect (active.changed, [this] (bool on)
                      { activeChanged (on); });
    lifetime.connect (editsEnabled.changed, [this] (bool on)
                      { editsEnabledChanged (on); });
    lifetime.connect (layerSourceSelector->menuShown.changed, [this] (bool shown)
                      { layerSourceMenuShown (shown); });
    lifetime.connect (errorRaised, [this] (const juce::String& message)
                      { showError (message); });
}

CompositionPanel::~CompositionPanel()
{
    // The retired buttons are freed directly below, so a pending deletion is dropped first. Timer
    // and connections go next, so no callback reaches the panel while its buttons are being
    // destroyed.
    cancelPendingUpdate();
    stopTimer();
    lifetime.clear();
    binding.stopFollowing();
    buttonBinding.clear();
    for (auto& button : layerButtons)
        button->removeComponentListener (this);
    layerButtons.clear();
    retiredButtons.clear();
    addLayerButton.removeListener (this);
    // JUCE requires that a component lets go of its look and feel before that object is deleted,
    // and lookAndFeel goes with the members right after this body.
    setLookAndFeel (nullptr);
}

bool CompositionPanel::isCustomLayout() const
{
    return editedScene.scene.layout.get() == -1;
}

//==============================================================================
void CompositionPanel::activeChanged (bool on)
{
    // Done for both values, so that switching on starts from a clean binding and switching off
    // ends the updates. The rows themselves stay as they were until the next bind.
    binding.stopFollowing();
    if (!on)
        return;
    // Left while the key still names the earlier switcher, as the builder that owns the
    // edited scene leaves it.
    binding.followKeyLeaving (
        deviceKey, [] {},
        [this] (BaseSessionInfo::UID key)
        { bindToDevice (key); });
}

void CompositionPanel::bindToDevice (BaseSessionInfo::UID key)
{
    // With no device there is nothing to look up, and the panel keeps its last content.
    if (key == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (key);
    auto& scene = editedScene.scene;

    binding.connect (editedScene.index.changed, [this] (int)
                     { editedSceneChanged(); });
    // Media buttons are named on the switcher too; their labels follow like the inputs'.
    for (auto& input : info.videoInputs)
        binding.connect (input.name.changed, [this] (const juce::String&)
                         { updateLayerLabels(); });
    for (auto& media : info.mediaFiles)
        binding.connect (media.name.changed, [this] (const juce::String&)
                         { updateLayerLabels(); });
    // The rectangle names come from the layout list, which may arrive after the scene.
    binding.connect (info.layoutsChanged, [this]
                     { rebuildLayerButtons(); });

    binding.connect (scene.layout.changed, [this] (int layout)
                     { layoutChanged (layout); });
    binding.connect (editedScene.selectedLayer.changed, [this] (int selected)
                     { selectedLayerChanged (selected); });
    // A connection reports later changes only, so the present layout and selection are applied by
    // hand.
    layoutChanged (scene.layout.get());
    selectedLayerChanged (editedScene.selectedLayer.get());

    for (auto& layer : scene.layers)
    {
        // A layer whose index becomes -1, or stops being -1, loses or gains its row, hence a full
        // rebuild. The other three properties affect only the row's text.
        binding.connect (layer.index.changed, [this] (int)
                         { rebuildLayerButtons(); });
        binding.connect (layer.name.changed, [this] (const juce::String&)
                         { updateLayerLabels(); });
        binding.connect (layer.source.changed, [this] (MultiLayerSource::Type)
                         { updateLayerLabels(); });
        binding.connect (layer.sourceFile.changed, [this] (const juce::String&)
                         { updateLayerLabels(); });
    }
    editedSceneChanged();
}

void CompositionPanel::editedSceneChanged()
{
    // A selection is a layer number of the scene that was shown before, and would point at an
    // unrelated layer in the new one.
    editedScene.selectedLayer.set (-1);
    rebuildLayerButtons();
}

void CompositionPanel::layoutChanged (int layout)
{
    const bool custom = layout == -1;
    // The fixed layouts show label, divider and selector, the custom one shows the add button
    // instead. These flags come before the rebuild because the height computed at its end reads
    // them.
    layoutLabel.setVisible (!custom);
    divider->setVisible (!custom);
    layoutSelector->setVisible (!custom);
    addLayerButton.setVisible (custom);
    if (!custom)
        editedScene.selectedLayer.set (-1);
    for (auto& button : layerButtons)
        button->layoutChanged (layout);
    rebuildLayerButtons();
    updatePreferredHeight();
}

void CompositionPanel::selectedLayerChanged (int selected)
{
    // Only the custom layout of a stored scene shows a selection.
    const bool shows = isCustomLayout() && editedScene.index.get() != -1;
    // Compared with the layer number, not with the row's position, since unused layers have no
    // row.
    for (auto& button : layerButtons)
        button->selected.set (shows && selected == button->getLayerIndex());
}

void CompositionPanel::rebuildLayerButtons()
{
    // Disconnected before the old buttons are put aside, so a retired button that still finishes
    // its mouse handling can no longer reach the panel through these signals.
    buttonBinding.clear();
    layerList.removeAllChildren();
    for (auto& button : layerButtons)
    {
        button->removeComponentListener (this);
        // Moving the pointer keeps the button alive: one of its own methods may be further up the
        // call stack. The emptied entries are cleared just below.
        retiredButtons.push_back (std::move (button));
    }
    layerButtons.clear();
    if (!retiredButtons.empty())
        triggerAsyncUpdate();

    auto& scene = editedScene.scene;
    const int index = editedScene.index.get();
    const int layout = scene.layout.get();
    // Counted ahead of the loop because each button is given the total when it is made.
    const int used = (int)std::count_if (scene.layers.begin(), scene.layers.end(), [] (const ZantorInfo::LayerInfo& l)
                                         { return l.index.get() != -1; });

    juce::StringArray names;
    if (index == -1 || layout != -1)
    {
        names = composition::rectangleNames (session.findZantorLayouts (deviceKey.get()), layout);
        // A stored scene lists its layers from the top of the picture down.
        if (index != -1)
            std::reverse (names.begin(), names.end());
    }

    // p is the layer's number in the scene, and the callbacks capture it rather than the row.
    // names[p] yields an empty string past the end of the list, as in the custom layout of a
    // stored scene, where no names are collected.
    for (int p = 0; p < ZantorInfo::numLayers; ++p)
    {
        if (scene.layers[(size_t)p].index.get() == -1)
            continue;
        auto button = std::make_unique<LayerButton> (names[p], juce::Colour (accentColour), editsEnabled, scene.layout, dragger, constrainer, used, p);
        auto* b = button.get();
        buttonBinding.connect (b->changeSourceClicked, [this, p]
                               { openSourceSelector (p); });
        buttonBinding.connect (b->deleteClicked, [this, p]
                               { removeLayer (p); });
        buttonBinding.connect (b->fileDropped, [this, p] (const juce::String& name)
                               { setLayerMediaFile (p, name); });
        // The property also changes when a drag begins; the move is worked out only when it ends.
        buttonBinding.connect (b->dragging.changed, [this, p] (bool on)
                               { if (! on) finishLayerDrag (p); });
        buttonBinding.connect (b->entered, [this, p]
                               { editedScene.hoveredLayer.set (p); });
        buttonBinding.connect (b->exited, [this]
                               { editedScene.hoveredLayer.set (-1); });
        // The raw pointer is held by the callback of the very button it points to, so it cannot
        // outlive it.
        b->onClick = [this, p, b]
        { layerClicked (p, b->wasRightClick()); };
        layerList.addAndMakeVisible (*b);
        layerButtons.push_back (std::move (button));
    }

    const int count = (int)layerButtons.size();
    for (int n = 0; n < count; ++n)
    {
        // In a fixed layout of a stored scene the rows run backwards, matching the reversed names.
        // With rectangles A, B, C and three used layers, layer 0 is named C and gets slot 2, while
        // layer 2 is named A and gets slot 0, so the list reads A, B, C downwards. Otherwise slots
        // follow the layer numbers.
        layerButtons[(size_t)n]->order.set (index != -1 && layout != -1 ? count - 1 - n : n);
        layerButtons[(size_t)n]->addComponentListener (this);
    }
    bordersPanel->setVisible (index != -1);

    // The new buttons start unselected, without text and without bounds. These calls supply all
    // three, the bounds through resized at the end of updatePreferredHeight.
    selectedLayerChanged (editedScene.selectedLayer.get());
    updateLayerLabels();
    updateAddButton();
    updatePreferredHeight();
}

void CompositionPanel::handleAsyncUpdate()
{
    retiredButtons.clear();
}

void CompositionPanel::updateLayerLabels()
{
    const auto& info = session.getZantorInfo (deviceKey.get());
    for (auto& button : layerButtons)
    {
        const auto& layer = editedScene.scene.layers[(size_t)button->getLayerIndex()];
        const auto text = describeSource (info, layer.source.get(), layer.sourceFile.get());
        // A layer without a describable source still gets a visible text.
        button->label.set (text.isEmpty() ? juce::String ("-") : text);
    }
}

void CompositionPanel::updateAddButton()
{
    // Each used layer has one button, so the number of buttons is the number of used layers, and a
    // fifth one disables adding.
    const bool enabled = editsEnabled.get() && layerButtons.size() < 5;
    addLayerButton.setEnabled (enabled);
    addLayerButton.setAlpha (enabled ? 1.0f : 0.5f);
}

void CompositionPanel::updatePreferredHeight()
{
    // isVisible gives a component's own flag, so the sum holds even while the panel is off screen.
    // The figures mirror resized plus some margin. A fixed layout with two layers and borders
    // needs 28 + 1 + 75 + 66 + 22 + 76 = 268, of which resized fills the first 250.
    int height = layoutLabel.isVisible() ? 28 : 9;
    if (divider->isVisible())
        height += 1;
    if (layoutSelector->isVisible())
        height += 75;
    if (addLayerButton.isVisible())
        height += composition::rowPitch;
    height += (int)layerButtons.size() * composition::rowPitch + 22;
    if (bordersPanel->isVisible())
        height += composition::bordersHeight;
    preferredHeight.set (height);
    resized();
}

//==============================================================================
void CompositionPanel::editsEnabledChanged (bool enabled)
{
    updateAddButton();
    if (enabled)
    {
        stopTimer();
        return;
    }
    // The time is taken here and not in lockEdits, so the lock expires whoever cleared the
    // property. Polling every 50 ms means it ends at the first tick that finds 500 ms gone, not at
    // the exact moment.
    lockedAtMs = clock.monotonicMs();
    startTimer (50);
}

void CompositionPanel::lockEdits()
{
    editsEnabled.set (false);
}

void CompositionPanel::releaseEditLockIfDue()
{
    if (!editsEnabled.get() && clock.monotonicMs() - lockedAtMs >= editLockMs)
        editsEnabled.set (true);
}

void CompositionPanel::timerCallback()
{
    releaseEditLockIfDue();
}

void CompositionPanel::buttonClicked (juce::Button* button)
{
    if (button != &addLayerButton)
        return;
    editedScene.scene.addLayer();
    lockEdits();
}

void CompositionPanel::layerClicked (int p, bool rightButton)
{
    // In the custom layout a left click just selects and a right click also opens the source menu.
    // In a fixed layout either button opens the menu.
    if (isCustomLayout())
    {
        editedScene.selectedLayer.set (p);
        if (rightButton)
            openSourceSelector (p);
        return;
    }
    openSourceSelector (p);
}

CompositionPanel::LayerButton* CompositionPanel::findButtonOfLayer (int layer) const
{
    // A search is needed because positions and layer numbers differ once a layer is unused: with
    // layers 0 and 2 in use, layer 2 sits at position 1. Returns null for a layer without a row.
    for (const auto& button : layerButtons)
        if (button->getLayerIndex() == layer)
            return button.get();
    return nullptr;
}

void CompositionPanel::openSourceSelector (int p)
{
    if (auto* button = findButtonOfLayer (p))
        layerSourceSelector->show (*button, editedScene.index.get(), p);
}

void CompositionPanel::layerSourceMenuShown (bool shown)
{
    // In a fixed layout the layer whose menu is open is highlighted meanwhile.
    if (isCustomLayout())
        return;
    // Closing the menu resets the selection to none. The custom layout returned above, so there a
    // selection made by clicking survives the menu.
    editedScene.selectedLayer.set (shown ? layerSourceSelector->layerIndex : -1);
}

void CompositionPanel::removeLayer (int p)
{
    // Cleared before the request, so the selection does not go on naming a layer that is about to
    // vanish.
    if (editedScene.selectedLayer.get() == p)
        editedScene.selectedLayer.set (-1);
    editedScene.scene.deleteLayer (p);
    lockEdits();
}

void CompositionPanel::setLayerMediaFile (int p, const juce::String& fileName)
{
    if (p < 0 || p >= ZantorInfo::numLayers)
        return;
    const auto error = checkOneVideoClipPerScene (session.getZantorInfo (deviceKey.get()), MultiLayerSource::mediaFile, fileName,
                                                  editedScene.index.get(), p);
    // A refused file leaves the layer's source untouched; the rows are rebuilt when the message is
    // dismissed.
    if (error.isNotEmpty())
    {
        errorRaised (error);
        return;
    }
    auto& layer = editedScene.scene.layers[(size_t)p];
    // Both properties trigger a label update, and the one after the file name is set produces the
    // final text.
    layer.source.set (MultiLayerSource::mediaFile);
    layer.sourceFile.set (fileName);
}

void CompositionPanel::showError (const juce::String& message)
{
    auto icon = ZantorTitleBarIcons::fromSvgText (composition::warningSvg);
    // The dialogue can still be open when the panel is destroyed, so its callback checks a pointer
    // that turns null then.
    juce::Component::SafePointer<CompositionPanel> self (this);
    dialogues.showDialogue (
        message, juce::translate ("DISMISS"), {}, [self]
        {
            // Restores a button text a refused drop left behind.
            if (self != nullptr)
                self->rebuildLayerButtons(); },
        {}, juce::Colour (accentColour), juce::Colour (accentColour), std::move (icon), {54, 47});
}

//==============================================================================
void CompositionPanel::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // The panel listens to every row, and the resized call at the end moves the others, which
    // brings this method back in. Those calls stop here because their rows are not being dragged.
    auto* dragged = dynamic_cast<LayerButton*> (&component);
    if (dragged == nullptr || !dragged->dragging.get())
        return;
    const int b = dragged->getY();
    // The previous position gives the direction of travel. It is -1 at the start of a drag, so a
    // first move to a top of 0 or more counts as downwards.
    const int c = lastDragY;
    lastDragY = b;
    const bool up = b < c;

    // Upwards a button takes another's place once its top rises above that one's bottom,
    // downwards once its bottom passes the other's top.
    std::map<int, size_t> slots;
    for (size_t i = 0; i < layerButtons.size(); ++i)
    {
        const auto& button = *layerButtons[i];
        const bool isDragged = &button == dragged;
        // The dragged row uses its leading edge and the others the edge facing it. Dragged up from
        // slot 2 to a top of 65, it has key 65 against 66, the bottom of the row in slot 1, and
        // takes that slot.
        int key = up != isDragged ? button.getBottom() : button.getY();
        // A map holds one entry per key, so a tie would drop a row. The resting rows lie 33 apart,
        // so one pixel aside is free, and it is shifted in the direction of travel.
        if (slots.count (key) != 0)
            key += up ? -1 : 1;
        slots[key] = i;
    }
    int slot = 0;
    for (const auto& [key, i] : slots)
        layerButtons[i]->order.set (slot++);
    resized();
}

void CompositionPanel::finishLayerDrag (int p)
{
    // Reset so that the next drag does not take its direction from where this one ended.
    lastDragY = -1;
    editedScene.selectedLayer.set (-1);
    auto* dragged = findButtonOfLayer (p);
    if (dragged == nullptr)
        return;

    std::map<int, int> byY;
    for (const auto& button : layerButtons)
        if (button.get() != dragged)
            byY[button->getY()] = button->getLayerIndex();
    int key = dragged->getY();
    // Level with another row, the dragged one ranks just after it instead of replacing its entry.
    if (byY.count (key) != 0)
        ++key;
    byY[key] = p;

    int rank = 0;
    for (const auto& [y, layer] : byY)
    {
        if (layer == p && y == key)
            break;
        ++rank;
    }
    // The rank is a place in the list; the layer holding it now is where the dragged one goes.
    const int to = rank < (int)layerButtons.size() ? layerButtons[(size_t)rank]->getLayerIndex() : p;
    if (to != p)
    {
        editedScene.scene.moveLayer ({p, to});
        lockEdits();
        return;
    }
    // Nothing to request, so the row, no longer marked as dragging, snaps from where it was
    // dropped into its slot.
    resized();
}

//==============================================================================
void CompositionPanel::resized()
{
    const int w = std::max (0, getWidth() - 2);
    int y = 0;
    if (layoutLabel.isVisible())
    {
        layoutLabel.setBounds (0, y, w, 19);
        y += 19;
    }
    if (divider->isVisible())
    {
        divider->setBounds (0, y, w, 1);
        y += 1;
    }
    if (layoutSelector->isVisible())
    {
        layoutSelector->setBounds (0, y + 12, w, 63);
        y += 75;
    }
    if (addLayerButton.isVisible())
    {
        addLayerButton.setBounds (0, y + 9, w, composition::rowHeight);
        y += composition::rowPitch;
    }
    const int n = (int)layerButtons.size();
    // Row bounds are relative to layerList, not to the panel. The dragged row is skipped, or it
    // would jump from under the mouse each time the others make room.
    for (auto& button : layerButtons)
        if (!button->dragging.get())
            button->setBounds (0, button->order.get() * composition::rowPitch + composition::rowTop, w, composition::rowHeight);
    layerList.setBounds (0, y, w, n * composition::rowPitch);
    y += n * composition::rowPitch;
    if (bordersPanel->isVisible())
        bordersPanel->setBounds (0, y + 13, w, composition::bordersHeight);
    // Each minimum is at least the row's own size, which makes the constrainer keep a dragged row
    // wholly inside the list. As the list is exactly as wide as a row, it can move only up and
    // down.
    constrainer.setMinimumOnscreenAmounts (n * composition::rowPitch, w, n * composition::rowPitch, w);
}
