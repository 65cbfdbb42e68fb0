/*
 * Builds three knob-and-label columns and ties each knob to one field of the shared tone record.
 * After construction the amounts travel through the binding, and no other code here touches them.
 * The sliders borrow one look-and-feel that this component owns, so teardown has to follow an
 * order.
 */
#include "ui/console/source/ProcessingBasicControls.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

ProcessingBasicControls::ProcessingBasicControls (sigslot::signal<>& closeSignal, DepthSparklePunchInfo& toneRecord)
    : tone (toneRecord)
    , closeColourSelector (closeSignal)
{
    for (int i = 0; i < 3; ++i)
        rotaries[(size_t)i] = std::make_unique<ConfigRotarySlider> (i);

    lookAndFeel = std::make_unique<ASLookAndFeel>();
    lookAndFeel->setArcVisible (true);
    setOpaque (false);

    const char* const names[] = {"Depth", "Sparkle", "Punch"};

    for (size_t i = 0; i < 3; ++i)
    {
        auto& label = labels[i];
        label.setOpaque (false);
        label.setEditable (false, false, false);
        label.setWantsKeyboardFocus (false);
        label.setFocusContainerType (juce::Component::FocusContainerType::none);
        label.setAccessible (false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, AppColours::get (64));
        label.setFont (AppFonts::getFont (1.0f, 0).withPointHeight (16.0f));
        label.setText (juce::translate (names[i]), juce::dontSendNotification);
        addAndMakeVisible (label);
    }

    for (size_t i = 0; i < 3; ++i)
    {
        auto& rotary = *rotaries[i];
        rotary.getSlider().setLookAndFeel (lookAndFeel.get());
        rotary.getSlider().setDescription (labels[i].getText());
        rotary.setDescription (labels[i].getText());
        rotary.setRange (0.0, 100.0, 1.0);
        // The true includes the knob's child components, so a press on the inner slider reaches
        // mouseDown here as well.
        rotary.addMouseListener (this, true);
        addAndMakeVisible (rotary);
    }

    // The record is the source: the knobs take its amounts now, and a turn sets it.
    binding.link (tone.depth, rotaries[0]->value);
    binding.link (tone.sparkle, rotaries[1]->value);
    binding.link (tone.punch, rotaries[2]->value);
}

ProcessingBasicControls::~ProcessingBasicControls()
{
    // lookAndFeel is declared after the knobs and would be destroyed before them, so the sliders
    // must let go of it first.
    for (auto& rotary : rotaries)
        rotary->getSlider().setLookAndFeel (nullptr);

    binding.clear();
    lookAndFeel.reset();
}

void ProcessingBasicControls::setBypassed (bool bypassed)
{
    for (auto& rotary : rotaries)
        rotary->setEnabled (!bypassed);

    lookAndFeel->setArcVisible (!bypassed);

    const auto alpha = bypassed ? 0.4f : 1.0f;
    if (getAlpha() != alpha)
        setAlpha (alpha);

    // The arc flag lives in the shared look-and-feel, so the knobs are redrawn to show it.
    for (auto& rotary : rotaries)
        rotary->repaint();
}

void ProcessingBasicControls::mouseDown (const juce::MouseEvent&)
{
    closeColourSelector();
}

void ProcessingBasicControls::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The last column takes the rounding remainder: a width of 301 gives 100, 100 and 101.
    const int columnWidths[] = {w / 3, w / 3, w - 2 * (w / 3)};
    int x = 0;

    for (size_t i = 0; i < 3; ++i)
    {
        const auto cw = columnWidths[i];
        rotaries[i]->setBounds (x + (cw - 85) / 2, (h - 85) / 2, 85, 85);

        // The label is as wide as the knob or one pixel wider: a column of 100 gives 100 - 2 * 7 =
        // 86. Its centre lies 52 below the middle, so its top edge meets the knob's bottom edge.
        const auto labelWidth = cw - 2 * ((cw - 85) / 2);
        labels[i].setBounds (juce::Rectangle<int> (labelWidth, 20).withCentre ({x + cw / 2, h / 2 + 52}));
        x += cw;
    }
}
