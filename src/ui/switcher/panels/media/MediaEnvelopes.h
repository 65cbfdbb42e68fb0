#pragma once

// A media clip's trim and fade points as draggable handles on a horizontal strip: four for
// a sound (with the volume envelope they describe drawn as a trapezoid), two for a video.
// Positions are the edited media entry's fractions of the clip; a drag calls the entry's
// constrained setters, and every change of the entry, whoever made it, moves the handles.
// The strip is inset 8 pixels left and right and 17 at the top and bottom.
//
// Message thread only.

#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Draws the dotted strip of the envelopes into `area`: three rows of grey dots on a
    4-pixel pitch at its top. */
void drawEnvelopeBackground (juce::Graphics& g, juce::Rectangle<int> area);

/** One handle: a 2-pixel bar with an 8-pixel tab; its justification (9 top-left, 10 top-
    right, 17 bottom-left, 18 bottom-right) says which side the bar and the tab are on. */
class ZantorEnvelopeHandle : public juce::Component
{
public:
    static constexpr int handleWidth = 8;
    static constexpr int handleHeight = 17;

    /** `draggingFlag` is true from a press on the handle to its release. */
    ZantorEnvelopeHandle (Property_Base<bool>& draggingFlag, int justificationFlags, juce::Colour handleColour);

    const int justification;
    const juce::Colour colour;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    Property_Base<bool>& editing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorEnvelopeHandle)
};

/** What both envelopes share: activation, the strip's geometry and turning a handle's drag
    into a fraction. */
class ZantorEnvelope : public juce::Component
{
public:
    explicit ZantorEnvelope (ZantorInfo::MediaFileInfo& entry);

    /** True follows the entry's points; false drops the connections. */
    Property_Base<bool> active{false};
    void setActive (bool on);

    /** The strip's width for the envelope's current width. */
    int stripWidth() const { return juce::jmax (getWidth() - 16, 0); }
    /** Where a fraction is drawn. */
    int xOf (float fraction) const { return 8 + (int)((float)stripWidth() * fraction); }
    /** The dotted strip's area. */
    juce::Rectangle<int> stripArea() const { return {8, 17, stripWidth(), juce::jmax (getHeight() - 34, 0)}; }

    /** A drag of one of the handles; drags elsewhere and on an envelope 32 pixels wide or
        less (no usable range) change nothing. */
    void mouseDrag (const juce::MouseEvent& e) override;

protected:
    /** Builds the handle, makes this envelope hear its drags and shows it. */
    void addHandle (ZantorEnvelopeHandle& handle);
    /** The points the envelope shows. */
    virtual std::vector<Property_Base<float>*> shownPoints() = 0;
    /** Moves the point of `handle` to the fraction `f` (0 to 1). */
    virtual void handleDragged (const juce::Component& handle, float f) = 0;

    ZantorInfo::MediaFileInfo& media;

private:
    std::vector<ZantorEnvelopeHandle*> handles;
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorEnvelope)
};

/** The four points of a sound with its volume envelope. */
class ZantorAudioEnvelope : public ZantorEnvelope
{
public:
    static constexpr juce::uint32 handleColour = 0xffb946ffu;

    explicit ZantorAudioEnvelope (ZantorInfo::MediaFileInfo& entry);

    ZantorEnvelopeHandle startHandle, endHandle, fadeInHandle, fadeOutHandle;

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    std::vector<Property_Base<float>*> shownPoints() override;
    void handleDragged (const juce::Component& handle, float f) override;
};

/** The start and end of a video. */
class ZantorVideoEnvelope : public ZantorEnvelope
{
public:
    static constexpr juce::uint32 handleColour = 0xffffdf37u;

    explicit ZantorVideoEnvelope (ZantorInfo::MediaFileInfo& entry);

    ZantorEnvelopeHandle startHandle, endHandle;

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    std::vector<Property_Base<float>*> shownPoints() override;
    void handleDragged (const juce::Component& handle, float f) override;
};
