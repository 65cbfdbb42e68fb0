#pragma once

// The faceplate shared by the USB microphones' processor pages: the drawn panel, a power
// switch for the page's processor, a strip with the page's name and arrows to the previous
// and next page, and the page's rotaries in two columns.
//
// A page never talks to the device: it reads and writes the properties of the device's
// slot record, looked up anew with Session::getDeviceState for the key the main page holds.
// Only the page shown is bound (`active`); it then follows the key. Binding shows values
// and never writes; the host's `commit`, the power switch and the page's own switches are
// the only writers.
//
// Message thread only.

#include "core/Session.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The power button of a processor page: a ring, a round button and a lamp showing `on`. */
class PowerSwitch : public juce::Component
{
public:
    PowerSwitch();
    ~PowerSwitch() override;

    /** The processor's state as shown; a click sets it to its inverse. */
    Property_Base<bool> on{false};

    juce::DrawableButton button{"", juce::DrawableButton::ImageFitted};

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> ring;
    std::unique_ptr<juce::Drawable> lampOn;
    std::unique_ptr<juce::Drawable> lampOff;
    sigslot::scoped_connection onConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerSwitch)
};

class InputProcessingPanel : public juce::Component
{
public:
    /** The pages of a microphone's processing set-up. */
    enum PanelID : int32_t
    {
        Compressor = 0,
        NoiseGate = 1,
        HighPass = 2,
        Exciter = 3,
        Main = 4
    };

    /** The strip with the page's name and the arrows to its neighbours. */
    class Navigation : public juce::Component
    {
    public:
        Navigation (Property_Base<PanelID>& pageSelector, const juce::String& name, PanelID nextPage, PanelID previousPage);
        ~Navigation() override;

        const juce::String name;
        const PanelID nextPage;
        const PanelID previousPage;
        juce::DrawableButton previousButton{"", juce::DrawableButton::ImageFitted};
        juce::DrawableButton nextButton{"", juce::DrawableButton::ImageFitted};

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        Property_Base<PanelID>& pageSelector;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Navigation)
    };

    /** A page of `name` stepping to `nextPage` and `previousPage`, keeping `topOffset`
        pixels free above its rotaries beyond a fixed 50. The key and the selector belong to
        the main page and outlive this one. */
    InputProcessingPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<PanelID>& pageSelector,
                          const juce::String& name, PanelID nextPage, PanelID previousPage, int topOffset);
    ~InputProcessingPanel() override;

    /** True while the page is the one shown; only then is it bound. */
    Property_Base<bool> active{false};

    /** Copies the rotaries' values into the slot's record (only what changed). */
    virtual void commit() {}
    /** Writes the processor's on/off state; called on every change of the power switch. */
    virtual void setProcessorEnabled (bool on) = 0;
    /** Drops the previous device's link and, unless `key` names no device, links the page
        to that device's record and shows it. */
    virtual void bindDevice (BaseSessionInfo::UID key) = 0;

    /** Slot of `active`. */
    void setActive (bool a);

    ParameterRotary& addRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
    ParameterRotary& addRatioRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
    ParameterRotary& addAttackRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
    ParameterRotary& addGateRangeRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
    ParameterRotary& addHysteresisRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
    ParameterRotary& addFrequencyRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    PowerSwitch& getPowerSwitch() noexcept { return *powerSwitch; }
    Navigation& getNavigation() noexcept { return *navigation; }
    const std::vector<std::unique_ptr<ParameterRotary>>& getRotaries() const noexcept { return rotaries; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Returns the slot of the key's current value (the session's default slot for none). */
    Session::DeviceSlot& currentSlot();

    /** Shows the processor's state on the power switch without writing it back: only a
        user's click on the switch writes. */
    void showPower (bool on);

    /** Runs `show` with `value` now on the message thread; from another thread (the device
        side's worker) posts it there, dropped once the page is gone. */
    template <typename Value, typename Show>
    void showOnMessageThread (const Value& value, Show show)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            show (*this, value);
            return;
        }
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<InputProcessingPanel> (this), value, show]
                                         {
            if (safe != nullptr)
                show (*safe, value); });
    }

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;

private:
    ParameterRotary& adopt (std::unique_ptr<ParameterRotary> rotary);

    const juce::Rectangle<int> rotaryArea{363, 14, 339, 287};
    std::unique_ptr<PowerSwitch> powerSwitch;
    std::vector<std::unique_ptr<ParameterRotary>> rotaries;
    std::unique_ptr<Navigation> navigation;
    std::unique_ptr<juce::Drawable> wordmark, rail, topCap, bottomCap;
    const int topOffset;
    bool showingPower = false;
    sigslot::scoped_connection activeConnection;
    sigslot::scoped_connection powerConnection;
    // Follows the key while active; each page holds its record's links in its own binding.
    RecordBinding keyBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputProcessingPanel)
};
