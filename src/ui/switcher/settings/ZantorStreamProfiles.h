#pragma once

// The switcher settings' "Stream Profiles" page: the streaming destinations of the
// followed switcher (name, server, stream key and which one is enabled), listed on the left
// and edited on the right, with a second view, "Stream Settings", for the streaming
// quality. At most one profile is enabled: enabling one turns the others off, also when the
// switcher reports a second one.
//
// Every value lives in the switcher's model; the page edits a buffer and writes the changed
// fields on "Save", and the list is rebuilt from the model when the switcher's replies
// arrive. The stream key is a secret: it lives only in its editor (masked unless "Show" is
// pressed, masked again at each selection), the edit buffer and the model.
//
// While the switcher records or streams, a veil with a notice and "BACK" covers the page.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/ZantorUIMode.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class AlertWindowLookAndFeel;
class Session;

class ZantorStreamProfiles : public juce::Component,
                             public juce::Button::Listener,
                             public juce::TextEditor::Listener
{
public:
    using UID = BaseSessionInfo::UID;
    using StreamQuality = ZantorInfo::StreamQuality;

    /** The 16 x 16 enable switch of a list item. It never toggles itself: its state follows
        the item's `enabled`. */
    class Toggle : public juce::Button
    {
    public:
        Toggle();
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** One profile of the list: its enable switch and its name. A press right of the
        switch selects it. */
    class ProfileItem : public juce::Component
    {
    public:
        ProfileItem (const juce::String& name, int slotIndex);

        Property_Base<bool> selected{false};
        Property_Base<bool> enabled{false};

        void mouseDown (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        Toggle& getSwitch() noexcept { return toggle; }
        const juce::String& getProfileName() const noexcept { return name; }
        int getSlotIndex() const noexcept { return slot; }
        /** What the item draws: the name, or "Profile" when it has none. */
        juce::String getShownText() const;

    private:
        Toggle toggle;
        juce::String name;
        int slot;
        sigslot::scoped_connection selectedConnection, enabledConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileItem)
    };

    /** The veil shown while the switcher records or streams: a notice and "BACK", which
        returns the settings page to its tiles. */
    class DisabledOverlay : public juce::Component
    {
    public:
        explicit DisabledOverlay (Property_Base<ZantorUIMode>& uiMode);
        ~DisabledOverlay() override;

        Property_Base<juce::String> text;

        void paint (juce::Graphics& g) override;
        void resized() override;

        juce::TextButton& getBackButton() noexcept { return backButton; }

    private:
        Property_Base<ZantorUIMode>& uiMode;
        juce::TextButton backButton;
        ZantorLookAndFeel lookAndFeel;
        sigslot::scoped_connection textConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisabledOverlay)
    };

    /** Built once by the settings page; binds when the selected device next changes. */
    ZantorStreamProfiles (Session& session, Property_Base<UID>& selectedDevice, Property_Base<ZantorUIMode>& uiMode);
    ~ZantorStreamProfiles() override;

    /** The texts being edited (name, server and stream key only). */
    ZantorInfo::StreamInfo editedProfile;
    /** The slot of the selected profile; -1 for none. */
    Property_Base<int> selectedIndex{-1};
    /** The "Stream Settings" view is shown. */
    Property_Base<bool> settingsShown{false};
    /** The stream key shows in the clear; false again at each selection. */
    Property_Base<bool> streamKeyShown{false};

    void deviceChanged (UID key);
    void selectedIndexChanged (int slot);
    void settingsShownChanged (bool shown);
    void nameChanged (const juce::String& text);
    void serverChanged (const juce::String& text);
    void streamKeyChanged (const juce::String& text);
    void qualityChanged (StreamQuality quality);
    void updateOverlay();
    void rebuildList();

    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    /** Leaving the page masks the key again. */
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    const std::vector<std::unique_ptr<ProfileItem>>& getItems() const noexcept { return items; }
    /** The item of a slot, or null. */
    ProfileItem* findItem (int slot) const;
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getListContent() noexcept { return listContent; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getServerLabel() noexcept { return serverLabel; }
    juce::Label& getStreamKeyLabel() noexcept { return streamKeyLabel; }
    juce::Label& getQualityLabel() noexcept { return qualityLabel; }
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::TextEditor& getServerEditor() noexcept { return serverEditor; }
    juce::TextEditor& getStreamKeyEditor() noexcept { return streamKeyEditor; }
    juce::TextButton& getShowKeyButton() noexcept { return showKeyButton; }
    juce::TextButton& getQualityButton (StreamQuality q) noexcept { return q == ZantorInfo::streamLow ? lowButton : q == ZantorInfo::streamHigh ? highButton
                                                                                                                                                : mediumButton; }
    juce::TextButton& getAddButton() noexcept { return addButton; }
    juce::TextButton& getSettingsButton() noexcept { return settingsButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    DisabledOverlay& getOverlay() noexcept { return *overlay; }

private:
    ZantorInfo& model() const;
    void clearItems();
    void markSelection();
    void enableSlot (int slot, bool on);
    void enableOnly (int slot);
    void streamKeyShownChanged (bool shown);

    Session& session;
    Property_Base<UID>& selectedDevice;

    std::vector<std::unique_ptr<ProfileItem>> items;
    juce::Viewport viewport;
    juce::Component listContent;

    juce::Label nameLabel, serverLabel, streamKeyLabel, qualityLabel;
    juce::TextEditor nameEditor, serverEditor, streamKeyEditor;
    juce::TextButton showKeyButton;
    juce::TextButton lowButton, mediumButton, highButton, addButton, settingsButton, deleteButton, saveButton;

    std::unique_ptr<DisabledOverlay> overlay;
    std::unique_ptr<AlertWindowLookAndFeel> lookAndFeel;
    bool saving = false;

    RecordBinding deviceBinding;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorStreamProfiles)
};
