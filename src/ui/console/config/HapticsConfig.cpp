/*
 * Lays out three columns whose index links a button, a caption and one value of the choice
 * binding. A click passes the index to binding.choose; binding.onChange runs update(), which
 * lights the buttons, announces the choice and repaints. resized() computes the positions that
 * paint() draws at, and paint() asks the binding for each caption's colour.
 */
#include "ui/console/config/HapticsConfig.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/config/ConfigPagePictures.h"

namespace
{
constexpr float hapticsFingertipSize[] = {69.0f, 102.0f};
constexpr float hapticsArcsSize[] = {40.0f, 32.0f};
constexpr float hapticsClockSize[] = {32.0f, 32.0f};
constexpr int hapticsButtonSize = 62;

void drawHapticsPictogram (juce::Graphics& g, juce::Drawable* d, juce::Point<float> centre, const float* size)
{
    if (d != nullptr)
        d->drawWithin (g, juce::Rectangle<float> (size[0], size[1]).withCentre (centre), juce::RectanglePlacement::centred, 1.0f);
}
} // namespace

HapticsConfig::HapticsConfig (SyncTree& tree)
    : hapticSetting (tree, {"SYSTEM"}, "systemHapticSetting", noHapticFeedback)
    , binding (hapticSetting, {noHapticFeedback, hapticFeedbackOnHold, hapticFeedbackAlwaysOn}, AppColours::get (64), AppColours::get (70))
{
    for (auto& b : buttons)
        b = std::make_unique<DeviceConfigButton>();
    fingertip = makeConfigPagePicture (ConfigPagePicture::fingertip);
    arcs = makeConfigPagePicture (ConfigPagePicture::vibrationArcs);
    clock = makeConfigPagePicture (ConfigPagePicture::clock);
    setOpaque (false);

    captions = {juce::translate ("No\nHaptic\nFeedback"), juce::translate ("Haptic\nFeedback\nOn Hold"),
                juce::translate ("Haptic\nFeedback\nAlways On")};
    for (int i = 0; i < numChoices; ++i)
    {
        auto& b = *buttons[(size_t)i];
        b.setDescription (captions[(size_t)i]);
        b.onClick = [this, i]
        { binding.choose (i); };
        addAndMakeVisible (b);
    }

    binding.onChange = [this]
    { update(); };
    // Shows the present state at once. The page has no parent yet, so isShowing() is false and
    // nothing is announced.
    update();
}

HapticsConfig::~HapticsConfig()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The callback captures this page, and the buttons it touches are destroyed before the
    // binding, so it is removed first.
    binding.onChange = nullptr;
}

void HapticsConfig::update()
{
    for (int i = 0; i < numChoices; ++i)
        buttons[(size_t)i]->setSelected (binding.isSelected (i));

    if (const int lit = binding.getSelectedIndex(); lit >= 0 && isShowing())
        AccessibilityAnnouncer::announce (buttons[(size_t)lit]->getDescription() + " selected");
    repaint();
}

void HapticsConfig::resized()
{
    // The columns stand on the quarter lines: a width of 800 puts them at 200, 400 and 600. The
    // second and third get arcs, and only the second gets the clock.
    const int q = getWidth() / 4;
    const auto qf = (float)q;
    fingertipCentres = {juce::Point<float> (qf, 139.0f), {2.0f * qf, 139.0f}, {3.0f * qf, 139.0f}};
    arcCentres = {juce::Point<float> (2.0f * qf - 12.0f, 94.0f), {3.0f * qf - 12.0f, 94.0f}};
    clockCentre = {2.0f * qf + 30.0f, 102.0f};

    for (int i = 0; i < numChoices; ++i)
    {
        const int column = (i + 1) * q;
        auto& b = *buttons[(size_t)i];
        b.setSize (hapticsButtonSize, hapticsButtonSize);
        // The size is set before the centre, since centring uses it. The button then spans 219 to
        // 281 vertically, so its caption box starts at 301.
        b.setCentrePosition (column + 2, 250);
        captionBoxes[(size_t)i] = {column - 55, b.getBottom() + 20, 120, 100};
    }
}

void HapticsConfig::paint (juce::Graphics& g)
{
    for (const auto& c : fingertipCentres)
        drawHapticsPictogram (g, fingertip.get(), c, hapticsFingertipSize);
    for (const auto& c : arcCentres)
        drawHapticsPictogram (g, arcs.get(), c, hapticsArcsSize);
    drawHapticsPictogram (g, clock.get(), clockCentre, hapticsClockSize);

    g.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    for (int i = 0; i < numChoices; ++i)
    {
        g.setColour (binding.getColour (i));
        g.drawFittedText (captions[(size_t)i], captionBoxes[(size_t)i], juce::Justification::centred, 3);
    }
}
