/*
 * Keeps one filter value, -1 or a colour index, that the button, the pop-up and its swatches share
 * by reference. A click on the button opens the pop-up; a choice there writes the value, whose
 * change signal repaints the button and the swatches, and then emits the close request that takes
 * the pop-up down. The pop-up content outlives each call-out box and is reused for the next. The
 * name filters at the top work independently of this.
 */
#include "ui/recordings/ColourFilter.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/RecordingsArtwork.h"

juce::String RecordingNameFilter::filterNewText (juce::TextEditor&, const juce::String& newInput)
{
    return clean (newInput);
}

juce::String RecordingNameFilter::clean (const juce::String& text)
{
    return text.removeCharacters (".\"#@,;:<>*^|?\\/");
}

RecordingNameEditorFilter::RecordingNameEditorFilter (RecordingNameFilter& nameFilter, int maxLength)
    : names (nameFilter)
    , limit (maxLength, {})
{
}

juce::String RecordingNameEditorFilter::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    // Forbidden characters go first so that they do not use up the length. With 17 characters in
    // the editor and a limit of 19, pasting "a:b" adds "ab"; limiting first would cut it to "a:"
    // and leave only "a".
    return limit.filterNewText (editor, names.filterNewText (editor, newInput));
}

juce::Colour recordingColour (int index) noexcept
{
    // Out-of-range indices take the nearest end: 15 gives colour 11, and -1 gives colour 0, so a
    // caller that uses -1 for all colours must test for it first.
    return AppColours::getIndexedColour (juce::jlimit (0, 11, index));
}

juce::Colour darkShade (juce::Colour c) noexcept
{
    constexpr float f = 0.71428573f;
    // The cast cuts the fraction: 200 becomes 142, not 143.
    return juce::Colour ((juce::uint8) (c.getRed() * f), (juce::uint8) (c.getGreen() * f), (juce::uint8) (c.getBlue() * f), c.getAlpha());
}

ColourFilterCallout::Button::Button (Property_Base<int32_t>& filter, sigslot::signal<>& close, int32_t swatchIndex)
    : juce::Button ({})
    , filterColour (filter)
    , closeRequest (close)
    , index (swatchIndex)
{
    setDescription (juce::translate ("Color filter"));
    onClick = [this]
    {
        // Picking the current colour again writes nothing but still closes the pop-up.
        if (filterColour.get() != index)
            filterColour.set (index);
        closeRequest();
    };
    // Each swatch listens, so the one that loses the selection drops its ring as the new one gains
    // it.
    repaintConnection = filterColour.changed.connect ([this] (int32_t)
                                                      { repaint(); });
}

void ColourFilterCallout::Button::resized()
{
    // Built here because the gradient's end depends on the width. It runs from 4 to width - 4, the
    // same span as the disc that paintButton fills.
    const auto c = recordingColour (index);
    gradient = juce::ColourGradient (darkShade (c), 4.0f, 0.0f, c, (float)getWidth() - 4.0f, 0.0f, false);
}

void ColourFilterCallout::Button::paintButton (juce::Graphics& g, bool, bool)
{
    // The selection ring is a full ellipse showing 4 pixels around the smaller disc: a swatch 24
    // wide keeps a disc of 16.
    if (filterColour.get() == index)
    {
        g.setColour (AppColours::get (1));
        g.fillEllipse (getLocalBounds().toFloat());
    }
    g.setGradientFill (gradient);
    g.fillEllipse (4.0f, 4.0f, (float)getWidth() - 8.0f, (float)getHeight() - 8.0f);
}

ColourFilterCallout::ColourFilterCallout (Property_Base<int32_t>& filter, sigslot::signal<>& closeSignal)
    : filterColour (filter)
    , closeRequest (closeSignal)
    , filterIcon (RecordingsArtwork::colourWheel())
    , chevronIcon (RecordingsArtwork::chevron (true))
{
    for (int i = 0; i < 12; ++i)
    {
        swatches[(size_t)i] = std::make_unique<Button> (filterColour, closeRequest, i);
        addAndMakeVisible (*swatches[(size_t)i]);
    }
    allButton.setButtonText ("All");
    allButton.setColour (juce::TextButton::textColourOffId, AppColours::get (1));
    allButton.setColour (juce::TextButton::textColourOnId, AppColours::get (1));
    allButton.setColour (juce::TextButton::buttonColourId, AppColours::get (2));
    allButton.onClick = [this]
    {
        if (filterColour.get() != -1)
            filterColour.set (-1);
        closeRequest();
    };
    addAndMakeVisible (allButton);
    closeConnection = closeRequest.connect ([this]
                                            { close(); });
    // Comes after the swatches are created, because the size change calls resized(), which
    // dereferences all twelve.
    setSize (84, 212);
}

ColourFilterCallout::~ColourFilterCallout()
{
    close();
}

void ColourFilterCallout::show (juce::Rectangle<int> screenArea)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Takes this content out of a box still open before it is put into a new wrapper.
    closeRequest();
    // The call-out box owns and deletes the component it is given. The wrapper takes that role,
    // and since a juce::Component does not delete its children, this content survives even when a
    // click outside dismisses the box.
    auto wrapper = std::make_unique<juce::Component>();
    wrapper->setSize (getWidth(), getHeight());
    wrapper->addAndMakeVisible (*this);
    setTopLeftPosition (0, 0);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (wrapper), screenArea, nullptr);
    box.setAlwaysOnTop (true);
    box.setArrowSize (0.0f);
    box.setDismissalMouseClicksAreAlwaysConsumed (false);
    box.setComponentID ("ColourFilter");
    // Done after the launch, which picks a position of its own.
    box.setTopLeftPosition (screenArea.getX() - 20, screenArea.getY() - 20);
}

void ColourFilterCallout::close()
{
    // Without a call-out box among the parents nothing happens, so calling this repeatedly or
    // before the first show is harmless.
    for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (p))
        {
            // The wrapper goes with the box; this content stays the filter's.
            if (auto* wrapper = getParentComponent())
                wrapper->removeChildComponent (this);
            // The content is already detached here, so the search for a box cannot go on from it
            // and the loop has to end.
            box->exitModalState (0);
            return;
        }
}

void ColourFilterCallout::paint (juce::Graphics& g)
{
    g.setColour (AppColours::get (31));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 15.0f);
    // The icons are centred in a strip of at most 30 pixels, so they stay at the top of the taller
    // pop-up: the 13 pixel icon starts at y 8.
    const auto top = juce::jmin (getHeight(), 30);
    filterIcon->drawWithin (g, juce::Rectangle<float> (10.0f, (float)((top - 13) / 2), 13.0f, 13.0f), juce::RectanglePlacement::centred, 1.0f);
    chevronIcon->drawWithin (g, juce::Rectangle<float> ((float)getWidth() - 18.0f, (float)((top - 10) / 2), 10.0f, 10.0f),
                             juce::RectanglePlacement::centred, 1.0f);
}

void ColourFilterCallout::resized()
{
    const auto bounds = getLocalBounds();
    // Two columns, six rows: index 5 goes to x 46, y 29 + 24 * 2 = 77. Index 11 ends at y 173,
    // above the "All" button at 180.
    for (int i = 0; i < 12; ++i)
        swatches[(size_t)i]->setBounds (juce::Rectangle<int> (i % 2 == 0 ? 17 : 46, 29 + 24 * (i / 2), 24, 24).getIntersection (bounds));
    allButton.setBounds (juce::Rectangle<int> (0, 180, getWidth(), 25).getIntersection (bounds));
}

ColourFilter::ColourFilter()
    : filterIcon (RecordingsArtwork::colourWheel())
    , chevronIcon (RecordingsArtwork::chevron (false))
{
    callout = std::make_unique<ColourFilterCallout> (filterColour, closeRequest);
    repaintConnection = filterColour.changed.connect ([this] (int32_t)
                                                      { repaint(); });
}

ColourFilter::~ColourFilter()
{
    repaintConnection.disconnect();
    // Destroyed while the property and signal it refers to still exist.
    callout.reset();
}

void ColourFilter::mouseDown (const juce::MouseEvent&)
{
    callout->show (getScreenBounds());
}

void ColourFilter::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (AppColours::get (31));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 15.0f);
    filterIcon->drawWithin (g, juce::Rectangle<float> (10.0f, (float)((h - 13) / 2), 13.0f, 13.0f), juce::RectanglePlacement::centred, 1.0f);
    chevronIcon->drawWithin (g, juce::Rectangle<float> ((float)w - 18.0f, (float)((h - 10) / 2), 10.0f, 10.0f),
                             juce::RectanglePlacement::centred, 1.0f);
    const auto value = filterColour.get();
    // Handled before the colour lookup, which would clamp -1 to the first colour.
    if (value == -1)
    {
        g.setColour (AppColours::get (41));
        g.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
        g.drawText ("All", getLocalBounds(), juce::Justification::centred, true);
        return;
    }
    const auto c = recordingColour (value);
    const juce::Rectangle<float> dot ((float)((w - 18) / 2 + 2), (float)((h - 18) / 2), 18.0f, 18.0f);
    g.setGradientFill (juce::ColourGradient (c, 0.0f, dot.getY(), darkShade (c), 0.0f, dot.getBottom(), false));
    g.fillEllipse (dot);
}
