/*
 * Builds the scene editing screen and keeps its edit copies of a scene, input, media file and
 * overlay in step with the device that deviceUID names. One number on the device,
 * sceneBuilderSelection, says what is edited: scenes count from 0, inputs from -65, media files
 * from -1065, overlays from -2065, and -1 is nothing. A pad click writes that number; its change
 * signal then refills the copies, marks the pad and picks the view in updateVideoMode. The view in
 * turn drives the setup dialogue, the pad colours and the pad settings button. Entering inspect
 * mode or the overlay page stores the selection in the shared savedSelection, and leaving puts it
 * back.
 */
#include "ui/switcher/ZantorSceneBuilderComponent.h"

#include "core/Session.h"
#include "switcher/ZantorLayouts.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FillComponent.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/ZantorTitleBarIcons.h"
#include "ui/switcher/panels/RecStreamViewPanel.h"
#include "ui/switcher/settings/ZantorShowButton.h"

#include <algorithm>

namespace
{
// Pictures held in the program, drawn for it.
constexpr const char* sceneBuilderGearSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="17" viewBox="0 0 16 17">
<path d="M6.6 0H9.4L9.8 2.3L11.6 3.3L13.8 2.5L15.2 4.9L13.4 6.4V8.6L15.2 10.1L13.8 12.5L11.6 11.7L9.8 12.7L9.4 15H6.6L6.2 12.7L4.4 11.7L2.2 12.5L0.8 10.1L2.6 8.6V6.4L0.8 4.9L2.2 2.5L4.4 3.3L6.2 2.3ZM8 5A2.5 2.5 0 1 0 8 10A2.5 2.5 0 1 0 8 5Z" fill="#FFFFFF"/>
</svg>)";
constexpr const char* sceneBuilderLayoutSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="55" height="25" viewBox="0 0 55 25">
<rect x="1" y="1" width="53" height="23" fill="none" stroke="#FFFFFF" stroke-width="2"/>
<rect x="30" y="5" width="20" height="12" fill="#FFFFFF"/>
</svg>)";
constexpr const char* sceneBuilderKeyingSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="55" height="35" viewBox="0 0 55 35">
<rect x="1" y="1" width="53" height="33" fill="none" stroke="#1FEF81" stroke-width="2"/>
<circle cx="27.5" cy="17.5" r="9" fill="#1FEF81"/>
</svg>)";

std::unique_ptr<juce::Drawable> sceneBuilderPicture (const char* svg)
{
    return ZantorTitleBarIcons::fromSvgText (svg);
}

// A layer with index -1 is unused, so one layer with another index is enough to make the scene
// count as stored.
bool sceneHasLayers (ZantorInfo::SceneInfo& scene)
{
    return std::any_of (scene.layers.begin(), scene.layers.end(), [] (ZantorInfo::LayerInfo& layer)
                        { return layer.index.get() != -1; });
}

/** Puts a freshly made record's values into `copy` through its properties' signals. */
template <typename Record, typename Link>
void resetToDefaults (Record& copy, Link link)
{
    Record fresh;
    // Declared after `fresh`, so the binding is destroyed before the record it links from.
    RecordBinding temporary;
    temporary.linkWith ([&] (auto* connections)
                        { link (fresh, copy, connections); });
}
} // namespace

ZantorSceneBuilderComponent::ZantorSceneBuilderComponent (Session& s, Property_Base<BaseSessionInfo::UID>& uid, juce::PropertySet& settingsStore,
                                                          Property_Base<bool>& showWindowOpen, DirectoryChooser& chooser)
    : session (s)
    , deviceUID (uid)
{
    // Made first because the media library and the control panel keep using the dialogues they are
    // given here. In the same way, pads has to exist before the three pad buttons and the control
    // panel, which take its properties.
    dialogues = std::make_unique<ZantorDialogues>();
    showButton = createShowButton (session, deviceUID, getZantorFont (1.0f));
    mediaLibrary = std::make_unique<MediaLibraryPanel> (session, deviceUID, *dialogues, settingsStore, chooser);
    recStreamView = std::make_unique<RecStreamViewPanel> (session, deviceUID);
    preview = std::make_unique<VideoPanel> (session, deviceUID, editScene, editOverlay, editMedia, uiVideoMode);
    pads = std::make_unique<PadsPanel> (session, deviceUID);
    separator = std::make_unique<FillComponent> (juce::Colour (0xFF6C6C6C), FillComponent::rectangle);
    pageButton = makeZantorPadButton (session, deviceUID, pads->padColour, pads->selectedPadId, pads->hoveredPadId, 108);
    cutButton = makeZantorPadButton (session, deviceUID, pads->padColour, pads->selectedPadId, pads->hoveredPadId, 105);
    autoButton = makeZantorPadButton (session, deviceUID, pads->padColour, pads->selectedPadId, pads->hoveredPadId, 106);
    controlPanel = std::make_unique<ControlPanel> (session, deviceUID, editScene, editInput, editMedia, editOverlay, uiVideoMode, pads->moveMode, inspectMode,
                                                   pads->assignMedia, *dialogues);
    transitions = std::make_unique<TransitionsPanel> (session, deviceUID);

    padSettingsButton = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::ellipseShape);
    if (auto gear = sceneBuilderPicture (sceneBuilderGearSvg))
    {
        gear->replaceColour (juce::Colours::white, juce::Colours::black);
        padSettingsButton->setImages (gear.get());
    }
    padSettingsButton->setColours (juce::Colour (0xFFB7B7B7), juce::Colour (0xFFB7B7B7), juce::Colour (0x00000000), juce::Colour (0x00000000));
    padSettingsButton->setOpaque (false);
    padSettingsButton->setSize (29, 29);
    // Lets mouseEnter and mouseExit below hear the pointer reach or leave the button, so that its
    // visibility is worked out again. False leaves out events of the button's own children.
    padSettingsButton->addMouseListener (this, false);
    padSettingsButton->onClick = [this]
    { onPadSettingsButtonClicked(); };

    // The same eye as the preview pad's.
    inspectIcon = createPadIcon (108);
    if (inspectIcon != nullptr)
        inspectIcon->replaceColour (juce::Colours::black, juce::Colour (0xFF1FEF81));

    disconnectedOverlay = std::make_unique<DisconnectedOverlay>();
    dimmer = makeFillComponent (juce::Colours::black.withAlpha (0.8f));

    setOpaque (true);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (*showButton);
    addAndMakeVisible (*mediaLibrary);
    mediaLibrary->active.set (true);
    addAndMakeVisible (*recStreamView);
    addAndMakeVisible (*preview);
    addAndMakeVisible (*controlPanel);
    addAndMakeVisible (*transitions);
    addAndMakeVisible (*pads);
    addAndMakeVisible (*separator);
    addAndMakeVisible (*pageButton);
    addAndMakeVisible (*cutButton);
    addAndMakeVisible (*autoButton);
    // From here on the children start hidden. They are also added last, so that the dialogues, the
    // disconnected overlay and the dimmer lie above the panels when they are shown.
    addChildComponent (*padSettingsButton);
    addChildComponent (*dialogues);
    addChildComponent (*disconnectedOverlay);
    addChildComponent (*dimmer);

    showingWatch = std::make_unique<ShowingWatch> (*this, [this]
                                                   { followShowing(); });

    // The version and the renderer have to be set before attachTo, which starts the context with
    // them.
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    openGLContext.setRenderer (this);
    openGLContext.attachTo (*this);
    // Drawn when something changes: a child's repaint, or a picture of the preview stream.
    openGLContext.setContinuousRepainting (false);
    // With continuous repainting off, a new picture in the preview would not be drawn until some
    // component repaints, so the preview asks for a frame itself.
    preview->getPreview().setRepaintRequest ([this]
                                             { openGLContext.triggerRepaint(); });

    preview->active.set (true);
    deviceUID.linkTo (mediaLibrary->deviceUID);
    // Tells the destructor that there is a connection to undone from deviceUID, which this
    // component does not own.
    mediaLibraryLinked = true;

    // The old switcher is left while the key still names it: the edit copies are reset
    // and the view mode cleared before anything hears of the next one.
    binding.followKeyChangesLeaving (
        deviceUID, [this]
        { onDeviceAboutToChange(); },
        [this] (BaseSessionInfo::UID key)
        { onDeviceChanged (key); });
    lifetime.connect (uiVideoMode.aboutToChange, [this] (UIVideoModeType mode)
                      { onVideoModeAboutToChange (mode); });
    lifetime.connect (uiVideoMode.changed, [this] (UIVideoModeType mode)
                      { onVideoModeChanged (mode); });
    // The clicked pad is counted from 0, while selectedPadId and hoveredPadId count from 1.
    lifetime.connect (pads->scenePadClicked, [this] (uint64_t pad)
                      { onPadClicked ((int)pad); });
    lifetime.connect (pads->inputPadClicked, [this] (uint64_t input)
                      { onInputPadSelected (input); });
    lifetime.connect (pads->assignMedia, [this] (const std::pair<int, juce::String>& assignment)
                      { onAssignMedia (assignment.first, assignment.second); });
    lifetime.connect (pads->padRenamed, [this] (int index, const juce::String& name)
                      { onPadRenamed (index, name); });
    lifetime.connect (pads->mediaButtonMode.changed, [this] (bool shown)
                      { onMediaPageChanged (shown); });
    lifetime.connect (pads->overlayButtonMode.changed, [this] (bool shown)
                      { onOverlayPageChanged (shown); });
    lifetime.connect (pads->moveMode.changed, [this] (bool)
                      { updatePadColours(); });
    lifetime.connect (pads->hoveredPadId.changed, [this] (int)
                      { updatePadSettingsButton(); });
    // Selecting or dropping a media file can change the view by itself, as updateVideoMode falls
    // back to this index when nothing of higher rank applies.
    lifetime.connect (editMedia.index.changed, [this] (int)
                      { updateVideoMode(); });
    lifetime.connect (editOverlay.index.changed, [this] (int)
                      { updateVideoMode(); });
    lifetime.connect (inspectMode.changed, [this] (bool on)
                      { onInspectModeChanged (on); });
    const auto followDimming = [this] (bool open)
    { dimmer->setVisible (open); };
    lifetime.connect (showButton->windowShown.changed, followDimming);
    lifetime.connect (showWindowOpen.changed, followDimming);

    // Comes last because it runs resized(), which places the children and needs them to exist.
    setSize (1323, 720);
}

// Keeps a tooltip window only while this component is on screen. showingWatch calls it when that
// may have changed, so it has to cope with being called again in the same state.
void ZantorSceneBuilderComponent::followShowing()
{
    if (!isShowing())
    {
        tooltipWindow.reset();
        return;
    }
    // Already showing with a window in place: keep it rather than restart its delay.
    if (tooltipWindow != nullptr)
        return;
    // Made without a parent and then added as a hidden child, so tips appear inside this
    // component. The tip waits 700 ms, and the window lets clicks through to what it covers.
    tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, 700);
    tooltipWindow->setInterceptsMouseClicks (false, false);
    addChildComponent (*tooltipWindow);
}

ZantorSceneBuilderComponent::~ZantorSceneBuilderComponent()
{
    // Teardown goes from the sources of calls to the objects they use. The watch goes first, so
    // that followShowing can't create a new tooltip window halfway through.
    showingWatch.reset();
    tooltipWindow.reset();
    // deviceUID lives on after this component, so a connection left in place would call into the
    // destroyed media library at the next change.
    if (mediaLibraryLinked)
        deviceUID.changed.disconnect (&Property_Base<BaseSessionInfo::UID>::forceSet, &mediaLibrary->deviceUID);
    preview->getPreview().setRepaintRequest ({});
    // Detaching runs openGLContextClosing, which calls into the preview, so the preview must still
    // be alive here. The repaint request is dropped before it because it captures the context.
    openGLContext.detach();
    // The connected lambdas use the panels, so the connections end before the first panel is
    // destroyed.
    lifetime.clear();
    binding.stopFollowing();
    copyBinding.clear();
    padSettingsButton->removeMouseListener (this);
    // Users go before what they refer to: the control panel and the pad buttons before pads, and
    // the media library and the control panel before the dialogues.
    dimmer.reset();
    disconnectedOverlay.reset();
    inspectIcon.reset();
    padSettingsButton.reset();
    transitions.reset();
    controlPanel.reset();
    autoButton.reset();
    cutButton.reset();
    pageButton.reset();
    separator.reset();
    pads.reset();
    preview.reset();
    recStreamView.reset();
    mediaLibrary.reset();
    showButton.reset();
    dialogues.reset();
}

// Looks the record up by the current key on each call, so the result follows a change of device.
// Check hasDevice() before calling.
ZantorInfo& ZantorSceneBuilderComponent::device() const
{
    return session.getZantorInfo (deviceUID.get());
}

// Gives 0 without a device, which callers can't tell from a device whose mode is 0.
int ZantorSceneBuilderComponent::buttonMode() const
{
    return hasDevice() ? static_cast<int> (device().uiButtonMode.get()) : 0;
}

int ZantorSceneBuilderComponent::currentSelection() const
{
    return hasDevice() ? device().sceneBuilderSelection.get() : -1;
}

// Writes the selection to the device and leaves the edit copies alone; they follow when the change
// signal reaches onSelectionChanged. With `evenIfUnchanged` the signal is sent for an equal value
// too, which reloads the copies of the item already selected.
void ZantorSceneBuilderComponent::setSelection (int value, bool evenIfUnchanged)
{
    if (!hasDevice())
        return;
    if (evenIfUnchanged)
        device().sceneBuilderSelection.forceSet (value);
    else
        device().sceneBuilderSelection.set (value);
}

bool ZantorSceneBuilderComponent::editingStoredScene() const
{
    // A selected scene without layers is a new one: it is filled from the layouts.
    const int index = editScene.index.get();
    // The range is tested before the cast: index -1, meaning no scene, would otherwise become a
    // huge array index. The layers are read from the device's scene rather than the edit copy, so
    // filling the copy from a layout does not make a new scene count as stored.
    return index >= 0 && index < ZantorInfo::numScenes && hasDevice() && sceneHasLayers (device().scenes[(size_t)index]);
}

// Kinds other than 105 and 106 fall back to the page button.
ZantorPadButton& ZantorSceneBuilderComponent::getPadButton (int kind)
{
    return kind == 105 ? *cutButton : kind == 106 ? *autoButton
                                                  : *pageButton;
}

//==============================================================================
void ZantorSceneBuilderComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    dialogues->setBounds (0, 0, w, h);
    disconnectedOverlay->setBounds (0, 0, w, h);
    dimmer->setBounds (0, 0, w, h);

    // Strips are cut off `area` one after another, so the order of the cuts is the layout. At 1323
    // pixels wide, the margins leave 1289, the library and its gap 1030, and the right column and
    // its gap 768, which gives the preview 768 by 432, a 16:9 picture. The std::min calls keep a
    // cut from exceeding what is left in a small window.
    auto area = getLocalBounds();
    area.removeFromLeft (std::min (area.getWidth(), 17));
    area.removeFromRight (std::min (area.getWidth(), 17));
    // Cut before the top and bottom margins, so the library takes the full height of the window.
    mediaLibrary->setBounds (area.removeFromLeft (std::min (area.getWidth(), 229)));
    area.removeFromLeft (std::min (area.getWidth(), 30));
    const int rightWidth = std::min (area.getWidth(), 232);
    area.removeFromTop (std::min (area.getHeight(), 27));
    area.removeFromBottom (std::min (area.getHeight(), 27));

    const auto top = area.removeFromTop (std::min (area.getHeight(), 55));
    const auto statusColumn = top.withTrimmedLeft (std::max (0, top.getWidth() - 232));
    // Centred on the status column although it is taller than the strip: 66 pixels on 55 start 5
    // pixels above it, as (55 - 66) / 2 is cut to -5, and end 6 below.
    recStreamView->setBounds (statusColumn.getX() + (statusColumn.getWidth() - 232) / 2, statusColumn.getY() + (statusColumn.getHeight() - 66) / 2, 232, 66);
    showButton->setTopLeftPosition (top.getPosition());
    area.removeFromTop (std::min (area.getHeight(), 17));

    auto right = area.removeFromRight (rightWidth);
    // Taken from the bottom before the control panel gets the rest, so a lower window shrinks the
    // control panel first.
    transitions->setBounds (right.removeFromBottom (std::min (right.getHeight(), 46)));
    right.removeFromBottom (std::min (right.getHeight(), 4));
    controlPanel->setBounds (right);
    area.removeFromRight (std::min (area.getWidth(), 30));

    preview->setBounds (area.removeFromTop (std::min (area.getHeight(), 432)));
    area.removeFromTop (std::min (area.getHeight(), 17));
    auto row = area.removeFromTop (std::min (area.getHeight(), 143));
    pads->setBounds (row.removeFromLeft (std::min (row.getWidth(), 636)));
    row.removeFromLeft (std::min (row.getWidth(), 14));
    separator->setBounds (row.removeFromLeft (std::min (row.getWidth(), 2)));
    row.removeFromLeft (std::min (row.getWidth(), 14));
    // Three buttons of 44 pixels and two gaps of 5 need 142 of the row's 143 pixels.
    pageButton->setBounds (row.removeFromTop (std::min (row.getHeight(), 44)));
    row.removeFromTop (std::min (row.getHeight(), 5));
    autoButton->setBounds (row.removeFromTop (std::min (row.getHeight(), 44)));
    row.removeFromTop (std::min (row.getHeight(), 5));
    cutButton->setBounds (row.removeFromTop (std::min (row.getHeight(), 44)));
}

// The preview counts as "PVW" in a switching mode other than 0 and also while inspecting, whatever
// the switching mode. paint() picks the dot's colour by comparing this text, so changing the
// wording here changes the dot as well.
juce::String ZantorSceneBuilderComponent::getPreviewLabel() const
{
    return switchingModeValue != 0 || inspectMode.get() ? "PVW" : "PGM";
}

void ZantorSceneBuilderComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF383838));
    const int w = getWidth();
    // Repeats the margin of 27 and the strip height of 55 from resized(); the two have to be
    // changed together.
    const int rowHeight = std::min (getHeight() - 27, 55);
    // The 279 pixels are the right margin of 17, the right column of 232 and the gap of 30, so the
    // label ends where the preview does.
    const juce::Rectangle<int> labelBox (w - 279 - 55, 27, 55, rowHeight);
    const auto label = getPreviewLabel();
    const bool pvw = label == "PVW";

    g.setFont (getZantorFontWithPointHeight (24.0f));
    g.setColour (juce::Colour (0xFF878787));
    g.drawText (label, labelBox, juce::Justification::centred, true);

    const juce::Rectangle<int> dotColumn (labelBox.getX() - 10 - 9, 27, 9, rowHeight);
    g.setColour (pvw ? juce::Colour (0xFF1FEF81) : juce::Colour (0xFFFF0055));
    g.fillEllipse (dotColumn.withSizeKeepingCentre (9, 9).toFloat());

    if (!inspectMode.get())
        return;
    const juce::Colour green (0xFF1FEF81);
    g.setColour (green);
    const juce::Rectangle<int> inspectBox (dotColumn.getX() - 18 - 100, 27, 100, rowHeight);
    g.drawText (juce::translate ("INSPECT"), inspectBox, juce::Justification::centred, true);
    if (inspectIcon != nullptr)
        inspectIcon->drawWithin (g, juce::Rectangle<float> (static_cast<float> (inspectBox.getX() - 10 - 25), static_cast<float> (27 + (rowHeight - 16) / 2), 25.0f, 16.0f),
                                 juce::RectanglePlacement::centred, 1.0f);
    // The frame is 3 pixels thick and drawn inside a rectangle 6 pixels larger on each side, which
    // leaves 3 pixels free between it and the preview. It lies outside the preview's bounds, so
    // this component has to be repainted when inspect mode changes.
    g.drawRect (preview->getBounds().expanded (6), 3);
}

void ZantorSceneBuilderComponent::mouseEnter (const juce::MouseEvent& e)
{
    // This component also receives its own mouse events here, so the source is checked first.
    if (e.eventComponent == padSettingsButton.get())
        updatePadSettingsButton();
}

void ZantorSceneBuilderComponent::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent == padSettingsButton.get())
        updatePadSettingsButton();
}

// This and the two callbacks below run on the OpenGL context's render thread, not the message
// thread, so they just pass the call on to the preview and touch no other component.
void ZantorSceneBuilderComponent::newOpenGLContextCreated()
{
    preview->getPreview().newOpenGLContextCreated();
}

void ZantorSceneBuilderComponent::renderOpenGL()
{
    preview->getPreview().renderOpenGL();
}

void ZantorSceneBuilderComponent::openGLContextClosing()
{
    preview->getPreview().openGLContextClosing();
}

//==============================================================================
void ZantorSceneBuilderComponent::onDeviceAboutToChange()
{
    clearEditCopies();
    // Leaving a setup view this way also hides its dialogue, through onVideoModeAboutToChange.
    uiVideoMode.set (noView);
}

// Connects to the new device's properties, then runs the handlers once by hand, because a
// connection reports later changes and not the present value. With the empty key there is nothing
// to connect, and the disconnected overlay covers the screen.
void ZantorSceneBuilderComponent::onDeviceChanged (BaseSessionInfo::UID key)
{
    dialogues->setVisible (false);
    if (key != emptySessionKey)
    {
        auto& info = session.getZantorInfo (key);
        binding.connect (info.unsavedScene.changed, [this] (bool)
                         { updateVideoMode(); });
        binding.connect (info.uiButtonMode.changed, [this] (eButtonMode mode)
                         { onButtonModeChanged (static_cast<int> (mode)); });
        binding.connect (info.menuSelected.changed, [this] (const juce::String&)
                         { updateVideoMode(); });
        binding.connect (info.sceneBuilderSelection.changed, [this] (int value)
                         { onSelectionChanged (value); });
        binding.connect (info.switchingMode.changed, [this] (ZantorInfo::SwitchingModeType mode)
                         { onSwitchingModeChanged (static_cast<int> (mode)); });
        binding.connect (info.device.pipLayoutType.changed, [this] (int)
                         { applyPipLayout(); });
        binding.connect (info.device.pipLayoutElements.changed, [this] (const std::map<int32_t, ZantorInfo::PipLayoutElement>&)
                         { applyPipLayoutElements(); });
        binding.connect (info.pgmOverlay.changed, [this] (int overlay)
                         { onProgramOverlayChanged (overlay); });
        binding.connect (info.pvwScene.changed, [this] (int scene)
                         { onPreviewSceneChanged (scene); });

        // The button mode goes first since it decides inspect mode, which onPreviewSceneChanged
        // reads at the end of this sequence. The pip layout needs no call of its own here, as
        // onSelectionChanged applies it.
        onButtonModeChanged (static_cast<int> (info.uiButtonMode.get()));
        onSelectionChanged (info.sceneBuilderSelection.get());
        onSwitchingModeChanged (static_cast<int> (info.switchingMode.get()));
        onProgramOverlayChanged (info.pgmOverlay.get());
        onPreviewSceneChanged (info.pvwScene.get());
    }
    disconnectedOverlay->setVisible (key == emptySessionKey);
}

void ZantorSceneBuilderComponent::onVideoModeAboutToChange (UIVideoModeType newMode)
{
    const auto current = uiVideoMode.get();
    // Hides the dialogue when setup ends. A switch between scene and keying setup leaves it up, as
    // onVideoModeChanged then fills it anew.
    if ((current == sceneSetup || current == keyingSetup) && newMode != sceneSetup && newMode != keyingSetup)
        dialogues->setVisible (false);
}

void ZantorSceneBuilderComponent::onVideoModeChanged (UIVideoModeType mode)
{
    if (mode == sceneSetup || mode == keyingSetup)
    {
        const bool scene = mode == sceneSetup;
        // Index of the device button that "CANCEL SETUP" presses: 103 for scene setup, 104 for
        // keying setup.
        const int button = scene ? 103 : 104;
        auto icon = sceneBuilderPicture (scene ? sceneBuilderLayoutSvg : sceneBuilderKeyingSvg);
        dialogues->showDialogue (
            scene ? "SCENE SETUP IS ACTIVE ON YOUR\n ZANTOR DEVICE." : "KEYING SETUP IS ACTIVE ON YOUR\n ZANTOR DEVICE.", "CANCEL SETUP", {},
            [this, button]
            {
                // This runs when the user answers, and the device may have gone by then.
                if (!hasDevice())
                    return;
                auto& pressed = device().buttons[(size_t)button].pressed;
                // A press and its release, sent as two changes, make one full click of the button.
                pressed.set (true);
                pressed.set (false);
            },
            [] {}, juce::Colour (0xFFFF0055), juce::Colour (0x00000000), std::move (icon), {54, scene ? 25 : 35});
    }
    updatePadSettingsButton();
    updatePadColours();
}

//==============================================================================
void ZantorSceneBuilderComponent::clearEditCopies()
{
    pads->selectedPadId.set (-1);
    // Ends the link to the device's record first, so that the record can't change a copy while its
    // defaults go in.
    copyBinding.clear();
    resetToDefaults (editInput, [] (auto& a, auto& b, auto* c)
                     { ZantorInfo::linkVideoInput (a, b, c); });

    // The flag makes applyPipLayout leave the scene alone while it is only partly reset. The
    // earlier value is put back instead of false, in case a caller is copying already.
    const bool wasCopying = editScene.copying;
    editScene.copying = true;
    resetToDefaults (editScene.scene, [] (auto& a, auto& b, auto* c)
                     { ZantorInfo::linkScene (a, b, c); });
    editScene.index.set (-1);
    editScene.selectedLayer.set (-1);
    editScene.hoveredLayer.set (-1);
    editScene.copying = wasCopying;

    resetToDefaults (editMedia.media, [] (auto& a, auto& b, auto* c)
                     { ZantorInfo::linkMediaFile (a, b, c); });
    editMedia.index.set (-1);
}

// Turns a selection number into linked edit copies and a marked pad. Scenes are accepted on
// neither the media nor the overlay page, media files and overlays just on their own page, and
// inputs on any page. For example, -65 is input 0 on pad 8, -1065 is media file 0 on pad 1, and
// -2065 is overlay 0 on pad 1.
void ZantorSceneBuilderComponent::selectItem (int value)
{
    clearEditCopies();
    if (!hasDevice())
        return;
    auto& info = device();
    const bool mediaShown = pads->mediaButtonMode.get();
    const bool overlayShown = pads->overlayButtonMode.get();
    int pad = -1;

    if (value + 65 >= 0 && value + 65 < ZantorInfo::numVideoInputs)
    {
        copyBinding.linkWith ([&] (auto* c)
                              { ZantorInfo::linkVideoInput (info.videoInputs[(size_t)(value + 65)], editInput, c); });
        pad = value + 73;
    }
    else if (value >= 0 && value < ZantorInfo::numScenes && !mediaShown && !overlayShown)
    {
        // Held over both the index change and the linking, so that a layout signal arriving in
        // between can't overwrite the scene being loaded.
        editScene.copying = true;
        editScene.index.set (value);
        auto& scene = info.scenes[(size_t)value];
        // A scene without layers isn't linked: its copy keeps the defaults, and onSelectionChanged
        // then fills it from the layout.
        if (sceneHasLayers (scene))
            copyBinding.linkWith ([&] (auto* c)
                                  { ZantorInfo::linkScene (scene, editScene.scene, c); });
        pads->selectedPadId.set (value + 1);
        // Has to be cleared before returning, or the applyPipLayout call that follows in
        // onSelectionChanged would do nothing.
        editScene.copying = false;
        return;
    }
    else if (value + 1065 >= 0 && value + 1065 < ZantorInfo::numMediaFiles && mediaShown)
    {
        editMedia.index.set (value + 1065);
        copyBinding.linkWith ([&] (auto* c)
                              { ZantorInfo::linkMediaFile (info.mediaFiles[(size_t)(value + 1065)], editMedia.media, c); });
        pad = value + 1065 + 1;
    }
    else if (value + 2065 >= 0 && value + 2065 < ZantorInfo::numOverlayFiles && overlayShown)
    {
        editOverlay.index.set (value + 2065);
        // A newly selected overlay starts out of placing mode, whatever the last one was in.
        editOverlay.placing.set (false);
        copyBinding.linkWith ([&] (auto* c)
                              { ZantorInfo::linkOverlayFile (info.overlayFiles[(size_t)(value + 2065)], editOverlay.overlay, c); });
        pad = value + 2065 + 1;
    }
    else
    {
        // Nothing matches, as with -1: the pad mark stays at the -1 that clearEditCopies set.
        return;
    }
    pads->selectedPadId.set (pad);
}

// The order matters: selectItem sets the media index that updateVideoMode reads, and the layout
// steps need the scene index to tell a stored scene from a new one. The elements come after the
// layout, which switches unused layers off.
void ZantorSceneBuilderComponent::onSelectionChanged (int value)
{
    pads->moveMode.set (false);
    selectItem (value);
    updateVideoMode();
    applyPipLayout();
    applyPipLayoutElements();
}

// Works out the view afresh from the device and the pad pages, with no memory of the view before.
// It can therefore be called after any change, in any order, and a view set directly elsewhere
// lasts until the next call.
void ZantorSceneBuilderComponent::updateVideoMode()
{
    const int mode = buttonMode();
    const int selection = currentSelection();
    const bool mediaShown = pads->mediaButtonMode.get();
    const bool overlayShown = pads->overlayButtonMode.get();
    // The same number selects no scene while the media or overlay page is open, as the pads then
    // stand for files.
    const bool sceneSelected = selection >= 0 && selection < ZantorInfo::numScenes && !mediaShown && !overlayShown;
    const bool inputSelected = selection + 65 >= 0 && selection + 65 < ZantorInfo::numVideoInputs;
    const bool sceneWithLayers = sceneSelected && hasDevice() && sceneHasLayers (device().scenes[(size_t)selection]);
    const auto menu = hasDevice() ? device().menuSelected.get() : juce::String();
    const bool unsaved = hasDevice() && device().unsavedScene.get();

    UIVideoModeType view = noView;
    // The first match wins, so the order ranks the views. With mode 8 the setup view shows
    // whatever is selected, and an empty scene hides even the fade-to-black menu. Selection -1
    // still gives the scene view if there is an unsaved scene and the mode is 0.
    if (mode == 6 || mode == 8 || mode == 9)
        view = sceneSetup;
    else if (sceneSelected && !sceneWithLayers)
        view = emptyScene;
    else if (menu == "menuFadeToBlackMode")
        view = fadeToBlack;
    else if (sceneWithLayers || (selection == -1 && unsaved && mode == 0) || menu == "menuSavedScene")
        view = sceneView;
    else if (menu == "menuChromaKeyGreenSelect" || menu == "menuKeyingPopOver")
        view = keyingSetup;
    else if (inputSelected)
        view = inputView;
    else if (editMedia.index.get() != -1)
        view = mediaView;
    else if (overlayShown)
        view = overlayView;
    uiVideoMode.set (view);
}

void ZantorSceneBuilderComponent::onButtonModeChanged (int mode)
{
    // Modes 12 to 15 are the inspecting ones; 14 and 15 act on the media and overlay pages in
    // onPadClicked, like 4 and 5 outside it.
    inspectMode.set (mode >= 12 && mode <= 15);
    updateVideoMode();
}

// Sets the selection aside while inspecting. With scene 3 selected, switching on stores 3 and
// writes -1, after which onPreviewSceneChanged moves the selection along with the preview;
// switching off writes 3 back.
void ZantorSceneBuilderComponent::onInspectModeChanged (bool on)
{
    if (on)
    {
        savedSelection = currentSelection();
        setSelection (-1);
    }
    else
    {
        // Forced, because the preview may have brought the selection to the same number already,
        // and the copies should be reloaded all the same.
        setSelection (savedSelection, true);
        savedSelection = -1;
    }
    updateVideoMode();
    repaint();
}

void ZantorSceneBuilderComponent::onPreviewSceneChanged (int scene)
{
    // Outside inspect mode the selection belongs to the user, and a new preview scene leaves it
    // alone.
    if (inspectMode.get())
        setSelection (scene);
}

void ZantorSceneBuilderComponent::onProgramOverlayChanged (int overlay)
{
    // -1 means no overlay is on the program, and the selection stays. Otherwise overlay 0 becomes
    // selection -2065, overlay 1 -2064 and so on.
    if (overlay != -1)
        setSelection (overlay - 2065);
}

void ZantorSceneBuilderComponent::onSwitchingModeChanged (int mode)
{
    switchingModeValue = mode;
    repaint();
}

void ZantorSceneBuilderComponent::onPadClicked (int pad)
{
    // Read once up front, since setSelection can clear moveMode through onSelectionChanged before
    // the last test below.
    const bool moving = pads->moveMode.get();
    if (inspectMode.get() && !moving)
        return;
    if (!hasDevice())
        return;
    auto& info = device();
    const int mode = buttonMode();
    // Handles a click on a scene, media or overlay pad alike; `offset` turns the pad into a
    // selection number. While moving, with item 2 edited, a click on pad 5 sends {2, 5}, and a
    // click on pad 2 itself just selects it again. Without moving, pad 5 on the media page selects
    // 5 - 1065 = -1060.
    const auto handle = [&] (int editedIndex, RecordSignal<std::pair<int, int>>& move, int offset)
    {
        if (moving && pad != editedIndex)
            move ({editedIndex, pad});
        else
            setSelection (pad - offset, true);
        // One click ends the move, whether or not the item went anywhere.
        if (moving)
            pads->moveMode.set (false);
    };
    if (mode == 4 || mode == 14)
        handle (editMedia.index.get(), info.moveMediaFile, 1065);
    else if (mode == 5 || mode == 15)
        handle (editOverlay.index.get(), info.moveOverlayFile, 2065);
    else
        handle (editScene.index.get(), info.moveScene, 0);
}

void ZantorSceneBuilderComponent::onInputPadSelected (uint64_t input)
{
    // Compared as an unsigned 64-bit number before the cast, so a value too large for int can't
    // turn into a valid input. Input 0 becomes selection -65.
    if (!inspectMode.get() && input < (uint64_t)ZantorInfo::numVideoInputs)
        setSelection (static_cast<int> (input) - 65);
}

void ZantorSceneBuilderComponent::onMediaPageChanged (bool)
{
    if (inspectMode.get())
        return;
    editMedia.index.set (-1);
    // The selection number stays the same but means something else on the new page, so it is run
    // through again: scene 2, for example, is dropped when the media page opens and loaded when it
    // closes.
    onSelectionChanged (currentSelection());
    updatePadSettingsButton();
}

void ZantorSceneBuilderComponent::onOverlayPageChanged (bool shown)
{
    // savedSelection also holds the selection for onInspectModeChanged, so a page change during
    // inspection must not overwrite it.
    if (inspectMode.get())
        return;
    editOverlay.index.set (-1);
    if (shown)
        savedSelection = currentSelection();
    // The flag still holds the state before this change. Opening the page with scene 2 selected
    // stores 2 and skips this block; closing it after overlay -2063 was picked finds the
    // difference and selects 2 again.
    if (overlayPageShown)
    {
        if (savedSelection != currentSelection())
            setSelection (savedSelection);
        savedSelection = -1;
    }
    overlayPageShown = shown;
    updatePadSettingsButton();
}

void ZantorSceneBuilderComponent::onPadRenamed (int index, const juce::String& name)
{
    if (!hasDevice())
        return;
    // Names go to the device for media files in mode 4 and overlays in mode 5; in other modes the
    // new name is dropped.
    const int mode = buttonMode();
    if (mode == 4)
        device().renameMediaFileRequested ({index, name});
    else if (mode == 5)
        device().renameOverlayFileRequested ({index, name});
}

void ZantorSceneBuilderComponent::onAssignMedia (int index, const juce::String& file)
{
    // A drop with nothing selected comes as index -1: never a slot of its own.
    if (!hasDevice() || index < 0 || index >= PadsPanel::numPads)
        return;
    // The open page decides which kind of slot gets the file, so a drop in another mode does
    // nothing.
    const int mode = buttonMode();
    if (mode == 4)
        device().mediaFileCommand ({index, file});
    else if (mode == 5)
        device().overlayFileCommand ({index, file});
}

// Fills a new scene from the device's chosen layout. A stored scene keeps its own layers, and a
// scene in the middle of being copied is left alone.
void ZantorSceneBuilderComponent::applyPipLayout()
{
    if (editScene.copying || editingStoredScene() || !hasDevice())
        return;
    auto& info = device();
    const int type = info.device.pipLayoutType.get();
    editScene.scene.layout.set (type);

    // The layout type counts through the groups as if they were one list. With groups of four and
    // three layouts, type 5 is the second layout of the second group.
    int position = 0;
    const ZantorLayouts::Layout* layout = nullptr;
    for (const auto& group : session.findZantorLayouts (deviceUID.get()).layoutGroups)
        for (const auto& candidate : group.layouts)
            if (position++ == type)
                layout = &candidate;
    // A type beyond the last layout changes just the layout number and leaves the layers as they
    // were.
    if (layout == nullptr)
        return;

    size_t j = 0;
    for (; j < layout->rectangles.size() && j < (size_t)ZantorInfo::numLayers; ++j)
    {
        const auto& r = layout->rectangles[j];
        // The layout places the layer's picture: that is the output rectangle.
        const auto transform = ZantorInfo::TransformInfo{}.withOutputRect ({r.left, r.top,
                                                                            static_cast<int> (static_cast<float> (r.cropR - r.cropL) * r.scale),
                                                                            static_cast<int> (static_cast<float> (r.cropB - r.cropT) * r.scale)});
        // The size is the cropped part times the scale, cut to whole pixels: a crop from 480 to
        // 1440 at scale 0.5 gives a width of 480.
        editScene.scene.layers[j].transform.set (transform);
        editScene.scene.layers[j].index.set (static_cast<int> (j));
    }
    // Layers the layout has no rectangle for are marked unused, which clears those left by a
    // larger layout.
    for (; j < (size_t)ZantorInfo::numLayers; ++j)
        editScene.scene.layers[j].index.set (-1);
}

// Puts the device's layout elements into the new scene's layers and marks those layers as used,
// even where applyPipLayout has just switched them off. Layers without an element keep what they
// have.
void ZantorSceneBuilderComponent::applyPipLayoutElements()
{
    if (editingStoredScene() || !hasDevice())
        return;
    for (const auto& [key, element] : device().device.pipLayoutElements.get())
    {
        // The keys come from the device's map, so they are checked before one is used as an array
        // index.
        if (key < 0 || key >= ZantorInfo::numLayers)
            continue;
        auto& layer = editScene.scene.layers[(size_t)key];
        layer.index.set (key);
        layer.source.set (static_cast<MultiLayerSource::Type> (element.value));
        // The element's text is its source (an input or media number, or a file).
        layer.sourceFile.set (element.text);
    }
}

void ZantorSceneBuilderComponent::updatePadColours()
{
    const auto view = uiVideoMode.get();
    if (view == sceneSetup || view == keyingSetup)
    {
        // During setup on the device the pads are greyed out, and this takes precedence over the
        // move colours.
        pads->padColour.set (juce::Colour (0xFF575757));
        for (auto& colour : pads->sceneColours)
            colour.set (juce::Colour (0xFF575757));
        return;
    }
    pads->padColour.set (juce::Colour (0x00000000));
    const bool moving = pads->moveMode.get();
    // Counted from 0 like `i` below, so it names the pad of the item being moved on the open page.
    const int moved = pads->mediaButtonMode.get() ? editMedia.index.get() : pads->overlayButtonMode.get() ? editOverlay.index.get()
                                                                                                          : editScene.index.get();
    // Outside a move the pads get a transparent colour. While moving item 2, pad 2 turns green and
    // the others, the possible targets, yellow.
    for (int i = 0; i < PadsPanel::numPads; ++i)
        pads->sceneColours[(size_t)i].set (!moving ? juce::Colour (0x00000000) : i == moved ? juce::Colour (0xFF1FEF81)
                                                                                            : juce::Colour (0xFFFFDF37));
}

// Decides whether the small settings button shows, and on which pad. It stays hidden throughout
// move mode.
void ZantorSceneBuilderComponent::updatePadSettingsButton()
{
    bool show = false;
    // Starts from where the button is, so it stays put when the pointer is on it or no pad is
    // hovered.
    auto position = padSettingsButton->getBounds().getCentre();
    if (!pads->moveMode.get())
    {
        bool pointerOnButton = false;
        for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        {
            auto* under = source.getComponentUnderMouse();
            // A touch source counts only while it is dragging, since it has no pointer resting on
            // the button between touches.
            if (under != nullptr && (under == padSettingsButton.get() || padSettingsButton->isParentOf (under)) && (source.isMouse() || source.isDragging()))
                pointerOnButton = true;
        }
        // Tested before the hovered pad, so the button doesn't vanish from under the pointer when
        // that moves from the pad onto it.
        if (pointerOnButton)
        {
            show = true;
        }
        else if (const int h = pads->hoveredPadId.get(); h != -1)
        {
            // Remembered for the click, as hoveredPadId may have gone back to -1 by the time the
            // button is pressed.
            hoveredPad = h;
            const auto padsPosition = pads->getPosition();
            if (h >= 1 && h <= PadsPanel::numPads && hasDevice())
            {
                // On the media page just .WAV files, in either letter case, have the button, and
                // on the overlay page the slots that hold a file. Scene pads don't get one.
                if (pads->mediaButtonMode.get())
                    show = device().mediaFiles[(size_t)h - 1].filePath.get().endsWithIgnoreCase (".WAV");
                else if (pads->overlayButtonMode.get())
                    show = device().overlayFiles[(size_t)h - 1].filePath.get().isNotEmpty();
                // Centres the button on the pads' top edge, at a step of 74 pixels with 5 more for
                // each pad after the second: pad 1 gives 74, pad 2 148 and pad 3 222 + 5 = 227.
                position = padsPosition + juce::Point<int> (h * 74 + std::max (h - 2, 0) * 5, 0);
            }
            else if (h == PadsPanel::fadeToBlackPad)
            {
                show = true;
                position = padsPosition + juce::Point<int> (543, 74);
            }
        }
    }
    padSettingsButton->setBounds (juce::Rectangle<int> (29, 29).withCentre (position));
    padSettingsButton->setVisible (show);
}

void ZantorSceneBuilderComponent::onPadSettingsButtonClicked()
{
    // Acts like a click on the pad itself, with the number brought from counting from 1 to
    // counting from 0.
    if (hoveredPad >= 1 && hoveredPad <= PadsPanel::numPads)
        onPadClicked (hoveredPad - 1);
    else if (hoveredPad == PadsPanel::fadeToBlackPad)
        uiVideoMode.set (fadeToBlack);
}
