#pragma once

// The right-hand strip of the pads editor: the selected pad's name with a rename button, its
// colour selector, a Clear button, the tiles of the console's current bank and the bank
// arrows. It rebuilds its tiles whenever the bank, the pad records or the presentation mode
// change. One subclass per console model gives its two numbers and its layout.
//
// It writes the selected pad's name and colour on the user's gestures only, and the current
// bank on the arrows. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/pads/PadButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class ColorsSliderLookAndFeel;
class PresentationSelector;

namespace TdSyncTypes
{
class MiscSystem;
}

class PadBankPanel : public juce::Component,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::Label::Listener,
                     private SyncArray::Indexed<TdSyncTypes::Pad>::Listener,
                     private SyncPropertyBase<bool>::Listener,
                     private SyncPropertyBase<int>::Listener
{
public:
    /** The small icon-and-caption button of the panel ("Clear"). */
    class EditPadButton final : public juce::Button
    {
    public:
        EditPadButton (const juce::String& caption, std::unique_ptr<juce::Drawable> icon, juce::Point<int> iconBox);
        juce::Label& getCaption() noexcept { return caption; }
        juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

    private:
        juce::Label caption;
        std::unique_ptr<juce::Drawable> icon;
        juce::Point<int> iconBox;
        juce::Rectangle<int> iconArea;
    };

    /** What the editor hands the panel; all outlive it. */
    struct Links
    {
        TdSyncTypes::SoundPads& pads;
        Property_Base<int>& selectedPad;
        sigslot::signal<bool>& clearDialogShown;
        SyncProperty<int>& currentBank;
        Session& deviceSession;
        Property_Base<BaseSessionInfo::UID>& deviceKey;
        juce::AudioFormatManager& formats;
        sigslot::signal<std::pair<int, juce::String>>& padFileRequest;
        Property_Base<bool>& dropsEnabled;
        Property_Base<int>& assignTargetPad;
        TdSyncTypes::MiscSystem& miscSystem;
        sigslot::signal<bool>& overlayShown;
    };

    ~PadBankPanel() override;

    /** Emitted by a tile's click with its pad index. */
    sigslot::signal<int> padClicked;
    /** Emitted by the tiles with their shown name, and with the selected pad's colour index. */
    sigslot::signal<juce::String> padNameChanged;
    sigslot::signal<int> padColourChanged;

    /** Rebuilds the tiles of the current bank. */
    virtual void layoutPads();
    /** Shows the rename button only while a pad with a type is selected. */
    void setTypedPadSelected (bool typed);

    /** Returns the bank an arrow leads to from `current`: through the banks holding pads and
        one empty bank after them, wrapping round, never to `lastBank` itself. */
    int nextBank (int current, bool up) const;
    /** The same rule over any set of pad indices, for `hasPad`. */
    static int nextBank (int current, bool up, int lastBank, int padsPerBank, const std::function<bool (int)>& hasPad);

    /** Puts the colour selector on a colour index without writing it. */
    void showColour (int index);

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    int getPadsPerBank() const noexcept { return padsPerBank; }
    int getLastBank() const noexcept { return lastBank; }
    const std::vector<std::unique_ptr<PadButton>>& getTiles() const noexcept { return tiles; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    ColouredDrawableButton& getRenameButton() noexcept { return renameButton; }
    juce::Slider& getColourSlider() noexcept { return colourSlider; }
    EditPadButton& getClearButton() noexcept { return clearButton; }
    ColouredDrawableButton& getDecrementButton() noexcept { return decrementButton; }
    ColouredDrawableButton& getIncrementButton() noexcept { return incrementButton; }
    juce::Label& getBankLabel() noexcept { return bankLabel; }
    bool isPresentationMode() const noexcept { return presentationMode; }

protected:
    PadBankPanel (const Links& links, int padsPerBank, int lastBank);

    /** Lays out the name, selector and Clear, and returns the grid box. */
    juce::Rectangle<int> layoutTop();
    /** Lays out the tiles (of `size` at most) in the grid box and the bank arrows in the
        bottom strip. */
    void layoutTilesAndBank (juce::Rectangle<int> gridBox, juce::Point<int> size);
    /** Rebuilds the tiles whenever the streaming console's presentation mode changes. */
    void followPresenterMode();
    /** Returns the tile size for a grid box. */
    static juce::Point<int> tileSize (juce::Rectangle<int> gridBox);

    Links links;
    const int padsPerBank, lastBank;
    bool presentationMode = false;

private:
    void elementsChanged (SyncArray::Indexed<TdSyncTypes::Pad>& collection) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void showSelectedPadInfo (int index);
    void updatePadName();
    void updateBankLabel();
    std::shared_ptr<TdSyncTypes::Pad> selectedRecord() const;

    juce::Label nameLabel;
    std::unique_ptr<ColorsSliderLookAndFeel> colourLook;
    juce::Slider colourSlider;
    ColouredDrawableButton renameButton{ColouredDrawableButton::roundedShape};
    EditPadButton clearButton;
    ColouredDrawableButton decrementButton{ColouredDrawableButton::roundedShape};
    ColouredDrawableButton incrementButton{ColouredDrawableButton::roundedShape};
    juce::Label bankLabel;
    std::vector<std::unique_ptr<PadButton>> tiles;
    int bottomHeight = 0;

    RecordBinding bankListener;
    RecordBinding presenterListener;
    sigslot::scoped_connection selectionConnection, overlayConnection, colourConnection, nameConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadBankPanel)
};

/** The four-channel console's panel: 8 pads a bank, banks 0 to 6. */
class PadBankPanelHalvex final : public PadBankPanel
{
public:
    explicit PadBankPanelHalvex (const Links& links);
    void resized() override;
};

/** The two-channel console's panel: 6 pads a bank, banks 0 to 6. */
class PadBankPanelBrisko final : public PadBankPanel
{
public:
    explicit PadBankPanelBrisko (const Links& links);
    void resized() override;
};

/** The streaming console's panels: 4 pads a bank, the presentation-mode selector below the
    grid, and in presentation mode only the tiles, showing the presentation actions. */
class PadBankPanelQuelbyBase : public PadBankPanel
{
public:
    ~PadBankPanelQuelbyBase() override;

    /** Copies the console's presentation mode, then rebuilds the tiles. */
    void layoutPads() override;
    void resized() override;

    PresentationSelector& getPresentationSelector() noexcept { return *presentationSelector; }

protected:
    /** `accessBlocked` is the presentation help's show request the selector's info button emits. */
    PadBankPanelQuelbyBase (const Links& links, int lastBank, sigslot::signal<bool>& accessBlocked, bool showsSelector);

private:
    std::unique_ptr<PresentationSelector> presentationSelector;
};

/** Firmware above 1.1.4: banks 0 to 14; the selector's strip stays empty (the editor shows it). */
class PadBankPanelQuelby final : public PadBankPanelQuelbyBase
{
public:
    PadBankPanelQuelby (const Links& links, sigslot::signal<bool>& accessBlocked);
};

/** Older firmware: bank 0 only; the panel shows the selector itself. */
class PadBankPanelQuelby_Legacy final : public PadBankPanelQuelbyBase
{
public:
    PadBankPanelQuelby_Legacy (const Links& links, sigslot::signal<bool>& accessBlocked);
};
