#pragma once

// Whether the captions of a page show whole: the text of every label and read-only text
// under a component lies wholly inside its parent, has the room it needs, and no sibling in
// front of it covers it. For the pages' tests and the desk's tour.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <typeinfo>

namespace testing_support
{
/** Returns what of a label's text does not show, as a description; empty when it shows
    whole. The text is laid out as the label draws it (fitted to its text area, squeezed to
    the minimum horizontal scale, on as many lines as the area's height holds, cut with an
    ellipsis when it still does not fit); every glyph's ink must lie inside the label (to
    within a pixel and a half), which clips what it draws. */
inline juce::String captionShortfall (const juce::Label& label, juce::Rectangle<float>* inkOut = nullptr)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto font = label.getFont();
    const auto text = label.getText();
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return "no room at all";
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, (float)area.getX(), (float)area.getY(), (float)area.getWidth(), (float)area.getHeight(),
                          label.getJustificationType(), juce::jmax (1, (int)((float)area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
    juce::String shown;
    juce::Rectangle<float> ink;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& glyph = glyphs.getGlyph (i);
        if (glyph.isWhitespace())
            continue;
        shown << juce::String::charToString (glyph.getCharacter());
        juce::Path outline;
        glyph.createPath (outline);
        ink = ink.isEmpty() ? outline.getBounds() : ink.getUnion (outline.getBounds());
    }
    if (inkOut != nullptr)
        *inkOut = ink;
    if (shown != text.removeCharacters (" \t\r\n"))
        return "shown as \"" + shown + "\"";
    // Up to a pixel and a half beyond is the antialiased tip of a descender, not text cut off.
    if (!label.getLocalBounds().toFloat().expanded (1.5f).contains (ink))
        return "its text reaches " + ink.toString() + " beyond " + label.getLocalBounds().toString();
    return {};
}

/** The same for a read-only text: its laid-out text within its height and width. */
inline juce::String captionShortfall (const juce::TextEditor& text, juce::Rectangle<float>* inkOut = nullptr)
{
    if (inkOut != nullptr)
        *inkOut = text.getTextBounds ({0, text.getTotalNumChars()}).getBounds().toFloat();
    const int height = text.getHeight() - text.getTopIndent();
    const int width = text.getWidth() - text.getLeftIndent();
    if (text.getTextHeight() > height)
        return juce::String (text.getTextHeight()) + " px of text in " + juce::String (height) + " px";
    if (text.getTextWidth() > width)
        return juce::String (text.getTextWidth()) + " px wide text in " + juce::String (width) + " px";
    return {};
}

/** Returns the class name of a component, for the faults' descriptions. */
inline juce::String componentClassName (const juce::Component& c)
{
    int status = 0;
    char* name = abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status);
    const juce::String result (status == 0 && name != nullptr ? name : typeid (c).name());
    std::free (name);
    return result;
}

/** Returns one line per caption under `root` (shown, with text) that does not show whole:
    its text outside its parent, short of room for its text, or with its text under a shown sibling
    in front of it that paints (an opaque one, or one with children or painting of its own is taken
    to paint; a sibling that takes no clicks and has no children is taken as an overlay
    that lets it through). */
inline juce::StringArray cutOffCaptions (juce::Component& root)
{
    juce::StringArray faults;
    const auto describe = [] (juce::Component& c, const juce::String& text)
    {
        return "\"" + text.replace ("\n", " ").trim() + "\" (" + c.getBounds().toString() + " in " + c.getParentComponent()->getName()
               + " " + c.getParentComponent()->getLocalBounds().toString() + ")";
    };
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        // A component of no area shows nothing, its children included.
        if (!c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
            return;
        juce::String text, shortfall;
        juce::Rectangle<float> ink; // where its text is drawn, in its own coordinates
        if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && !label->isBeingEdited())
        {
            text = label->getText();
            shortfall = captionShortfall (*label, &ink);
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (&c); editor != nullptr && editor->isReadOnly())
        {
            text = editor->getText();
            shortfall = captionShortfall (*editor, &ink);
        }
        auto* parent = c.getParentComponent();
        if (text.trim().isNotEmpty() && parent != nullptr && c.getWidth() > 0)
        {
            // A caption's box may be wider than its text (centred under a tile); what is
            // drawn must lie inside the parent, which clips it.
            const auto drawn = ink.translated ((float)c.getX(), (float)c.getY()).getIntersection (c.getBounds().toFloat());
            if (!parent->getLocalBounds().toFloat().expanded (1.5f).contains (drawn))
                faults.add (describe (c, text) + ": its text " + drawn.toString() + " not inside its parent");
            else if (shortfall.isNotEmpty())
                faults.add (describe (c, text) + ": " + shortfall);
            else
                for (int i = parent->getIndexOfChildComponent (&c) + 1; i < parent->getNumChildComponents(); ++i)
                {
                    auto* front = parent->getChildComponent (i);
                    bool clicks = false, childClicks = false;
                    front->getInterceptsMouseClicks (clicks, childClicks);
                    // Captions side by side overlap; one with no background hides nothing.
                    const auto* frontLabel = dynamic_cast<juce::Label*> (front);
                    const auto* frontText = dynamic_cast<juce::TextEditor*> (front);
                    const bool transparentText = (frontLabel != nullptr && frontLabel->findColour (juce::Label::backgroundColourId).isTransparent())
                                                 || (frontText != nullptr && frontText->findColour (juce::TextEditor::backgroundColourId).isTransparent());
                    const bool paints = front->isOpaque() || (!transparentText && (front->getNumChildComponents() > 0 || clicks));
                    if (front->isVisible() && paints && front->getBounds().toFloat().intersects (ink.translated ((float)c.getX(), (float)c.getY())))
                    {
                        faults.add (describe (c, text) + ": covered by " + componentClassName (*front) + " " + front->getBounds().toString());
                        break;
                    }
                }
        }
        // The parts of a text, a box or a slider are no captions.
        if (dynamic_cast<juce::TextEditor*> (&c) == nullptr && dynamic_cast<juce::ComboBox*> (&c) == nullptr && dynamic_cast<juce::Slider*> (&c) == nullptr)
            for (auto* child : c.getChildren())
                walk (*child);
    };
    if (root.isVisible())
        walk (root);
    return faults;
}
} // namespace testing_support
