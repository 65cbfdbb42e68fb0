/*
 * Lays out and paints the list of mixes and turns its clicks into signals. Profiles come in
 * through setProfiles, which replaces all rows; a click goes out as an emission carrying the row's
 * name. The widgets keep references to the signals they are given, so those signals must outlive
 * them. A chosen row hides the list by emitting false on the popup's own `visibility`, which is
 * passed down as `listVisibility`.
 */
#include "ui/console/quelby/CustomMixesPopup.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"

namespace
{
void setUpRowLabel (juce::Label& label, const juce::String& text, int weight)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (14.0f, weight));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    // Lets clicks fall through to the button that holds the label; otherwise the label would
    // swallow them.
    label.setInterceptsMouseClicks (false, false);
    // The enclosing button carries the same text as its description, so the label would only offer
    // it twice.
    label.setAccessible (false);
}

juce::Colour shadedWhenDown (juce::Colour colour, bool down)
{
    return down ? ColourShading::scaled (colour, ColourShading::pressed) : colour;
}
} // namespace

// ---- CustomMixItem ----

CustomMixItem::ItemButton::ItemButton (const juce::String& profileName)
    : juce::Button (profileName)
{
    setUpRowLabel (label, profileName, 0);
    addAndMakeVisible (label);
    setDescription (profileName);
}

void CustomMixItem::ItemButton::resized()
{
    label.setBounds (getLocalBounds());
}

void CustomMixItem::ItemButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // An unpressed row paints nothing and lets the background of CustomMixItem show.
    if (!down)
        return;
    // 0x4c is 76 of 255, so the pressed tint is about 30 percent opaque.
    g.setColour (AppColours::get (1).withAlpha ((juce::uint8)0x4c));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

CustomMixItem::DeleteButton::DeleteButton()
    : juce::Button ({})
{
}

void CustomMixItem::DeleteButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    g.setColour (shadedWhenDown (AppColours::get (170), down));
    // The cross spans the middle half of the button: at a size of 15 both strokes run between 3.75
    // and 11.25.
    g.drawLine (w / 4.0f, h / 4.0f, 3.0f * w / 4.0f, 3.0f * h / 4.0f, 2.0f);
    g.drawLine (w / 4.0f, 3.0f * h / 4.0f, 3.0f * w / 4.0f, h / 4.0f, 2.0f);
}

CustomMixItem::CustomMixItem (const juce::String& name, sigslot::signal<juce::String>& deleteRequested,
                              sigslot::signal<juce::String>& customProfileChosen, sigslot::signal<bool>& listVisibility)
    : profileName (name)
    , itemButton (name)
{
    itemButton.onClick = [this, &customProfileChosen, &listVisibility]
    {
        const auto chosen = profileName; // the list may rebuild its rows while it is told
        customProfileChosen (chosen);
        listVisibility (false);
    };
    deleteButton.setDescription (juce::translate ("Delete") + " " + name);
    deleteButton.onClick = [this, &deleteRequested]
    {
        // Copied because a receiver may rebuild the rows during the emission and destroy this one
        // together with `profileName`.
        const auto doomed = profileName;
        deleteRequested (doomed);
    };
    addAndMakeVisible (itemButton);
    addAndMakeVisible (deleteButton);
}

void CustomMixItem::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (0));
}

void CustomMixItem::resized()
{
    const int width = getWidth();
    // At a width of 200, r is 190 and c is 5. The cross is centred on the strip from 185 to 190
    // and so covers 180 to 195, and the name takes 0 to 180, ending where the cross begins. The
    // jmin calls keep the name's width from going negative: at a width of 8 it is 0.
    const int r = width - juce::jmin (width, 10);
    const int c = juce::jmin (r, 5);
    deleteButton.setBounds (r - c + (c - 15) / 2, (getHeight() - 15) / 2, 15, 15);
    itemButton.setBounds (0, 0, (r - c) - juce::jmin (r - c, 5), getHeight());
}

// ---- CustomMixesComponent ----

CustomMixesComponent::SaveButton::SaveButton()
    : juce::Button ("Save")
{
    setUpRowLabel (label, juce::translate ("Save"), 1);
    addAndMakeVisible (label);
    // Read back from the label, so the description is the translated text while the button's name
    // stays "Save".
    setDescription (label.getText());
}

void CustomMixesComponent::SaveButton::resized()
{
    label.setBounds (getLocalBounds());
}

void CustomMixesComponent::SaveButton::paintButton (juce::Graphics& g, bool, bool down)
{
    juce::Path face;
    const auto r = getLocalBounds().toFloat();
    // The four flags stand for top left, top right, bottom left and bottom right, so only the
    // bottom corners are rounded. They match the outline in CustomMixesComponent::paint; change
    // both together.
    face.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.0f, 4.0f, false, false, true, true);
    g.setColour (shadedWhenDown (AppColours::get (170), down));
    g.fillPath (face);
}

CustomMixesComponent::CustomMixesComponent (sigslot::signal<bool>& visibility, sigslot::signal<>& saveRequested,
                                            sigslot::signal<juce::String>& deleteSignal, sigslot::signal<juce::String>& chosenSignal)
    : listVisibility (visibility)
    , deleteRequested (deleteSignal)
    , customProfileChosen (chosenSignal)
{
    // Unlike the other three signals, this one is held only by the lambda's reference.
    saveButton.onClick = [&saveRequested]
    { saveRequested(); };
    addAndMakeVisible (saveButton);

    // False leaves the ownership with this class, where `rowContainer` is a plain member.
    viewport.setViewedComponent (&rowContainer, false);
    viewport.setScrollBarsShown (true, false, false, false);
    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::trackColourId, AppColours::get (91));
    bar.setColour (juce::ScrollBar::thumbColourId, AppColours::get (92));
    bar.setColour (juce::ScrollBar::backgroundColourId, AppColours::get (0));
    addAndMakeVisible (viewport);
}

CustomMixesComponent::~CustomMixesComponent()
{
    // `rowContainer` is declared after `viewport` and is destroyed before it, so the viewport lets
    // go of it here while both exist.
    viewport.setViewedComponent (nullptr, false);
}

void CustomMixesComponent::setProfiles (const std::vector<MixProfile>& profiles)
{
    // Destroying the old rows also takes them out of `rowContainer`; references obtained from
    // getRow end here.
    rows.clear();
    for (const auto& profile : profiles)
    {
        rows.push_back (std::make_unique<CustomMixItem> (profile.name, deleteRequested, customProfileChosen, listVisibility));
        rowContainer.addAndMakeVisible (*rows.back());
    }
    // Called directly because the new rows have no bounds yet and this component's own size need
    // not change.
    resized();
}

void CustomMixesComponent::paint (juce::Graphics& g)
{
    juce::Path face;
    const auto r = getLocalBounds().toFloat();
    face.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.0f, 4.0f, false, false, true, true);
    g.setColour (AppColours::get (0));
    g.fillPath (face);
}

void CustomMixesComponent::resized()
{
    auto area = getLocalBounds();
    // "Save" is served first: below a height of 20 it takes everything and the viewport gets none.
    saveButton.setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), customMixRowHeight)));
    viewport.setBounds (area);

    const int numRows = (int)rows.size();
    // Sized before the scrollbar is decided, since its height is what gets compared. At a height
    // of 100 the viewport has 80: four rows fill it exactly and need no bar, five make 100 and do.
    rowContainer.setSize (getWidth(), customMixRowHeight * numRows);
    // The scrollbar shows only when the rows do not fit; the rows leave room for it then.
    const int barWidth = rowContainer.getHeight() > area.getHeight() ? viewport.getScrollBarThickness() : 0;
    for (int i = 0; i < numRows; ++i)
        rows[(size_t)i]->setBounds (0, customMixRowHeight * i, juce::jmax (0, getWidth() - barWidth), customMixRowHeight);
}

// ---- CustomMixesPopup ----

CustomMixesPopup::CustomMixesPopup (sigslot::signal<>& saveRequested, sigslot::signal<juce::String>& deleteRequested,
                                    sigslot::signal<juce::String>& customProfileChosen)
    : CoveringDialog ({}, AppColours::get (2), true)
    , content (std::make_unique<CustomMixesComponent> (visibility, saveRequested, deleteRequested, customProfileChosen))
{
    // `content` stays the owner. It could be given `visibility` in the initialiser list because
    // the base class is constructed before it.
    setContentNonOwned (content.get(), false);
}

CustomMixesPopup::~CustomMixesPopup()
{
    // `content` is destroyed before the base class, so the window has to drop its pointer first.
    clearContentComponent();
}
