/*
 * Shows either one rotary or a left and right pair and ties each to its property for the panel's
 * whole life. applyState() turns the stereo and on properties into visibility, dimming and layout;
 * the constructor runs it once and both signals run it again.
 */
#include "ui/console/processors/PanningControls.h"

#include "ui/console/processors/ProcessorPanelLook.h"

using namespace ProcessorPanels;

PanningControls::PanningControls (PanningProperties& p, Property_Base<bool>& stereo)
    : panRotary (makePanRotary (juce::translate ("PAN")))
    , leftRotary (makePanRotary (juce::translate ("LEFT")))
    , rightRotary (makePanRotary (juce::translate ("RIGHT")))
    , panning (p)
    , stereoSource (stereo)
{
    setOpaque (false);
    for (auto* r : {panRotary.get(), leftRotary.get(), rightRotary.get()})
    {
        styleProcessorRotary (*r);
        addChildComponent (*r);
    }

    stereoConnection = stereoSource.changed.connect ([this] (bool)
                                                     { applyState(); });
    enabledConnection = panning.on.changed.connect ([this] (bool)
                                                    { applyState(); });
    applyState();

    binding.link (panning.pan, panRotary->value);
    binding.link (panning.left, leftRotary->value);
    binding.link (panning.right, rightRotary->value);
}

PanningControls::~PanningControls()
{
    // The signals and links are cut before the members go, so no late change reaches a rotary
    // being destroyed.
    stereoConnection.disconnect();
    enabledConnection.disconnect();
    binding.clear();
}

void PanningControls::applyState()
{
    const auto stereo = stereoSource.get();
    panRotary->setVisible (!stereo);
    leftRotary->setVisible (stereo);
    rightRotary->setVisible (stereo);
    applySwitchedOff (panning.on.get(), {panRotary.get(), leftRotary.get(), rightRotary.get()});
    // A change of visibility alone does not make JUCE call resized(), and the rotary just shown
    // may hold bounds from an older panel size.
    resized();
}

void PanningControls::resized()
{
    const int W = getWidth(), H = getHeight();
    const int t = juce::jmin (H, 25);
    // The rotaries that are hidden keep their last bounds.
    if (stereoSource.get())
    {
        const int half = W / 2;
        // With W = 201, half is 100: the left rotary starts at 21 and the right one at 100 + 43 /
        // 2 = 121.
        leftRotary->setBounds ((half - 58) / 2, t, 58, H - t);
        rightRotary->setBounds (half + (W - half - 58) / 2, t, 58, H - t);
    }
    else
    {
        panRotary->setBounds ((W - 76) / 2, t, 76, H - t);
    }
}
