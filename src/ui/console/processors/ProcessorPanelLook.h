#pragma once

// What the channel processor chain's control panels share: the look of their rotaries, the
// rotary names, the three-row grid they are laid out on and the dimming of a switched-off
// processor's controls. Message thread only.

#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <utility>

namespace ProcessorPanels
{
/** Returns a rotary's name as the panels show it: translated, then in capitals. */
juce::String rotaryName (const char* english);

/** Gives a rotary the panels' colours, label fonts and knob face. */
void styleProcessorRotary (ParameterRotary& rotary);

/** Returns the cell of the three-row grid in a panel of width x height: column 0 (left) or
    1 (right), row 0 to 2 from the top. */
juce::Rectangle<int> gridCell (int width, int height, int column, int row);

/** The switched-off rule: each of `controls` is enabled (on) or disabled, and only then each
    of `faded` gets opacity 1.0 (on) or 0.4, so the panel's opacity is the one that stays. */
void applySwitchedOff (bool on, std::initializer_list<juce::Component*> controls, std::initializer_list<juce::Component*> faded);

/** The switched-off rule on the same components for both steps. */
void applySwitchedOff (bool on, std::initializer_list<juce::Component*> components);

/** Places rotaries on the three-row grid of a panel of width x height: `left` and `right`
    from the top row down; a null entry leaves its cell empty. */
void placeOnGrid (int width, int height, std::initializer_list<juce::Component*> left, std::initializer_list<juce::Component*> right);

/** Sets a rotary's value without letting its owner's setter run: showing a value never
    writes it back (a struct's units converted twice are not exact in float). */
class ShowingGuard
{
public:
    /** Returns true while a value is being shown. */
    bool isShowing() const noexcept { return showing; }

    /** Sets `rotary`'s value (when it differs) with the guard raised. */
    void show (ParameterRotary& rotary, float v);

    /** Shows each rotary's value and, by the switched-off rule, whether its processor is on. */
    void showAll (bool on, std::initializer_list<std::pair<ParameterRotary*, float>> shown);

private:
    bool showing = false;
};

/** Makes a turn of `rotary` set `record` to a copy whose `field` is the turned value times
    `scale` (unless `guard` is showing a value). The connection ends with the rotary. */
template <typename Params>
void editFieldOnTurn (ShowingGuard& guard, ParameterRotary& rotary, Property_Base<Params>& record, float Params::*field, float scale = 1.0f)
{
    rotary.value.changed.connect ([&guard, &record, field, scale] (float v)
                                  {
                                      if (guard.isShowing())
                                          return;
                                      auto p = record.get();
                                      p.*field = v * scale;
                                      record.set (p); });
}
} // namespace ProcessorPanels
