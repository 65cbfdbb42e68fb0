#pragma once

// The list of a receiver's gain presets, opened from a page's preset button in a call-out
// box: one row per used preset with its label, description and gain; a click on a row makes
// that preset the receiver's active one, and a row's edit button or the add button opens the
// camera gain presets window. The popover comes back by itself when the window closes, so
// the user sees the changed list.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "core/Session.h"
#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FillComponent;
class Pellan2GainPresetsWindow;

/** One preset row: label, description, gain and the "●●●" edit button. */
class Pellan2GainPresetListEntry : public juce::Component,
                                   public juce::Button::Listener
{
public:
    Pellan2GainPresetListEntry (Session::DeviceSlot& record, int index, Pellan2GainPresetsWindow& window);

    void buttonClicked (juce::Button* b) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

    const int index;
    juce::TextButton& getEditButton() noexcept { return editButton; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getGainLabel() noexcept { return gainLabel; }

private:
    Session::DeviceSlot& record;
    Pellan2GainPresetsWindow& window;
    juce::Label nameLabel, descriptionLabel, gainLabel, unitLabel;
    juce::TextButton editButton;
};

class Pellan2GainPresetList : public juce::ListBoxModel,
                              public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    Pellan2GainPresetList (Session& session, Property_Base<UID>& deviceKey, Pellan2GainPresetsWindow& window);
    ~Pellan2GainPresetList() override;

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    juce::ListBox& getListBox() noexcept { return listBox; }

private:
    Session::DeviceSlot* findRecord();

    Session& session;
    Property_Base<UID>& deviceKey;
    Pellan2GainPresetsWindow& window;
    juce::ListBox listBox;
};

class Pellan2GainPresetsPopover : public juce::Component,
                                  public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    Pellan2GainPresetsPopover (Session& session, Property_Base<UID>& deviceKey);
    ~Pellan2GainPresetsPopover() override;

    /** Opens the popover in a call-out box pointing at a screen rectangle. */
    void show (juce::Rectangle<int> area);
    /** Closes the window (without reopening the popover) and the call-out box. */
    void dismiss();

    void buttonClicked (juce::Button* b) override;
    void resized() override;
    void lookAndFeelChanged() override;

    juce::Rectangle<int> lastArea;
    bool suppressReopen = false;

    Pellan2GainPresetsWindow& getWindow() noexcept { return *window; }
    Pellan2GainPresetList& getList() noexcept { return *list; }
    juce::DrawableButton& getAddButton() noexcept { return addButton; }

private:
    std::unique_ptr<Pellan2GainPresetsWindow> window;
    std::unique_ptr<Pellan2GainPresetList> list;
    std::unique_ptr<FillComponent> separator;
    juce::DrawableButton addButton{{}, juce::DrawableButton::ImageOnButtonBackground};
    sigslot::scoped_connection closedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pellan2GainPresetsPopover)
};
