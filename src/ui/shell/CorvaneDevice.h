#pragma once

// The sidebar tile of every device without a tile of its own: wireless receivers and
// transmitters, USB microphones and interfaces, and the video switcher on the network.
// Picture, editable name, firmware line (and the switcher's address), a battery gauge, a
// role badge and, for the selected transmitters with a settings page, a settings button.
//
// The tile writes to the session's record only on a user's gesture: a click selects the
// device, the settings button toggles its page, a double-click renames it, and a press on a
// transmitter's (or the TalvoGo2's) picture holds the picture flag for at least 1100 ms and
// until release. A USB device that is not ready yet keeps the tile disabled under a busy bar
// for at most 15 s. The waits read the given clock.
//
// Message thread only.

#include "core/Session.h"
#include "sync/Clock.h"
#include "ui/common/OnScreenProgressBar.h"
#include "ui/shell/DeviceComponent.h"

#include <memory>
#include <vector>

class HidDevices;

class CorvaneDevice : public DeviceComponent,
                      public juce::Button::Listener,
                      public juce::Label::Listener,
                      public juce::TextEditor::Listener,
                      public juce::MultiTimer
{
public:
    static constexpr int tileHeight = 90;
    static constexpr int maxNameLength = 21;
    static constexpr int readinessTimerId = 0;
    static constexpr int pictureTimerId = 1;
    static constexpr int readinessPeriodMs = 50;
    static constexpr double readinessWaitMs = 15000.0;
    static constexpr int pictureHoldMs = 1100;

    /** The battery gauge: an outline and a fill as wide as the level. */
    class BatteryIndicator : public juce::Component
    {
    public:
        explicit BatteryIndicator (Property_Base<uint8_t>& level);
        ~BatteryIndicator() override;
        void paint (juce::Graphics& g) override;

    private:
        void levelChanged();

        Property_Base<uint8_t>* level;
        std::unique_ptr<juce::Drawable> outline, fill;
        sigslot::scoped_connection connection;
    };

    /** The gear toggle that opens and closes a transmitter's settings page. */
    class SettingsButton : public juce::Button
    {
    public:
        SettingsButton();
        ~SettingsButton() override;

        /** Dark gear on white when toggled (for a white name colour); set for black names. */
        Property_Base<bool> inverted{false};

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        void rebuildImages();

        std::unique_ptr<juce::Drawable> offImage, onImage;
        sigslot::scoped_connection connection;
    };

    CorvaneDevice (Session& session, Session::DeviceSlot& slot, HidDevices& hidDevices, Property_Base<UID>& selectedDevice,
                   Property_Base<UID>& pageDevice, Clock& clock = Clock::system());
    /** Releases the held picture first. */
    ~CorvaneDevice() override;

    /** The text being typed into the name editor, or empty when it is closed. */
    juce::String getDeviceName() const override;
    /** Puts `text` into the name and opens the editor on it. */
    void setDeviceName (const juce::String& text) override;
    /** Closes the name editor without writing anything: the list calls it before it lets
        the tile go, so that a rebuild never stores half a typed name. */
    virtual void dropEdit();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void timerCallback (int timerId) override;

    Property_Base<juce::Colour> nameColour{juce::Colour (0xffffffffu)};
    Property_Base<juce::Colour> backgroundTopColour{juce::Colour (0x00000000u)};
    Property_Base<juce::Colour> backgroundBottomColour{juce::Colour (0xff494949u)};
    Property_Base<int> backgroundInset{0};

    juce::DrawableButton& getPictureButton() noexcept { return pictureButton; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getFirmwareLabel() noexcept { return firmwareLabel; }
    juce::Label& getAddressLabel() noexcept { return addressLabel; }
    BatteryIndicator& getBatteryIndicator() noexcept { return *batteryIndicator; }
    SettingsButton& getSettingsButton() noexcept { return *settingsButton; }
    juce::ProgressBar& getBusyBar() noexcept { return busyBar; }
    juce::Rectangle<int> getRoleBadgeBounds() const noexcept { return roleBadgeBounds; }
    bool hasRoleBadge() const noexcept { return roleBadge != nullptr; }

protected:
    Session& session;
    Session::DeviceSlot& slot;
    HidDevices& hidDevices;
    Property_Base<UID>& selectedDevice;
    Property_Base<UID>& pageDevice;
    Clock& clock;

    /** The tile's own row: the layout of a lone tile, also the top row of a case tile. */
    void layoutOwnRow();

private:
    void onNameColourChanged (juce::Colour c);
    void onSlotNameChanged (const juce::String& text);
    void onSelectedDeviceChanged (UID selected);
    void onPageDeviceChanged (UID page);
    void updateNameEditable (bool switcherConnected);
    void showZantorLines();
    void updateDescription();
    void setPictureHeld (bool held);
    bool isPressOnPicture (const juce::MouseEvent& e) const;

    juce::DrawableButton pictureButton{"", juce::DrawableButton::ImageFitted};
    std::unique_ptr<juce::Drawable> pictureImage;
    juce::Label nameLabel, firmwareLabel, addressLabel;
    std::unique_ptr<BatteryIndicator> batteryIndicator;
    std::unique_ptr<SettingsButton> settingsButton;
    double busyProgress = -1.0; ///< negative: an endless bar
    OnScreenProgressBar busyBar{busyProgress};
    std::unique_ptr<juce::Drawable> roleBadge;
    juce::Rectangle<int> roleBadgeBounds;
    juce::TextEditor::LengthAndCharacterRestriction nameFilter{
        maxNameLength, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"};
    juce::TextEditor* openEditor = nullptr;
    double busySince = 0.0;
    double pressedAt = 0.0;
    bool picturePressed = false;
    bool droppingEdit = false;

    std::vector<sigslot::scoped_connection> connections;
    std::vector<sigslot::scoped_connection> massStorageConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneDevice)
};
