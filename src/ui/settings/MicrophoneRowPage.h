#pragma once

// The base of the microphone and interface pages made of one row of square controls, each
// with a caption under it, centred on the page at a pitch of 78.
//
// A page follows its device key: before every change it stops its timer and drops every
// connection to the slot (one RecordBinding); after it, it closes its call-outs and, when
// the key's class is the page's, binds to the slot, shows the current values and starts its
// 25 ms timer, which copies the call-out sliders into the controls. Binding only reads; a
// user's gesture writes. Pages never talk to a device: they read and write the session's
// slot, which the session keeps in step with the device object. The one thing read from the
// device object is whether it took the user's last change: a line above the row says so
// while it did not, until a later change is taken.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "core/Session.h"
#include "sync/Property.h"
#include "ui/common/RecordBinding.h"
#include "ui/settings/WriteFailedLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class ColouredDrawableButton;
class HpfControl;
class InputLevelControl;

class MicrophoneRowPage : public juce::Component,
                          public juce::Button::Listener,
                          public juce::Timer
{
public:
    using UID = BaseSessionInfo::UID;

    /** Layout: the page's height, a control's side, the pitch, the controls' and captions'
        y and the captions' height. */
    static constexpr int pageHeight = 112, controlSize = 56, pitch = 78, controlY = 19, captionY = 77, captionHeight = 40;
    /** The timer's period while a device is shown. */
    static constexpr int timerMs = 25;

    /** The shown device; the no-device key at first. Set by the settings container. */
    Property_Base<UID> deviceKey{emptySessionKey};

    ~MicrophoneRowPage() override;

    /** Fills the page with palette colour 14. */
    void paint (juce::Graphics& g) override;
    /** Centres the visible controls; each caption under its control. */
    void resized() override;
    /** Sets the captions' and the framed buttons' colours again. */
    void lookAndFeelChanged() override;

    /** Returns the captions in row order. */
    std::vector<juce::Label*> getCaptions() const;
    /** Returns the controls in row order. */
    std::vector<juce::Component*> getControls() const;
    /** Returns the line above the row, visible only while the shown unit has not taken the
        last change. */
    const juce::Label& getWriteFailedLine() const noexcept { return writeFailedLine; }

    /** Returns the number of connections held to the shown slot. */
    size_t getSlotConnectionCount() const noexcept { return binding.size(); }

protected:
    /** `deviceClass` is the class of the page's devices. */
    MicrophoneRowPage (Session& session, uint32_t deviceClass);

    /** Adds a control with its caption (regular 11 points, centred at the top, not accessible). */
    void addRow (juce::Component& control, juce::Label& caption, const juce::String& captionText);
    /** Gives a button the row's frame colours and registers it for lookAndFeelChanged. */
    void addFramedButton (ColouredDrawableButton& button);
    /** Closes the call-outs of these components when the key changes. */
    void addCallout (juce::Component& callout) { callouts.push_back (&callout); }

    /** Binds to the slot of a key of the page's class: follow and show through `binding`. */
    virtual void bindDevice (UID key) = 0;
    /** Called before every key change, after the binding is dropped. */
    virtual void unbindDevice() {}
    /** Called by lookAndFeelChanged after the colours. */
    virtual void refreshImages() {}

    /** Sets the key to no device (so both signals fire); subclasses call it first in their
        destructors. */
    void releaseDevice();

    /** Returns the slot of the shown key (the session's default slot when none). */
    Session::DeviceSlot& slot() { return session.getDeviceState (deviceKey.get()); }

    /** Returns the shown slot's audio input 0 (the first) or 1 (the second, on a device with two). */
    AudioInputState& input (int index) { return index == 0 ? slot().audioInput : slot().audioInput2; }
    /** Makes the control's level write to the shown slot's input `index`, only while that
        input is available and only a changed value (for the page's whole life). */
    void connectInputLevel (InputLevelControl& control, int index);
    /** Follows the value of the shown slot's input `index` on a control, and shows it now
        when the input is available. */
    void followInputLevel (InputLevelControl& control, int index);
    /** Copies a call-out slider's value into its control's level. */
    static void applySlider (InputLevelControl& control);

    /** Shows a high-pass value on a button (image and indent); returns the value's name. */
    static juce::String showHpfState (HpfControl& button, HighPassFiltrable value);

    /** Runs `show` as a display of slot values: the control changes it makes write nothing
        back (showing a value never writes, and a rounded percentage never echoes). */
    template <typename F>
    void showingSlot (F&& show)
    {
        const juce::ScopedValueSetter<bool> guard (showingSlotValues, true);
        show();
    }
    /** Returns true while slot values are being shown (controls' changes write nothing). */
    bool isShowingSlot() const noexcept { return showingSlotValues; }

    /** Returns v + 1, and 0 after 2. */
    template <typename E>
    static E nextStep (E v)
    {
        return (E)((int)v >= 2 || (int)v < 0 ? 0 : (int)v + 1);
    }

    Session& session;
    RecordBinding binding;

private:
    void keyAboutToChange();
    void keyChanged (UID key);

    const uint32_t deviceClass;
    bool showingSlotValues = false;
    std::vector<std::pair<juce::Component*, juce::Label*>> rows;
    std::vector<ColouredDrawableButton*> framedButtons;
    std::vector<juce::Component*> callouts;
    WriteFailedLine writeFailedLine;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicrophoneRowPage)
};
