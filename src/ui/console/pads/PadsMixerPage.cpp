/*
 * Builds a mixer pad's page and keeps it in step with the selected pad's record and the console's
 * ducking depth. A new selection runs bindPad, which moves the listeners to the new record and
 * refreshes the tiles, the trigger buttons and the part below the row. Clicks and depth edits go
 * the other way and only write properties; the buttons and tiles are lit from the property
 * callbacks, not from the click. The constructor has to create the parts before the first bindPad,
 * because the refresh dereferences them.
 */
#include "ui/console/pads/PadsMixerPage.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
const char* const hostDuckingText =
    "Ducking will temporarily lower the level of other channels while sound is present in the\nhost's microphone (Microphone 1).";
const char* const microphoneDuckingText = "Ducking will temporarily lower the level of other channels while sound is present\nin the microphone.";
} // namespace

// Values follow the field order of Model, so reordering the fields there changes what these rows
// mean: here 4 back channels, a scrolling row and the explaining text for mode 1.
const PadsMixerPage::Model PadsMixerPage::halvex{4, true, true, "Exclude Host", hostDuckingText};
const PadsMixerPage::Model PadsMixerPage::brisko{2, true, true, "Exclude Host", hostDuckingText};
const PadsMixerPage::Model PadsMixerPage::quelby{0, false, false, "Exclude Microphone", microphoneDuckingText};

PadsMixerPage::PadsMixerPage (const Links& links, const Model& m, Clock& clock)
    : model (m)
    , duckingText (m.duckingText)
    , pads (links.pads)
    , selectedPad (links.selectedPad)
    , banterguardText ("While pressed, Banterguard will mute the audio output to remote guests meaning\nthey won't be able to hear you or your guests in the same room.")
    , duckerDepth (links.tree, SyncNodePath{"DUCKER"}, "duckerDepth", 0.0f)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);
    // Added hidden, like the fade and back channel parts; refreshMixMode decides which one shows.
    censorPage = std::make_unique<CensorPage> (links.pads, links.selectedPad, links.formats, links.deviceSession, links.currentDevice,
                                               links.assigner, links.assignedPad, links.player, links.stopPreview, links.chooser);
    addChildComponent (*censorPage);

    momentaryButton = std::make_unique<TriggerModeButton> (0);
    latchingButton = std::make_unique<TriggerModeButton> (1);
    for (auto* b : {momentaryButton.get(), latchingButton.get()})
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    depthLabel = std::make_unique<DraggableValueLabel> (juce::translate ("Depth"), minimumDepth, maximumDepth, 0.1f, 1);
    setUpLabel (depthCaption, juce::translate ("Depth"), 20.0f, false);
    setUpLabel (*depthLabel, {}, 40.0f, true);
    setUpLabel (depthUnitCaption, juce::translate ("dB"), 20.0f, false);
    depthLabel->addListener (this);
    // Limits which characters can be typed, not their order, so text such as "1-2" still reaches
    // labelTextChanged.
    depthLabel->setEditorCharacters ("-1234567890.");
    for (juce::Label* l : {&depthCaption, static_cast<juce::Label*> (depthLabel.get()), &depthUnitCaption})
        addAndMakeVisible (*l);
    depthEdits = depthLabel->edited.connect ([this] (float v)
                                             { writeDepth (v); });

    // The model's parts, then the pad: the first refresh finds every part in place.
    fadePage = std::make_unique<MixerFadePage> (links.pads, links.selectedPad, juce::translate (model.excludeCaption));
    addChildComponent (*fadePage);
    if (model.scrollingModes)
        selector = std::make_unique<MixModeSelectorHalvex> (clock);
    else
        selector = std::make_unique<MixModeSelectorQuelby>();
    addAndMakeVisible (*selector);
    selector->addItemListener (this);
    // With 0 back channels the pointer stays null, which refreshMixMode and resized both test for.
    if (model.backChannels > 0)
    {
        backChannelPage = std::make_unique<BackChannelPage> (links.pads, links.selectedPad, model.backChannels);
        addChildComponent (*backChannelPage);
    }

    selection = selectedPad.changed.connect ([this] (int index)
                                             { bindPad (index); });
    // The signal reports later changes only, so the pad already selected is bound by hand.
    bindPad (selectedPad.get());

    depthListener.listen (duckerDepth, *this);
    // Called directly so that the label shows the current depth without waiting for a change; the
    // cast names the float overload.
    syncPropertyChanged (static_cast<SyncPropertyBase<float>&> (duckerDepth));
}

PadsMixerPage::~PadsMixerPage()
{
    // The lambdas capture this, so the connections are cut first; no selection change can then
    // rebind the listeners being cleared below.
    selection.disconnect();
    depthEdits.disconnect();
    modeListener.clear();
    triggerListener.clear();
    depthListener.clear();
    depthLabel->removeListener (this);
}

void PadsMixerPage::bindPad (int padIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (padIndex < 0)
        return;
    // Cleared before pad is replaced, because dropping the shared pointer may destroy the record
    // they listen to. If the index has no pad, the page stays unbound and buttonClicked ignores
    // clicks.
    modeListener.clear();
    triggerListener.clear();
    pad = pads.get (padIndex);
    if (pad != nullptr)
    {
        modeListener.listen (pad->padMixerMode, *this);
        triggerListener.listen (pad->padMixerTriggerMode, *this);
        refreshMixMode();
    }
    refreshTrigger();
}

void PadsMixerPage::refreshTrigger()
{
    // A selection of -1 keeps the old binding, so the index is tested as well as the pointer. The
    // buttons then keep their last state.
    if (selectedPad.get() != -1 && pad != nullptr)
    {
        const int mode = (int)pad->padMixerTriggerMode.get();
        momentaryButton->setSelected (mode == 0);
        latchingButton->setSelected (mode == 1);
    }
    repaint();
}

void PadsMixerPage::refreshMixMode()
{
    if (pad == nullptr)
        return;
    // The mode number picks the part below the row: 0 censor, 1 talk-back text, 2 fade, 3 back
    // channels, 4 ducking. On a model without the text, mode 1 leaves the area empty and the
    // description blank.
    const int m = (int)pad->padMixerMode.get();
    showBanterguardText = model.banterguard && m == 1;
    if (backChannelPage != nullptr)
        backChannelPage->setVisible (m == 3);

    for (auto& item : selector->items)
        item->setSelected (item->getMode() == m);
    censorPage->setVisible (m == 0);
    fadePage->setVisible (m == 2);
    showDuckingControls = m == 4;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&depthCaption, depthLabel.get(), &depthUnitCaption})
        c->setVisible (showDuckingControls);
    // The text is painted rather than held in a label, so the description is what passes it to
    // screen readers.
    setDescription (showDuckingControls ? duckingText : showBanterguardText ? banterguardText
                                                                            : juce::String());
    repaint();
    // Only the scrolling row glides; the fixed tiles never move.
    if (model.scrollingModes)
        selector->scrollToMode (m);
}

void PadsMixerPage::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::MixerMode>&)
{
    refreshMixMode();
}

void PadsMixerPage::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>&)
{
    refreshTrigger();
}

void PadsMixerPage::syncPropertyChanged (SyncPropertyBase<float>&)
{
    // Shown clamped; a value out of range is written only when the user edits it.
    depthLabel->showValue (juce::jlimit (minimumDepth, maximumDepth, duckerDepth.get()));
}

void PadsMixerPage::writeDepth (float depth)
{
    // Clamped first, then compared with the raw stored value. A typed -15 becomes -12; a stored 3
    // is shown as 0, and an edit to 0 still writes, since 0 differs from 3.
    const float c = juce::jlimit (minimumDepth, maximumDepth, depth);
    if (c != duckerDepth.get())
        duckerDepth.setAsync (c);
}

void PadsMixerPage::labelTextChanged (juce::Label* label)
{
    if (label != depthLabel.get())
        return;
    // A result that tests empty writes nothing.
    if (const auto c = applyTypedValue (*depthLabel, duckerDepth.get()))
        writeDepth (*c);
}

void PadsMixerPage::buttonClicked (juce::Button* button)
{
    if (pad == nullptr)
        return;
    // The trigger buttons are handled first; any other button is looked up among the selector's
    // tiles.
    if (button == momentaryButton.get() || button == latchingButton.get())
    {
        const auto mode = button == latchingButton.get() ? TdSyncTypes::Pad::latching : TdSyncTypes::Pad::momentary;
        if (pad->padMixerTriggerMode.get() != mode)
            pad->padMixerTriggerMode.setAsync (mode);
        return;
    }
    for (auto& item : selector->items)
    {
        if (button != item.get())
            continue;
        // A press that scrolled the row is not a choice.
        if ((int)pad->padMixerMode.get() != item->getMode() && !item->wasDragged())
            pad->padMixerMode.setAsync ((TdSyncTypes::Pad::MixerMode)item->getMode());
        return;
    }
}

void PadsMixerPage::resized()
{
    const int w = getWidth(), h = getHeight();
    const int inner = juce::jmax (0, w - 36);
    auto area = getLocalBounds();
    // Each call cuts a slice off the top of area, so the order of calls is the layout: 22, 46 and
    // 135 put y0 at 203 when the page is tall enough.
    const auto take = [&area] (int height)
    { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    take (22);
    const auto row = take (46);
    // Momentary sits at the right and takes its width first; latching gets the rest. At a width of
    // 436, inner is 400, momentary is 280 wide at x 138 and latching 120 wide at x 18.
    const int momentaryW = juce::jmin (inner, 280);
    momentaryButton->setBounds (18 + inner - momentaryW, row.getY(), momentaryW, row.getHeight());
    latchingButton->setBounds (18, row.getY(), juce::jmin (inner - momentaryW, 280), row.getHeight());

    const auto modes = take (135);
    selector->setBounds (juce::Rectangle<int> (18, modes.getY(), inner, modes.getHeight()).reduced (0, juce::jmin (10, modes.getHeight() / 2)));

    const int y0 = area.getY();
    // The parts share one rectangle because the mode shows at most one of them.
    for (juce::Component* c : std::initializer_list<juce::Component*>{censorPage.get(), fadePage.get(), backChannelPage.get()})
        if (c != nullptr)
            c->setBounds (0, y0, w, h - y0);
    textArea = {0, y0, w, 76};

    const int x0 = (w - 170) / 2;
    depthCaption.setBounds (x0, y0 + 120, 170, 45);
    const auto textWidth = (int)std::ceil (depthLabel->getFont().getStringWidthFloat ("-12.0"));
    // Centres the value in the 170 wide column, sized for the lowest depth: a text width of 90
    // gives l = 40 and a label 90 wide.
    const int l = (170 - textWidth) / 2;
    depthLabel->setBounds (x0 + l, y0 + 165, 170 - 2 * l, 40);
    depthUnitCaption.setBounds (x0, y0 + 226, 170, 52);
    // A path accumulates shapes, so without this each resize would leave the old frame in place.
    depthBox.clear();
    depthBox.addRoundedRectangle ((float)x0 + 4.0f, (float)y0 + 124.0f, 162.0f, 98.0f, 8.0f);
}

void PadsMixerPage::paint (juce::Graphics& g)
{
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.setColour (AppColours::get (64));
    if (showBanterguardText)
    {
        // The limit of two lines matches the single line break in each text.
        g.drawFittedText (banterguardText, textArea, juce::Justification::centred, 2);
    }
    else if (showDuckingControls)
    {
        g.drawFittedText (duckingText, textArea, juce::Justification::centred, 2);
        g.setColour (AppColours::get (70));
        g.strokePath (depthBox, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
