/*
 * Lets the user choose what a short press of the record button does, through two mirrored halves
 * that share one choice binding. A click on a round button or a box overlay only asks the binding
 * to choose; the look is refreshed by update(), which the binding's onChange calls. Selection and
 * label colours are set on the child components there, while boxes, pictures and explanations are
 * painted directly from areas that resized() works out. The halves are indexed by stopChoice and
 * pauseChoice throughout.
 */
#include "ui/console/config/RecButtonConfig.h"

#include "devices/console/TdSyncMiscSystem.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/config/ConfigPagePictures.h"

namespace
{
constexpr int recConfigBoxWidth = 251;
constexpr int recConfigBoxHeight = 211;
constexpr int recConfigPictureSize = 129;
constexpr int recConfigButtonSize = 62;
} // namespace

// It stays transparent so the painted box shows through, and is hidden from accessibility because
// the round button already describes the same option.
RecButtonConfig::OverlayButton::OverlayButton()
    : juce::Button ({})
{
    setOpaque (false);
    setAccessible (false);
}

// The binding's values are listed in the order of stopChoice (0) and pauseChoice (1). Swapping
// them would make each half write the other's setting.
RecButtonConfig::RecButtonConfig (TdSyncTypes::MiscSystem& misc)
    : binding (misc.systemRecButtonSetting, {recButtonPressToStop, recButtonPressToPause}, AppColours::get (64), AppColours::get (70))
{
    for (auto& b : buttons)
        b = std::make_unique<DeviceConfigButton>();
    for (auto& o : overlays)
        o = std::make_unique<OverlayButton>();
    pictures = {makeConfigPagePicture (ConfigPagePicture::recButtonStop), makeConfigPagePicture (ConfigPagePicture::recButtonPause)};
    setOpaque (false);

    const juce::String names[] = {juce::translate ("Press to Stop"), juce::translate ("Press to Pause")};
    explanations = {juce::translate ("A single press will stop the recording. Pressing and holding will pause the recording."),
                    juce::translate ("A single press will pause the recording. Pressing and holding will stop the recording.")};

    for (int half : {stopChoice, pauseChoice})
    {
        auto& label = *(nameLabels[(size_t)half] = std::make_unique<juce::Label>());
        label.setText (names[half], juce::dontSendNotification);
        label.setFont (AppFonts::getFontWithPointHeight (18.0f, 1));
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (false);
        label.setInterceptsMouseClicks (false, false);
        label.setAccessible (false);
        addAndMakeVisible (label);
    }

    for (int half : {stopChoice, pauseChoice})
    {
        auto& b = *buttons[(size_t)half];
        // The name label is not accessible and the explanation is only painted, so this
        // description is where a screen reader gets both.
        b.setDescription (names[half] + " " + explanations[(size_t)half]);
        b.onClick = [this, half]
        { binding.choose (half); };
        b.setOnColour (juce::Colour (0xff07ff4du));
        addAndMakeVisible (b);
    }

    // Above the boxes (and their labels), so a click anywhere in a box chooses its option.
    for (int half : {stopChoice, pauseChoice})
    {
        auto& o = *overlays[(size_t)half];
        o.onClick = [this, half]
        { binding.choose (half); };
        addAndMakeVisible (o);
    }

    // Connected only after the buttons and labels exist, since update() dereferences them. The
    // direct call below gives the page its first look without waiting for a change.
    binding.onChange = [this]
    { update(); };
    update();
}

RecButtonConfig::~RecButtonConfig()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The callback holds `this`, so it is dropped before the members it would touch are destroyed.
    binding.onChange = nullptr;
}

void RecButtonConfig::update()
{
    for (int half : {stopChoice, pauseChoice})
    {
        buttons[(size_t)half]->setSelected (binding.isSelected (half));
        nameLabels[(size_t)half]->setColour (juce::Label::textColourId, binding.getColour (half));
    }
    // The explanations are painted, not labels, so their new colour shows only after a repaint.
    repaint();
}

void RecButtonConfig::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The top margin takes its height first, then the bottom one, then the box, and the picture
    // gets what is left. At height 600: margins 65 and 40, middle 495, box 211, picture 129. At
    // height 300 the middle is 195, the box takes it all and the picture height is 0.
    const int top = juce::jmin (h, 65);
    const int bottom = juce::jmin (h - top, 40);
    const int middle = h - top - bottom;
    const int box = juce::jmin (middle, recConfigBoxHeight);
    // An odd width gives its extra pixel to the right half: 801 splits into 400 and 401.
    const int halves[] = {w / 2, w - w / 2};
    const int starts[] = {0, w / 2};
    const int pictureHeight = juce::jmax (0, juce::jmin (middle - box, recConfigPictureSize));

    for (int half : {stopChoice, pauseChoice})
    {
        const int spare = halves[half] - recConfigBoxWidth;
        // The odd pixel goes into the box's width, which keeps the side margins equal. A half of
        // 400 leaves 149 spare: the box starts at 74 and is 252 wide, leaving 74 on the right. In
        // a half narrower than the box, the spare is negative and it overhangs both sides equally.
        boxes[(size_t)half] = {starts[half] + spare / 2, top + middle - box, recConfigBoxWidth + spare % 2, box};
        const auto& b = boxes[(size_t)half];
        overlays[(size_t)half]->setBounds (b);

        // Each height is capped by what remains of the box, so a low box never yields a negative
        // area. A full box of 211 leaves 211 - 22 - 28 = 161 for the explanation.
        const int labelTop = juce::jmin (box, 22);
        const int labelHeight = juce::jmin (box - labelTop, 28);
        nameLabels[(size_t)half]->setBounds (b.getX(), b.getY() + labelTop, b.getWidth(), labelHeight);
        explanationAreas[(size_t)half] = {b.getX(), b.getY() + labelTop + labelHeight, b.getWidth(), box - labelTop - labelHeight};

        const int pictureSpare = halves[half] - recConfigPictureSize;
        pictureAreas[(size_t)half] = {starts[half] + pictureSpare / 2, top, recConfigPictureSize + pictureSpare % 2, pictureHeight};

        // Centres the button between picture and box. At height 600, 284 lies above the box, so
        // the offset is (284 - 129 - 62) / 2 = 46 and the button starts at 65 + 129 + 46 = 240.
        const int buttonY = top + pictureHeight + ((middle - box) - pictureHeight - recConfigButtonSize) / 2;
        buttons[(size_t)half]->setBounds (starts[half] + (halves[half] - recConfigButtonSize) / 2, buttonY, recConfigButtonSize,
                                          recConfigButtonSize);
    }
}

void RecButtonConfig::paint (juce::Graphics& g)
{
    const auto face = AppColours::get (111);
    for (int half : {stopChoice, pauseChoice})
    {
        const auto b = boxes[(size_t)half].toFloat();
        g.setColour (AppColours::get (120));
        g.fillRoundedRectangle (b, 8.0f);
        // The first fill stays visible as a border two pixels wide. The inset is capped at half
        // the box, so a box 3 high is inset by 1.5 and its face just vanishes.
        const auto inner = b.reduced (juce::jmin (2.0f, b.getWidth() / 2.0f), juce::jmin (2.0f, b.getHeight() / 2.0f));
        g.setGradientFill (juce::ColourGradient::vertical (face, b.getY(), face.darker (0.4f), b.getBottom()));
        g.fillRoundedRectangle (inner, 8.0f);
    }

    // A picture that could not be made, or one left without height by a low page, is skipped.
    for (int half : {stopChoice, pauseChoice})
        if (pictures[(size_t)half] != nullptr && !pictureAreas[(size_t)half].isEmpty())
            pictures[(size_t)half]->drawWithin (g, pictureAreas[(size_t)half].toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    for (int half : {stopChoice, pauseChoice})
    {
        g.setColour (binding.getColour (half));
        g.drawFittedText (explanations[(size_t)half], explanationAreas[(size_t)half], juce::Justification::centred, 4);
    }
}
