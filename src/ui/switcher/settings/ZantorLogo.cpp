/*
 * Draws one of three things, in this order of precedence: the shared logo's picture, the text of a
 * connection problem, or a placeholder. A change of key runs deviceChanged, which swaps the shared
 * logo and its connections; later signals arrive through refreshImage and showProblem. The image
 * component's visibility doubles as the record of whether there is a picture, and paint relies on
 * it.
 */
#include "ui/switcher/settings/ZantorLogo.h"

#include "core/Session.h"
#include "ui/switcher/settings/ZantorShowIcons.h"

ZantorLogo::ZantorLogo (Session& s, Property_Base<UID>& uid)
    : session (s)
    , deviceUID (uid)
    , imageComponent (juce::String())
    , placeholder (ZantorShowIcons::makeLogoPlaceholder())
{
    imageComponent.setImagePlacement (juce::RectanglePlacement (juce::RectanglePlacement::centred));
    addChildComponent (imageComponent);
    deviceBinding.followKeyChanges (deviceUID, [this] (UID key)
                                    { deviceChanged (key); });
}

ZantorLogo::~ZantorLogo()
{
    deviceBinding.stopFollowing();
}

void ZantorLogo::deviceChanged (UID key)
{
    // The connections lead into the shared logo's signals, so they are dropped before this view
    // gives up its hold on it.
    deviceBinding.clear();
    shared.reset();
    if (key != emptySessionKey)
    {
        shared = ZantorSharedLogo::forSwitcher (session, key);
        deviceBinding.connect (shared->changed, [this]
                               { refreshImage(); });
        deviceBinding.connect (shared->missing, [this]
                               { missingLogo(); });
        // Without the switcher's files there is no logo to fetch: the view says why.
        auto& client = session.findZantorSFTPClient (key);
        deviceBinding.connect (client.connectionProblem.changed, [this] (const juce::String& text)
                               { showProblem (text); });
        problem = client.connectionProblem.get();
    }
    else
        problem.clear();
    setTooltip (problem);
    // Shows at once a picture the shared logo already has; with no key it clears the old one.
    refreshImage();
}

void ZantorLogo::showProblem (const juce::String& text)
{
    problem = text;
    setTooltip (problem);
    repaint();
}

void ZantorLogo::refreshImage()
{
    const auto image = shared != nullptr ? shared->getImage() : juce::Image();
    imageComponent.setImage (image);
    imageComponent.setVisible (image.isValid());
    repaint();
}

void ZantorLogo::paint (juce::Graphics& g)
{
    if (imageComponent.isVisible())
        return;
    const auto w = (float)getWidth(), h = (float)getHeight();
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    if (problem.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (11.0f));
        // At least one line, even in a view lower than 13.
        g.drawFittedText (problem, getLocalBounds().reduced (6), juce::Justification::centred, juce::jmax (1, getHeight() / 13));
        return;
    }
    if (placeholder != nullptr)
    {
        // The margin is a fifth of the width on all four sides: a view of 100 x 80 leaves 60 x 40
        // at (20, 20).
        const juce::Rectangle<float> area (0.2f * w, 0.2f * w, 0.6f * w, juce::jmax (0.0f, h - 0.4f * w));
        placeholder->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }
}

void ZantorLogo::resized()
{
    imageComponent.setBounds (getLocalBounds());
}
