#pragma once

// Busy lockouts: a dark overlay over a page while the console is busy with something the
// page must not disturb (recording, or importing, exporting or creating a show), with an
// icon and a large text in the middle. The console settings container keeps one of each
// kind as a hidden child over its pages and shows it with `visibility (true)`.
//
// Message thread only.

#include "sync/Property.h"
#include "ui/common/CoveringDialog.h"
#include "ui/common/MultilineLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The overlay's content: the veil, the kind's icon and its text, from 221 px down. */
class LockoutOverlayComponent final : public juce::Component
{
public:
    /** An overlay of `kind` (see LockoutOverlays); any other kind has no icon and no text. */
    explicit LockoutOverlayComponent (int kind);
    ~LockoutOverlayComponent() override;

    /** Returns the text shown. */
    juce::String getText() const { return text->text; }
    /** Returns true when the kind has an icon. */
    bool hasIcon() const noexcept { return icon != nullptr; }
    /** Returns where the icon is drawn. */
    juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }
    /** Returns the text label. */
    const MultilineLabel& getLabel() const noexcept { return *text; }

    /** Skips the top 221 px, then places the icon (80 high) and, 29 px below, the text (150 high). */
    void resized() override;
    /** Fills the whole overlay with black at 80 % and draws the icon. */
    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBounds;
    std::unique_ptr<MultilineLabel> text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockoutOverlayComponent)
};

/** The covering window of a busy lockout; its overlay fills it. */
class LockoutOverlays final : public CoveringDialog
{
public:
    /** The kinds of lockout. */
    static constexpr int recordingKind = 0;
    static constexpr int showImportKind = 1;
    static constexpr int showExportKind = 2;
    static constexpr int showCreationKind = 3;

    /** Builds a hidden lockout of `kind`, described for accessibility by its text.
        `interactionFlag` (not owned, may be null) is held false while it is up. */
    explicit LockoutOverlays (int kind, Property_Base<bool>* interactionFlag = nullptr);
    ~LockoutOverlays() override;

    /** Returns the overlay. */
    LockoutOverlayComponent& getOverlay() noexcept { return *overlay; }

private:
    std::unique_ptr<LockoutOverlayComponent> overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockoutOverlays)
};
