#pragma once

// The information tab of the console configuration: the console's firmware version and
// serial number, read live from its SYSTEM node and shown as the console stores them, and a
// "Reset Device" button that only asks the shell to open the reset confirmation. While one
// of the application's windows covers the page (the interface flag false) the page is
// hidden from accessibility clients. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The dark rounded button of the information pages, its text on a label that fills it. */
class InfoPageButton : public juce::Button
{
public:
    explicit InfoPageButton (const juce::String& text);

    const juce::Label& getLabel() const noexcept { return label; }

    void resized() override;
    /** A vertical grey gradient, rounded; darker while held down. */
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPageButton)
};

class DeviceInfo final : public juce::Component
{
public:
    /** The two rows. */
    class ContentComponent final : public juce::Component, private SyncPropertyBase<juce::String>::Listener
    {
    public:
        explicit ContentComponent (SyncTree& tree);
        ~ContentComponent() override;

        const juce::Label& getFirmwareCaption() const noexcept { return firmwareCaption; }
        const juce::Label& getSerialCaption() const noexcept { return serialCaption; }
        const juce::Label& getFirmwareValue() const noexcept { return firmwareValue; }
        const juce::Label& getSerialValue() const noexcept { return serialValue; }

        void resized() override;

    private:
        void valueChanged (SyncPropertyBase<juce::String>& property);
        void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override { valueChanged (property); }

        SyncProperty<juce::String> firmwareVersion;
        SyncProperty<juce::String> serialNumber;
        juce::Label firmwareCaption, serialCaption, firmwareValue, serialValue;
        RecordBinding listener;
    };

    /** The Reset Device button. */
    class ResetButton final : public InfoPageButton
    {
    public:
        ResetButton();
    };

    static constexpr int contentWidth = 566, contentHeight = 200;

    /** The tree, the shell's reset request and the interface flag must outlive the page. */
    DeviceInfo (SyncTree& tree, sigslot::signal<bool>& showResetDevice, Property_Base<bool>& mainViewAccessible);
    ~DeviceInfo() override;

    ContentComponent& getContent() noexcept { return *content; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    ResetButton& getResetButton() noexcept { return *resetButton; }

    void resized() override;

private:
    std::unique_ptr<ContentComponent> content;
    juce::Viewport viewport;
    juce::Component holder;
    std::unique_ptr<ResetButton> resetButton;
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceInfo)
};
