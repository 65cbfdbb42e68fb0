#pragma once

// The two covers of the main component: the no-device overlay over the whole window while
// nothing is connected, and the syncing overlay over the page area while the selected
// console or video switcher is not yet in step (or failed to get there, with a retry).
//
// Message thread only.

#include "ui/shell/MainComponent.h"

/** A picture of a crossed-out circle with "Please connect a Velk device to get started"
    under it, on palette colour 32. */
class MainComponent::NoDevicesOverlay final : public juce::Component
{
public:
    /** The picture's size and top; the text band's top and height. */
    static constexpr int pictureWidth = 202;
    static constexpr int pictureHeight = 201;
    static constexpr int pictureTop = 188;
    static constexpr int textTop = 431;
    static constexpr int textHeight = 21;

    NoDevicesOverlay();
    ~NoDevicesOverlay() override;

    /** Returns where the picture is drawn: centred horizontally at a fixed top. */
    juce::Rectangle<int> getPictureArea() const;
    /** Returns the text band: the full width at a fixed top, whatever the height. */
    juce::Rectangle<int> getTextArea() const;

    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Drawable> picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoDevicesOverlay)
};

/** A dark veil over the page area saying "SYNCHRONIZING DEVICE" while `statusText` is
    empty, or "SYNC FAILURE. RETRY?" with the failure text and a retry button. */
class MainComponent::SyncingOverlay final : public juce::Component
{
public:
    SyncingOverlay();
    ~SyncingOverlay() override;

    /** Setting it clears statusText and shows or hides the overlay. */
    Property_Base<bool> shown{false};
    /** Empty while synchronising, else the device's failure text. */
    Property_Base<juce::String> statusText;
    /** Emitted by a click on the retry button while statusText is not empty. */
    sigslot::signal<> retryRequested;

    juce::DrawableButton retryButton{"", juce::DrawableButton::ImageOnButtonBackground};
    juce::Label statusLabel;

    /** Returns the band the title is drawn in: (0, y, w, b), y = min(h, 200), b = min(h - y, 50). */
    juce::Rectangle<int> getTitleArea() const;
    /** Returns the title shown now (translated). */
    juce::String getTitle() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void onShownChanged (bool show);
    void onStatusTextChanged (const juce::String& text);

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncingOverlay)
};
