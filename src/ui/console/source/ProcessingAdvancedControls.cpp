/*
 * Lays out one button per processing unit, lit while that unit is on, and decides what a click on
 * it does. The source and the hosted device type select a layout form, which fixes both the
 * buttons shown and their cells, so visibility and layout have to read the same form. A click
 * normally sets the processor type to open an editor; for a hosted device with advanced controls,
 * four of the buttons switch their unit directly. The lit states come back through the bound
 * properties and not from the click handlers. Hovering shows a unit's tag and starts a timer that
 * watches for another application coming to the front.
 */
#include "ui/console/source/ProcessingAdvancedControls.h"

#include "transport/hid/SupportedModels.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/console/source/ProcessingUnitIcons.h"

namespace
{
struct UnitInfo
{
    // The first text is the button's accessible description, the second is spoken on hover, and
    // the third is drawn in the tag. The first two are translated where they are used; the third
    // is handed to the tag as it stands.
    const char* description;
    const char* hoverName;
    const char* tagText;
    // Puts the tag above the button when true and below it otherwise.
    bool above;
    bool logo;
    ProcessingUnitIcons::Icon icon;
    float iconWidth, iconHeight;
};

// Entry i dresses buttons[i] and tags[i], while the rest of the code picks them by Unit value, so
// this order has to follow that enum.
const UnitInfo units[ProcessingAdvancedControls::numUnits] = {
    {"High Pass Filter", "High Pass Filter", "High-pass Filter", true, false, ProcessingUnitIcons::highPass, 20.0f, 22.0f},
    {"De-Esser", "De-esser", "De-esser", true, false, ProcessingUnitIcons::deesser, 22.0f, 22.0f},
    {"Noise Gate", "Noise Gate", "Noise Gate", true, false, ProcessingUnitIcons::noiseGate, 32.0f, 24.0f},
    {"Compressor", "Compressor", "Compressor", true, false, ProcessingUnitIcons::compressor, 35.0f, 32.0f},
    {"Equalizer", "Equalizer", " EQ ", false, false, ProcessingUnitIcons::equaliser, 18.0f, 18.0f},
    {"Sonvar Shimra Exciter", "Sonvar Shimra Exciter", "Shimra Exciter", false, true, ProcessingUnitIcons::exciter, 26.0f, 12.0f},
    {"Sonvar Grundel", "Sonvar Grundel", "Grundel", false, true, ProcessingUnitIcons::bass, 26.0f, 12.0f},
    {"Panning", "Panning", "Panning", false, false, ProcessingUnitIcons::panning, 29.0f, 11.0f},
    {"High boost", "High Boost", "High Boost", true, false, ProcessingUnitIcons::highBoost, 30.0f, 15.0f},
};
} // namespace

ProcessingAdvancedControls::ProcessingAdvancedControls (Property_Base<int>& channel, Property_Base<ChannelProcessorType>& processor,
                                                        sigslot::signal<>& closeSignal, Property_Base<int>& hostedType,
                                                        MicProcessingParams& params, Property_Base<bool>& deesser, Property_Base<bool>& hpf,
                                                        Property_Base<bool>& eq, Property_Base<bool>& pan, Property_Base<bool>& usbSource)
    : selectedChannel (channel)
    , processorType (processor)
    , closeColourSelector (closeSignal)
    , hostedDeviceType (hostedType)
    , processing (params)
    , deesserOn (deesser)
    , hpfOn (hpf)
    , eqOn (eq)
    , panOn (pan)
    , usbSourceSelected (usbSource)
    , otherProcessInFront ([]
                           { return !juce::Process::isForegroundProcess(); })
{
    setOpaque (false);

    for (auto& b : buttons)
        b = std::make_unique<DeviceConfigPropertyButton>();

    for (size_t i = 0; i < numUnits; ++i)
        tags[i] = std::make_unique<BubbleTag> (units[i].tagText, units[i].logo);

    for (size_t i = 0; i < numUnits; ++i)
    {
        auto& b = *buttons[i];
        b.setDescription (juce::translate (units[i].description));
        b.setOnColour (AppColours::get (1));
        b.setOffColour (AppColours::get (2));
        b.setIcon (ProcessingUnitIcons::make (units[i].icon), units[i].iconWidth, units[i].iconHeight);
        // Passing true includes the button's children, so moves and presses over a button also
        // reach the handlers below.
        b.addMouseListener (this, true);
        // Added hidden; updateUnitVisibility at the end of the constructor decides which buttons
        // appear.
        addChildComponent (b);
        hoverNames[i] = juce::translate (units[i].hoverName);

        auto& t = *tags[i];
        t.setAllowedPlacement (units[i].above ? juce::BubbleComponent::above : juce::BubbleComponent::below);
        t.setColour (juce::BubbleComponent::backgroundColourId, AppColours::get (0));
        t.setColour (juce::BubbleComponent::outlineColourId, AppColours::get (1));
        addChildComponent (t);
    }

    // These five click actions stay the same for every source. Noise gate, compressor, exciter and
    // bass get theirs from bindUnitActions.
    buttons[highPassUnit]->onClick = opensEditor (highPassProcessor);
    buttons[deesserUnit]->onClick = opensEditor (deesserProcessor);
    buttons[equaliserUnit]->onClick = opensEditor (equaliserProcessor);
    buttons[panningUnit]->onClick = opensEditor (panningProcessor);
    buttons[highBoostUnit]->onClick = [this]
    { eqOn.set (!eqOn.get()); };

    binding.link (hpfOn, buttons[highPassUnit]->selection);
    binding.link (deesserOn, buttons[deesserUnit]->selection);
    binding.link (panOn, buttons[panningUnit]->selection);
    // The equaliser and high boost buttons both follow the same switch. No layout form shows the
    // two together.
    binding.link (eqOn, buttons[equaliserUnit]->selection);
    binding.link (eqOn, buttons[highBoostUnit]->selection);

    // Exciter and bass are refreshed as a pair from the current parameters, so it does not matter
    // which of them changed.
    const auto showDynamics = [this]
    {
        buttons[exciterUnit]->selection.set (processing.exciter.get().enabled);
        buttons[bassUnit]->selection.set (processing.bassEnhancer.get().enabled);
    };
    binding.connect (processing.noiseGate.changed, [this] (const NoiseGateParams& p)
                     { buttons[noiseGateUnit]->selection.set (p.enabled); });
    binding.connect (processing.compressor.changed, [this] (const CompressorParams& p)
                     { buttons[compressorUnit]->selection.set (p.enabled); });
    binding.connect (processing.exciter.changed, [showDynamics] (const ShimraExciterParams&)
                     { showDynamics(); });
    binding.connect (processing.bassEnhancer.changed, [showDynamics] (const GrundelParams&)
                     { showDynamics(); });

    const auto channelChanged = [this] (int index)
    {
        // A negative index means no channel to show, so the present layout stays.
        if (index < 0)
            return;

        updateUnitVisibility();
        bindUnitActions();
        resized();
    };
    binding.connect (selectedChannel.changed, channelChanged);
    binding.connect (processorType.changed, [this] (ChannelProcessorType t)
                     {
                                                                 // A tag left standing would lie over the panel once
                                                                 // an editor is chosen.
                                                                 if (t != noProcessor)
                                                                     hideTags(); });
    binding.connect (hostedDeviceType.changed, [this] (int)
                     {
                                                                    // Visibility and click actions depend on the same
                                                                    // inputs and are renewed together; otherwise a
                                                                    // button could be shown for one device and act for
                                                                    // another.
                                                                    updateUnitVisibility();
                                                                    bindUnitActions(); });
    // The click actions follow the source too: a channel moved off the USB host input
    // must not keep toggling the microphone.
    binding.connect (usbSourceSelected.changed, [this] (bool)
                     {
                                                                     updateUnitVisibility();
                                                                     bindUnitActions(); });

    // Shows what the engine holds now, not only after the next change.
    buttons[noiseGateUnit]->selection.set (processing.noiseGate.get().enabled);
    buttons[compressorUnit]->selection.set (processing.compressor.get().enabled);
    showDynamics();

    channelChanged (selectedChannel.get());
    // Needed as well as the call above, which does nothing when the selected channel is negative.
    updateUnitVisibility();
    bindUnitActions();
}

ProcessingAdvancedControls::~ProcessingAdvancedControls()
{
    // Bindings and timer go first, so no callback reaches the buttons or tags while they are being
    // destroyed.
    binding.clear();
    stopTimer();

    for (auto& b : buttons)
        b->removeMouseListener (this);
}

std::function<void()> ProcessingAdvancedControls::opensEditor (ChannelProcessorType type)
{
    // Captures this, so the action must not outlive the panel; it is kept by the panel's own
    // buttons. It only sets the property, and whatever listens to that does the rest.
    return [this, type]
    { processorType.set (type); };
}

bool ProcessingAdvancedControls::togglesOnMicrophone() const
{
    // Both conditions count: a capable device that is connected but is not the channel's source
    // still gets the editors.
    return usbSourceSelected.get() && deviceTypeHas (hostedDeviceType.get(), ModelFeature::hostedAdvancedControls);
}

int ProcessingAdvancedControls::layoutForm() const
{
    // Form 0 is the standard layout. It also serves a hosted device that no known model matches.
    if (!usbSourceSelected.get())
        return 0;

    const auto* model = modelOfDeviceType (hostedDeviceType.get());
    return model != nullptr ? model->hostedControlsForm : 0;
}

void ProcessingAdvancedControls::updateUnitVisibility()
{
    // Starts from the standard set each time, so units hidden by an earlier form come back: going
    // from form 21 to 0 restores four buttons.
    for (size_t i = 0; i < numUnits; ++i)
        buttons[i]->setVisible (i != highBoostUnit);

    const auto hide = [this] (std::initializer_list<Unit> list)
    {
        for (auto u : list)
            buttons[(size_t)u]->setVisible (false);
    };

    switch (layoutForm())
    {
    // Leaves noise gate, compressor, exciter and bass, the four that resized puts in a single row.
    case 21:
        hide ({highPassUnit, deesserUnit, equaliserUnit, panningUnit});
        break;
    case 51:
        hide ({deesserUnit, equaliserUnit, panningUnit});
        break;
    // Six units remain: the five of form 51 and high boost, which stands in for the equaliser.
    case 26:
        hide ({deesserUnit, equaliserUnit, panningUnit});
        buttons[highBoostUnit]->setVisible (true);
        break;
    default:
        break;
    }

    // The cells depend on the form too, so a new set of buttons needs a new layout.
    resized();
}

void ProcessingAdvancedControls::bindUnitActions()
{
    if (togglesOnMicrophone())
    {
        buttons[noiseGateUnit]->onClick = [this]
        {
            // Changes a copy and sets it whole, so the unit's other parameters are kept and
            // listeners get one change.
            auto p = processing.noiseGate.get();
            p.enabled = !p.enabled;
            processing.noiseGate.set (p);
        };
        buttons[compressorUnit]->onClick = [this]
        {
            auto p = processing.compressor.get();
            p.enabled = !p.enabled;
            processing.compressor.set (p);
        };
        // Exciter and bass always end in the same state.
        buttons[exciterUnit]->onClick = [this]
        {
            // The clicked unit decides for both. With the exciter on and bass off, a click on
            // exciter turns both off, while a click on bass turns both on.
            const bool on = !processing.exciter.get().enabled;
            setParamsEnabled (processing.exciter, on);
            setParamsEnabled (processing.bassEnhancer, on);
        };
        buttons[bassUnit]->onClick = [this]
        {
            const bool on = !processing.bassEnhancer.get().enabled;
            setParamsEnabled (processing.bassEnhancer, on);
            setParamsEnabled (processing.exciter, on);
        };
        return;
    }

    buttons[noiseGateUnit]->onClick = opensEditor (noiseGateProcessor);
    buttons[compressorUnit]->onClick = opensEditor (compressorProcessor);
    buttons[exciterUnit]->onClick = opensEditor (exciterProcessor);
    // Bass has no editor of its own here and shares the exciter's.
    buttons[bassUnit]->onClick = opensEditor (exciterProcessor);
}

void ProcessingAdvancedControls::setBypassed (bool bypassed)
{
    // Disabling stops the clicks; the alpha fades the whole panel, tags included.
    for (auto& b : buttons)
        b->setEnabled (!bypassed);

    const auto alpha = bypassed ? 0.4f : 1.0f;

    if (getAlpha() != alpha)
    {
        setAlpha (alpha);
        repaint();
    }
}

void ProcessingAdvancedControls::resized()
{
    const auto area = getLocalBounds().reduced (20, 11);
    const int w = juce::jmax (0, area.getWidth()), h = juce::jmax (0, area.getHeight());
    const int x0 = area.getX(), y0 = area.getY();
    std::array<juce::Rectangle<int>, numUnits> cells;

    // The row is passed by value and used up from the left. The last column takes what remains, so
    // rounding leaves no gap: a width of 401 in thirds of 133 gives 133, 133 and 135.
    const auto columns = [] (juce::Rectangle<int> row, int count, int width)
    {
        std::vector<juce::Rectangle<int>> out;
        for (int i = 0; i < count; ++i)
            out.push_back (i == count - 1 ? row : row.removeFromLeft (width));
        return out;
    };

    // A panel of 440 by 222 has an area of 400 by 200, so the standard cells are 100 by 100. The
    // bottom row takes h - half, which gives it the odd pixel.
    const int half = (int)(h * 0.5), quarterW = (int)(w * 0.25);
    const juce::Rectangle<int> top (x0, y0, w, half);
    const juce::Rectangle<int> bottom (x0, y0 + half, w, h - half);

    switch (layoutForm())
    {
    case 21:
    {
        // One row of half the height, centred by starting a quarter down: with an area 200 high at
        // y 11 it runs from 61 to 161.
        const int quarterH = (int)(h * 0.25);
        const juce::Rectangle<int> row (x0, y0 + quarterH, w, half);
        const auto c = columns (row, 4, quarterW);
        cells[noiseGateUnit] = c[0];
        cells[compressorUnit] = c[1];
        cells[exciterUnit] = c[2];
        cells[bassUnit] = c[3];
        break;
    }
    case 51:
    case 26:
    {
        const int third = w / 3;
        const auto t = columns (top, 3, third);
        cells[highPassUnit] = t[0];
        cells[noiseGateUnit] = t[1];
        cells[compressorUnit] = t[2];

        if (layoutForm() == 26)
        {
            const auto b = columns (bottom, 3, third);
            cells[highBoostUnit] = b[0];
            cells[exciterUnit] = b[1];
            cells[bassUnit] = b[2];
        }
        else
        {
            // Two cells below three are centred by skipping half a column. At a width of 402 a
            // column is 134, so they start at 67 and 201 and end at 335, leaving 67 on the right.
            auto b = bottom;
            b.removeFromLeft (third / 2);
            cells[exciterUnit] = b.removeFromLeft (third);
            cells[bassUnit] = b.removeFromLeft (third);
        }
        break;
    }
    default:
    {
        const auto t = columns (top, 4, quarterW);
        const auto b = columns (bottom, 4, quarterW);
        const Unit topRow[] = {highPassUnit, deesserUnit, noiseGateUnit, compressorUnit};
        const Unit bottomRow[] = {equaliserUnit, exciterUnit, bassUnit, panningUnit};
        for (size_t i = 0; i < 4; ++i)
        {
            cells[(size_t)topRow[i]] = t[i];
            cells[(size_t)bottomRow[i]] = b[i];
        }
        // High boost is hidden in this form; sharing a cell merely gives it a place.
        cells[highBoostUnit] = cells[deesserUnit];
        break;
    }
    }

    for (size_t i = 0; i < numUnits; ++i)
    {
        const auto& c = cells[i];
        // Centres the button in its cell: 100 wide gives an offset of (100 - 66) / 2 = 17. Units
        // left out of the form have an empty cell at the origin, which does no harm as they are
        // hidden.
        buttons[i]->setBounds (c.getX() + (c.getWidth() - 66) / 2, c.getY() + (c.getHeight() - 66) / 2, 66, 66);

        // Only visible tags are placed, so whoever shows one has to call resized afterwards. The
        // target is a single pixel at the middle of the cell.
        if (tags[i]->isVisible())
            tags[i]->setPosition (juce::Rectangle<int> (c.getCentreX(), c.getCentreY(), 1, 1), 9, 9);
    }
}

void ProcessingAdvancedControls::mouseMove (const juce::MouseEvent& e)
{
    int hovered = -1;
    // The event may come from a button or one of its children, so its position is converted to the
    // panel before it is compared with the buttons' bounds.
    const auto pos = e.getEventRelativeTo (this).getPosition();

    // Stops at the first hit; -1 stays when the pointer is between the buttons.
    for (size_t i = 0; i < numUnits && hovered < 0; ++i)
        if (buttons[i]->isVisible() && buttons[i]->getBounds().contains (pos))
            hovered = (int)i;

    for (size_t i = 0; i < numUnits; ++i)
        tags[i]->setVisible ((int)i == hovered);

    if (hovered >= 0)
    {
        // Must follow the visibility change above, as resized passes over hidden tags.
        resized();
        // Moving on while the timer runs just starts its interval of 33 ms afresh.
        startTimer (33);
    }
    else
    {
        stopTimer();
    }

    // Moves arrive in quick succession, so a name is spoken only when it differs from the last.
    // Leaving all units stores an empty name, and coming back to the same unit speaks it again.
    const auto name = hovered >= 0 ? hoverNames[(size_t)hovered] : juce::String();

    // Leaving every unit is not worth saying.
    if (name != lastAnnounced && name.isNotEmpty() && isShowing())
        AccessibilityAnnouncer::announce (name);

    lastAnnounced = name;
}

void ProcessingAdvancedControls::mouseDown (const juce::MouseEvent&)
{
    // Presses on a button arrive here too, through the listener added in the constructor.
    closeColourSelector();
}

void ProcessingAdvancedControls::hideTags()
{
    // The last spoken name is kept, so a tag that returns over the same unit is not announced
    // again.
    for (auto& t : tags)
        t->setVisible (false);
}

void ProcessingAdvancedControls::timerCallback()
{
    // Polled because the panel gets no mouse event when another application comes forward under a
    // resting pointer. An empty function turns the check off.
    if (otherProcessInFront && otherProcessInFront())
    {
        hideTags();
        // Nothing is left to watch; the next move over a unit starts the timer again.
        stopTimer();
    }
}
