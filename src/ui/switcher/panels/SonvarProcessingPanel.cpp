/*
 * Edits the sound processing of one audio input on the followed switcher, choosing between a
 * simple view, a single processor, a grid of tiles or nothing. Device and input are followed in
 * turn: deviceChanged stores the key, bindSource links the input's settings to the processor
 * panels, and unbindSource undoes the choice before the next one. Gestures write to the model or
 * to selectedType, and the callbacks update the controls from there. refresh decides the view from
 * the bound input, the hosted device and the selection, so it has to run after a change to one of
 * these.
 */
#include "ui/switcher/panels/SonvarProcessingPanel.h"

#include "core/CorvanePropertyEngine.h"
#include "core/Session.h"
#include "transport/hid/SupportedModels.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/USBHostingPanels.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"
#include "ui/switcher/panels/AudioSourceButtons.h"

#include <algorithm>

namespace
{
// Held in boundIndex while no input is bound.
constexpr int noInput = 27;
const juce::Colour toggleOnColour{0xffbdff00};

const std::vector<SonvarProcessingType> allProcessors{highPassProcessing, deesserProcessing, noiseGateProcessing, compressorProcessing,
                                                      eqProcessing, exciterProcessing, panningProcessing};

// Only these two inputs can carry a hosted USB device, whose product id then decides which
// processors are offered.
bool isHostingInput (int index)
{
    return index == 23 || index == 24;
}

void setUpLabel (juce::Label& label, const char* text)
{
    label.setText (TRANS (text), juce::dontSendNotification);
    label.setFont (getZantorFontWithPointHeight (16.0f));
    label.setJustificationType (juce::Justification::centredRight);
}

/** Links a processor panel's block member by member with the input's block of the model:
    the panel takes the model's values now, then a change on either side reaches the other.
    The panel's block leads the link, whose lead is force-set from the other side: a write
    to the model then reaches the switcher once, not a second time through the panel. */
template <typename Block>
void linkPanelBlock (Block& model, Block& panel, RecordBinding& binding)
{
    property_detail::forEachMemberPair (model, panel, [&binding] (auto& m, auto& p)
                                        {
                                            p.set (m.get());
                                            binding.link (p, m); });
}

std::unique_ptr<juce::Drawable> makeWordMark()
{
    // The processing brand's 61 x 8 word mark.
    return makeSvgDrawable ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"61\" height=\"8\" viewBox=\"0 0 61 8\">"
                            "<path d=\"M0 0 H7 V2 H2 V3 H7 V8 H0 V6 H5 V5 H0 Z M9 0 H16 V8 H9 Z M11 2 V6 H14 V2 Z M18 0 H25 V8 H23 V2 H20 V8 H18 Z "
                            "M27 0 H29 L31 6 L33 0 H35 L32 8 H30 Z M37 0 H44 V8 H42 V5 H39 V8 H37 Z M39 2 V3 H42 V2 Z M46 0 H53 V5 H51 L53 8 H51 "
                            "L49 5 H48 V8 H46 Z M48 2 V3 H51 V2 Z M55 0 H61 V2 H57 V8 H55 Z\" fill=\"#C0D42F\"/></svg>");
}
} // namespace

// The first match wins, so a model with the full feature gets the normal processors even if a
// later test would match as well. The order inside a list matters too: refresh selects the first
// entry when the advanced view has nothing valid selected.
std::vector<SonvarProcessingType> hostedProcessingTypes (uint16_t pid)
{
    // The hosted microphones with processing of their own offer its three switches; the
    // one whose processing the switcher edits in full offers those three processors.
    if (modelHas (pid, ModelFeature::hostedFullProcessing))
        return {noiseGateProcessing, compressorProcessing, exciterProcessing};
    if (CorvanePropertyEngine::hasOwnProcessing (pid))
        return {hostedNoiseGateProcessing, hostedCompressorProcessing, hostedExciterProcessing};
    if (modelHas (pid, ModelFeature::hostedNoProcessing))
        return {noProcessing};
    return allProcessors;
}

bool hostedDeviceHidesProcessing (uint16_t pid)
{
    return pid == switcherHostedHalvexId || pid == switcherHostedBriskoId;
}

// Type 3 gives 70, 75, 70 and on; type 14 gives the same numbers but off, through the test below
// the switch; type 12 matches neither and gets the last line, 75, 80, 70 and off.
ProcessingResetValues processingResetValuesFor (int inputType)
{
    switch (inputType)
    {
    case 1:
    case 2:
    case 4:
    case 6:
    case 9:
    case 10:
        return {75, 80, 70, true};
    case 3:
    case 5:
    case 7:
    case 8:
        return {70, 75, 70, true};
    default:
        break;
    }
    if (inputType == 11 || inputType >= 13)
        return {70, 75, 70, false};
    // None (-1, or anything below), line-in (0) and 12.
    return {75, 80, 70, false};
}

// ---------------------------------------------------------------------------------------------

SonvarProcessingPanel::SonvarProcessingPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<ZantorInfo::AudioSourceType>& source,
                                              Property_Base<bool>& keepOpenFlag, ZantorDialogues& d)
    : session (s)
    , deviceUid (key)
    , sourceIndex (source)
    , keepOverlayOpen (keepOpenFlag)
    , dialogues (d)
    , logo (makeWordMark())
    , powerToggle (makeToggleWithHold())
    , dspPanel (getZantorFontWithPointHeight (1.0f))
    , hpfPanel (getZantorFontWithPointHeight (1.0f))
    , deesserPanel (getZantorFontWithPointHeight (1.0f))
    , noiseGatePanel (getZantorFontWithPointHeight (1.0f))
    , compressorPanel (getZantorFontWithPointHeight (1.0f))
    , eqPanel (getZantorFontWithPointHeight (1.0f))
    , exciterPanel (getZantorFontWithPointHeight (1.0f))
    , panningPanel (getZantorFontWithPointHeight (1.0f))
    , activeToggle (makeToggleWithHold())
    , advancedToggle (makeToggleWithHold())
    , confirmation (*this, s, [this]
                    { return boundKey; })
{
    setUpLabel (processingLabel, "PROCESSING");
    setUpLabel (activeLabel, "ACTIVE");
    setUpLabel (advancedLabel, "ADVANCED");

    // The tiles in chain order (each type's before its panel in the look of the grid), then
    // the hosted device's four.
    auto& hpfTile = makeTile (highPassProcessing, makeProcessingTileIcon (0), 5);
    auto& deesserTile = makeTile (deesserProcessing, makeProcessingTileIcon (1), 5);
    auto& gateTile = makeTile (noiseGateProcessing, makeProcessingTileIcon (2), 3);
    auto& compTile = makeTile (compressorProcessing, makeProcessingTileIcon (3), 3);
    auto& eqTile = makeTile (eqProcessing, makeProcessingTileIcon (4), 7);
    auto& exciterA = makeTile (exciterProcessing, makeProcessingTileIcon (5), 5);
    auto& exciterB = makeTile (exciterProcessing, makeProcessingTileIcon (5, true), 5);
    auto& panTile = makeTile (panningProcessing, makeProcessingTileIcon (6), 3);
    auto& hostedGate = makeTile (hostedNoiseGateProcessing, makeProcessingTileIcon (2), 3);
    auto& hostedComp = makeTile (hostedCompressorProcessing, makeProcessingTileIcon (3), 3);
    auto& hostedExA = makeTile (hostedExciterProcessing, makeProcessingTileIcon (5), 5);
    auto& hostedExB = makeTile (hostedExciterProcessing, makeProcessingTileIcon (5, true), 5);
    // The order in which the grid places the tiles. Each hosted tile stands next to the normal one
    // it replaces; hidden tiles take no room, so either kind ends up in the same place in the
    // chain. The exciter has two tiles, which makes eight for the seven processors.
    chainToggles = {&hpfTile, &deesserTile, &gateTile, &hostedGate, &compTile, &hostedComp, &eqTile, &exciterA, &hostedExA, &exciterB, &hostedExB, &panTile};

    for (auto* t : {powerToggle.get(), activeToggle.get(), advancedToggle.get()})
        t->onColour = toggleOnColour;

    addChildComponent (dspPanel);
    for (int t = 0; t <= 6; ++t)
        addChildComponent (*getProcessorPanel (t));
    // Above the processor panels, which fill the whole area, so they stay clickable.
    addAndMakeVisible (*powerToggle);
    addAndMakeVisible (processingLabel);
    for (auto* tile : chainToggles)
        addChildComponent (*tile->toggle);
    addChildComponent (typeSelector);
    addChildComponent (*activeToggle);
    addChildComponent (activeLabel);
    addAndMakeVisible (*advancedToggle);
    addAndMakeVisible (advancedLabel);

    powerToggle->addListener (this);
    advancedToggle->addListener (this);
    // With nothing selected onFlagOf returns null, and the click does nothing.
    activeToggle->onClick = [this]
    {
        if (auto* input = boundInput())
            if (auto* flag = onFlagOf (*input, (int)selectedType.get()))
                flag->set (!flag->get());
    };

    // None of these handlers sets a tile's lit state. They flip the flag in the model, and
    // onProcessorChanged lights the tiles that belong to it, which keeps both exciter tiles alike.
    for (auto* tile : chainToggles)
    {
        const auto type = tile->type;
        if (isProcessorType ((int)type))
        {
            // A click edits the processor, a hold switches it.
            lifetime.connect (tile->toggle->pressed, [this, type]
                              { selectedType.set (type); });
            lifetime.connect (tile->toggle->held, [this, type]
                              {
                                                                              if (auto* input = boundInput())
                                                                                  if (auto* flag = onFlagOf (*input, (int)type))
                                                                                      flag->set (!flag->get()); });
        }
        else
        {
            // A hosted device's tile only switches; a hold does nothing.
            lifetime.connect (tile->toggle->pressed, [this, type]
                              {
                                                                                 if (auto* input = boundInput())
                                                                                     if (auto* flag = onFlagOf (*input, (int)type))
                                                                                         flag->set (!flag->get()); });
        }
    }

    lifetime.connect (active.changed, [this] (bool nowActive)
                      { setActive (nowActive); });
    // Every change of selection rebuilds the view through this connection, including those that
    // refresh makes itself.
    lifetime.connect (selectedType.changed, [this] (ProcessingType)
                      { refresh(); });
}

SonvarProcessingPanel::~SonvarProcessingPanel()
{
    powerToggle->removeListener (this);
    advancedToggle->removeListener (this);
    // The device goes first, so that no change of key can bind a new input while the rest is taken
    // down.
    deviceBinding.stopFollowing();
    // No link into the model may outlive the panel.
    sourceBinding.stopFollowing();
    unbindSource();
    lifetime.clear();
}

SonvarProcessingPanel::ChainTile& SonvarProcessingPanel::makeTile (ProcessingType type, std::unique_ptr<juce::Drawable> icon, int inset)
{
    auto tile = std::make_unique<ChainTile>();
    tile->type = type;
    tile->toggle = makeToggleWithHoldImage (std::move (icon), inset);
    tile->toggle->onColour = toggleOnColour;
    tiles.push_back (std::move (tile));
    // The list owns the tiles through pointers, so this reference and the raw pointers in
    // chainToggles stay valid while the list grows.
    return *tiles.back();
}

// Several loops run over 0 to 6 and use the result without a null test, so the seven processor
// types must keep exactly those values. Other types, such as noProcessing and the hosted ones,
// give null.
SonvarBasePanel* SonvarProcessingPanel::getProcessorPanel (int type)
{
    switch (type)
    {
    case highPassProcessing:
        return &hpfPanel;
    case deesserProcessing:
        return &deesserPanel;
    case noiseGateProcessing:
        return &noiseGatePanel;
    case compressorProcessing:
        return &compressorPanel;
    case eqProcessing:
        return &eqPanel;
    case exciterProcessing:
        return &exciterPanel;
    case panningProcessing:
        return &panningPanel;
    default:
        return nullptr;
    }
}

// A hosted type shares the flag of its normal counterpart, so one change in the model serves both
// tiles. The result is null for a type without a switch, which callers taking the selected type
// have to test.
Property_Base<bool>* SonvarProcessingPanel::onFlagOf (ZantorInfo::AudioSource& input, int type)
{
    switch (type)
    {
    case highPassProcessing:
        return &input.hpf.on;
    case deesserProcessing:
        return &input.deesser.on;
    case noiseGateProcessing:
    case hostedNoiseGateProcessing:
        return &input.gate.on;
    case compressorProcessing:
    case hostedCompressorProcessing:
        return &input.comp.on;
    case eqProcessing:
        return &input.eq.on;
    case exciterProcessing:
    case hostedExciterProcessing:
        return &input.exciter.on;
    case panningProcessing:
        return &input.pan.on;
    default:
        return nullptr;
    }
}

// Looked up from key and index on each call, so no pointer into the model is kept across a change
// of device or input.
ZantorInfo::AudioSource* SonvarProcessingPanel::boundInput()
{
    if (boundKey == emptySessionKey || boundIndex < 0 || boundIndex >= ZantorInfo::numAudioSources)
        return nullptr;
    return &session.getZantorInfo (boundKey).audioSources[(size_t)boundIndex];
}

// ---------------------------------------------------------------------------------------------
// Binding

void SonvarProcessingPanel::setActive (bool nowActive)
{
    deviceBinding.followKeyWhile (nowActive, deviceUid, emptySessionKey, [this] (BaseSessionInfo::UID k)
                                  { deviceChanged (k); });
}

void SonvarProcessingPanel::deviceChanged (BaseSessionInfo::UID key)
{
    // The old switcher's links go before the new switcher's input is bound.
    sourceBinding.stopFollowing();
    unbindSource();
    // Set before the input is followed, since bindSource and boundInput find the switcher through
    // it.
    boundKey = key;
    if (key == emptySessionKey)
    {
        bindSource (noInput);
        return;
    }
    // A change of input unbinds the old one before the new one is bound.
    sourceBinding.followKeyLeaving (
        sourceIndex, [this]
        { unbindSource(); },
        [this] (ZantorInfo::AudioSourceType i)
        { bindSource ((int)i); });
}

void SonvarProcessingPanel::unbindSource()
{
    // Restores the plain input's offer, because setHostedModel may have narrowed the list and
    // bindSource does not widen it again for an input that cannot host a device.
    typeSelector.types.set (allProcessors);
    columns = 4;
    boundIndex = noInput;
}

void SonvarProcessingPanel::bindSource (int index)
{
    if (boundKey == emptySessionKey || index < 0 || index >= ZantorInfo::numAudioSources)
        return;
    // Must be set before boundInput is called, which would otherwise return null here.
    boundIndex = index;
    auto& input = *boundInput();

    linkPanelBlock (input.dsp, dspPanel.settings, sourceBinding);
    linkPanelBlock (input.hpf, hpfPanel.settings, sourceBinding);
    linkPanelBlock (input.deesser, deesserPanel.settings, sourceBinding);
    linkPanelBlock (input.gate, noiseGatePanel.settings, sourceBinding);
    linkPanelBlock (input.comp, compressorPanel.settings, sourceBinding);
    linkPanelBlock (input.eq, eqPanel.settings, sourceBinding);
    linkPanelBlock (input.exciter, exciterPanel.settings, sourceBinding);
    linkPanelBlock (input.pan, panningPanel.settings, sourceBinding);

    panningPanel.isStereo.set (audioSourceChannelCount (index) == 2);

    // The links carry the settings only. The toggles, the tiles and the choice of view hang on
    // these separate connections.
    sourceBinding.connect (input.dsp.processing.changed, [this] (bool on)
                           { onEnabledChanged (on); });
    sourceBinding.connect (input.dsp.advanced.changed, [this] (bool on)
                           { onAdvancedChanged (on); });
    for (int t = 0; t <= 6; ++t)
        sourceBinding.connect (onFlagOf (input, t)->changed, [this, t] (bool on)
                               { onProcessorChanged (t, on); });

    // The connections report later changes only, so the present state is applied by hand.
    // onAdvancedChanged also calls refresh, which is what first shows the right view for this
    // input.
    onEnabledChanged (input.dsp.processing.get());
    onAdvancedChanged (input.dsp.advanced.get());
    for (int t = 0; t <= 6; ++t)
        onProcessorChanged (t, onFlagOf (input, t)->get());

    if (isHostingInput (index))
    {
        // A device can be plugged in or removed while the input stays bound, so its product id is
        // followed as well as read once.
        sourceBinding.connect (input.usbHosting.pid.changed, [this] (uint16_t pid)
                               { setHostedModel (pid); });
        setHostedModel (input.usbHosting.pid.get());
    }
}

void SonvarProcessingPanel::setHostedModel (uint16_t pid)
{
    // The processor selected for the last device may not be offered by this one. Clearing it
    // refreshes while the old list is still in place, and not at all if nothing was selected,
    // hence the explicit refresh after the new list is set.
    if (selectedType.get() != noProcessing)
        selectedType.set (noProcessing);
    columns = 4;
    typeSelector.types.set (hostedProcessingTypes (pid));
    refresh();
}

void SonvarProcessingPanel::onAdvancedChanged (bool advanced)
{
    advancedToggle->setToggleState (advanced, juce::dontSendNotification);
    // The simple view edits no single processor, so leaving the advanced view drops the selection.
    if (!advanced && selectedType.get() != noProcessing)
        selectedType.set (noProcessing);
    refresh();
}

void SonvarProcessingPanel::onProcessorChanged (int type, bool on)
{
    auto mask = typeSelector.onMask.get();
    // One bit per processor: with a mask of 1, switching type 3 on gives 1 | 8 = 9, and switching
    // it off again gives 1. Types 0 to 6 fit into the eight bits.
    mask = (uint8_t)(on ? (mask | (1u << type)) : (mask & ~(1u << type)));
    typeSelector.onMask.set (mask);

    for (auto* tile : chainToggles)
    {
        const int t = (int)tile->type;
        const bool matches = t == type || (type == noiseGateProcessing && t == hostedNoiseGateProcessing) || (type == compressorProcessing && t == hostedCompressorProcessing) || (type == exciterProcessing && t == hostedExciterProcessing);
        if (matches)
            tile->toggle->setToggleState (on, juce::dontSendNotification);
    }
    // The ACTIVE toggle speaks for the selected processor only. It is set without a notification,
    // because a click would run its onClick and flip the flag back.
    if ((int)selectedType.get() == type)
        activeToggle->setToggleState (on, juce::dontSendNotification);
}

void SonvarProcessingPanel::onEnabledChanged (bool enabled)
{
    powerToggle->setToggleState (enabled, juce::dontSendNotification);
    const float alpha = enabled ? 1.0f : 0.5f;
    // The hosted tiles are left out: they stay usable whatever the state of the input's own
    // processing.
    for (auto* tile : chainToggles)
        if (isProcessorType ((int)tile->type))
        {
            tile->toggle->setEnabled (enabled);
            tile->toggle->setAlpha (alpha);
        }
    for (int t = 0; t <= 6; ++t)
    {
        auto* panel = getProcessorPanel (t);
        // The second argument covers the child components, so the knobs inside a panel stop
        // reacting too. The dimmed panel stays visible with its values.
        panel->setInterceptsMouseClicks (enabled, enabled);
        panel->setAlpha (alpha);
    }
}

void SonvarProcessingPanel::refresh()
{
    auto* input = boundInput();
    if (input == nullptr)
        return;

    // Zero stands for no hosted device, both on an ordinary input and on a hosting one with
    // nothing attached; either is then treated as a full input.
    const uint16_t pid = isHostingInput (boundIndex) ? input->usbHosting.pid.get() : (uint16_t)0;
    const bool hosting = pid != 0;
    const bool console = hosting && hostedDeviceHidesProcessing (pid);
    const bool full = !hosting || modelHas (pid, ModelFeature::hostedFullProcessing);
    // The simple view needs an input that can be edited in full and has advanced switched off. Of
    // simple, grid, single and console exactly one is true further down, so two views never
    // overlap.
    const bool simple = !input->dsp.advanced.get() && full && !console;

    dspPanel.active.set (simple);
    dspPanel.setVisible (simple);

    const auto& offered = typeSelector.types.get();
    const auto selected = selectedType.get();
    const auto isOffered = [&offered] (int t)
    { return std::find (offered.begin(), offered.end(), SonvarProcessingType (t)) != offered.end(); };

    if (full && !simple && !offered.empty() && !isOffered ((int)selected))
    {
        // The advanced view always edits a processor: the change refreshes again.
        selectedType.set (offered.front());
        return;
    }

    // At most one processor panel is active, a rule that updateActivePanelLevel relies on.
    for (int t = 0; t <= 6; ++t)
        getProcessorPanel (t)->active.set (!simple && !console && (int)selected == t);

    // A hosted microphone with its own three switches ends here: full is false, so no processor
    // was picked above, and its gate, compressor and two exciter tiles are shown.
    const bool grid = !simple && !console && selected == noProcessing;
    for (auto* tile : chainToggles)
        tile->toggle->setVisible (grid && isOffered ((int)tile->type));

    advancedToggle->setVisible (full);
    advancedLabel.setVisible (full);
    powerToggle->setVisible (full && !console);
    processingLabel.setVisible (full && !console);

    const bool single = !simple && !grid && !console;
    typeSelector.setVisible (single);
    activeToggle->setVisible (single);
    activeLabel.setVisible (single);

    // Read again because the selection may have moved: onProcessorChanged sets the ACTIVE toggle
    // only for the selected type, so it would otherwise still show the previous processor's state.
    for (int t : {0, 1, 3, 2, 4, 5, 6})
        onProcessorChanged (t, onFlagOf (*input, t)->get());
    logoVisible = !console;
    // Only visible tiles are placed, so the layout has to follow each change of visibility, even
    // at the same size.
    resized();
    repaint();
}

// ---------------------------------------------------------------------------------------------
// Gestures

void SonvarProcessingPanel::buttonClicked (juce::Button* button)
{
    auto* input = boundInput();
    if (input == nullptr)
        return;

    if (button == powerToggle.get())
    {
        input->dsp.processing.set (!input->dsp.processing.get());
    }
    else if (button == advancedToggle.get())
    {
        if (!input->dsp.advanced.get())
        {
            input->dsp.advanced.set (true);
            // Clearing the selection makes refresh pick again, so the advanced view opens on the
            // first processor offered.
            selectedType.set (noProcessing);
        }
        else
        {
            // Going back to the simple view discards the detailed settings, so it is asked first.
            // The toggle stays lit meanwhile, as only a change of the model's flag alters it;
            // after CANCEL there is nothing to restore.
            showResetDialogue();
        }
    }
}

void SonvarProcessingPanel::showResetDialogue()
{
    // Set before the prompt appears, since the prompt takes the focus and the overlay would close
    // on losing it.
    keepOverlayOpen.set (true);
    const int askedAbout = boundIndex;
    // The answer acts on the switcher and input asked about, looked up again, or not at all.
    auto onContinue = confirmation.guard ([this, askedAbout] (ZantorInfo& info)
                                          { resetAll (info.audioSources[(size_t)askedAbout]); },
                                          [this]
                                          { return boundIndex; });
    // Either answer hands the overlay its focus-loss close back, once the prompt has gone.
    auto answered = [safe = juce::Component::SafePointer<SonvarProcessingPanel> (this)]
    {
        // Posted to the message loop, so the panel may be gone when it runs; the safe pointer is
        // null in that case.
        juce::MessageManager::callAsync ([safe]
                                         {
                                             if (safe != nullptr)
                                                 safe->releaseOverlayAfterPrompt(); });
    };
    dialogues.showDialogue (
        "ALL PARAMETERS WILL BE RESET.", "CONTINUE", "CANCEL", [onContinue = std::move (onContinue), answered]
        {
            // The reset runs first, while the overlay is still held open.
            onContinue();
            answered(); },
        answered, juce::Colour (0xff1fef81), juce::Colour (0xffff0055));
}

void SonvarProcessingPanel::releaseOverlayAfterPrompt()
{
    // The closing prompt took the focus out of the overlay while it was held open: give it
    // back first, or the overlay would never learn of a later focus loss.
    if (isShowing())
    {
        // The nearest holder that takes the focus itself (the overlay), else whatever here does.
        juce::Component* taker = this;
        for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (c->getWantsKeyboardFocus())
            {
                taker = c;
                break;
            }
        taker->grabKeyboardFocus();
    }
    keepOverlayOpen.set (false);
}

void SonvarProcessingPanel::resetAll (ZantorInfo::AudioSource& input)
{
    input.dsp.advanced.set (false);
    input.resetProcessingToDefaults();
    // Chosen by the input's type and written after the general defaults, so that these values are
    // the ones that remain. An input of type 3 ends with its processing on, a line-in (0) with it
    // off.
    const auto values = processingResetValuesFor ((int)input.type.get());
    input.dsp.depth.set (values.depth);
    input.dsp.sparkle.set (values.sparkle);
    input.dsp.punch.set (values.punch);
    input.dsp.processing.set (values.enabled);
    if (selectedType.get() != noProcessing)
        selectedType.set (noProcessing);
}

// Besides passing on the level, this call is what moves turned knobs into the settings, so it has
// to keep coming while the panel is in use, even for a view without a level display.
void SonvarProcessingPanel::updateActivePanelLevel (float level)
{
    activeLevel = level;
    if (dspPanel.active.get())
    {
        dspPanel.pullRotaryValues();
        return;
    }

    // The first shown processor takes the level; its turned knobs reach the input now.
    for (SonvarBasePanel* panel : std::initializer_list<SonvarBasePanel*>{&compressorPanel, &deesserPanel, &noiseGatePanel, &hpfPanel, &eqPanel,
                                                                          &exciterPanel, &panningPanel})
    {
        // No more than one of these panels is active, so the order of the list does not affect the
        // result.
        if (!panel->active.get())
            continue;
        if (panel == &compressorPanel)
            compressorPanel.level.set (level);
        else if (panel == &noiseGatePanel)
            noiseGatePanel.level.set (level);
        else if (panel == &exciterPanel)
            exciterPanel.level.set (level);
        panel->pullRotaryValues();
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Layout and drawing

void SonvarProcessingPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    for (int t = 0; t <= 6; ++t)
        getProcessorPanel (t)->setBounds (getLocalBounds());

    typeSelector.setBounds (226, 12, 262, 29);
    activeToggle->setBounds (w - 44, 12, 28, 28);
    activeLabel.setBounds (activeToggle->getX() - 5 - 60, 12, 60, 28);

    dspPanel.setBounds (130, 118, juce::jmax (0, juce::jmin (w - 130, 350)), 92);

    const int rowY = h - 18 - 28;
    int x = w - 16 - 28;
    // The bottom row is laid out from the right edge, each step subtracting a gap and the next
    // width. In a panel 600 wide the advanced toggle is at 556, its label at 461, the power toggle
    // at 412 and its label at 287.
    advancedToggle->setBounds (x, rowY, 28, 28);
    x -= 5 + 90;
    advancedLabel.setBounds (x, rowY, 90, 28);
    x -= 21 + 28;
    powerToggle->setBounds (x, rowY, 28, 28);
    x -= 5 + 120;
    processingLabel.setBounds (x, rowY, 120, 28);

    // Comes after the setVisible calls when refresh leads here, as the grid counts visible tiles.
    layoutGrid();
}

void SonvarProcessingPanel::layoutGrid()
{
    constexpr int tile = 68;
    const auto area = getLocalBounds().reduced (80);
    std::vector<ToggleWithHold*> shown;
    for (auto* t : chainToggles)
        if (t->toggle->isVisible())
            shown.push_back (t->toggle.get());
    if (shown.empty())
        return;

    const int perRow = juce::jmax (1, columns);
    // The outer tiles of a full row touch the edges of the area. A panel 600 wide leaves 440, so
    // four tiles get gaps of (440 - 272) / 3 = 56. The lower bound of 1 avoids a division by zero
    // with a single column.
    const int gap = (area.getWidth() - perRow * tile) / juce::jmax (1, perRow - 1);
    const int rows = ((int)shown.size() + perRow - 1) / perRow;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const int row = (int)i / perRow;
        const int column = (int)i % perRow;
        // A shorter last row keeps the same gap and is centred: three tiles are 3 * 68 + 2 * 56 =
        // 316 wide and start at 80 + 62 = 142.
        const int inRow = juce::jmin (perRow, (int)shown.size() - row * perRow);
        const int rowWidth = inRow * tile + (inRow - 1) * gap;
        const int x = area.getX() + (area.getWidth() - rowWidth) / 2 + column * (tile + gap);
        // One row is centred in height. Otherwise the first row goes to the top and each later one
        // to the bottom edge, so the grid has room for two rows, enough for eight tiles in four
        // columns.
        const int y = rows == 1 ? area.getY() + (area.getHeight() - tile) / 2 : (row == 0 ? area.getY() : area.getBottom() - tile);
        shown[i]->setBounds (x, y, tile, tile);
    }
}

void SonvarProcessingPanel::paint (juce::Graphics& g)
{
    if (!logoVisible)
        return;
    // The badge is 164 x 34 at most and shrinks with a small panel, down to nothing but never to a
    // negative size.
    const juce::Rectangle<float> box (12.0f, 10.0f, (float)juce::jmax (0, juce::jmin (getWidth() - 24, 164)),
                                      (float)juce::jmax (0, juce::jmin (getHeight() - 20, 34)));
    g.setColour (juce::Colour (0xff262813));
    g.fillRoundedRectangle (box, 21.0f);
    if (logo != nullptr)
        logo->drawWithin (g, box.reduced (8.0f), juce::RectanglePlacement::centred, 1.0f);
}
