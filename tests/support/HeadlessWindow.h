#pragma once

// A desktop window without a native window: JUCE's own mouse dispatch (hit tests, the mouse
// source, buttons) runs on the events given to it through the window's peer, as the
// system's would, and no display is touched.

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{
/** The peer of a HeadlessWindow: remembers its bounds and does nothing else. */
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& owner, int styleFlags)
        : ComponentPeer (owner, styleFlags)
        , area (owner.getBounds())
    {
    }

    using ComponentPeer::globalToLocal;
    using ComponentPeer::localToGlobal;

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { area = newBounds; }
    juce::Rectangle<int> getBounds() const override { return area; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + area.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - area.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return area.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> area;
};

/** A top-level component that goes on the desktop with a HeadlessPeer. */
struct HeadlessWindow : juce::Component
{
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return new HeadlessPeer (*this, styleFlags);
    }

    /** Sends a mouse move (`pressed` false) or a drag with the left button held (`pressed`
        true) to `at`, in the window's coordinates; the window must be on the desktop. */
    void sendMouse (juce::Point<int> at, bool pressed)
    {
        auto* peer = getPeer();
        jassert (peer != nullptr);
        if (peer == nullptr)
            return;
        const auto mods = pressed ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }
};
} // namespace testing_support
