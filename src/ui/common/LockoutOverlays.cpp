#include "ui/common/LockoutOverlays.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"

#include <cstring>

namespace
{
// Each drawing starts with an invisible rectangle over its whole view box: a drawable is
// fitted by the bounds of its shapes, and this makes them the view box.

// A red badge with a white inner disc lettered "REC" in black strokes; 81 x 80.
const char* const lockoutRecordingBadgeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="81" height="80" viewBox="0 0 81 80">
<defs>
<linearGradient id="lockoutBadgeFill" gradientUnits="userSpaceOnUse" x1="40.5" y1="1" x2="40.5" y2="79">
<stop offset="0" stop-color="#FF6B5E"/>
<stop offset="1" stop-color="#C21A2C"/>
</linearGradient>
</defs>
<rect x="0" y="0" width="81" height="80" fill="none"/>
<circle cx="40.5" cy="40" r="39" fill="url(#lockoutBadgeFill)"/>
<circle cx="40.5" cy="40" r="27" fill="#FFFFFF"/>
<path d="M22 47 V33 H27 A3.5 3.5 0 0 1 27 40 H22 M26 40 L30.5 47" fill="none" stroke="#000000" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M43 33 H35 V47 H43 M35 40 H41" fill="none" stroke="#000000" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M59.5 35 A7 7 0 1 0 59.5 45" fill="none" stroke="#000000" stroke-width="3" stroke-linecap="round"/>
</svg>)svg";

// A yellow warning triangle with the exclamation mark cut out of it (one path); 58 x 51.
const char* const lockoutWarningTriangleSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="51" viewBox="0 0 58 51">
<rect x="0" y="0" width="58" height="51" fill="none"/>
<path fill="#F4C10D" fill-rule="evenodd" d="M29 1 L57 50 L1 50 Z M26.5 17 H31.5 L30.5 36 H27.5 Z M26.5 40 H31.5 V45 H26.5 Z"/>
</svg>)svg";

std::unique_ptr<juce::Drawable> lockoutIconFromSvg (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

struct LockoutKindLook
{
    const char* iconSvg;
    const char* text;
};

/** Returns the icon and text of a kind; none for an unknown kind. */
LockoutKindLook lockoutKindLookOf (int kind)
{
    switch (kind)
    {
    case LockoutOverlays::recordingKind:
        return {lockoutRecordingBadgeSvg, "RECORDING IN PROGRESS"};
    case LockoutOverlays::showImportKind:
        return {lockoutWarningTriangleSvg, "SHOW IMPORT IN PROGRESS"};
    case LockoutOverlays::showExportKind:
        return {lockoutWarningTriangleSvg, "SHOW EXPORT IN PROGRESS"};
    case LockoutOverlays::showCreationKind:
        return {lockoutWarningTriangleSvg, "SHOW CREATION IN PROGRESS"};
    default:
        return {nullptr, nullptr};
    }
}

/** Returns `area` narrowed on both sides so that `width` remains (never widened). */
juce::Rectangle<int> lockoutCentredColumn (juce::Rectangle<int> area, int width)
{
    return area.reduced (juce::jmax (0, (area.getWidth() - width) / 2), 0);
}
} // namespace

//==============================================================================
LockoutOverlayComponent::LockoutOverlayComponent (int kind)
    : text (makeMultilineLabel())
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    setOpaque (false);

    const auto look = lockoutKindLookOf (kind);
    if (look.iconSvg != nullptr)
        icon = lockoutIconFromSvg (look.iconSvg);
    if (look.text != nullptr)
        text->setText (juce::translate (look.text));

    text->fontSize = 36.0f;
    text->maxLines = 2;
    text->setAccessible (false); // the window carries the text
    addAndMakeVisible (*text);
}

LockoutOverlayComponent::~LockoutOverlayComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void LockoutOverlayComponent::resized()
{
    auto area = getLocalBounds();

    area.removeFromTop (221);
    iconBounds = lockoutCentredColumn (area.removeFromTop (80), 80);
    area.removeFromTop (29);
    text->setBounds (lockoutCentredColumn (area.removeFromTop (150), 288));
}

void LockoutOverlayComponent::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (128).withAlpha ((juce::uint8)0xcc));

    if (icon != nullptr && !iconBounds.isEmpty())
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
LockoutOverlays::LockoutOverlays (int kind, Property_Base<bool>* interactionFlag)
    : CoveringDialog ("lockout", AppColours::get (2), false, interactionFlag)
    , overlay (std::make_unique<LockoutOverlayComponent> (kind))
{
    setContentNonOwned (overlay.get(), false);
    setDescription (overlay->getText());
    resized();
}

LockoutOverlays::~LockoutOverlays()
{
    // The overlay goes before the window that shows it.
    clearContentComponent();
}
