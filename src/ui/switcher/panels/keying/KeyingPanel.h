#pragma once

// The scene builder's KEY section: the keyer of the camera input being edited. It switches
// the chroma key on and off, picks green or blue, chooses the key background, resets the
// keyer and, in its ADVANCED view, tunes six parameters; on switchers that run development
// firmware it also shows the raw keyer values as numeric fields and a bypass switch. A
// switcher keys at most two inputs at once (development firmware excepted): the CHROMA
// switch refuses a third.
//
// The panel never talks to the switcher: it edits the scene builder's copy of the input,
// which is linked with the switcher's state model, and the remote control sends what changes.
// Nothing is bound to the input until the panel is active.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class FillComponent;
class KeyBgButton;
class Session;
class TextToggle;
class ZantorDialogues;

class KeyingPanel : public juce::Component,
                    public juce::TextEditor::Listener
{
public:
    class Parameter;
    class ColourSelector;

    static constexpr int numParameters = 6;
    static constexpr int numNumericRows = 11;

    /** The heights the panel asks for: basic view, advanced view, advanced with the raw values. */
    static constexpr int basicHeight = 224;
    static constexpr int advancedHeight = 518;
    static constexpr int developmentHeight = 859;

    /** The update mode of switchers running development firmware. */
    static constexpr int developmentUpdateMode = 3;
    /** How many inputs a switcher keys at once outside development firmware. */
    static constexpr int maxKeyedInputs = 2;

    /** Everything given is kept, not owned, and must outlive the panel; `input` is the
        scene builder's edited copy of a camera input. */
    KeyingPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, ZantorDialogues& dialogues, ZantorInfo::VideoInputInfo& input);
    ~KeyingPanel() override;

    /** Set by the owner while the section is open; while true the panel edits the input. */
    Property_Base<bool> active{false};
    /** The height the panel needs: 0 until first active, then one of the three above. */
    Property_Base<int> preferredHeight{0};

    void setActive (bool on);
    void deviceChanged (BaseSessionInfo::UID key);
    void chromaToggled (bool on);
    void updateKeyEnabled();
    void updateEnablement();
    void updateControlVisibility();
    /** Reads, clamps and stores the value typed into one of the numeric editors. */
    void applyNumericEntry (juce::TextEditor& editor);

    void resized() override;
    /** Presses on the CHROMA switch land here first: the keying limit is checked. */
    void mouseDown (const juce::MouseEvent& e) override;

    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    /** The parts, for the owner's layout and for tests. */
    TextToggle& getChromaToggle() noexcept { return *chromaToggle; }
    ColourSelector& getColourSelector() noexcept { return *colourSelector; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }
    juce::Label& getBackgroundLabel() noexcept { return backgroundLabel; }
    KeyBgButton& getBackgroundChooser() noexcept { return *backgroundChooser; }
    TextToggle& getAdvancedToggle() noexcept { return *advancedToggle; }
    /** Slider rows in table order: SIMILARITY, SMOOTHNESS, SPILL REDUCTION, KEY LIFT, KEY GAIN, LUMA COMPENSATION. */
    Parameter& getParameter (int row) { return *parameters.at ((size_t)row); }
    /** Numeric rows in table order: HUE, A, B, KEY LIFT, KEY GAIN, LUMA SUP, LUMA COMP, MASK X, MASK Y, MASK W, MASK H. */
    juce::Label& getNumericLabel (int row) { return numericRows.at ((size_t)row).label; }
    juce::TextEditor& getNumericEditor (int row) { return numericRows.at ((size_t)row).editor; }
    TextToggle& getBypassToggle() noexcept { return *bypassToggle; }

private:
    struct NumericRow
    {
        juce::Label label;
        juce::TextEditor editor;
    };

    Property_Base<float>& numericProperty (int row);
    Property_Base<float>& parameterProperty (int row);
    int numericRowOf (const juce::TextEditor& editor) const;
    void showNumericValue (int row);
    void resetKeyer();
    bool isDevelopmentSwitcher();
    bool keyingLimitReached();
    void showKeyingLimit();
    void unbind();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    ZantorDialogues& dialogues;
    ZantorInfo::VideoInputInfo& input;
    /** True only while updateKeyEnabled sets the CHROMA switch. */
    bool writingChroma = false;
    /** The switcher whose update mode the panel follows (none while inactive). */
    BaseSessionInfo::UID modeDevice{emptySessionKey};

    std::unique_ptr<TextToggle> chromaToggle;
    std::unique_ptr<FillComponent> chromaDivider;
    std::unique_ptr<ColourSelector> colourSelector;
    juce::TextButton resetButton;
    juce::Label backgroundLabel;
    std::unique_ptr<FillComponent> backgroundDivider;
    std::unique_ptr<KeyBgButton> backgroundChooser;
    std::unique_ptr<TextToggle> advancedToggle;
    std::array<std::unique_ptr<Parameter>, numParameters> parameters;
    std::array<NumericRow, numNumericRows> numericRows;
    std::unique_ptr<TextToggle> bypassToggle;

    RecordBinding lifetime;
    RecordBinding inputBinding;
    RecordBinding deviceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyingPanel)
};
