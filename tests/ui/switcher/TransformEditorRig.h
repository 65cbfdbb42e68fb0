#pragma once

// Builds pointer events for the transform editor's gestures, as the framework would deliver
// them: positions relative to the receiving component at the moment of the event.

#include "switcher/ZantorInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace transform_testing
{
using Transform = ZantorInfo::TransformInfo;

inline Transform makeTransform (juce::Rectangle<int> source, juce::Rectangle<float> crop, juce::Rectangle<int> output)
{
    Transform t;
    t.sourceRect = source;
    t.cropRect = crop;
    t.outputRect = output;
    return t;
}

/** An event for `target`, with the press at `downInFrame` and the pointer at `nowInFrame`,
    both in `frame`'s coordinates, converted through `target`'s current place. */
inline juce::MouseEvent eventFor (juce::Component& target, juce::Component& frame, juce::Point<float> downInFrame, juce::Point<float> nowInFrame,
                                  juce::Component* eventComponent = nullptr)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent inFrame (source, nowInFrame, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &frame,
                                    &frame, now, downInFrame, now, 1, false);
    return inFrame.getEventRelativeTo (eventComponent != nullptr ? eventComponent : &target);
}

/** One press, drags through `offsets` (from the press) and a release, on `target`. */
inline void dragBy (juce::Component& target, juce::Point<float> pressAt, std::initializer_list<juce::Point<float>> offsets, bool release = true)
{
    // The press point is taken in the target's parent so that a target that moves during the
    // drag still gets positions relative to where it is now.
    auto& frame = target.getParentComponent() != nullptr ? *target.getParentComponent() : target;
    const auto down = frame.getLocalPoint (&target, pressAt);
    target.mouseDown (eventFor (target, frame, down, down));
    for (const auto& d : offsets)
        target.mouseDrag (eventFor (target, frame, down, down + d));
    if (release)
        target.mouseUp (eventFor (target, frame, down, down + (offsets.size() > 0 ? *(offsets.end() - 1) : juce::Point<float>())));
}
/** The transform messages among received message descriptions. */
inline juce::StringArray transformsIn (const juce::StringArray& lines)
{
    juce::StringArray found;
    for (const auto& line : lines)
        if (line.upToFirstOccurrenceOf (" ", false, false).endsWith ("/transform"))
            found.add (line);
    return found;
}
} // namespace transform_testing
