/*
 * Turns clicks into writes of synchronised properties and redraws itself from what those
 * properties report. A click on a preset or on/off button changes nothing on screen here; the
 * property's callback runs presetChanged or presenterModeChanged, which set the buttons' state and
 * show the children that belong to the preset. The constructor makes all children, binds both
 * properties and then runs both updates once, so the first picture matches the stored values.
 * resized reads the active preset too, because the Presentation preset has its own layout.
 */
#include "ui/console/quelby/QuelbyQuickSetup.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"

namespace
{
// Three parts, kept apart so that the name alone can be set in another font weight. Null pointers
// mean that the number has no text.
struct DescriptorText
{
    const char* article;
    const char* name;
    const char* description;
};

DescriptorText descriptorText (int number)
{
    switch (number)
    {
    case 0:
        return {"The", "Streaming",
                "preset for the Quelby\nenables all inputs for your Quelby\nInput and Direct Monitor, ensuring all\ninputs are captured with optimal sound\nquality for your live streams."};
    case 1:
        return {"The", "Presentation",
                "preset offers a\nspecialised Presentation NIMBL Pad\nmode, granting you convenient control\nover your presentations directly from\nyour NIMBL Pads."};
    case 2:
        return {"The", "Video Call",
                "preset for the Quelby eliminates feedback in your video call\naudio, ensuring optimal audio quality\nwithout any disruptive echoes or\ndistortions during your video calls."};
    case 3:
        return {"The", "Gaming",
                "preset for the Quelby\nprevents audio feedback and blocks\nunwanted game sounds, delivering clear\ncommunication during in-game chat and\nchat applications."};
    case -1:
        return {"A", "Custom",
                "mix is currently active. To adjust\nthe custom mix according to your\npreferences, please select the Custom\nbutton."};
    default:
        return {nullptr, nullptr, nullptr};
    }
}

void setUpLabel (juce::Label& label, const juce::String& text, float points, int weight, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (points, weight));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (justification);
    label.setEditable (false);
}
} // namespace

// ---- ModeDescriptor ----

QuelbyQuickSetup::ModeDescriptor::ModeDescriptor (int number)
{
    const auto words = descriptorText (number);
    // An unknown number, such as 7, gives a null article; the text then stays empty and nothing is
    // drawn.
    if (words.article != nullptr)
    {
        const auto colour = AppColours::get (64);
        const auto regular = AppFonts::getFontWithPointHeight (14.0f, 0);
        text.append (juce::translate (words.article), regular, colour);
        text.append (" ", regular, colour);
        text.append (juce::translate (words.name), AppFonts::getFontWithPointHeight (14.0f, 1), colour);
        text.append (" ", regular, colour);
        text.append (juce::translate (words.description), regular, colour);
    }
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    setDescription (text.getText());
    setInterceptsMouseClicks (false, false);
}

void QuelbyQuickSetup::ModeDescriptor::paint (juce::Graphics& g)
{
    text.draw (g, getLocalBounds().toFloat());
}

// ---- CustomButton ----

QuelbyQuickSetup::CustomButton::CustomButton()
    : juce::Button ({})
{
    setUpLabel (label, juce::translate ("Custom"), 13.0f, 0, juce::Justification::centred);
    // The label covers the whole button, so it must let clicks through or the button would never
    // get them. Accessibility skips it because the button's own description carries the same word.
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    addAndMakeVisible (label);
    setDescription (label.getText());
}

void QuelbyQuickSetup::CustomButton::resized()
{
    label.setBounds (getLocalBounds());
}

void QuelbyQuickSetup::CustomButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto face = AppColours::get (258);
    g.setColour (down ? ColourShading::scaled (face, ColourShading::pressed) : face);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.5f);
}

// ---- The band ----

QuelbyQuickSetup::QuelbyQuickSetup (SyncTree& tree, Property_Base<HalvexUIMode>& mode, sigslot::signal<bool>& showPresentationInfo,
                                    TdSyncTypes::MiscSystem& misc)
    : activeQuelbyMixPreset (tree, {"AUDIO"}, "activeQuelbyMixPreset", 0)
    , pageMode (mode)
    , system (misc)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Every child must exist before presetChanged runs at the end, since it and resized
    // dereference them without a null check. A mode button's index is also its preset number.
    for (int i = 0; i < 4; ++i)
        modeButtons[(size_t)i] = std::make_unique<MixProfileButton> (i);
    table = std::make_unique<MixProfileTable> (tree);
    customButton = std::make_unique<CustomButton>();
    for (size_t i = 0; i < descriptors.size(); ++i)
        descriptors[i] = std::make_unique<ModeDescriptor> (descriptorNumbers[i]);
    infoButton = std::make_unique<QuelbyInfoButton>();
    onButton = std::make_unique<PresentationOnOffButton> (true);
    offButton = std::make_unique<PresentationOnOffButton> (false);
    // Only the band is painted, so the parent still has to draw what lies behind the title strip
    // above it.
    setOpaque (false);

    setUpLabel (title, juce::translate ("Quick Setup"), 18.0f, 0, juce::Justification::centred);
    title.setOpaque (false);
    addAndMakeVisible (title);
    setUpLabel (presentationLabel, juce::translate ("NIMBL Pad Presentation Mode"), 14.0f, 1, juce::Justification::centredLeft);
    presentationLabel.setBorderSize ({});
    presentationLabel.setOpaque (false);
    addChildComponent (presentationLabel);

    // An already active preset is not written again. The selected state is not touched here;
    // presetChanged sets it from the property's value.
    for (int i = 0; i < 4; ++i)
        modeButtons[(size_t)i]->onClick = [this, i]
        {
            if (activeQuelbyMixPreset.get() != i)
                activeQuelbyMixPreset.setAsync (i);
        };
    // The page opens even when the custom mix is already active; only the write of -1 is skipped
    // then.
    customButton->onClick = [this]
    {
        if (activeQuelbyMixPreset.get() != -1)
            activeQuelbyMixPreset.setAsync (-1);
        pageMode.set (HalvexUIMode::AudioSetup);
    };
    infoButton->onClick = [&showPresentationInfo]
    { showPresentationInfo (true); };
    onButton->onClick = [this]
    { system.presenterMode.setAsync (true); };
    offButton->onClick = [this]
    { system.presenterMode.setAsync (false); };

    for (auto& button : modeButtons)
        addAndMakeVisible (*button);
    addAndMakeVisible (*customButton);
    // These start hidden because presetChanged decides which of them fit the active preset.
    addChildComponent (*table);
    for (auto& descriptor : descriptors)
        addChildComponent (*descriptor);
    addChildComponent (*infoButton);
    addChildComponent (*onButton);
    addChildComponent (*offButton);

    presetListener.listen (activeQuelbyMixPreset, *this);
    presenterListener.listen (system.presenterMode, *this);
    presetChanged();
    presenterModeChanged();
}

QuelbyQuickSetup::~QuelbyQuickSetup()
{
    // Ends both bindings while the children still exist, since a callback would use them.
    presetListener.clear();
    presenterListener.clear();
}

void QuelbyQuickSetup::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (&property == &activeQuelbyMixPreset)
        presetChanged();
}

void QuelbyQuickSetup::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (&property == &system.presenterMode)
        presenterModeChanged();
}

// Copes with any number. With 7, for example, no mode button is selected and no descriptor shows,
// but the table stays visible, as only -1 hides it.
void QuelbyQuickSetup::presetChanged()
{
    const int preset = activeQuelbyMixPreset.get();
    for (int i = 0; i < 4; ++i)
        modeButtons[(size_t)i]->selected.set (preset == i);
    table->setVisible (preset != -1);
    for (size_t i = 0; i < descriptors.size(); ++i)
        descriptors[i]->setVisible (preset == descriptorNumbers[i]);
    const bool presentation = preset == 1;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&presentationLabel, infoButton.get(), onButton.get(), offButton.get()})
        c->setVisible (presentation);
    // The size has not changed, so JUCE would not call this by itself, yet the layout depends on
    // the preset.
    resized();
}

void QuelbyQuickSetup::presenterModeChanged()
{
    const bool on = system.presenterMode.get();
    onButton->current.set (on);
    offButton->current.set (on);
}

void QuelbyQuickSetup::paint (juce::Graphics& g)
{
    if (band.isEmpty())
        return;
    const auto area = band.toFloat();
    g.setGradientFill (juce::ColourGradient (AppColours::get (251), area.getX(), area.getY(), AppColours::get (252), area.getX(),
                                             area.getBottom(), false));
    g.fillRect (area);
}

void QuelbyQuickSetup::resized()
{
    const int width = getWidth(), height = getHeight();
    // The band takes the bottom 248 pixels, or the whole height if there is less. At height 300 it
    // starts at y 52, which is also the most the title can get; at 248 or below the title has
    // height 0.
    band = getLocalBounds().removeFromBottom (juce::jmin (height, 248));
    const int y0 = band.getY();

    const int titleHeight = juce::jmin (y0, (int)title.getFont().getHeight() + 40);
    title.setBounds (0, y0 - titleHeight, juce::jmin (width, 148), titleHeight);

    // The column of mode buttons, each 47 high with 13 between, clamped to the column.
    const int columnTop = y0 + 11, columnBottom = y0 + juce::jmax (11, band.getHeight() - 11);
    for (int i = 0; i < 4; ++i)
    {
        // In a full band the tops lie 11, 71, 131 and 191 below its upper edge and the column ends
        // at 237, so the last button is 46 high. In a low band the clamps bring heights down to 0,
        // not below.
        const int top = juce::jmin (columnTop + 60 * i, columnBottom);
        modeButtons[(size_t)i]->setBounds (juce::jmin (width, 17), top, juce::jmax (0, juce::jmin (152, width - 17)), juce::jmax (0, juce::jmin (47, columnBottom - top)));
    }

    const int tableWidth = juce::jmin (251, width);
    const int tableX = juce::jmax (0, width - 20 - tableWidth);
    table->setBounds (tableX, y0 + 61, tableWidth, 126);
    // At full width (251 - 126) / 2 gives 62, so the button is 251 - 124 = 127 wide with equal
    // margins on both sides.
    const int side = (tableWidth - 126) / 2;
    customButton->setBounds (tableX + side, y0 + 202, juce::jmax (0, tableWidth - 2 * side), 27);

    const int columnX = juce::jmin (width, 209);
    // The text gets the room between the buttons and the table, up to 295. At width 700 the table
    // starts at 429, which leaves 220; at 800 the 320 available are cut to 295.
    const int columnWidth = juce::jmax (0, juce::jmin (295, tableX - columnX));
    if (activeQuelbyMixPreset.get() == 1)
    {
        // This text sits 30 higher than the other descriptors, so it ends at 148, just where the
        // label of the mode switch begins.
        descriptors[1]->setBounds (columnX, y0 + 42, columnWidth, 106);
        presentationLabel.setBounds (columnX, y0 + 148, juce::jmin (230, columnWidth), 24);
        const int infoX = presentationLabel.getRight() + 2;
        const int infoSide = juce::jmax (0, juce::jmin (20, width - infoX));
        infoButton->setBounds (infoX, y0 + 150, infoSide, infoSide);
        offButton->setBounds (columnX, y0 + 186, 99, 32);
        onButton->setBounds (columnX + 99 + 10, y0 + 186, 99, 32);
    }
    else
    {
        for (size_t i : {(size_t)0, (size_t)2, (size_t)3, (size_t)4})
            descriptors[i]->setBounds (columnX, y0 + 72, columnWidth, 106);
    }
}
