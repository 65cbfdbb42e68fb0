/*
 * Builds and lays out the frame shared by the channel configuration pages and routes its clicks;
 * the derived pages decide what a channel change does and which view shows. Clicks end in
 * properties or signals, and the connections made in the constructor turn those into setChannel,
 * hideColourSelector and the two type handlers. The processor and effect properties together
 * define the main view, which is shown when both hold their "none" value. The colour button and
 * selector share the page's colour signal, so a colour written by one reaches the other's swatch
 * without the page's help.
 */
#include "ui/console/channel/ChanConfigCompBase.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/CornerButtons.h"
#include "ui/console/channel/ChanColourSelector.h"
#include "ui/console/home/AudioSetupTypes.h"

namespace
{
const char* const leftChevronSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="13" height="21" viewBox="0 0 13 21">
<path fill="#C4C4C4" d="M10.5 0L13 2.5 5 10.5l8 8L10.5 21 0 10.5z"/></svg>)";
const char* const rightChevronSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="23" height="22" viewBox="0 0 23 22">
<path fill="#C4C4C4" d="M7.5 0.5L5 3l8 8-8 8 2.5 2.5L18 11z"/></svg>)";

// The text has to be well-formed SVG, because the result of parseXML is dereferenced at once.
std::unique_ptr<juce::Drawable> makeIcon (const char* svg)
{
    return juce::Drawable::createFromSVG (*juce::parseXML (svg));
}

std::unique_ptr<ColouredDrawableButton> makeChevronButton (const char* svg, const char* description)
{
    auto button = std::make_unique<ColouredDrawableButton> (0);
    button->setName ({});
    // Transparent colours keep the chevron's own grey.
    setRecolouredButtonImages (*button, makeIcon (svg), makeIcon (svg), AppColours::get (2), AppColours::get (2), AppColours::get (2));
    button->setOpaque (false);
    button->setButtonStyle (juce::DrawableButton::ImageFitted);
    button->setDescription (juce::translate (description));
    return button;
}
} // namespace

ChanConfigCompBase::ChanConfigCompBase (int model, SyncTree& syncTree, sigslot::signal<bool>& show, Property_Base<int>& channel,
                                        Property_Base<BaseSessionInfo::UID>& device)
    : modelClass (model)
    , tree (syncTree)
    , showRequest (show)
    , selectedChannel (channel)
    , systemChannelSelected (syncTree, {"SYSTEM"}, "systemChannelSelected", 0)
    , boardType (syncTree, {"SYSTEM"}, "boardType", 0)
    , selectedDevice (device)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    closeButton = std::make_unique<CloseWindowButton>();
    backButton = std::make_unique<BackArrowButton>();
    for (juce::Button* b : std::initializer_list<juce::Button*>{closeButton.get(), backButton.get()})
        b->setOpaque (false);
    // Both colour controls keep references to the page's signals and connect to the selected
    // channel themselves, so setChannel does not have to forward the channel to them.
    colourButton = std::make_unique<ColorPickButton> (tree, selectedChannel, channelColourChanged, channelSourceChanged);
    colourSelector = std::make_unique<ColorPickSlider> (tree, selectedChannel, channelColourChanged);
    previousButton = makeChevronButton (leftChevronSvg, "Previous channel");
    nextButton = makeChevronButton (rightChevronSvg, "Next channel");
    setOpaque (false);

    // One record per channel is made up front and kept for the page's life; sourceOfChannel
    // indexes them directly.
    for (int c = 0; c < channelCount; ++c)
        channelRecords[(size_t)c] = std::make_unique<TdSyncTypes::Channel> (tree, c);

    closeButton->setSize (34, 34);
    closeButton->onClick = [this]
    { onCloseClicked(); };
    closeButton->setDescription (juce::translate ("Close Channel Configuration"));
    // addChildComponent leaves a child hidden, so nothing in the band shows until it is made
    // visible, as updateVisibility does when it chooses the view.
    addChildComponent (*closeButton);

    backButton->setSize (34, 34);
    backButton->setDescription (juce::translate ("Back to Channel Configuration"));
    backButton->onClick = [this]
    { onBackClicked(); };
    addChildComponent (*backButton);

    colourButton->addListener (this);
    colourButton->setDescription (juce::translate ("Color Selector"));
    addChildComponent (*colourButton);
    addChildComponent (*colourSelector);

    for (auto* b : {previousButton.get(), nextButton.get()})
    {
        b->addListener (this);
        addChildComponent (*b);
    }

    addChildComponent (processorSlot);
    addChildComponent (effectsSlot);

    // The lambda reaches the derived page's setChannel only when the signal fires, after
    // construction; calling the pure virtual method from this constructor would not work.
    connections.emplace_back (selectedChannel.changed.connect ([this] (int c)
                                                               { setChannel (c); }));
    connections.emplace_back (closeColourSelector.connect ([this]
                                                           { hideColourSelector(); }));
    connections.emplace_back (processorType.changed.connect ([this] (ChannelProcessorType type)
                                                             { onProcessorTypeChanged (type); }));
    connections.emplace_back (effectType.changed.connect ([this] (ChannelFXTypes type)
                                                          { onEffectTypeChanged (type); }));
}

ChanConfigCompBase::~ChanConfigCompBase()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The derived part of the page is already gone here, so the connections go first: a signal
    // arriving later would call a pure virtual method or touch members being destroyed.
    connections.clear();
    colourButton->removeListener (this);
    previousButton->removeListener (this);
    nextButton->removeListener (this);
    removeAllChildren();
}

bool ChanConfigCompBase::isActive() const noexcept
{
    return (int)selectedDevice.get().deviceClass == modelClass;
}

juce::Button& ChanConfigCompBase::getCloseButton() noexcept
{
    return *closeButton;
}

juce::Button& ChanConfigCompBase::getBackButton() noexcept
{
    return *backButton;
}

juce::Button& ChanConfigCompBase::getPreviousButton() noexcept
{
    return *previousButton;
}

juce::Button& ChanConfigCompBase::getNextButton() noexcept
{
    return *nextButton;
}

int ChanConfigCompBase::sourceOfChannel (int channel) const
{
    if (channel < 0 || channel >= channelCount)
        return -1;
    // Reads the record at the time of the call, so the answer follows a source change without any
    // rebinding. Channels 0 to 8 are valid; 9 gives -1.
    return (int)channelRecords[(size_t)channel]->channelInputSource.get();
}

void ChanConfigCompBase::fadeWhenDisabled (juce::Component& editor)
{
    editor.setAlpha (editor.isEnabled() ? 1.0f : 0.4f);
}

void ChanConfigCompBase::toggleColourSelector()
{
    if (!isActive())
        return;

    if (colourSelector->isVisible())
    {
        colourSelector->setVisible (false);
        return;
    }

    // The thumb is placed again on each opening, since the source's colour may have changed while
    // the selector was hidden. setColour sends no notification, so opening writes nothing.
    colourSelector->setVisible (true);
    colourSelector->toFront (true);
    if (currentSource != nullptr)
        colourSelector->setColour (currentSource->inputColour.get());
}

void ChanConfigCompBase::onProcessorTypeChanged (ChannelProcessorType)
{
    if (!isActive())
        return;

    if (effectType.get() != noEffect)
        effectType.set (noEffect);
    updateVisibility();
}

void ChanConfigCompBase::onEffectTypeChanged (ChannelFXTypes type)
{
    // An effect cleared because a processor opens keeps that processor.
    if (type != noEffect && processorType.get() != noProcessor)
        processorType.set (noProcessor);
}

void ChanConfigCompBase::buttonClicked (juce::Button* button)
{
    // The colour button is left out because toggleColourSelector reads the visible state: if the
    // selector were hidden first, a second click would open it again instead of closing it.
    if (button != colourButton.get())
        closeColourSelector();

    if (button == previousButton.get())
        previousChannel();
    else if (button == nextButton.get())
        nextChannel();
    else if (button == colourButton.get())
        toggleColourSelector();
}

void ChanConfigCompBase::mouseDown (const juce::MouseEvent& event)
{
    // The test on eventComponent limits this to clicks on the page's own surface, where the
    // position is in the same coordinates as the selector's bounds.
    if (event.eventComponent == this && colourSelector->isVisible() && !colourSelector->getBounds().contains (event.getPosition()))
        closeColourSelector();
}

void ChanConfigCompBase::onCloseClicked()
{
    showRequest (false);
    // A console of board type 2 keeps its own channel selection when the pop-up closes.
    if (boardType.get() == 2)
        return;
    // Going to -1 runs setChannel through the changed signal, while the colour button and selector
    // ignore it and keep their last channel.
    if (selectedChannel.get() != -1)
        selectedChannel.set (-1);
}

void ChanConfigCompBase::onBackClicked()
{
    // On an active page, clearing the processor already clears the effect through
    // onProcessorTypeChanged. An inactive page returns early there, so the effect is checked again
    // here.
    if (processorType.get() != noProcessor)
        processorType.set (noProcessor);
    if (effectType.get() != noEffect)
        effectType.set (noEffect);
}

void ChanConfigCompBase::hideColourSelector()
{
    // Has no isActive test, unlike toggleColourSelector, so an inactive page can still hide its
    // selector.
    colourSelector->setVisible (false);
}

void ChanConfigCompBase::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    closeButton->setBounds (21, 11, 34, 34);
    backButton->setBounds (21, 11, 34, 34);
    iconArea = {w / 2 - 42, 2, 85, 60};
    colourButton->setBounds (w - 82, 10, 62, 34);
    // The selector hangs directly under the colour button: its top, 44, is the button's 10 + 34,
    // and both end 20 short of the right edge.
    colourSelector->setBounds (w - 532, 44, 512, 35);

    const int dotsX = (w - 173) / 2;
    // The spare pixel goes into the width to keep the area centred. At w = 780, dotsX is 607 / 2 =
    // 303 and the width 174, leaving 303 on both sides; at 781 it is 304 and 173.
    pageDotsArea = {dotsX, 63, 173 + (w - 173) % 2, 7};
    // Both chevrons are placed from the dots' area, 27 in from its ends, so at w = 780 they span
    // 330 to 352 and 428 to 450, evenly around the centre at 390.
    previousButton->setBounds (pageDotsArea.getX() + 27, 24, 22, 22);
    nextButton->setBounds (pageDotsArea.getX() + pageDotsArea.getWidth() - 49, 24, 22, 22);

    const int band = juce::jmin (h, bandHeight);
    auto body = juce::Rectangle<int> (0, band, w, juce::jmax (0, h - band));
    effectsSlot.setBounds (body);
    // The odd pixel is handled as for the dots: w = 780 gives x 10 and width 760, w = 781 gives x
    // 10 and width 761.
    processorSlot.setBounds ((w - 760) / 2, bandHeight, 760 + (w % 2), juce::jmin (h - bandHeight, 335));

    body.removeFromBottom (juce::jmin (body.getHeight(), 24));
    body.removeFromLeft (juce::jmin (body.getWidth(), 40));
    body.removeFromRight (juce::jmin (body.getWidth(), 37));
    // At 780 x 421 the body is now 703 x 317 at (40, 80), so the panels span 40 to 384 and 399 to
    // 743, with 15 between them. In a body narrower than 344 both take its whole width.
    sourceSetupArea = body.withWidth (juce::jmin (body.getWidth(), 344));
    processingArea = body.withLeft (juce::jmax (body.getX(), body.getRight() - 344));
}

void ChanConfigCompBase::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (AppColours::get (136), 0.0f, bounds.getY(), AppColours::get (137), 0.0f, bounds.getBottom(), false));
    g.fillRoundedRectangle (bounds, 8.0f);

    // The two panels belong to the main view only and use the areas from the last resized, so a
    // change of view needs a repaint to add or remove them.
    if (isMainView())
    {
        g.setColour (AppColours::get (90));
        g.fillRoundedRectangle (sourceSetupArea.toFloat(), 4.6f);
        g.fillRoundedRectangle (processingArea.toFloat(), 4.6f);
    }
}
