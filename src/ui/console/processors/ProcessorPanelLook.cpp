/*
 * Gives the rotaries of several panels one look, one grid and one way of being shown as off.
 * gridCell() does the layout arithmetic and placeOnGrid() applies it to two lists of components.
 * ShowingGuard puts values on rotaries while its flag is up; change handlers that ask isShowing()
 * can then tell a shown value from a turned one.
 */
#include "ui/console/processors/ProcessorPanelLook.h"

#include "ui/common/AppFonts.h"
#include "ui/console/processors/EffectArtwork.h"

namespace
{
/** The panels' knob face, 61 x 61: a dark face with eight shallow notches in its shaded rim,
    the one at twelve o'clock marking the pointer. */
const char* const knobFaceSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"61\" height=\"61\" viewBox=\"0 0 61 61\">"
    "<defs><linearGradient id=\"rim\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#9F9F9F\"/>"
    "<stop offset=\"1\" stop-color=\"#3D3D3D\"/></linearGradient>"
    "<linearGradient id=\"edge\" x1=\"0\" y1=\"1\" x2=\"1\" y2=\"0\"><stop offset=\"0\" stop-color=\"#535353\"/>"
    "<stop offset=\"1\" stop-color=\"#9F9F9F\"/></linearGradient></defs>"
    "<circle cx=\"30.5\" cy=\"30.5\" r=\"30\" fill=\"url(#rim)\"/>"
    "<circle cx=\"30.5\" cy=\"30.5\" r=\"27\" fill=\"url(#edge)\"/>"
    "<circle cx=\"30.5\" cy=\"30.5\" r=\"24\" fill=\"#232426\"/>"
    "<g fill=\"#232426\"><rect x=\"29\" y=\"0\" width=\"3\" height=\"6\"/><rect x=\"29\" y=\"55\" width=\"3\" height=\"6\"/>"
    "<rect x=\"0\" y=\"29\" width=\"6\" height=\"3\"/><rect x=\"55\" y=\"29\" width=\"6\" height=\"3\"/>"
    "<rect x=\"29\" y=\"0\" width=\"3\" height=\"6\" transform=\"rotate(45 30.5 30.5)\"/>"
    "<rect x=\"29\" y=\"0\" width=\"3\" height=\"6\" transform=\"rotate(135 30.5 30.5)\"/>"
    "<rect x=\"29\" y=\"0\" width=\"3\" height=\"6\" transform=\"rotate(225 30.5 30.5)\"/>"
    "<rect x=\"29\" y=\"0\" width=\"3\" height=\"6\" transform=\"rotate(315 30.5 30.5)\"/></g></svg>";
} // namespace

namespace ProcessorPanels
{
juce::String rotaryName (const char* english)
{
    // The lookup takes the text as passed in; capitals made beforehand would ask for another key.
    return juce::translate (english).toUpperCase();
}

void styleProcessorRotary (ParameterRotary& rotary)
{
    rotary.setKnobColour (juce::Colour (0xff414141));
    rotary.setArcColour (juce::Colour (0xffbdff00));
    rotary.setTrackColour (juce::Colour (0xff000000));
    rotary.nameLabel.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    rotary.nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xff121212));
    rotary.valueLabel.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    rotary.valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xff6b6b6b));
    // The artwork is built anew on each call, so each styled rotary gets a drawable of its own.
    rotary.setIcon (EffectArtwork::make (knobFaceSvg));
}

juce::Rectangle<int> gridCell (int width, int height, int column, int row)
{
    const int w = juce::jmax (0, width), h = juce::jmax (0, height);
    const int left = w / 2;
    const int x = column == 0 ? 0 : left;
    const int cellWidth = column == 0 ? left : w - left;

    // Each height takes at most what is left, so a short panel shrinks or empties the lower rows
    // first and no size goes below zero. With enough room the rows start at 18, 87 and 156 and
    // need 214 in all; at h = 200 the third is 44 high.
    const int t = juce::jmin (h, 18);
    const int h1 = juce::jmin (h - t, 58);
    const int r1 = h - t - h1;
    const int g1 = juce::jmin (r1, 11);
    const int h2 = juce::jmin (r1 - g1, 58);
    const int r2 = r1 - g1 - h2;
    const int g2 = juce::jmin (r2, 11);
    const int h3 = juce::jmin (r2 - g2, 58);

    const int y1 = t, y2 = y1 + h1 + g1, y3 = y2 + h2 + g2;
    switch (row)
    {
    case 0:
        return {x, y1, cellWidth, h1};
    case 1:
        return {x, y2, cellWidth, h2};
    default:
        return {x, y3, cellWidth, h3};
    }
}

void applySwitchedOff (bool on, std::initializer_list<juce::Component*> controls, std::initializer_list<juce::Component*> faded)
{
    // Null entries are not allowed in either list, unlike in placeOnGrid().
    for (auto* c : controls)
        c->setEnabled (on);
    for (auto* c : faded)
        c->setAlpha (on ? 1.0f : 0.4f);
}

void applySwitchedOff (bool on, std::initializer_list<juce::Component*> components)
{
    applySwitchedOff (on, components, components);
}

void placeOnGrid (int width, int height, std::initializer_list<juce::Component*> left, std::initializer_list<juce::Component*> right)
{
    int column = 0;
    for (const auto& cells : {left, right})
    {
        int row = 0;
        for (auto* c : cells)
        {
            if (c != nullptr)
                c->setBounds (gridCell (width, height, column, row));
            // Counted for null entries too, which is what leaves their cell free. A list holds at
            // most three entries: a fourth would get the third row's cell.
            ++row;
        }
        ++column;
    }
}

void ShowingGuard::showAll (bool on, std::initializer_list<std::pair<ParameterRotary*, float>> shown)
{
    for (const auto& [rotary, v] : shown)
    {
        applySwitchedOff (on, {rotary});
        show (*rotary, v);
    }
}

void ShowingGuard::show (ParameterRotary& rotary, float v)
{
    // Handlers made by editFieldOnTurn() that run during set() see the flag raised and return
    // before writing the record. On leaving, the former flag is put back, so a nested call does
    // not lower it early.
    const juce::ScopedValueSetter<bool> raised (showing, true);
    rotary.value.set (v);
}
} // namespace ProcessorPanels
