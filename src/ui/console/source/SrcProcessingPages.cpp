/*
 * Runs the processing half of the channel pop-up for the console models. A core shared by the
 * pages holds the mode, the advanced flag and the bound channel record, and links its state to the
 * engine's tone values. The four- and two-channel consoles share a page with processing, effects
 * and presets modes; the streaming console's page has processing alone and listens to its channel
 * directly. A change of the selected channel reaches bindChannel, which replaces the record, and
 * the mode then decides which children are visible. Since pages of several models can hear the
 * same signals, mode changes on the shared page, preset saving and the reset first check that the
 * selected device is of the page's class.
 */
#include "ui/console/source/SrcProcessingPages.h"

#include "transport/hid/SupportedModels.h"
#include "ui/console/source/ConsoleSources.h"

#include "core/DeviceClasses.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/source/ChannelPresetWrites.h"

namespace
{
using namespace console_sources;
// The channel whose record stands in for the selected one while a hosted microphone feeds it; see
// bindChannel.
constexpr int hostedChannel = 9;

bool isHostedMicrophoneType (int type)
{
    return deviceTypeHas (type, ModelFeature::hostedOnConsole);
}

// Sets both states on every call, so passing true also undoes an earlier dimming. Disabling a
// component blocks its children too, which bindChannel uses to lock the whole page.
void setDimmed (juce::Component& c, bool enabled)
{
    c.setEnabled (enabled);
    c.setAlpha (enabled ? 1.0f : 0.4f);
}
} // namespace

//==============================================================================
SrcProcessingCore::SrcProcessingCore (SrcProcessingInputs& inputs, uint32_t pageModel)
    : in (inputs)
    , model (pageModel)
    , bypassRow (inputs.closeColourSelector)
    , basicControls (inputs.closeColourSelector, inputs.engine.tone)
    , advancedControls (inputs.selectedChannel, inputs.processorType, inputs.closeColourSelector, inputs.engine.hostedDeviceType,
                        inputs.engine.processing, inputs.engine.deesser.on, inputs.engine.hpf.on, inputs.engine.eq.on,
                        inputs.engine.pan.on, inputs.engine.sourceIsUsb2Main)
    , advancedToggle (advanced, false)
{
    // The toggle's click writes the engine's property while the pages listen to `advanced`; this
    // link is what joins the two.
    binding.link (in.engine.tone.enabled, bypassRow.active);
    binding.link (in.engine.tone.advanced, advanced);
    binding.connect (in.resetProcessingRequest, [this]
                     { resetChannelProcessing(); });
}

SrcProcessingCore::~SrcProcessingCore()
{
    // The reset handler captures this object, so it is disconnected before any member goes away.
    binding.clear();
}

bool SrcProcessingCore::isActiveModel() const
{
    return in.selectedDevice.get().deviceClass == model;
}

void SrcProcessingCore::resetChannelProcessing()
{
    // The tree serves every console: a page of another model may still hold an earlier
    // console's channel, so only the active model's page resets.
    if (!isActiveModel() || channel == nullptr)
        return;

    // The preset at index 1 serves as the reset state. Without it nothing is written and the
    // channel keeps its settings.
    const auto first = in.presets.get (1);

    if (first == nullptr)
        return;

    const auto preset = first->fxPresetContents.get();
    // The amounts are worked out from the channel as it stands, before the writes below begin to
    // change it.
    const auto amounts = ChannelPresetWrites::amountsFor (in.tree, *channel, preset);

    channel->channelAdvancedProcessing.setAsync (ChannelPresetWrites::flag (preset, 6));
    ChannelPresetWrites::writeParameters (*channel, preset, amounts);
    // A reset also ends a bypass, so the restored values are heard at once.
    channel->channelBypassProcessing.setNow (false);
    channel->channelDepth.setNow (amounts.depth);
    channel->channelSparkle.setNow (amounts.sparkle);
    channel->channelPunch.setNow (amounts.punch);
    channel->channelCurrentFxPreset.setNow (1);
}

void SrcProcessingCore::advancedToggleClicked()
{
    in.closeColourSelector();

    // Switching to advanced takes effect immediately. Switching back only raises a request and
    // leaves the property true here, so the page stays in advanced until the property itself
    // changes.
    if (!in.engine.tone.advanced.get())
        in.engine.tone.advanced.set (true);
    else
        in.disableAdvancedRequest (true);
}

void SrcProcessingCore::setProcessingActive (bool active)
{
    // The controls think in terms of bypass, the engine in terms of active, hence the inversion.
    basicControls.setBypassed (!active);
    advancedControls.setBypassed (!active);
}

//==============================================================================
SrcProcessingHalvexBriskoShared::SrcProcessingHalvexBriskoShared (SrcProcessingInputs& inputs, uint32_t pageModel)
    : core (inputs, pageModel)
    , processingTab (SrcProcMode::Processing, core.mode)
    , effectsTab (SrcProcMode::Effects, core.mode)
    , presetsToggle (core.mode)
    , effectsControls (inputs.tree, inputs.selectedChannel, inputs.effectType, inputs.closeColourSelector)
    , presetSelector (inputs.tree, inputs.selectedChannel, inputs.deletePresetRequest, inputs.deletePresetConfirmed,
                      inputs.showOverwriteDialog, inputs.overwriteRequest, inputs.presets)
    , presetNameBase (juce::translate ("Custom"))
{
    // paint fills nothing but the gap between the bottom buttons, so whatever lies behind the page
    // has to be drawn.
    setOpaque (false);
    auto& in = core.in;

    processingTab.onClick = [this]
    {
        core.in.closeColourSelector();
        core.mode.set (SrcProcMode::Processing);
    };
    effectsTab.onClick = [this]
    {
        core.in.closeColourSelector();
        core.mode.set (SrcProcMode::Effects);
    };
    // Switches between processing and presets. In effects mode a click changes nothing, and
    // applyMode hides the button there anyway.
    presetsToggle.onClick = [this]
    {
        core.in.closeColourSelector();
        if (core.mode.get() == SrcProcMode::Processing)
            core.mode.set (SrcProcMode::Presets);
        else if (core.mode.get() == SrcProcMode::Presets)
            core.mode.set (SrcProcMode::Processing);
    };
    addPresetButton.setDescription (juce::translate ("Add preset"));
    addPresetButton.onClick = [this]
    { addPreset(); };
    core.advancedToggle.addListener (this);
    nimblButton.addListener (this);

    addAndMakeVisible (processingTab);
    addAndMakeVisible (effectsTab);
    addAndMakeVisible (presetsToggle);
    addAndMakeVisible (core.advancedToggle);
    // These are added hidden; applyMode later shows the ones the current mode needs.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&addPresetButton, &nimblButton, &core.bypassRow, &core.basicControls,
                                                                      &core.advancedControls, &effectsControls, &presetSelector})
        addChildComponent (c);
    // The selector is not given the colour selector's close signal as the other controls are, so
    // presses on it and its children are heard here and handled by mouseDown.
    presetSelector.addMouseListener (this, true);

    binding.connect (core.mode.changed, [this] (SrcProcMode m)
                     { setMode (m); });
    binding.connect (core.advanced.changed, [this] (bool)
                     { refreshMode(); });
    binding.connect (in.engine.tone.enabled.changed, [this] (bool a)
                     { setProcessingActive (a); });
    binding.connect (in.savePresetRequest, [this]
                     { addPreset(); });
    binding.connect (in.engine.hostedDeviceType.changed, [this] (int t)
                     { onHostedDeviceTypeChanged (t); });
    // The source decides which record is bound and whether effects exist, so a source change binds
    // again even though the channel number is the same.
    binding.connect (in.engine.sourceIsUsb2Main.changed, [this] (bool)
                     { bindChannel (core.in.selectedChannel.get()); });
    binding.connect (in.engine.selectedSource.changed, [this] (InputSourceType)
                     { bindChannel (core.in.selectedChannel.get()); });
    binding.connect (in.selectedChannel.changed, [this] (int c)
                     { bindChannel (c); });

    // Signals report only later changes, so the present state is applied by hand. The second call
    // ends in bindChannel and thereby binds the first channel too.
    setProcessingActive (in.engine.tone.enabled.get());
    onHostedDeviceTypeChanged (in.engine.hostedDeviceType.get());
}

SrcProcessingHalvexBriskoShared::~SrcProcessingHalvexBriskoShared()
{
    binding.clear();
    presetSelector.removeMouseListener (this);
    core.advancedToggle.removeListener (this);
    nimblButton.removeListener (this);
}

void SrcProcessingHalvexBriskoShared::bindChannel (int index)
{
    // With no channel selected the previous record stays bound.
    if (index < 0)
        return;

    core.channel = std::make_shared<TdSyncTypes::Channel> (core.in.tree, index);

    // A hosted microphone on the main USB 2 source is processed through its own channel. If
    // channel 3 has that source, the record bound is that of channel 9, while the selected channel
    // remains 3.
    if ((int)core.channel->channelInputSource.get() == usb2MainSource && hostedMicrophone)
        core.channel = std::make_shared<TdSyncTypes::Channel> (core.in.tree, hostedChannel);

    if (!effectsAvailable && core.mode.get() == SrcProcMode::Effects)
        core.mode.set (SrcProcMode::Processing);
    else
        core.mode.forceSet (core.mode.get());

    // For the sound pads the page stays in view but is disabled as a whole; any other source
    // enables it again.
    const bool sounds = (int)core.in.engine.selectedSource.get() == soundsSource;
    setDimmed (*this, !sounds);

    updateHostedDeviceRestrictions();
    setMode (core.mode.get());
}

void SrcProcessingHalvexBriskoShared::updateHostedDeviceRestrictions()
{
    // Starts from both buttons enabled, so that the limits of an earlier device or source do not
    // linger.
    setDimmed (core.advancedToggle, true);
    setDimmed (presetsToggle, true);

    if (!core.in.engine.sourceIsUsb2Main.get())
        return;

    const int type = core.in.engine.hostedDeviceType.get();

    // Full processing is tested first because it is the milder case: such a device loses only the
    // presets, while any other hosted microphone loses the advanced toggle as well.
    if (deviceTypeHas (type, ModelFeature::hostedFullProcessing))
    {
        setDimmed (presetsToggle, false);
    }
    else if (isHostedMicrophoneType (type))
    {
        setDimmed (core.advancedToggle, false);
        setDimmed (presetsToggle, false);
    }
}

void SrcProcessingHalvexBriskoShared::onHostedDeviceTypeChanged (int type)
{
    // Must be set before bindChannel, which reads it to choose the record. The two calls in
    // between look redundant but matter when no channel is selected, as bindChannel then returns
    // at once.
    hostedMicrophone = isHostedMicrophoneType (type);
    updateHostedDeviceRestrictions();
    setMode (core.mode.get());
    bindChannel (core.in.selectedChannel.get());
}

void SrcProcessingHalvexBriskoShared::setMode (SrcProcMode m)
{
    if (isActiveModel())
        applyMode (m);
}

void SrcProcessingHalvexBriskoShared::refreshMode()
{
    if (isActiveModel())
        applyMode (core.mode.get());
}

void SrcProcessingHalvexBriskoShared::applyMode (SrcProcMode m)
{
    auto& engine = core.in.engine;
    const int s = (int)engine.selectedSource.get();
    // Sources 7 to 15 have no effects, except the sound pads. Source 6 and source 16 both have
    // them, and so does a negative value, since it is below 6.
    effectsAvailable = s == soundsSource || s <= 6 || s >= 16;
    // The bypass row is withheld in one case: a hosted microphone without full processing, on the
    // main USB 2 source.
    const bool switchAllowed = !(hostedMicrophone && engine.sourceIsUsb2Main.get() && !deviceTypeHas (engine.hostedDeviceType.get(), ModelFeature::hostedFullProcessing));
    const bool processing = m == SrcProcMode::Processing;
    const bool advanced = core.advanced.get();

    core.basicControls.setVisible (processing && !advanced);
    core.advancedControls.setVisible (processing && advanced);
    effectsControls.setVisible (m == SrcProcMode::Effects);
    presetSelector.setVisible (m == SrcProcMode::Presets);
    processingTab.setVisible (m != SrcProcMode::Presets);
    effectsTab.setVisible (m != SrcProcMode::Presets && effectsAvailable);
    presetsToggle.setVisible (processing || m == SrcProcMode::Presets);
    core.advancedToggle.setVisible (processing);
    // Takes the place of the advanced toggle in presets mode; resized gives both the same bounds,
    // so they must not be visible together.
    addPresetButton.setVisible (m == SrcProcMode::Presets);
    nimblButton.setVisible (m == SrcProcMode::Effects);
    core.bypassRow.setVisible (m != SrcProcMode::Presets && switchAllowed);

    processingTab.setTopCorners (!effectsAvailable);
    // The tab widths depend on `effectsAvailable`, and JUCE does not call resized by itself when
    // the size is unchanged.
    resized();
}

void SrcProcessingHalvexBriskoShared::setProcessingActive (bool active)
{
    core.setProcessingActive (active);
    effectsControls.setBypassed (!active);
}

void SrcProcessingHalvexBriskoShared::addPreset()
{
    if (!isActiveModel())
        return;

    core.in.closeColourSelector();

    if (core.channel == nullptr)
        return;

    auto preset = ChannelPresetWrites::readFromChannel (*core.channel);
    auto& presets = core.in.presets;

    const auto nameTaken = [&presets] (const juce::String& name)
    {
        for (const auto& [index, record] : presets.getElements())
            if (record->fxPresetContents.get().name == name)
                return true;
        return false;
    };

    // Tries the bare name first, then numbers from 1: with "Custom" and "Custom1" taken, the new
    // preset becomes "Custom2". The base is translated, so the names follow the language.
    int counter = 0;
    auto name = presetNameBase;

    while (nameTaken (name))
        name = presetNameBase + juce::String (++counter);

    preset.name = name;

    int index = 0;

    if (!presets.getElements().empty())
    {
        // The new index is one above the largest, and gaps are not reused: 0, 1 and 4 give 5. This
        // way no existing preset is overwritten. An empty list starts at 0.
        int largest = std::numeric_limits<int>::min();
        for (const auto& [i, record] : presets.getElements())
            largest = juce::jmax (largest, i);
        index = largest + 1;
    }

    presets.getOrCreate (index)->fxPresetContents.setAsync (preset);
    resized();
}

void SrcProcessingHalvexBriskoShared::buttonClicked (juce::Button* button)
{
    if (button == &core.advancedToggle)
    {
        core.advancedToggleClicked();
    }
    else if (button == &nimblButton)
    {
        core.in.closeColourSelector();
        // Asks the pop-up to hide before the interface moves on to the pads view.
        core.in.showRequest (false);
        core.in.uiMode.set (HalvexUIMode::CustomizePads);
    }
}

void SrcProcessingHalvexBriskoShared::mouseDown (const juce::MouseEvent&)
{
    core.in.closeColourSelector();
}

void SrcProcessingHalvexBriskoShared::paint (juce::Graphics& g)
{
    g.setColour (AppColours::get (89));
    g.fillRect (gap);
}

void SrcProcessingHalvexBriskoShared::resized()
{
    const int w = getWidth(), h = getHeight();
    // Space is handed out from the bottom strip, then the tabs, then the bypass row, each at most
    // 46 high and never more than what is left; the controls get the rest. At height 300 they
    // receive 300 - 46 - 46 - 46 = 162.
    const int b = juce::jmin (46, h);
    // The selector starts at the very top because the tabs are hidden in presets mode.
    presetSelector.setBounds (0, 0, w, h - b);

    const int t = juce::jmin (46, h - b);
    if (effectsAvailable)
    {
        processingTab.setBounds (0, 0, w / 2, t);
        // Takes the remainder, so an odd width leaves no uncovered column: 401 splits into 200 and
        // 201.
        effectsTab.setBounds (w / 2, 0, w - w / 2, t);
    }
    else
    {
        processingTab.setBounds (0, 0, w, t);
    }

    nimblButton.setBounds (0, h - b, w, b);
    // Both halves are rounded down and the gap takes what remains: 2 pixels at width 400, 3 at
    // 401.
    const int left = juce::jmin (w, (w - 2) / 2);
    const int right = juce::jmin ((w - 2) / 2, w - left);
    presetsToggle.setBounds (0, h - b, left, b);
    core.advancedToggle.setBounds (w - right, h - b, right, b);
    addPresetButton.setBounds (w - right, h - b, right, b);
    gap = {left, h - b, w - left - right, b};

    const int m = h - b - t;
    const int r = juce::jmin (46, m);
    core.bypassRow.setBounds (w / 3, t + m - r, w - 2 * (w / 3), r);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&core.basicControls, &core.advancedControls, &effectsControls})
        c->setBounds (0, t, w, m - r);
}

SrcProcessingHalvex::SrcProcessingHalvex (SrcProcessingInputs& inputs)
    : SrcProcessingHalvexBriskoShared (inputs, DeviceClass::halvex)
{
}

SrcProcessingBrisko::SrcProcessingBrisko (SrcProcessingInputs& inputs)
    : SrcProcessingHalvexBriskoShared (inputs, DeviceClass::brisko)
{
}

//==============================================================================
SrcProcessingQuelby::SrcProcessingQuelby (SrcProcessingInputs& inputs)
    : core (inputs, DeviceClass::quelby)
{
    setOpaque (false);
    header.setText (juce::translate ("Processing"), juce::dontSendNotification);
    header.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    header.setColour (juce::Label::textColourId, AppColours::get (64));
    header.setJustificationType (juce::Justification::centred);
    // Lets presses on the title fall through to the page, whose mouseDown closes the colour
    // selector.
    header.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (header);
    addAndMakeVisible (core.advancedToggle);
    core.advancedToggle.addListener (this);
    addAndMakeVisible (core.bypassRow);
    addChildComponent (core.basicControls);
    addChildComponent (core.advancedControls);

    // Set before the handlers are connected, so it triggers none of them; the setMode call further
    // down applies it.
    core.mode.set (SrcProcMode::Processing);
    binding.connect (core.mode.changed, [this] (SrcProcMode m)
                     { setMode (m); });
    binding.connect (core.advanced.changed, [this] (bool)
                     { setMode (core.mode.get()); });
    // The controls' bypass state has two sources on this page, this flag and the channel's own
    // bypass property, with opposite meanings. Whichever changed last decides.
    binding.connect (inputs.engine.tone.enabled.changed, [this] (bool a)
                     { core.setProcessingActive (a); });
    // Each time the pop-up is shown, the channel's bypass value is applied again. The null check
    // has to come first, as the argument is read from the record.
    binding.connect (inputs.showRequest, [this] (bool show)
                     {
                                                              if (show && core.isActiveModel() && core.channel != nullptr)
                                                                  syncPropertyChanged (core.channel->channelBypassProcessing); });
    binding.connect (inputs.selectedChannel.changed, [this] (int c)
                     { bindChannel (c); });

    setMode (core.mode.get());
    // A page built while a streaming console is selected shows its channel at once.
    bindChannel (inputs.selectedChannel.get());
}

SrcProcessingQuelby::~SrcProcessingQuelby()
{
    binding.clear();
    core.advancedToggle.removeListener (this);
    unbind();
}

void SrcProcessingQuelby::unbind()
{
    if (core.channel == nullptr)
        return;

    // The listeners come off while the record still exists; resetting the pointer first would
    // leave nothing to remove them from.
    core.channel->channelBypassProcessing.removeListener (this);
    core.channel->channelAdvancedProcessing.removeListener (this);
    core.channel.reset();
}

void SrcProcessingQuelby::bindChannel (int index)
{
    // The cast turns -1 into a huge number, so one comparison admits only channels 0 to 2.
    // Returning before unbind leaves the earlier channel bound.
    if (!core.isActiveModel() || (unsigned)index > 2u)
        return;

    unbind();
    core.channel = std::make_shared<TdSyncTypes::Channel> (core.in.tree, index);
    core.channel->channelBypassProcessing.addListener (this);
    core.channel->channelAdvancedProcessing.addListener (this);

    if (core.mode.get() != SrcProcMode::Processing)
        core.mode.set (SrcProcMode::Processing);

    // Applies the new channel's present value directly, without waiting for it to change.
    syncPropertyChanged (core.channel->channelBypassProcessing);
}

void SrcProcessingQuelby::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    // Properties are told apart by address. The advanced property is listened to as well but is
    // turned away here; the layout follows `core.advanced` instead.
    if (!core.isActiveModel() || core.channel == nullptr || &property != &core.channel->channelBypassProcessing)
        return;

    const bool bypassed = property.get();
    core.basicControls.setBypassed (bypassed);
    core.advancedControls.setBypassed (bypassed);
}

void SrcProcessingQuelby::setMode (SrcProcMode m)
{
    const bool processing = m == SrcProcMode::Processing;
    core.basicControls.setVisible (processing && !core.advanced.get());
    core.advancedControls.setVisible (processing && core.advanced.get());
}

void SrcProcessingQuelby::buttonClicked (juce::Button*)
{
    // The advanced toggle is the one button this page registers with, so the argument needs no
    // check.
    core.advancedToggleClicked();
}

void SrcProcessingQuelby::mouseDown (const juce::MouseEvent&)
{
    core.in.closeColourSelector();
}

void SrcProcessingQuelby::paint (juce::Graphics& g)
{
    if (!core.isActiveModel())
        return;

    const auto bottom = AppColours::get (120);
    // Darkens each colour channel to five sixths and drops the fraction, so 200 becomes 166; the
    // alpha is kept.
    const auto shaded = juce::Colour ((juce::uint8) (bottom.getRed() * 0.8333333f), (juce::uint8) (bottom.getGreen() * 0.8333333f),
                                      (juce::uint8) (bottom.getBlue() * 0.8333333f), bottom.getAlpha());
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (121), headerArea.getY(), shaded, headerArea.getBottom()));
    g.fillPath (makeCornerPath (headerArea, 4.0f, true, true, false, false));
}

void SrcProcessingQuelby::resized()
{
    const int w = getWidth(), h = getHeight();
    const int hh = juce::jmin (46, h);
    header.setBounds (0, 0, w, hh);
    // paint draws the header's gradient from this copy, so it has to follow every layout.
    headerArea = header.getBounds().toFloat();
    // The limits keep all heights from going negative: at height 80 the header takes 46, the
    // toggle 34, and the bypass row and controls get 0.
    const int a = juce::jmin (46, h - hh);
    core.advancedToggle.setBounds (0, h - a, w, a);
    const int m = h - hh - a;
    const int r = juce::jmin (46, m);
    core.bypassRow.setBounds (w / 3, hh + m - r, w - 2 * (w / 3), r);
    core.basicControls.setBounds (0, hh, w, m - r);
    core.advancedControls.setBounds (0, hh, w, m - r);
}
