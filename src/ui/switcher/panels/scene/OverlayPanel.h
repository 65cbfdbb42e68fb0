#pragma once

// The OVERLAY section of the scene builder's control panel: it edits the selected overlay
// button. A button without a picture shows a target for an image dragged from the media
// library; a button with one shows its file name and ADJUST, which switches the preview to
// placing and sizing the overlay. It keeps no switcher state: it reads the window's overlay
// copy and hands a dropped file on as a request through the pad grid's assignment signal,
// whose receiver assigns it.
//
// Host: the control panel creates it with the overlay copy, its open-section property and
// the assignment signal, links the window's device key into `deviceKey`, sets `active`
// while the section is open and follows `preferredHeight`.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FillComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"
#include "ui/switcher/panels/media/MediaPanel.h"
#include "ui/switcher/panels/scene/ToggleGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class OverlayPanel : public juce::Component
{
public:
    using AssignMediaSignal = MediaPanel::AssignMediaSignal;

    /** The media editor's target, taking pictures only. */
    class DropTarget : public MediaPanel::DropTarget
    {
    public:
        using MediaPanel::DropTarget::DropTarget;

        /** A media drag of a picture (".png", ".jpg", ".jpeg" in any case). */
        bool isInterestedInDragSource (const SourceDetails& details) override;
    };

    /** Edits `selection` (the scene builder's overlay copy), shown while `toggleGroup` is the
        OVERLAY section; a drop asks `assignMediaSignal` for the file. All three outlive it. */
    OverlayPanel (OverlayEditCopy& selection, Property_Base<ToggleGroup>& toggleGroup, AssignMediaSignal& assignMediaSignal);
    ~OverlayPanel() override;

    /** Set by the control panel while the OVERLAY section is open; visible exactly then. */
    Property_Base<bool> active{false};
    /** The window's device key, linked in by the control panel. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
    /** The height the panel asks the control panel for. */
    Property_Base<int> preferredHeight{0};

    /** Shows the drop target, or the file's name with the adjust controls. */
    void refresh();

    void resized() override;
    void paint (juce::Graphics& g) override;

    DropTarget& getDropTarget() { return dropTarget; }
    juce::Label& getFileNameLabel() { return fileNameLabel; }
    juce::Label& getHeadingLabel() { return headingLabel; }
    FillComponent& getDivider() { return divider; }
    juce::TextButton& getAdjustButton() { return adjustButton; }
    juce::Component& getContent() { return content; }

private:
    void activeChanged (bool on);
    void deviceChanged (BaseSessionInfo::UID key);

    OverlayEditCopy& selection;
    DropTarget dropTarget;
    std::unique_ptr<juce::Drawable> overlayIcon;
    juce::Label fileNameLabel;
    juce::Label headingLabel;
    FillComponent divider;
    juce::TextButton adjustButton;
    juce::Component content;
    RecordBinding keyBinding;
    sigslot::scoped_connection indexConnection;
    sigslot::scoped_connection adjustingConnection, toggleGroupConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayPanel)
};
