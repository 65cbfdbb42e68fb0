/*
 * Shows the master processors page in a popup and switches it between the compressor-limiter and
 * the output delay. The shared type property is the centre: the tabs and the arrow selector only
 * set it, and its change signal updates the page, the selector's text and the power lamp
 * separately. The two on properties in the record work the same way: the power button writes the
 * one for the processor shown, and the notifications then set the lamp and activate or dim the
 * panels. The popup owns the page and is shown or hidden through one visibility signal, used by
 * both the back arrow and the Escape key.
 */
#include "ui/console/processors/MasterProcessors.h"

#include "ui/common/AppColours.h"
#include "ui/console/processors/EffectArtwork.h"
#include "ui/console/processors/VoiceEffectEditor.h"

namespace
{
constexpr int pageWidth = 760, pageHeight = 422;
constexpr int topStripHeight = 86, bottomFree = 32, plateEdgeHeight = 8;
const juce::Colour masterSelectorColour{0xffbdff00};

// The arrows build the type by casting an int, so code that receives a type allows for values
// other than the two processors.
bool isKnownMasterProcType (MasterProcType type) noexcept
{
    return type == MasterProcType::Levorant || type == MasterProcType::OutputDelay;
}

} // namespace

juce::String getMasterProcSelectorText (MasterProcType type)
{
    switch (type)
    {
    case MasterProcType::Levorant:
        return juce::translate ("MASTER LEVORANT");
    case MasterProcType::OutputDelay:
        return juce::translate ("OUTPUT DELAY");
    }
    return {};
}

juce::String getMasterProcTabText (MasterProcType type)
{
    switch (type)
    {
    case MasterProcType::Levorant:
        return juce::translate ("Master Levorant");
    case MasterProcType::OutputDelay:
        return juce::translate ("Output Delay");
    }
    return {};
}

// ---- ProcTypeSelector ----------------------------------------------------------------------

ProcTypeSelector::ProcTypeSelector (Property_Base<MasterProcType>& processorType)
    : previousButton (std::make_unique<IncrementButton> (false))
    , nextButton (std::make_unique<IncrementButton> (true))
{
    setOpaque (false);
    previousButton->setDescription (juce::translate ("Previous Master Processor"));
    nextButton->setDescription (juce::translate ("Next Master Processor"));
    previousButton->onClick = [&processorType]
    {
        // Steps back with wrap-around over the values 0 and 1: 0 gives -1, which becomes 1, and 1
        // gives 0. A third processor would need both this and the modulo below changed.
        const auto v = (int)processorType.get() - 1;
        processorType.set ((MasterProcType)(v < 0 ? 1 : v));
    };
    nextButton->onClick = [&processorType]
    { processorType.set ((MasterProcType)(((int)processorType.get() + 1) % 2)); };
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);

    setUpEffectLabel (*this, label, {}, 16.0f, 0, masterSelectorColour, true);

    typeConnection = processorType.changed.connect ([this] (MasterProcType type)
                                                    { showType (type); });
    showType (processorType.get());
}

void ProcTypeSelector::showType (MasterProcType type)
{
    // An unknown type leaves the previous text standing.
    if (isKnownMasterProcType (type))
        label.setText (getMasterProcSelectorText (type), juce::dontSendNotification);
    repaint();
}

void ProcTypeSelector::paint (juce::Graphics& g)
{
    paintArrowSelector (g, getLocalBounds());
}

void ProcTypeSelector::resized()
{
    layOutArrowSelector (getLocalBounds(), *previousButton, *nextButton, label);
}

// ---- MasterPower ---------------------------------------------------------------------------

MasterPower::MasterPower (Property_Base<MasterProcType>& type, TdSyncTypes::MasterChannel& record)
    : processorType (type)
    , levorantOn (record.masterLevorantOn)
    , delayOn (record.masterDelayOn)
{
    button->onClick = [this]
    {
        // Only the property is written here; the lamp follows when the property reports its
        // change. For an unknown type there is no switch and the click does nothing.
        if (auto* on = switchOf (processorType.get()))
            on->setAsync (!on->get());
    };
    listeners.listen (levorantOn, *this);
    listeners.listen (delayOn, *this);
    typeConnection = processorType.changed.connect ([this] (MasterProcType t)
                                                    { showType (t); });
    showType (processorType.get());
}

// Maps a processor to its on property, or to null for an unknown type. The properties are held by
// reference, which lets a const method return a writable pointer.
SyncProperty<bool>* MasterPower::switchOf (MasterProcType type) const noexcept
{
    switch (type)
    {
    case MasterProcType::Levorant:
        return &levorantOn;
    case MasterProcType::OutputDelay:
        return &delayOn;
    }
    return nullptr;
}

void MasterPower::showType (MasterProcType type)
{
    const auto* on = switchOf (type);
    // With no matching switch the lamp shows off.
    setPowerState (on != nullptr && on->get());
}

void MasterPower::setPowerState (bool on)
{
    setLamp (on);
    button->setDescription (juce::translate (on ? "Power button on. Click to turn Off" : "Power button off. Click to turn on"));
}

void MasterPower::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    // Only the processor shown drives the lamp.
    if (auto* on = switchOf (processorType.get()); on == &property)
        setPowerState (on->get());
}

// ---- ProcTypeButton ------------------------------------------------------------------------

MasterProcessors::ProcTypeButton::ProcTypeButton (MasterProcType type)
    : juce::Button ({})
{
    setOpaque (false);
    setUpEffectLabel (*this, label, getMasterProcTabText (type), 18.0f, 0, AppColours::get (64), false);
    // The label covers the whole button and would otherwise take the clicks meant for it.
    label.setInterceptsMouseClicks (false, false);
    setDescription (label.getText());
    setSelected (false);
}

void MasterProcessors::ProcTypeButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    const auto base = AppColours::get (selected ? 112 : 111);
    topColour = base;
    // The lower end of the gradient is lighter on the selected tab and darker on the other.
    bottomColour = selected ? base.brighter (0.4f) : base.darker (0.4f);
    label.setColour (juce::Label::textColourId, AppColours::get (selected ? 65 : 64));
    repaint();
}

void MasterProcessors::ProcTypeButton::resized()
{
    label.setBounds (getLocalBounds());
}

void MasterProcessors::ProcTypeButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setGradientFill (juce::ColourGradient::vertical (topColour, 0.0f, bottomColour, (float)getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
}

// ---- MasterProcessors ----------------------------------------------------------------------

const RackLook& MasterProcessors::getRackLook()
{
    // Built on the first call and kept, so the palette colour in it is read once and shared by
    // every page.
    static const RackLook look{
        {{juce::Colour (0xff2d2d2d), 0.0f}, {juce::Colour (0xff424242), 1.0f}},
        {{juce::Colour (0xffd4d7d6), 0.0f}, {juce::Colour (0xfff5f5f5), 1.0f}},
        {{juce::Colour (0xffb8bbba), 0.0f}, {juce::Colour (0xffd9dcdc), 0.66f}, {juce::Colour (0xffd4d7d6), 1.0f}},
        {{juce::Colour (0xff8f9291), 0.0f}, {juce::Colour (0xffcfd2d1), 0.33f}, {juce::Colour (0xffcdd0cf), 0.42f}, {juce::Colour (0xff8f9291), 0.8f}, {juce::Colour (0xffd4d7d6), 1.0f}},
        {{juce::Colour (0xffd4d7d6), 0.0f}, {juce::Colour (0xffcdd0cf), 0.5f}, {juce::Colour (0xffcfd2d1), 0.6f}, {juce::Colour (0xffd4d7d6), 0.8f}, {juce::Colour (0xff8f9291), 1.0f}},
        juce::Colour (0xffd4d7d6),
        juce::Colour (0xff262813),
        AppColours::get (0),
    };
    return look;
}

MasterProcessors::MasterProcessors (sigslot::signal<bool>& visibilitySignal, Property_Base<MasterProcType>& type,
                                    TdSyncTypes::MasterChannel& record)
    : levorantOn (record.masterLevorantOn)
    , delayOn (record.masterDelayOn)
    , backButton (std::make_unique<BackArrowButton>())
    , levorantTab (std::make_unique<ProcTypeButton> (MasterProcType::Levorant))
    , delayTab (std::make_unique<ProcTypeButton> (MasterProcType::OutputDelay))
    , power (std::make_unique<MasterPower> (type, record))
    , selector (std::make_unique<ProcTypeSelector> (type))
    , levorantControls (std::make_unique<LevorantControls> (record))
    , levorantVisuals (std::make_unique<LevorantVisuals> (record))
    , delayControls (std::make_unique<OutDelayControls> (record))
    , delayVisuals (std::make_unique<OutDelayVisuals> (record))
    , wordmark (makeRackWordmark())
    , processorType (type)
{
    setOpaque (false);
    listeners.listen (levorantOn, *this);
    listeners.listen (delayOn, *this);

    backButton->setSize (34, 34);
    backButton->onClick = [&visibilitySignal]
    { visibilitySignal (false); };
    backButton->setDescription (juce::translate ("Back"));
    addAndMakeVisible (*backButton);

    // A tab does not select itself; applyProcessorType marks it once the property has changed, so
    // tabs and arrows stay in agreement.
    levorantTab->onClick = [this]
    { processorType.set (MasterProcType::Levorant); };
    delayTab->onClick = [this]
    { processorType.set (MasterProcType::OutputDelay); };
    addAndMakeVisible (*levorantTab);
    addAndMakeVisible (*delayTab);
    addAndMakeVisible (*power);
    addAndMakeVisible (*selector);
    // The four panels start hidden, and applyProcessorType below shows the pair that belongs to
    // the current type.
    addChildComponent (*levorantControls);
    addChildComponent (*levorantVisuals);
    addChildComponent (*delayControls);
    addChildComponent (*delayVisuals);

    typeConnection = processorType.changed.connect ([this] (MasterProcType t)
                                                    { applyProcessorType (t); });
    // Runs the layout too, so it has to come after every child has been created.
    applyProcessorType (processorType.get());
    // Called by hand to pass on the present on states, since the listeners report only later
    // changes. Without this the displays would show neither curve nor notice at first.
    syncPropertyChanged (levorantOn);
    syncPropertyChanged (delayOn);
}

MasterProcessors::~MasterProcessors()
{
    // The property and the record belong to others, so their callbacks are cut before the panels
    // they use are destroyed.
    typeConnection.disconnect();
    listeners.clear();
}

void MasterProcessors::applyProcessorType (MasterProcType type)
{
    // For an unknown type both flags are false: no tab is selected and all four panels are hidden.
    const auto levorant = type == MasterProcType::Levorant;
    const auto delay = type == MasterProcType::OutputDelay;
    levorantTab->setSelected (levorant);
    levorantControls->setVisible (levorant);
    levorantVisuals->setVisible (levorant);
    delayTab->setSelected (delay);
    delayControls->setVisible (delay);
    delayVisuals->setVisible (delay);
    resized();
    repaint();
}

void MasterProcessors::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    // The property's address tells which processor changed. Both panels of that processor are
    // updated even while hidden, so they are right when next shown.
    if (&property == &levorantOn)
    {
        levorantControls->setActive (levorantOn.get());
        levorantVisuals->setActive (levorantOn.get());
    }
    else if (&property == &delayOn)
    {
        delayControls->setActive (delayOn.get());
        delayVisuals->setActive (delayOn.get());
    }
}

void MasterProcessors::resized()
{
    const auto w = getWidth(), h = getHeight();
    backButton->setTopLeftPosition (28, 28);

    // Gives the tabs the same parity as the strip so that they centre exactly: 53 + 33 % 2 = 54,
    // which leaves 16 pixels above and below.
    const auto tabHeight = 53 + (topStripHeight - 53) % 2;
    const auto tabTop = (topStripHeight - tabHeight) / 2;
    levorantTab->setBounds (87, tabTop, 299, tabHeight);
    delayTab->setBounds (87 + 299 + 10, tabTop, 299, tabHeight);

    rack.page = getLocalBounds();
    rack.plateEdgeArea = {0, topStripHeight, w, plateEdgeHeight};
    // At the page height of 422 the plate is 422 - 86 - 8 - 32 = 296 high and runs from 94 to 390;
    // a page too low for it gets a height of zero.
    rack.plateArea = {0, topStripHeight + plateEdgeHeight, w, juce::jmax (0, h - topStripHeight - plateEdgeHeight - bottomFree)};
    const auto plateTop = rack.plateArea.getY();
    const auto plateBottom = rack.plateArea.getBottom();

    rack.badgeArea = {leftColumnWidth / 2 - 79, plateTop, 158, 33};
    // Centred in the left column with its lower edge 15 pixels above the plate's, so from 138 to
    // 375 on the full page. Both displays share this place, as only one is visible at a time.
    rack.screenArea = {(leftColumnWidth - 234) / 2, plateBottom - 15 - 237, 234, 237};
    levorantVisuals->setBounds (rack.screenArea);
    delayVisuals->setBounds (rack.screenArea);

    power->setBounds (leftColumnWidth, plateTop, powerColumnWidth, rack.plateArea.getHeight());

    const auto rightX = leftColumnWidth + powerColumnWidth + 11;
    const auto rightWidth = juce::jmax (0, w - rightX);
    // The extra pixel matches the parity of the free width: 401 gives a selector of 339 with 31
    // pixels on each side.
    const auto selectorWidth = 338 + rightWidth % 2;
    selector->setBounds (rightX + (rightWidth - selectorWidth) / 2, plateTop + 15, selectorWidth, 44);
    // The controls take what is left below the selector, from 153 to 390 on the full page.
    const juce::Rectangle<int> controls (rightX, selector->getBottom(), rightWidth, juce::jmax (0, plateBottom - selector->getBottom()));
    levorantControls->setBounds (controls);
    delayControls->setBounds (controls);

    const auto railTop = (float)topStripHeight, railBottom = (float)(h - 22);
    const auto leftEdge = (float)leftColumnWidth, rightEdge = (float)(leftColumnWidth + powerColumnWidth);
    rack.leftRail = makeRackRail (leftEdge, railTop, railBottom);
    rack.rightRail = makeRackRail (rightEdge, railTop, railBottom);
    // Adding a stud appends to its path, so without clearing, each resize would pile new studs on
    // the old ones. The rails are replaced whole and need no clearing.
    rack.topStudA.clear();
    rack.topStudB.clear();
    rack.bottomStuds.clear();
    const auto studA = rightEdge + 97.0f, studB = rightEdge + 285.0f;
    addRackStud (rack.topStudA, studA, railTop, railTop + plateEdgeHeight);
    addRackStud (rack.topStudB, studB, railTop, railTop + plateEdgeHeight);
    // The bottom pair shares one path and is given from the lower end upwards, 398 to 390 on the
    // full page, ending at the plate's lower edge. The top studs run down from 86 to 94.
    addRackStud (rack.bottomStuds, studA, (float)(h - 24), (float)(h - bottomFree));
    addRackStud (rack.bottomStuds, studB, (float)(h - 24), (float)(h - bottomFree));
}

void MasterProcessors::paint (juce::Graphics& g)
{
    // Painting only reads the geometry that resized has stored.
    paintRack (g, getRackLook(), rack, wordmark.get());
}

// ---- MasterProcPopup -----------------------------------------------------------------------

MasterProcPopup::MasterProcPopup (TdSyncTypes::MasterChannel& record)
    : juce::DialogWindow ("MasterProcessors", AppColours::get (3), true, false, 1.0f)
{
    // The window paints a translucent veil, so what lies behind it has to be drawn too.
    setOpaque (false);
    setResizable (false, false);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setTitleBarButtonsRequired (0, false);
    setVisible (false);

    page = std::make_unique<MasterProcessors> (visibilitySignal, processorType, record);
    page->setSize (pageWidth, pageHeight);
    // The window only borrows the page, which stays owned by the popup, and does not resize itself
    // to fit it.
    setContentNonOwned (page.get(), false);
    visibilityConnection = visibilitySignal.connect ([this] (bool visible)
                                                     { setVisible (visible); });
}

MasterProcPopup::~MasterProcPopup()
{
    // The window must drop its pointer to the page before the popup's members are destroyed.
    visibilityConnection.disconnect();
    clearContentComponent();
}

void MasterProcPopup::resized()
{
    // The base class lays out the content first, and the page is then put back to its fixed size
    // in the middle: a 1280 x 800 window places it at 260, 189. The null test covers layouts that
    // run before the page has been created.
    juce::DialogWindow::resized();
    if (page != nullptr)
        page->setBounds ((getWidth() - pageWidth) / 2, (getHeight() - pageHeight) / 2, pageWidth, pageHeight);
}

void MasterProcPopup::paint (juce::Graphics& g)
{
    // An alpha of 0xa8 is 168 of 255, so about a third of the background still shows through.
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0xa8));
}

bool MasterProcPopup::escapeKeyPressed()
{
    // Goes through the signal like the back arrow, so everything connected to it hears of the
    // closing. Returning true marks the key as handled.
    visibilitySignal (false);
    return true;
}
