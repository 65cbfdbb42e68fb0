#pragma once

// One channel strip of the switcher's audio mixer: one audio source in the mix the mixer has
// selected (the live mix or an output mix). It shows the source's tile, name, fader with its
// value in dB and meter, and the buttons of that mix: mute and listen in the live mix,
// disable and link in an output mix, with a marker at the source's live-mix level. Every
// value lives in the switcher's state model; the strip reads and sets its properties only
// while `deviceUid` names a switcher, and never talks to the device.
//
// Message thread only. The meters client's request mask is the one value shared with
// another thread; its bit is set and cleared with one atomic exchange.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FillComponent.h"
#include "ui/common/MeterComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/NameEditor.h"
#include "ui/switcher/panels/AudioSourceButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

/** Returns the dB value of a fader position (clamped to 0 to 1; NaN reads as 0): linear
    between the fader law's points, with the 0 dB detent from 0.66 to 0.74. */
float stripFaderPositionToDb (float position);

/** The fader position of 0 dB, where Ctrl-click puts a fader. */
inline constexpr float stripUnityPosition = 0.709f;

class Strip : public juce::Component, public juce::Button::Listener, public juce::Slider::Listener
{
public:
    /** The cross that removes the source from the mixer. */
    class RemoveButton : public juce::Button
    {
    public:
        RemoveButton();
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> normalIcon, hoverIcon;
    };

    /** The grip a strip is dragged by; lit while hovered or while the strip is dragged. */
    class DragHandle : public juce::Button
    {
    public:
        explicit DragHandle (Property_Base<bool>& dragging);
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        Property_Base<bool>& dragging;
        std::unique_ptr<juce::Drawable> normalIcon, hoverIcon;
        sigslot::scoped_connection draggingConnection;
    };

    /** The fader's look: a hidden track (the strip paints its own) and a white cap. */
    class LevelSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                               juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                         float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                    float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        int getSliderThumbRadius (juce::Slider&) override;
    };

    /** A strip of source `type` (0 to 26) editing the mix `mixType`; `mixLocked` is the
        mixer's "the selected mix follows the live mix"; `constrainer` keeps a dragged strip
        inside the mixer. Binds nothing until `deviceUid` first changes. */
    Strip (Session& session, Property_Base<ZantorInfo::MixType>& mixType, Property_Base<bool>& mixLocked,
           juce::ComponentBoundsConstrainer& constrainer, int type);
    ~Strip() override;

    /** The switcher edited; the none key leaves the strip unbound. */
    Property_Base<BaseSessionInfo::UID> deviceUid{emptySessionKey};
    /** The column the strip takes while the mixer reorders strips (-1 none). */
    Property_Base<int> position{-1};
    /** True from a press on the drag handle until the release. */
    Property_Base<bool> dragging{false};
    /** False hides the remove button, the drag handle and the disable button. */
    Property_Base<bool> editable{false};
    /** The source tile was clicked: the mixer opens the source's processing. */
    sigslot::signal<> sourceButtonClicked;
    /** The source index, also the index of its record in the model. */
    const int type;

    /** Feeds the meter from the bound switcher's meters (entry type + 1). */
    void updateMeter();

    /** Returns true while the level sits at the 0 dB detent (the arrow is drawn). */
    bool isAtUnity() const noexcept { return atUnity; }
    /** Returns the live-mute icon drawn under the marker, or null. */
    const juce::Drawable* getLiveMuteIcon() const noexcept { return liveMuteIcon.get(); }

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** Passes the children's mouse events to the strip (its own come directly). */
    struct ChildMouse : juce::MouseListener
    {
        explicit ChildMouse (Strip& s)
            : strip (s)
        {
        }
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        Strip& strip;
    };

    void bind (BaseSessionInfo::UID key);
    /** Leaves the device besides the binding: the send's binding and the strip's meter request. */
    void unbind();
    ZantorInfo::AudioSource* boundSource();

    void mixChanged (ZantorInfo::MixType mix);
    void levelChanged (float level);
    void muteChanged (bool muted);
    void nameChanged (const std::string& text);
    void nameEdited (const juce::String& text);
    void listenChanged (bool on);
    void disabledChanged (bool on);
    void linkChanged (bool on);
    void liveLevelChanged (float level);
    void updateMarker();
    void updateMixState();
    void updateLiveMuteIcon();
    void updateHoverButtons();
    bool isLiveMix() const;

    Session& session;
    Property_Base<ZantorInfo::MixType>& mixType;
    Property_Base<bool>& mixLocked;
    juce::ComponentBoundsConstrainer& constrainer;

    LevelSliderLookAndFeel sliderLookAndFeel;

public:
    RemoveButton removeButton;
    DragHandle dragHandle;
    NameEditor nameEditor;
    ZantorAudioSourceButton sourceButton;
    MeterComponent meter{MeterComponent::verticalBars};
    juce::DrawableButton liveLevelMarker{{}, juce::DrawableButton::ImageFitted};
    juce::Slider levelSlider{juce::Slider::LinearVertical, juce::Slider::NoTextBox};
    juce::Label levelLabel;
    ColouredDrawableButton muteButton{ColouredDrawableButton::roundedShape};
    ColouredDrawableButton listenButton{ColouredDrawableButton::roundedShape};
    ColouredDrawableButton linkButton{ColouredDrawableButton::roundedShape};
    FillComponent disabledCover{juce::Colour (0x80000000)};
    juce::DrawableButton disableButton{{}, juce::DrawableButton::ImageFitted};

private:
    ChildMouse childMouse{*this};
    bool forwardingToSlider = false;
    bool atUnity = false;
    bool dragStarted = false;
    int currentMix = 0;
    ZantorInfo::MixSend* currentSend = nullptr;
    std::unique_ptr<juce::Drawable> liveMuteIcon;
    juce::ComponentDragger dragger;
    RecordBinding lifetime;
    RecordBinding binding;
    // The shown mix's send, bound again at each mix change within the device's binding.
    RecordBinding sendBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Strip)
};
