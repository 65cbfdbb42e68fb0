#pragma once

// Three processor pages of a USB microphone's audio set-up on the shared faceplate: the
// compressor and the noise gate edit their records with rotaries, the high-pass filter
// picks its cut-off with two switches. Each page is bound to its slot property only while
// shown; a device change moves its controls, and its writes are the host's `commit`, the
// power switch and the high-pass switches.
//
// Message thread only; record changes made on another thread are shown on this one.

#include "ui/common/RecordBinding.h"
#include "ui/processing/InputProcessingPanel.h"
#include "ui/processing/ToggleWithHold.h"

class InputCompressorPanel : public InputProcessingPanel
{
public:
    InputCompressorPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<PanelID>& pageSelector);
    ~InputCompressorPanel() override;

    void commit() override;
    void setProcessorEnabled (bool on) override;
    void bindDevice (BaseSessionInfo::UID key) override;

    /** Shows a record: the switch, the five values, and the rotaries usable only while the
        compressor is on and in the kind whose values they edit. */
    void show (const CompressorParams& record);

    size_t boundConnectionCount() const noexcept { return bindings.size(); }

private:
    RecordBinding bindings;
};

class InputNoiseGatePanel : public InputProcessingPanel
{
public:
    InputNoiseGatePanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<PanelID>& pageSelector);
    ~InputNoiseGatePanel() override;

    void commit() override;
    void setProcessorEnabled (bool on) override;
    void bindDevice (BaseSessionInfo::UID key) override;

    /** Shows a record (the range as the attenuation, its sign turned). */
    void show (const NoiseGateParams& record);

    size_t boundConnectionCount() const noexcept { return bindings.size(); }

private:
    RecordBinding bindings;
};

class InputHighPassPanel : public InputProcessingPanel,
                           private juce::Button::Listener
{
public:
    InputHighPassPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<PanelID>& pageSelector);
    ~InputHighPassPanel() override;

    void setProcessorEnabled (bool on) override;
    void bindDevice (BaseSessionInfo::UID key) override;

    /** Shows a filter setting: the power switch and the lit cut-off. */
    void show (HighPassFiltrable value);

    ToggleWithHold& getLowToggle() noexcept { return *lowToggle; }
    ToggleWithHold& getHighToggle() noexcept { return *highToggle; }
    juce::Label& getLowLabel() noexcept { return lowLabel; }
    juce::Label& getHighLabel() noexcept { return highLabel; }
    size_t boundConnectionCount() const noexcept { return bindings.size(); }

    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    std::unique_ptr<ToggleWithHold> lowToggle;
    juce::Label lowLabel;
    std::unique_ptr<ToggleWithHold> highToggle;
    juce::Label highLabel;
    bool updating = false;
    RecordBinding bindings;
};
