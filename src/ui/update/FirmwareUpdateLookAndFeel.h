#pragma once

// The firmware update page's look-and-feel (its buttons, its scroll bar and the alert boxes
// it opens) with the page's colours, and the wireless warning shown before a wireless
// system is updated. Message thread only.

#include "ui/update/FirmwareUpdateWindow.h"

#include <memory>

/** Draws the page's buttons, scroll bar and confirmation boxes. */
class FirmwareUpdateComponent::LookAndFeel final : public juce::LookAndFeel_V4
{
public:
    // The page's palette.
    static constexpr juce::uint32 pageGrey = 0xFFC4C4C4;
    static constexpr juce::uint32 buttonGrey = 0xFF7A7A7A;
    static constexpr juce::uint32 blue = 0xFF5394F6;
    static constexpr juce::uint32 orange = 0xFFFF9900;
    static constexpr juce::uint32 red = 0xFFD40000;
    static constexpr juce::uint32 darkRed = 0xFFC20000;
    static constexpr juce::uint32 green = 0xFF10C200;
    static constexpr juce::uint32 progressTrack = 0xFF7A7A7A;
    static constexpr juce::uint32 scrollTrack = 0xFFD9D9D9;
    static constexpr juce::uint32 scrollThumb = 0xFF747474;
    static constexpr juce::uint32 warningYellow = 0xFFFFB800;
    static constexpr int alertButtonWidth = 112;
    static constexpr int alertButtonHeight = 33;

    LookAndFeel();

    /** Returns a colour darkened as a pressed button is: each of red, green and blue times
        0.9090909, truncated; alpha kept. */
    static juce::Colour pressedColour (juce::Colour c);

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Always two buttons: the first answers 0 and Escape, the second 1 and Return. */
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                          const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override { return alertButtonHeight; }
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
};

/** The panel over the whole page before a wireless update: are all wireless devices at
    hand (mode 0), and if not, a warning about mixed firmware versions (mode 1). */
class FirmwareUpdateComponent::WirelessWarning final : public juce::Component,
                                                       private juce::Button::Listener
{
public:
    enum ModeType : int
    {
        ask = 0,
        warn = 1
    };

    WirelessWarning();
    ~WirelessWarning() override;

    /** The wireless device to update (allDevicesKey: Update All); set before showing. */
    Property_Base<UID> deviceKey{allDevicesKey};
    Property_Base<ModeType> mode{ask};
    /** Setting it shows or hides the panel; showing starts in mode 0. */
    Property_Base<bool> shown{false};
    /** The user chose to go on; hiding the panel is the page's business. */
    sigslot::signal<> proceed;

    juce::TextButton readyButton{"I have my wireless devices ready"};
    juce::TextButton notAllButton{"I don't have all of my devices"};
    juce::TextButton goBackButton{"Go Back"};
    juce::TextButton continueButton{"Continue Anyway"};

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void setMode (ModeType m);

    std::unique_ptr<juce::Drawable> picture, warningIcon;
    std::vector<sigslot::scoped_connection> connections;
};
