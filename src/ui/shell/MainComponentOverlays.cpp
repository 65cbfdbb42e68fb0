/*
 * Paints the no-device picture and text, and runs the synchronising veil with its retry button.
 * The first cover keeps only a picture parsed once at construction, and works out its positions
 * from the current width at each paint. The second is driven from outside through two properties,
 * whose change handlers are connected in its constructor. Whether statusText is empty decides the
 * button's picture, the label's visibility, the title and whether a click is passed on as
 * retryRequested.
 */
#include "ui/shell/MainComponentOverlays.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <cstring>

namespace
{
// Each picture starts with a transparent rectangle over its view box, so that it is fitted
// at its stated size rather than at the outline of its shapes.

// A circle crossed by a diagonal bar, drawn black and lightened after parsing.
const char* const noDevicesPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="202" height="201" viewBox="0 0 202 201">
<rect x="0" y="0" width="202" height="201" fill="#000000" fill-opacity="0"/>
<path fill="#000000" fill-rule="evenodd" d="M101 6a94.5 94.5 0 1 0 0.01 0zM101 18a82.5 82.5 0 1 1 -0.01 0z"/>
<path fill="#000000" d="M37.3 45.8l8.5-8.5 119 119-8.5 8.5z"/>
</svg>)";

// Two arrows chasing each other round a circle: synchronising.
const char* const syncingPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="51" viewBox="0 0 58 51">
<rect x="0" y="0" width="58" height="51" fill="#000000" fill-opacity="0"/>
<path fill="#FFFFFF" d="M29 4c-9.6 0-17.7 6.5-20.2 15.3l-5.3-1.8 3.4 12.8 10.2-8.4-4.7-1.6C14.7 13.7 21.3 9 29 9c6.2 0 11.6 3 15 7.7l4.1-2.9C43.7 7.9 36.8 4 29 4z"/>
<path fill="#FFFFFF" d="M29 47c9.6 0 17.7-6.5 20.2-15.3l5.3 1.8-3.4-12.8-10.2 8.4 4.7 1.6C43.3 37.3 36.7 42 29 42c-6.2 0-11.6-3-15-7.7l-4.1 2.9C14.3 43.1 21.2 47 29 47z"/>
</svg>)";

// One arrow turning back on itself: try again. Drawn black and whitened after parsing.
const char* const retryPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="14" viewBox="0 0 12 14">
<rect x="0" y="0" width="12" height="14" fill="#000000" fill-opacity="0"/>
<path fill="#000000" d="M6 2V0L2.5 3 6 6V4a4 4 0 1 1-4 4H0a6 6 0 1 0 6-6z"/>
</svg>)";

// Gives the caller its own drawable, or null when JUCE cannot parse the text, which is why
// pictures are checked before they are recoloured or drawn.
std::unique_ptr<juce::Drawable> overlayPictureFromSvg (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}
} // namespace

//==============================================================================
MainComponent::NoDevicesOverlay::NoDevicesOverlay()
    : picture (overlayPictureFromSvg (noDevicesPictureSvg))
{
    // replaceColour changes only fills that match exactly, so the fully transparent bounding
    // rectangle keeps its own colour and stays invisible.
    if (picture != nullptr)
        picture->replaceColour (AppColours::get (0), juce::Colour (0xffeaeaeau));
    // An opaque component promises JUCE that it covers its whole area, so paint has to fill all of
    // it before drawing anything else.
    setOpaque (true);
}

MainComponent::NoDevicesOverlay::~NoDevicesOverlay() = default;

// At a width of 1200 the picture starts at x = (1200 - 202) / 2 = 499; at a width of 100 it starts
// at -51.
juce::Rectangle<int> MainComponent::NoDevicesOverlay::getPictureArea() const
{
    // A window narrower than the picture draws it partly outside, on the left as well.
    return {(getWidth() - pictureWidth) / 2, pictureTop, pictureWidth, pictureHeight};
}

juce::Rectangle<int> MainComponent::NoDevicesOverlay::getTextArea() const
{
    return {0, textTop, getWidth(), textHeight};
}

void MainComponent::NoDevicesOverlay::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));

    if (picture != nullptr)
        picture->drawWithin (g, getPictureArea().toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (64));
    g.setFont (AppFonts::getFont (14.0f, 1));
    g.drawText (juce::translate ("NO_DEVICE_CONNECTED"), getTextArea(), juce::Justification::centred, true);
}

//==============================================================================
MainComponent::SyncingOverlay::SyncingOverlay()
{
    statusLabel.setFont (AppFonts::getFont (20.0f, 0));
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffffffu));
    statusLabel.setJustificationType (juce::Justification::centred);
    // The label is added hidden because it has text only after a failure, while the button stays
    // visible as the progress picture.
    addChildComponent (statusLabel);
    addAndMakeVisible (retryButton);

    retryButton.onClick = [this]
    {
        // Only a failure can be retried; while synchronising the button shows progress.
        if (statusText.get().isNotEmpty())
            retryRequested();
    };

    connections.emplace_back (shown.changed.connect ([this] (bool show)
                                                     { onShownChanged (show); }));
    connections.emplace_back (statusText.changed.connect ([this] (const juce::String& text)
                                                          { onStatusTextChanged (text); }));
    // Called directly so that the button has its picture before statusText first changes.
    onStatusTextChanged (statusText.get());
}

MainComponent::SyncingOverlay::~SyncingOverlay() = default;

// The text is cleared before the visibility changes, so a failure from an earlier run does not
// reappear. To show a failure, set `shown` first and statusText afterwards, or the text is lost.
void MainComponent::SyncingOverlay::onShownChanged (bool show)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    statusText.set ({});
    setVisible (show);
}

void MainComponent::SyncingOverlay::onStatusTextChanged (const juce::String& text)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (text.isEmpty())
    {
        retryButton.setImages (overlayPictureFromSvg (syncingPictureSvg).get());
    }
    else
    {
        auto retry = overlayPictureFromSvg (retryPictureSvg);
        if (retry != nullptr)
            retry->replaceColour (juce::Colours::black, juce::Colours::white);
        // DrawableButton keeps its own copy of the drawable, so the local one may be destroyed on
        // return.
        retryButton.setImages (retry.get());
    }

    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setVisible (text.isNotEmpty());
    // The title is painted by the overlay itself rather than by a child, so it needs an explicit
    // repaint to follow the text.
    repaint();
}

// A height of 220 leaves a band 20 high at y = 200; at a height of 150 the band is empty.
juce::Rectangle<int> MainComponent::SyncingOverlay::getTitleArea() const
{
    const int y = juce::jmin (getHeight(), 200);
    return {0, y, getWidth(), juce::jmin (getHeight() - y, 50)};
}

juce::String MainComponent::SyncingOverlay::getTitle() const
{
    return juce::translate (statusText.get().isEmpty() ? "SYNCHRONIZING DEVICE" : "SYNC FAILURE. RETRY?");
}

void MainComponent::SyncingOverlay::paint (juce::Graphics& g)
{
    // The alpha of 0xcc is 80 percent, so the page underneath stays faintly visible.
    g.fillAll (juce::Colour (0xcc000000u));
    g.setColour (AppColours::get (64));
    g.setFont (AppFonts::getFont (40.0f, 0));
    g.drawText (getTitle(), getTitleArea(), juce::Justification::centred, true);
}

void MainComponent::SyncingOverlay::resized()
{
    constexpr int buttonSize = 80;
    const int w = getWidth();
    const int h = getHeight();

    // Each part takes its wanted size or whatever height is left, so none goes negative. At a
    // height of 649 the label spans 255 to 275 and the button 295 to 375.
    const int t = juce::jmin (h, 225);
    const int gap = juce::jmin (h - t, 30);
    const int l = juce::jmin (h - t - gap, 20);
    statusLabel.setBounds (0, t + gap, w, l);

    const int r = h - (t + gap + l);
    const int d = juce::jmin (r, 20);
    // At a height of 320 only 25 pixels remain below y = 295, so the button moves up by (80 - 25)
    // / 2 = 27 to 268, which keeps it centred on that remaining strip.
    int y = t + gap + l + d;
    // Short of room below the label, the button moves up by half of what is missing.
    if (r - d < buttonSize)
        y -= (buttonSize - (r - d)) / 2;
    retryButton.setBounds ((w - buttonSize) / 2, y, buttonSize, buttonSize);
}
