#pragma once

// The top row's widgets of the switcher's audio mixer: the drop-down choosing the mix the
// strips edit, the row of buttons choosing how a mix other than the live mix is fed, and the
// round icon button of the master compressor and delay that tells a click from a hold. They
// read and write properties only; the mixer panel ties them to the switcher's model.
//
// Message thread only.

#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Returns the text of a mix as the mix selector shows it ("LIVE MIX" .. "USB 5"); empty
    for any mix outside 0..10. */
juce::String mixTypeText (int mix);

/** Returns a new drawable of a mix's icon; null for any mix outside 0..10. */
std::unique_ptr<juce::Drawable> makeMixTypeIcon (int mix);

/** The drop-down of the mix the mixer edits: the mix's icon and name, a chevron up while its
    menu is open. */
class MixerMixSelector : public juce::Button
{
public:
    /** Shows and sets `mix` (the mixer's own property). */
    explicit MixerMixSelector (Property_Base<ZantorInfo::MixType>& mix);
    ~MixerMixSelector() override;

    /** True while the menu shows; set back to false dismisses every open menu. */
    Property_Base<bool> open{false};

    /** The name shown, the current mix's text. */
    const juce::String& getMixName() const noexcept { return mixName; }
    /** The icon shown; null for a mix without one. */
    const juce::Drawable* getMixIcon() const noexcept { return mixIcon.get(); }

    /** Opens the menu of the eleven mixes (in place of the button's own press handling). */
    void mouseDown (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void update (ZantorInfo::MixType m);
    void menuClosed (int result);

    Property_Base<ZantorInfo::MixType>& mix;
    juce::String mixName;
    std::unique_ptr<juce::Drawable> mixIcon;
    std::unique_ptr<juce::Drawable> chevronUp;
    std::unique_ptr<juce::Drawable> chevronDown;
    ZantorLookAndFeel menuLookAndFeel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerMixSelector)
};

/** How the selected mix is fed: LIVE MIX, CUSTOM and, where offered, MIX MINUS. */
class MixerOutputMixSelector : public juce::Component
{
public:
    MixerOutputMixSelector();
    ~MixerOutputMixSelector() override;

    /** 0 LIVE MIX, 1 MIX MINUS, 2 CUSTOM; the buttons set it. */
    Property_Base<ZantorInfo::OutputMixSelection> selection{ZantorInfo::OutputMixSelection (0)};
    /** Whether MIX MINUS is offered; the selector is 318 wide with it, 214 without. */
    Property_Base<bool> mixMinusAvailable{false};

    juce::TextButton liveMixButton;
    juce::TextButton customButton;
    juce::TextButton mixMinusButton;

    /** The button the selection highlights; null for a value outside 0..2. */
    juce::TextButton* selectedButton();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void mixMinusChanged (bool available);

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerOutputMixSelector)
};

/** The round icon button of the master compressor and delay: `pressed` on a short press,
    `held` after 500 ms; the icon turns green while the toggle state is on. */
class MixerIconButton : public ToggleWithHold
{
public:
    /** Shows `icon` (may be null). */
    explicit MixerIconButton (std::unique_ptr<juce::Drawable> icon);
    ~MixerIconButton() override;

    /** The icon as given, and its copy with white turned green, drawn while on. */
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }
    const juce::Drawable* getIconOn() const noexcept { return iconOn.get(); }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<juce::Drawable> iconOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerIconButton)
};

/** Returns the master compressor button's 25 x 22 icon. */
std::unique_ptr<juce::Drawable> makeMasterCompressorIcon();

/** Returns the master delay button's 22 x 22 clock icon. */
std::unique_ptr<juce::Drawable> makeMasterDelayIcon();
