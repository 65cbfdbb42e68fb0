#pragma once

// The multitrack page of the console configuration: destination tabs ("Recording",
// "USB 1 Output" and, on firmware that offers the expanded USB mode, "USB 1 Input") over the
// panel of the chosen destination. Also the two buttons of this page family: the tab and the
// option button of the panels. The page writes nothing itself. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace TdSyncTypes
{
class Output;
}

class RecorderPanel;
class USBOutPanel;
class USBInPanel;

/** Returns true when a console firmware text offers the expanded USB input mode: every
    version but 1.0.x to 1.3.x; an empty or unreadable text counts as offering it. */
bool firmwareOffersExpandedUsb (const juce::String& firmwareVersion);

/** The option button of the multitrack panels: a text on a gradient face, in its accent
    colour while selected. */
class MultiButton : public juce::Button
{
public:
    MultiButton (const juce::String& text, juce::Colour accent);

    /** Shows the button selected or not; a selected button announces itself. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    juce::Colour getTopColour() const noexcept { return topColour; }
    juce::Colour getBottomColour() const noexcept { return bottomColour; }
    juce::Label& getLabel() noexcept { return label; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Colour accent;
    juce::Label label;
    juce::Colour topColour{0}, bottomColour{0};
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiButton)
};

/** Returns a new option button. */
std::unique_ptr<MultiButton> makeMultiButton (const juce::String& text, juce::Colour accent);

class MultitrackConfig : public juce::Component, private SyncPropertyBase<juce::String>::Listener
{
public:
    using UID = BaseSessionInfo::UID;
    using ApplyAction = std::function<void()>;

    enum MultiModeType
    {
        recording = 0,
        usbOutput = 1,
        usbInput = 2
    };

    /** A destination tab. */
    class DestinationButton : public juce::Button
    {
    public:
        explicit DestinationButton (int type);

        void setSelected (bool shouldBeSelected);
        bool isSelected() const noexcept { return selected; }
        juce::Colour getTopColour() const noexcept { return topColour; }
        juce::Colour getBottomColour() const noexcept { return bottomColour; }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        const int type;
        juce::Label label;
        juce::Colour topColour, bottomColour;
        bool selected = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DestinationButton)
    };

    /** Takes what the configuration panel hands over: the output record, the panel's
        apply-request signal, mainViewAccessible, the reconnect selection, the selected device,
        the panel's prompt-text signal and the console's tree. */
    MultitrackConfig (TdSyncTypes::Output& output, sigslot::signal<ApplyAction>& applyRequest, Property_Base<bool>& mainViewAccessible,
                      Property_Base<std::pair<UID, bool>>& reconnectSelection, Property_Base<UID>& selectedDevice,
                      sigslot::signal<juce::String>& applyPrompt, SyncTree& tree);
    ~MultitrackConfig() override;

    /** A tab asks for its destination. */
    sigslot::signal<MultiModeType> multiModeSelected;
    /** Shows a destination's tab selected and its panel. */
    void setMultiMode (MultiModeType type);

    DestinationButton& getTab (int type) { return *tabs[(size_t)type]; }
    RecorderPanel& getRecorderPanel() noexcept { return *recorderPanel; }
    USBOutPanel& getUsbOutPanel() noexcept { return *usbOutPanel; }
    USBInPanel& getUsbInPanel() noexcept { return *usbInPanel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void firmwareVersionChanged();
    void syncPropertyChanged (SyncPropertyBase<juce::String>&) override;

    MultiModeType shownMode = recording;
    std::array<std::unique_ptr<DestinationButton>, 3> tabs;
    std::unique_ptr<RecorderPanel> recorderPanel;
    std::unique_ptr<USBOutPanel> usbOutPanel;
    std::unique_ptr<USBInPanel> usbInPanel;
    std::unique_ptr<SyncProperty<juce::String>> firmwareVersion;
    sigslot::scoped_connection modeConnection, accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultitrackConfig)
};
