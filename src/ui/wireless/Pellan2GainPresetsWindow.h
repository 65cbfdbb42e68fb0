#pragma once

// The small window in which the user adds a gain preset to a receiver, edits one or
// removes one. A new preset comes from the camera gain table (manufacturer, then model:
// the table's short label and recommended gain) or is made by hand ("Custom"). The window
// rewrites the record's preset array and active preset of the device the owning page
// shows; the session carries both to the receiver. For a key the session does not know it
// writes nothing.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "core/Session.h"
#include "devices/CameraGainTable.h"
#include "sync/DesktopOpener.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/wireless/CustomGainPresetPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The models of one manufacturer; a click chooses one and enables "Next". */
class Pellan2CameraModelList : public juce::ListBoxModel,
                               public juce::Component
{
public:
    Pellan2CameraModelList (const CameraGainTable& table, juce::TextButton& rightButton);
    ~Pellan2CameraModelList() override;

    void setManufacturer (const juce::String& manufacturer);
    int getNumRows() override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void resized() override;
    void lookAndFeelChanged() override;

    juce::String selectedModel;
    juce::StringArray models;
    juce::ListBox& getListBox() noexcept { return listBox; }

private:
    const CameraGainTable& table;
    juce::TextButton& rightButton;
    juce::String manufacturer;
    juce::ListBox listBox;
};

/** The set-up text and the link to the set-up page of one camera. */
class Pellan2CameraModelLink : public juce::Component
{
public:
    explicit Pellan2CameraModelLink (const CameraGainTable& table);

    void setCamera (const juce::String& manufacturer, const juce::String& model);
    /** Replaces the desktop's opener that a click on the link hands the address to. */
    void setOpener (DesktopOpener& newOpener) { opener = &newOpener; }
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::optional<CameraGainTable::Row> cameraRow;
    juce::TextButton& getLinkButton() noexcept { return link; }

private:
    const CameraGainTable& table;
    juce::TextButton link;
    juce::String model;
    DesktopOpener* opener = &DesktopOpener::system();
};

class Pellan2GainPresetComponent : public juce::Component,
                                   public juce::Button::Listener,
                                   public juce::ComboBox::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    Pellan2GainPresetComponent (Session& session, Property_Base<UID>& deviceKey, sigslot::signal<>* closeRequest);
    ~Pellan2GainPresetComponent() override;

    void startNewPreset();
    void editPreset (int index);
    void removePreset (int index);
    void fillManufacturers();

    void buttonClicked (juce::Button* b) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

    int editIndex = 0;

    juce::ComboBox& getManufacturers() noexcept { return manufacturers; }
    Pellan2CameraModelList& getModelList() noexcept { return modelList; }
    Pellan2CameraModelLink& getModelLink() noexcept { return modelLink; }
    CustomGainPresetPanel& getCustomPanel() noexcept { return customPanel; }
    juce::TextButton& getLeftButton() noexcept { return leftButton; }
    juce::TextButton& getMiddleButton() noexcept { return middleButton; }
    juce::TextButton& getRightButton() noexcept { return rightButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getHeading() noexcept { return heading; }
    juce::Label& getHint() noexcept { return hint; }

private:
    /** The record of the page's device, or nullptr when the session does not know it. */
    Session::DeviceSlot* findRecord();
    void addPreset();
    void savePreset();
    void close();

    Session& session;
    Property_Base<UID>& deviceKey;
    sigslot::signal<>* closeRequest;
    const CameraGainTable& table;
    juce::ComboBox manufacturers;
    juce::Label hint;
    juce::Label heading;
    juce::TextButton rightButton;
    Pellan2CameraModelList modelList;
    Pellan2CameraModelLink modelLink;
    juce::Label titleLabel;
    CustomGainPresetPanel customPanel;
    juce::TextButton leftButton, middleButton;
};

class Pellan2GainPresetsWindow : public juce::DocumentWindow
{
public:
    using UID = BaseSessionInfo::UID;

    Pellan2GainPresetsWindow (Session& session, Property_Base<UID>& deviceKey);
    ~Pellan2GainPresetsWindow() override;

    /** The content asks the window to close. */
    sigslot::signal<> closeRequest;
    /** The window handled a close request. */
    sigslot::signal<> closed;

    /** Shows the window centred around `component` (unless already shown) and brings it to front. */
    void showAround (juce::Component* component);
    void closeButtonPressed() override {}

    Pellan2GainPresetComponent& getContent() noexcept { return *content; }

private:
    Pellan2GainPresetComponent* content = nullptr;
    sigslot::scoped_connection closeConnection;
};
