#pragma once

// The scene builder's copy of the switcher's button deck: a top row of seven slot pads
// (the scenes, or by the switcher's button mode its media or overlay buttons), below them
// the six camera-input pads and pad 14, and a column of four narrow pads (101 to 104) at
// the right. The panel owns what the pads show (selection, hover, colours, transfer pies,
// the two button-mode flags and move mode), follows the switcher's button mode, and turns
// pad clicks into its own signals for the window. It also owns the media-assignment signal
// through which the drop targets ask the window to give a button a file.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/ZantorPadButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

class Session;

/** Returns a loose pad of the window (CUT 105, AUTO 106, preview 108), built as the grid's own. */
std::unique_ptr<ZantorPadButton> makeZantorPadButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<juce::Colour>& colour,
                                                      Property_Base<int>& selectedPadId, Property_Base<int>& hoveredPadId, int padId);

class PadsPanel : public juce::Component
{
public:
    static constexpr int numPads = 7;
    static constexpr int numInputPads = 6;
    static constexpr int firstInputPad = 8;
    static constexpr int fadeToBlackPad = 14;

    /** A media button (index) to be given a file (name). */
    using AssignMediaSignal = ScenePadButton::FileDroppedSignal;

    /** The pads bind to the switcher at the next change of `deviceKey`; both outlive the panel. */
    PadsPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);
    ~PadsPanel() override;

    /** While true a top-row pad only picks where the selected item goes. */
    Property_Base<bool> moveMode{false};
    /** The top row stands for the media buttons (button mode 4 or 14). */
    Property_Base<bool> mediaButtonMode{false};
    /** The top row stands for the overlay buttons (button mode 5 or 15). */
    Property_Base<bool> overlayButtonMode{false};
    std::array<Property_Base<bool>, numPads> pieShown;
    std::array<Property_Base<float>, numPads> pieProgress;
    /** The pad (by button number) drawn with the selection outline; -1 for none. */
    Property_Base<int> selectedPadId{-1};
    /** Per top-row pad; alpha 0 leaves the switcher's colour. */
    std::array<Property_Base<juce::Colour>, numPads> sceneColours;
    /** Shared by all the other pads. */
    Property_Base<juce::Colour> padColour{juce::Colour (0x00000000)};
    /** The pad under the mouse (by button number); -1 for none. */
    Property_Base<int> hoveredPadId{-1};

    /** A top-row pad was clicked: its index, 0 to 6. */
    sigslot::signal<uint64_t> scenePadClicked;
    /** A camera-input pad was clicked: the input, 0 to 5. */
    sigslot::signal<uint64_t> inputPadClicked;
    AssignMediaSignal assignMedia;
    /** A media or overlay button (index) is to be renamed (name). */
    sigslot::signal<int, juce::String> padRenamed;

    ScenePadButton& getScenePad (int index) { return *scenePads[(size_t)index]; }
    ZantorPadButton& getInputPad (int index) { return *inputPads[(size_t)index]; }
    /** The pad with this button number (1 to 14, 101 to 104); pad 14 for any other. */
    ZantorPadButton& getPad (int padId);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void deviceChanged (BaseSessionInfo::UID key);
    void buttonModeChanged (int mode);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    std::unique_ptr<ZantorPadButton> pad14;
    std::unique_ptr<ZantorPadButton> pad101;
    std::unique_ptr<ZantorPadButton> pad102;
    std::unique_ptr<ZantorPadButton> pad103;
    std::unique_ptr<ZantorPadButton> pad104;
    std::array<std::unique_ptr<ScenePadButton>, numPads> scenePads;
    std::array<std::unique_ptr<ZantorPadButton>, numInputPads> inputPads;
    RecordBinding deviceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsPanel)
};
