/*
 * Builds the equaliser, exciter, high-pass and panning panels on the shared base. The constructors
 * pair knobs with record members in rotaryLinks; three of the panels bind them with bindRotaries,
 * while the equaliser connects its own slots because its band toggles must follow the record too.
 * In the exciter and panning panels a link also carries a function that scales the knob value for
 * the graph; the other two mirror record members straight into it. Every setActive here updates
 * the base first, clears old bindings and then binds again if asked to.
 */
#include "ui/processing/SonvarFilterPanels.h"

#include "ui/processing/ProcessingColours.h"

namespace
{
/** Returns the knobs of a panel's links, in link order. */
template <typename Links>
std::vector<juce::Component*> filterPanelRotaries (const Links& links)
{
    std::vector<juce::Component*> rotaries;
    for (const auto& link : links)
        rotaries.push_back (link.rotary);
    return rotaries;
}

/** The grid's second column starts here, relative to the controls area. */
constexpr int filterPanelSecondColumn = 163 + 47;
/** One grid row and the gap under it. */
constexpr int filterPanelRowStep = 45 + 26;
} // namespace

//==============================================================================
void SonvarEQPanel::BandTogglesContainer::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat();
    g.setColour (ProcessingColours::bandStripFill());
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (ProcessingColours::bandStripOutline());
    // The 2 px line is centred on its path, so shrinking the rectangle by 1 px keeps the whole
    // outline inside the component.
    g.drawRoundedRectangle (r.reduced (1.0f), 4.0f, 2.0f);
}

SonvarEQPanel::SonvarEQPanel (const juce::Font& f)
    : SonvarBasePanel (f, &settings.on)
{
    // Rows follow the order of bands: 0 low, 1 mid, 2 high. The loops index this table up to
    // bands.size(), so a new band needs a row here as well. The pointers lead into settings, so
    // copies of them stay valid after the table is gone.
    const struct
    {
        const char *frequency, *gain, *q, *letter;
        float low, high;
        Property_Base<bool>* flag;
        Property_Base<float>*frequencyMember, *gainMember, *qMember;
    } table[] = {
        {"LOW BELL", "LOW GAIN", "LOW Q", "L", 20.0f, 200.0f, &settings.lowOn, &settings.lowFreq, &settings.lowGain, &settings.lowQ},
        {"MID BELL", "MID GAIN", "MID Q", "M", 200.0f, 2000.0f, &settings.midOn, &settings.midFreq, &settings.midGain, &settings.midQ},
        {"HIGH BELL", "HIGH GAIN", "HIGH Q", "H", 2000.0f, 12000.0f, &settings.highOn, &settings.highFreq, &settings.highGain, &settings.highQ},
    };

    graph = std::make_unique<EqGraph> (ProcessingColours::accent());

    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        const auto& row = table[i];
        band.flag = row.flag;
        band.frequency = std::make_unique<FrequencyRotary> (rotaryName (row.frequency), row.low, row.high, "Hz");
        band.gain = std::make_unique<ParameterRotaryWithHold> (rotaryName (row.gain), -12.0f, 12.0f, "dB");
        // The Q knob shares the gain knobs' unit text.
        band.q = std::make_unique<ParameterRotaryWithHold> (rotaryName (row.q), 0.1f, 10.0f, "dB");

        band.toggle = makeToggleWithHold();
        band.toggle->onColour = ProcessingColours::accent();
        // A click flips the record's flag; the slot bound in setActive then brings the button's
        // own state in line with it.
        band.toggle->onClick = [flag = row.flag]
        { flag->set (!flag->get()); };

        band.letter.setText (juce::translate (row.letter), juce::dontSendNotification);
        band.letter.setFont (font.withPointHeight (16.0f));
        band.letter.setJustificationType (juce::Justification::centredRight);
        togglesContainer.addAndMakeVisible (band.letter);
        togglesContainer.addAndMakeVisible (*band.toggle);

        // A hold on either knob of the shared cell brings up the other.
        auto* gainKnob = band.gain.get();
        auto* qKnob = band.q.get();
        // The knob being held is hidden and its partner shown, so one of the two is visible at a
        // time. The slots capture bare pointers, which is enough because the band owns both knobs.
        band.gain->held.connect ([gainKnob, qKnob]
                                 {
                                     gainKnob->setVisible (false);
                                     qKnob->setVisible (true); });
        band.q->held.connect ([gainKnob, qKnob]
                              {
                                  qKnob->setVisible (false);
                                  gainKnob->setVisible (true); });
    }

    // Table order for pulling: low, mid, high, each frequency, gain, Q.
    for (size_t i = 0; i < bands.size(); ++i)
    {
        rotaryLinks.push_back ({bands[i].frequency.get(), table[i].frequencyMember, {}});
        rotaryLinks.push_back ({bands[i].gain.get(), table[i].gainMember, {}});
        rotaryLinks.push_back ({bands[i].q.get(), table[i].qMember, {}});
    }
    for (auto& band : bands)
    {
        styleRotary (*band.frequency);
        styleRotary (*band.gain);
        styleRotary (*band.q);
        addAndMakeVisible (*band.frequency);
        addAndMakeVisible (*band.gain);
        // Q starts hidden in the cell it shares, until the gain knob reports a hold.
        addChildComponent (*band.q);
    }

    mirrorProperty (settings.lowOn, graph->lowEnabled);
    mirrorProperty (settings.lowFreq, graph->lowFrequency);
    mirrorProperty (settings.lowQ, graph->lowQ);
    mirrorProperty (settings.lowGain, graph->lowGain);
    mirrorProperty (settings.midOn, graph->midEnabled);
    mirrorProperty (settings.midFreq, graph->midFrequency);
    mirrorProperty (settings.midQ, graph->midQ);
    mirrorProperty (settings.midGain, graph->midGain);
    mirrorProperty (settings.highOn, graph->highEnabled);
    mirrorProperty (settings.highFreq, graph->highFrequency);
    mirrorProperty (settings.highQ, graph->highQ);
    mirrorProperty (settings.highGain, graph->highGain);
    addAndMakeVisible (*graph);
    // Added after the graph so that it lies in front: its strip overlaps the lower part of the
    // graph.
    addAndMakeVisible (togglesContainer);
}

SonvarEQPanel::~SonvarEQPanel()
{
    // The inherited bindings would otherwise outlive the knobs their slots point to.
    bindings.clear();
}

void SonvarEQPanel::updateBandStates()
{
    const bool on = isProcessorOn();
    graph->setVisible (on);
    for (auto& band : bands)
    {
        // The toggles depend on the processor alone, so a band that is off can still be switched
        // on. The band's knobs need both flags.
        band.toggle->setEnabled (on);
        band.toggle->setAlpha (on ? 1.0f : 0.5f);
        band.letter.setAlpha (on ? 1.0f : 0.5f);
        const bool bandOn = on && band.flag->get();
        band.frequency->setEnabled (bandOn);
        band.gain->setEnabled (bandOn);
        band.q->setEnabled (bandOn);
    }
    repaint();
}

void SonvarEQPanel::pullRotaryValues()
{
    pullLinkedRotaries();
}

void SonvarEQPanel::layoutGraph (juce::Rectangle<int> area)
{
    graph->setBounds (area);
    // For a 300 by 100 area at the origin, the strip is placed at 4, 61 and measures 292 by 36,
    // ending 3 px above the bottom.
    togglesContainer.setBounds (area.getX() + 4, area.getY() + area.getHeight() - 39, area.getWidth() - 8, 36);

    const int width = juce::jmax (area.getWidth() - 8, 0);
    // Six cells, a letter and a toggle for each band. At width 292 a cell is 48, so the letters
    // start at 0, 96 and 192 and the toggles at 48, 144 and 240. These positions are relative to
    // the container, the parent of both.
    const int cell = width / 6;
    const juce::Rectangle<int> strip (0, 0, width, 36);
    int x = 0;
    for (auto& band : bands)
    {
        band.letter.setBounds (clipToArea ({x, 6, cell, 24}, strip));
        x += cell;
        band.toggle->setBounds (clipToArea ({x, 6, juce::jmin (cell, 24), 24}, strip));
        x += cell;
    }
}

void SonvarEQPanel::layoutControls (juce::Rectangle<int> area)
{
    // Rows from the top: high, mid, low; gain and Q share the right-hand cell.
    for (int row = 0; row < 3; ++row)
    {
        // Row 0 takes bands[2], the high band, and row 2 takes bands[0].
        auto& band = bands[(size_t)(2 - row)];
        band.frequency->setBounds (gridCell (area, 0, row));
        band.gain->setBounds (gridCell (area, 1, row));
        band.q->setBounds (gridCell (area, 1, row));
    }
}

void SonvarEQPanel::setActive (bool shouldBeActive)
{
    SonvarBasePanel::setActive (shouldBeActive);
    bindings.clear();
    if (!shouldBeActive)
        return;

    for (auto& link : rotaryLinks)
    {
        auto* rotary = link.rotary;
        bindings.connect (link.member->changed, [rotary] (float v)
                          { rotary->value.set (v); });
    }
    for (auto& band : bands)
    {
        auto* toggle = band.toggle.get();
        bindings.connect (band.flag->changed, [this, toggle] (bool on)
                          {
                              // With a notification, setToggleState would trigger onClick and flip
                              // the record's flag again.
                              toggle->setToggleState (on, juce::dontSendNotification);
                              updateBandStates(); });
    }

    // Loads the present state, as the signals report later changes. Each band gets its toggle
    // first, then the enabled look, then its three knob values; the pointer comparison picks those
    // three out of the nine links.
    for (int i = 2; i >= 0; --i)
    {
        auto& band = bands[(size_t)i];
        band.toggle->setToggleState (band.flag->get(), juce::dontSendNotification);
        updateBandStates();
        for (auto& link : rotaryLinks)
            if (link.rotary == band.frequency.get() || link.rotary == band.gain.get() || link.rotary == band.q.get())
                link.rotary->value.set (link.member->get());
    }
}

void SonvarEQPanel::enabledChanged (bool)
{
    repaint();
    // The argument is ignored: updateBandStates asks isProcessorOn itself and combines the answer
    // with the band flags.
    updateBandStates();
}

//==============================================================================
SonvarExciterPanel::SonvarExciterPanel (const juce::Font& f)
    : SonvarBasePanel (f, &settings.on)
{
    exciterTune = std::make_unique<FrequencyRotary> (rotaryName ("TUNE"), 600.0f, 5000.0f, "Hz");
    harmonics = std::make_unique<ParameterRotary> (rotaryName ("HARMONICS"), 0.0f, 100.0f, "%", ParameterRotary::labelsRight);
    drive = std::make_unique<ParameterRotary> (rotaryName ("DRIVE"), 0.0f, 100.0f, "%", ParameterRotary::labelsRight);
    bassTune = std::make_unique<FrequencyRotary> (rotaryName ("TUNE"), 60.0f, 312.0f, "Hz");
    graph = std::make_unique<SonvarExciterGraph> (ProcessingColours::accent());

    auto* g = graph.get();
    // The functions turn knob values into the graph's 0 to 1 scale. A 2800 Hz exciter tune gives
    // (2800 - 600) / 4400 = 0.5, and a 186 Hz bass tune gives (186 - 60) / 252 = 0.5. The
    // constants repeat the knob ranges above, so both have to change together.
    rotaryLinks = {
        {exciterTune.get(), &settings.hxTune, [g] (float v)
         { g->exciterTune.set ((v - 600.0f) / 4400.0f); }},
        {harmonics.get(), &settings.hxMix, [g] (float v)
         { g->exciterAmount.set (v / 100.0f); }},
        {drive.get(), &settings.lxDrive, [g] (float v)
         { g->bassAmount.set (v / 100.0f); }},
        {bassTune.get(), &settings.lxTune, [g] (float v)
         { g->bassTune.set ((v - 60.0f) / 252.0f); }},
    };

    for (auto* label : {&exciterLabel, &bassLabel})
    {
        label->setFont (font.withPointHeight (16.0f));
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }
    exciterLabel.setText (juce::translate ("SHIMRA EXCITER"), juce::dontSendNotification);
    bassLabel.setText (juce::translate ("GRUNDEL"), juce::dontSendNotification);

    for (auto& link : rotaryLinks)
    {
        styleRotary (*link.rotary);
        addAndMakeVisible (*link.rotary);
    }

    mirrorProperty (level, graph->level);
    addAndMakeVisible (*graph);
}

SonvarExciterPanel::~SonvarExciterPanel()
{
    bindings.clear();
}

void SonvarExciterPanel::pullRotaryValues()
{
    pullLinkedRotaries();
}

void SonvarExciterPanel::layoutGraph (juce::Rectangle<int> area)
{
    graph->setBounds (area);
}

void SonvarExciterPanel::layoutControls (juce::Rectangle<int> area)
{
    // Bass takes the left column and the exciter the right, which starts 210 px in. The knobs are
    // placed one by one below, because the links list them in another order.
    bassLabel.setBounds (clipToArea ({area.getX(), area.getY(), 163, 22}, area));
    exciterLabel.setBounds (clipToArea ({area.getX() + filterPanelSecondColumn, area.getY(), 163, 22}, area));

    // 48 px hold the label and the gap below it. An area shorter than that is trimmed to nothing
    // rather than beyond its end.
    const auto rows = area.withTrimmedTop (juce::jmin (22 + 26, area.getHeight()));
    bassTune->setBounds (gridCell (rows, 0, 0));
    exciterTune->setBounds (gridCell (rows, 1, 0));
    drive->setBounds (gridCell (rows, 0, 1));
    harmonics->setBounds (gridCell (rows, 1, 1));
}

void SonvarExciterPanel::setActive (bool shouldBeActive)
{
    SonvarBasePanel::setActive (shouldBeActive);
    bindings.clear();
    if (shouldBeActive)
        bindRotaries();
}

void SonvarExciterPanel::enabledChanged (bool on)
{
    repaint();
    setRotariesEnabled (on);
    // One switch drives both regions. A change makes the graph redraw that region with new noise,
    // and both calls come before the graph is shown.
    graph->exciterEnabled.set (on);
    graph->bassEnabled.set (on);
    graph->setVisible (on);
    repaint();
}

//==============================================================================
SonvarHPFPanel::SonvarHPFPanel (const juce::Font& f)
    : SonvarBasePanel (f, &settings.on)
{
    frequency = std::make_unique<FrequencyRotary> (rotaryName ("FREQUENCY"), 20.0f, 200.0f, "Hz");
    slope = makeSlopeRotary (rotaryName ("SLOPE"), 6.0f, 24.0f, "dB/Oct");
    graph = std::make_unique<HighPassGraph> (ProcessingColours::accent());

    rotaryLinks = {{frequency.get(), &settings.freq, {}}, {slope.get(), &settings.slope, {}}};
    for (auto& link : rotaryLinks)
    {
        styleRotary (*link.rotary);
        addAndMakeVisible (*link.rotary);
    }

    mirrorProperty (settings.freq, graph->frequency);
    mirrorProperty (settings.slope, graph->slope);
    addAndMakeVisible (*graph);
}

SonvarHPFPanel::~SonvarHPFPanel()
{
    bindings.clear();
}

void SonvarHPFPanel::pullRotaryValues()
{
    pullLinkedRotaries();
}

void SonvarHPFPanel::layoutGraph (juce::Rectangle<int> area)
{
    graph->setBounds (area);
}

void SonvarHPFPanel::layoutControls (juce::Rectangle<int> area)
{
    // The one row sits where the other panels have their second.
    const auto row = area.withTrimmedTop (juce::jmin (filterPanelRowStep, area.getHeight()));
    // The trim is 71 px, or the whole height of a shorter area, which leaves an empty row.
    layoutRotaryGrid (filterPanelRotaries (rotaryLinks), row);
}

void SonvarHPFPanel::setActive (bool shouldBeActive)
{
    SonvarBasePanel::setActive (shouldBeActive);
    bindings.clear();
    if (shouldBeActive)
        bindRotaries();
}

void SonvarHPFPanel::enabledChanged (bool on)
{
    repaint();
    setRotariesEnabled (on);
    graph->setVisible (on);
}

//==============================================================================
SonvarPanningPanel::SonvarPanningPanel (const juce::Font& f)
    : SonvarBasePanel (f, &settings.on)
{
    pan = makePanRotary (juce::translate ("PAN"));
    left = makePanRotary (juce::translate ("LEFT"));
    right = makePanRotary (juce::translate ("RIGHT"));
    graph = std::make_unique<PanningGraph> (ProcessingColours::accent());
    graph->barHeight = 46;
    // barHeight is assigned directly, so the redraw is requested by hand.
    graph->repaint();

    auto* g = graph.get();
    // The graph takes fractions: a knob value of 50 becomes 0.5.
    rotaryLinks = {
        {pan.get(), &settings.pan, [g] (float v)
         { g->pan.set (v / 100.0f); }},
        {left.get(), &settings.panl, [g] (float v)
         { g->left.set (v / 100.0f); }},
        {right.get(), &settings.panr, [g] (float v)
         { g->right.set (v / 100.0f); }},
    };
    for (auto& link : rotaryLinks)
    {
        styleRotary (*link.rotary);
        // The knobs start hidden, and showRotariesFor at the end picks the ones to show.
        addChildComponent (*link.rotary);
    }
    mirrorProperty (isStereo, graph->stereo);
    addChildComponent (*graph);

    stereoConnection = isStereo.changed.connect ([this] (bool stereo)
                                                 { showRotariesFor (stereo); });
    showRotariesFor (isStereo.get());
}

SonvarPanningPanel::~SonvarPanningPanel()
{
    bindings.clear();
}

void SonvarPanningPanel::showRotariesFor (bool stereo)
{
    // A mono source gets one knob, a stereo source the pair. All three stay in rotaryLinks, so
    // hiding a knob does not unlink it from the record.
    pan->setVisible (!stereo);
    left->setVisible (stereo);
    right->setVisible (stereo);
}

void SonvarPanningPanel::pullRotaryValues()
{
    pullLinkedRotaries();
}

void SonvarPanningPanel::layoutGraph (juce::Rectangle<int> area)
{
    graph->setBounds (area);
}

void SonvarPanningPanel::layoutControls (juce::Rectangle<int> area)
{
    const int x = area.getX();
    const int y = area.getY();
    const int w = area.getWidth();
    const int h = area.getHeight();
    const int t = juce::jmin (h, 50);
    const int a = h - t;

    // The pan knob is 110 px high. With h = 140 there are 90 left, so shortfall is 10: the knob
    // starts 10 px higher and ends 10 px below the area.
    const int shortfall = a < 110 ? (110 - a) / 2 : 0;
    pan->setBounds (x + (w - 70) / 2, y + t - shortfall, 70, 110);

    // "LEFT" at the left end of its span, "RIGHT" ending 60 px before the right edge.
    const int spanWidth = juce::jmax (0, w - 30 - juce::jmin (w - 30, 60));
    // With w = 300 the span is 210 wide, from x + 30 to x + 240. jmin and jmax bring its width to
    // 0 when w is 90 or less.
    const juce::Rectangle<int> span (x + 30, y + t, spanWidth, juce::jmin (a, 110));
    left->setBounds (clipToArea ({span.getX(), span.getY(), 70, span.getHeight()}, span));
    // Starts 70 px before the span's end, so with w = 300 it runs from x + 170 to x + 240.
    right->setBounds (clipToArea ({span.getRight() - 70, span.getY(), 70, span.getHeight()}, span));
}

void SonvarPanningPanel::setActive (bool shouldBeActive)
{
    SonvarBasePanel::setActive (shouldBeActive);
    bindings.clear();
    if (shouldBeActive)
        bindRotaries();
}

void SonvarPanningPanel::enabledChanged (bool on)
{
    repaint();
    setRotariesEnabled (on);
    graph->setVisible (on);
}
