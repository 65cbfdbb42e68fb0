#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testing_support
{
/** Records the repaint requests a component makes, without a window: the framework hands
    every request of a visible component to its cached image first. Attach it with
    `attachRepaintProbe`; the component owns it, so read it through the returned pointer
    while the component lives. A repaint of the whole component records its local bounds. */
class RepaintRequestProbe : public juce::CachedComponentImage
{
public:
    explicit RepaintRequestProbe (juce::Component& c)
        : component (c)
    {
    }

    std::vector<juce::Rectangle<int>> requests;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        requests.push_back (component.getLocalBounds());
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        requests.push_back (area);
        return false;
    }
    void releaseResources() override {}

private:
    juce::Component& component;
};

/** Makes the component visible and gives it a fresh probe; returns the probe. */
inline RepaintRequestProbe* attachRepaintProbe (juce::Component& component)
{
    component.setVisible (true);
    auto* probe = new RepaintRequestProbe (component);
    component.setCachedComponentImage (probe);
    return probe;
}
} // namespace testing_support
