/*
 * Shows an Off/On choice whose display follows a synced property and not the click itself. A click
 * on either button only requests a new value; the change returns through `syncPropertyChanged()`
 * to `valueChanged()`, which sets `current` on both buttons, and each button then updates its own
 * look. Until the property reports a change, the old choice stays selected. The information button
 * takes no part in this and just emits the signal it was given.
 */
#include "ui/console/quelby/PresentationSelector.h"

#include "devices/console/TdSyncMiscSystem.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
/** An 11 x 11 filled circle with the letter i cut out of it, drawn black. */
constexpr const char* infoIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="11" viewBox="0 0 11 11">)"
    R"(<path fill-rule="evenodd" fill="#000000" d="M5.5 0 A5.5 5.5 0 1 1 5.5 11 A5.5 5.5 0 1 1 5.5 0 Z )"
    R"(M4.8 4.5 H6.2 V8.8 H4.8 Z M5.5 2.1 A0.8 0.8 0 1 1 5.5 3.7 A0.8 0.8 0 1 1 5.5 2.1 Z"/></svg>)";

void setUpSixteenPointLabel (juce::Label& label, const juce::String& text)
{
    label.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    label.setOpaque (false);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setText (text, juce::dontSendNotification);
    // Keeps the labels out of the accessibility tree; the buttons carry their own full
    // descriptions instead.
    label.setAccessible (false);
}
} // namespace

// ---- PresentationOnOffButton -------------------------------------------------------------

PresentationOnOffButton::PresentationOnOffButton (bool buttonValue)
    : juce::Button ({})
    , value (buttonValue)
{
    setUpSixteenPointLabel (label, juce::translate (value ? "On" : "Off"));
    // The label covers the whole button, so without this it would take the clicks meant for the
    // button.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    setOpaque (false);

    currentConnection = current.changed.connect ([this] (bool)
                                                 { updateSelected(); });
    // `current` starts false, so a new Off button is selected and a new On button isn't until the
    // owner sets the mode.
    updateSelected();
    // Needs the label's text, so it comes after the label is set up. The result is "Presentation
    // Mode On", because "On" alone would tell a listener little.
    setDescription (juce::translate ("Presentation Mode") + " " + label.getText());
}

PresentationOnOffButton::~PresentationOnOffButton() = default;

void PresentationOnOffButton::updateSelected()
{
    // Both buttons receive the same mode and compare it with their own value. With mode true, On
    // is selected and Off is not.
    selected = current.get() == value;
    label.setColour (juce::Label::textColourId, AppColours::get (selected ? 65 : 64));
    repaint();
}

void PresentationOnOffButton::resized()
{
    label.setBounds (getLocalBounds());
}

void PresentationOnOffButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (AppColours::get (1));

    if (selected)
    {
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
        return;
    }

    // The outline is inset by 2 so that its stroke, which reaches 1 pixel to either side, isn't
    // clipped at the edge. A 57 x 43 button gets a 53 x 39 outline; the lower limit of 0 covers
    // buttons under 4 pixels.
    const juce::Rectangle<float> outline (2.0f, 2.0f, (float)juce::jmax (0, getWidth() - 4), (float)juce::jmax (0, getHeight() - 4));
    juce::Path path;
    path.addRoundedRectangle (outline, 4.0f);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
}

// ---- QuelbyInfoButton ----------------------------------------------------------------------

QuelbyInfoButton::QuelbyInfoButton()
    : juce::Button ({})
{
    setOpaque (false);

    if (auto xml = juce::parseXML (infoIconSvg))
        icon = juce::Drawable::createFromSVG (*xml);

    // Only parts drawn in exactly colour 0 are replaced, so the fill in the SVG text and that
    // palette entry have to match.
    if (icon != nullptr)
        icon->replaceColour (AppColours::get (0), AppColours::get (1));

    setDescription (juce::translate ("Presentation Mode information"));
}

QuelbyInfoButton::~QuelbyInfoButton() = default;

void QuelbyInfoButton::paintButton (juce::Graphics& g, bool, bool down)
{
    if (icon != nullptr)
        icon->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, down ? 0.4f : 1.0f);
}

// ---- PresentationSelector ------------------------------------------------------------------

PresentationSelector::PresentationSelector (TdSyncTypes::MiscSystem& miscSystem, sigslot::signal<bool>& showPresentationInfo)
    : misc (miscSystem)
    , onButton (std::make_unique<PresentationOnOffButton> (true))
    , offButton (std::make_unique<PresentationOnOffButton> (false))
    , infoButton (std::make_unique<QuelbyInfoButton>())
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);
    listeners.listen (misc.presenterMode, *this);

    setUpSixteenPointLabel (caption, juce::translate ("Presentation Mode"));
    caption.setColour (juce::Label::textColourId, AppColours::get (64));
    addAndMakeVisible (caption);

    offButton->onClick = [this]
    { misc.presenterMode.setAsync (false); };
    onButton->onClick = [this]
    { misc.presenterMode.setAsync (true); };
    // The lambda refers to the caller's signal, not to a member, so the signal must live as long
    // as the button can be clicked.
    infoButton->onClick = [&showPresentationInfo]
    { showPresentationInfo (true); };

    addAndMakeVisible (*offButton);
    addAndMakeVisible (*onButton);
    addAndMakeVisible (*infoButton);

    // Sets the starting mode directly, without `valueChanged()` and its announcement.
    const bool mode = misc.presenterMode.get();
    onButton->current.set (mode);
    offButton->current.set (mode);
}

PresentationSelector::~PresentationSelector()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void PresentationSelector::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (&property == &misc.presenterMode)
        valueChanged();
}

void PresentationSelector::valueChanged()
{
    const bool mode = misc.presenterMode.get();
    // Has to be read before the buttons are set, since `current` on the On button serves as the
    // record of the last mode shown. Afterwards the comparison would find no change.
    const bool changed = onButton->current.get() != mode;
    onButton->current.set (mode);
    offButton->current.set (mode);

    // Several selectors can follow the same property, so one that isn't on screen stays silent, as
    // does a report that repeats the mode.
    if (changed && isShowing())
        AccessibilityAnnouncer::announce (juce::translate ("Presentation Mode") + " " + (mode ? onButton : offButton)->getLabel().getText() + " selected");
}

void PresentationSelector::resized()
{
    auto area = getLocalBounds();
    // Each cut is limited to what is left, so a small component squeezes the later parts first. At
    // height 60 the caption takes 27 and the gap 10, leaving 23 of the row's 43.
    caption.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 27)));
    area.removeFromTop (juce::jmin (area.getHeight(), 10));

    auto row = area.removeFromTop (juce::jmin (43, area.getHeight()));
    row.removeFromLeft (juce::jmin (row.getWidth(), 50));
    offButton->setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), 57)));
    row.removeFromLeft (juce::jmin (row.getWidth(), 5));
    onButton->setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), 57)));

    const int side = juce::jmin (43, row.getHeight());
    const auto square = row.removeFromLeft (juce::jmin (row.getWidth(), side));
    // A full row gives a 43 pixel square; a quarter of that, cut to 10, comes off each side and
    // leaves a 23 x 23 icon button.
    infoButton->setBounds (square.reduced ((int)(side * 0.25)));
}
