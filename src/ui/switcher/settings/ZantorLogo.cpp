#include "ui/switcher/settings/ZantorLogo.h"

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
    deviceBinding.clear();
    shared.reset();
    if (key != emptySessionKey)
    {
        shared = ZantorSharedLogo::forSwitcher (session, key);
        deviceBinding.connect (shared->changed, [this]
                               { refreshImage(); });
        deviceBinding.connect (shared->missing, [this]
                               { missingLogo(); });
    }
    refreshImage();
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
    if (placeholder != nullptr)
    {
        const juce::Rectangle<float> area (0.2f * w, 0.2f * w, 0.6f * w, juce::jmax (0.0f, h - 0.4f * w));
        placeholder->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }
}

void ZantorLogo::resized()
{
    imageComponent.setBounds (getLocalBounds());
}
