#pragma once

// The page on which the user customises the console's pads: the bank panel with the pad
// grid on the right, and on the left the four pad type tabs above the page of the selected
// pad's type (sound, effect, mixer or trigger). It owns the confirmations for clearing a
// pad, changing its type and replacing its sound, and the overlay that covers it while the
// console is not in transfer mode.
//
// It edits the pad records of the console tree and starts the pad assigner's work; building
// it or any of its listeners writes nothing. A model's editor (CustomizePadsPageModels.h)
// gives it its bank panel, effect page and mixer page. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncEnums.h"
#include "sync/TdSyncPads.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/InteractionHold.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/console/pads/EffectType.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/pads/PadTypeTab.h"
#include "ui/console/pads/PadsMidiPage.h"
#include "ui/console/pads/PadsSoundPage.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DirectoryChooser;
class FilePlayer;
class MultilineLabel;
class PadsFXPage;
class PadsMixerPage;
class PadAssigner;
class Session;
class SyncTree;

namespace TdSyncTypes
{
class MiscSystem;
}

class CustomizePadsPage : public juce::Component,
                          public juce::DragAndDropContainer,
                          public juce::Button::Listener,
                          private SyncArray::Indexed<TdSyncTypes::Pad>::Listener,
                          protected SyncPropertyBase<bool>::Listener,
                          private SyncPropertyBase<int>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** What the settings container hands the editor; all outlive it. */
    struct Links
    {
        TdSyncTypes::SoundPads& pads;
        Property_Base<int>& selectedPad;
        juce::AudioFormatManager& formats;
        Session& deviceSession;
        Property_Base<UID>& deviceKey;
        PadAssigner& padAssigner;
        Property_Base<EffectType>& effectRequest;
        SyncTree& syncTree;
        Property_Base<bool>& mainAccessible;
        TdSyncTypes::MiscSystem& miscSystem;
        sigslot::signal<bool>& accessBlocked;
        SyncProperty<int>& currentBank;
        /** Asks the user for a file to import or a folder to export into. */
        DirectoryChooser& chooser;
        /** The application's player, for the censor preview. */
        FilePlayer& player;
        /** The owner's request to stop that preview. */
        sigslot::signal<>& stopPreview;
    };

    CustomizePadsPage (const Links& links, int padsPerBank, bool streamingConsole);
    ~CustomizePadsPage() override;

    /** Files dropped on the sound page and the tiles are taken only while true. */
    Property_Base<bool> dropsEnabled{true};
    /** The pad a sound file is being put on, -1 between jobs. */
    Property_Base<int> assignTargetPad{-1};
    /** The effect pad switched on while it is selected. */
    Property_Base<std::pair<int, bool>> activeEffectPad{std::pair<int, bool>{-1, false}};
    /** A tile's dropped file: pad index and path. */
    sigslot::signal<std::pair<int, juce::String>> padFileRequest;
    /** The sound page's request to confirm a replacement; the action runs on "Replace". */
    sigslot::signal<std::function<void()>> replaceRequest;

    /** Shows what belongs to the selected pad. */
    virtual void showSelectedPad();
    /** Called with the new value whenever the selection changes. */
    virtual void selectPad (int padIndex);

    /** Removes the selected pad (and its sound) and clears the selection. */
    void clearSelectedPad();
    /** Turns the selected pad into a fresh pad of the type. */
    void setPadType (int type);
    /** Makes the pad a fresh sound pad. */
    void initialiseSoundPad (int padIndex);
    /** A tile was clicked. */
    void onPadClicked (int padIndex);
    /** Takes down an open question (clear, type change, replace) as if it were declined. */
    void dismissConfirmations();
    /** Hides (true) or shows the panel, the pages and the tabs to accessibility clients. */
    void setChildrenAccessible (bool hidden);

    /** Gives the editor its model's bank panel (placed in front) and follows its clicks. */
    void setBankPanel (std::unique_ptr<PadBankPanel> panel);
    /** Returns the references a model's bank panel is built with. */
    PadBankPanel::Links makeBankPanelLinks();
    /** Gives the editor its model's effect page, shown for effect pads. */
    void setFxPage (std::unique_ptr<PadsFXPage> page);
    /** Gives the editor its model's mixer page, shown for mixer pads. */
    void setMixerPage (std::unique_ptr<PadsMixerPage> page);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    int getPadsPerBank() const noexcept { return padsPerBank; }
    bool isStreamingConsole() const noexcept { return streamingConsole; }
    PadBankPanel* getBankPanel() const noexcept { return bankPanel.get(); }
    PadsFXPage* getFxPage() const noexcept { return fxPage.get(); }
    PadsMixerPage* getMixerPage() const noexcept { return mixerPage.get(); }
    const Links& getLinks() const noexcept { return links; }
    PadsSoundPage& getSoundPage() noexcept { return *soundPage; }
    PadsMidiPage& getMidiPage() noexcept { return *midiPage; }
    PadsModeOverlay& getModeOverlay() noexcept { return *modeOverlay; }
    /** Tabs 0 to 3 for pad types 1 to 4. */
    PadTypeTab& getTypeTab (int n) noexcept { return *typeTabs[(size_t)n]; }
    TDDialogPopup& getClearDialog() noexcept { return *clearDialog; }
    TDDialogPopup& getTypeChangeDialog() noexcept { return *typeChangeDialog; }
    TDDialogPopup& getReplaceDialog() noexcept { return *replaceDialog; }
    MultilineLabel& getPresentationLabel() noexcept { return *presentationLabel; }

protected:
    /** Hides the four pages, disables the tabs and shows the presentation-mode notice. */
    void showPresentationNotice();
    /** Sets the selection when it differs. */
    void setSelection (int index);
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;

    Links links;

private:
    void elementRemoved (SyncArray::Indexed<TdSyncTypes::Pad>& collection, const SyncArray::Indexed<TdSyncTypes::Pad>::Record& record) override;
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void onPadFile (int index, const juce::String& path);
    void onReplaceRequest (std::function<void()> action);
    void onAssignerState (int state);
    void onTransferMode (TransferModeType mode);
    void onDialogShown (bool shown);
    void onActiveEffectPad (std::pair<int, bool> value);
    void showDialog (TDDialogPopup& dialog, std::function<void()> action, std::function<void()> onCancel = {});
    void notifySelection();
    /** The pages of the four types, those present. */
    std::vector<juce::Component*> typePages() const;
    void resetEffectSet (int index);
    /** Starts the assignment; returns false when the assigner took no job. */
    bool assign (int index, const juce::String& path);

    const int padsPerBank;
    /** The pad whose sound a confirmed replacement is putting in place: its envelope starts
        afresh once the new sound has arrived, -1 otherwise. */
    int replacingPad = -1;
    /** Holds the shared accessibility flag while a question of the page is up, counted with
        the other covering windows' holds so that no window's closing frees another's. */
    InteractionHold dialogHold;
    const bool streamingConsole;

    std::unique_ptr<TDDialogPopup> clearDialog;
    std::unique_ptr<PadsModeOverlay> modeOverlay;
    std::unique_ptr<PadsSoundPage> soundPage;
    std::unique_ptr<PadsMidiPage> midiPage;
    std::array<std::unique_ptr<PadTypeTab>, 4> typeTabs;
    std::unique_ptr<MultilineLabel> presentationLabel;
    std::unique_ptr<TDDialogPopup> typeChangeDialog, replaceDialog;
    std::unique_ptr<PadBankPanel> bankPanel;
    std::unique_ptr<PadsFXPage> fxPage;
    std::unique_ptr<PadsMixerPage> mixerPage;

    RecordBinding bankListener;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomizePadsPage)
};
