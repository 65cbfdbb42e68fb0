/*
 * Ties each of the three rows to one bool property of the output record by its index. Clicks and
 * display are separate paths: a click calls setAsync(), and the button changes when the property
 * reports back through syncPropertyChanged() to valueChanged(). resized() places buttons and
 * captions and stores the explanation rectangles, which paint() fills, since the explanations have
 * no component of their own.
 */
#include "ui/console/config/MonitorConfig.h"

#include "devices/console/TdSyncOutput.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
struct MonitorRow
{
    const char* caption;
    const char* explanation;
};

// The order must match the properties array in the constructor: row 0 is outputMonAutoMute, row 1
// outputBTAutoMute, row 2 outputMonFixed.
constexpr MonitorRow monitorRows[MonitorConfig::numRows] = {
    {"Auto-mute Output", "When enabled, monitor output will be muted when a microphone channel\nfader is lifted to prevent feedback."},
    {"Auto-mute Bluetooth Output", "When enabled, Bluetooth output will be muted when a microphone channel\nfader is lifted to prevent feedback."},
    {"Fixed Output Level", "When enabled, monitor output level will be set to line-level and can\nnot be adjusted."},
};
} // namespace

MonitorConfig::MonitorConfig (TdSyncTypes::Output& outputRecord)
    : output (outputRecord)
    , properties{&outputRecord.outputMonAutoMute, &outputRecord.outputBTAutoMute, &outputRecord.outputMonFixed}
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (auto& button : buttons)
        button = std::make_unique<DeviceConfigButton>();
    setOpaque (false);

    for (auto* property : properties)
        listeners.listen (*property, *this);

    for (int row = 0; row < numRows; ++row)
    {
        auto* property = properties[(size_t)row];
        auto& button = *buttons[(size_t)row];
        button.onClick = [property]
        { property->setAsync (!property->get()); };
        addAndMakeVisible (button);

        auto& caption = captions[(size_t)row];
        caption.setFont (AppFonts::getFontWithPointHeight (20.0f, 0));
        caption.setOpaque (false);
        caption.setEditable (false);
        caption.setJustificationType (juce::Justification::centred);
        caption.setColour (juce::Label::textColourId, AppColours::get (64));
        caption.setText (juce::translate (monitorRows[row].caption), juce::dontSendNotification);
        // The button's description below already starts with the caption, so a screen reader would
        // otherwise meet it twice.
        caption.setAccessible (false);
        addAndMakeVisible (caption);

        explanations[(size_t)row] = juce::translate (monitorRows[row].explanation);
        button.setDescription (caption.getText() + ". " + explanations[(size_t)row]);
    }

    // Shows the current values without waiting for a change. The page is not on screen yet, so
    // valueChanged() announces nothing here.
    for (int row = 0; row < numRows; ++row)
        valueChanged (row);
}

MonitorConfig::~MonitorConfig()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    listeners.clear();
}

void MonitorConfig::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    for (int row = 0; row < numRows; ++row)
        if (&property == properties[(size_t)row])
            valueChanged (row);
}

void MonitorConfig::valueChanged (int row)
{
    auto& button = *buttons[(size_t)row];
    const bool on = properties[(size_t)row]->get();
    button.setSelected (on);
    button.repaint();

    if (isShowing())
        AccessibilityAnnouncer::announce (on ? "button on" : "button off", AccessibilityAnnouncer::Priority::low);
}

// A row takes 20 + 62 + 40 + 60 = 182 pixels, all three 546. On a page 300 high, row 1 keeps a
// caption of 36 and an empty explanation band, and row 2 has no height left.
void MonitorConfig::resized()
{
    const int w = getWidth();
    const int x = (w - 62) / 2;
    auto area = getLocalBounds();
    const auto take = [&area] (int height)
    { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    const int margins[numRows] = {50, 50, 75};
    for (int row = 0; row < numRows; ++row)
    {
        take (20);
        // Taking the width from x keeps the button centred: w = 600 gives x = 269 and width 62, w
        // = 601 gives x = 269 and width 63.
        buttons[(size_t)row]->setBounds (take (62).withX (x).withWidth (w - 2 * x));
        captions[(size_t)row].setBounds (take (40).withX (0).withWidth (w));
        const auto band = take (60);
        explanationAreas[(size_t)row] = {margins[row], band.getY(), juce::jmax (0, w - 2 * margins[row]), band.getHeight()};
    }
}

void MonitorConfig::paint (juce::Graphics& g)
{
    g.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    g.setColour (AppColours::get (64));
    for (int row = 0; row < numRows; ++row)
        g.drawFittedText (explanations[(size_t)row], explanationAreas[(size_t)row], juce::Justification::centred, 10);
}
