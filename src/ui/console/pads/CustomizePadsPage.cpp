/*
 * Hosts the pad editor: type tabs, one page per pad type, the confirmation dialogs and the mode
 * overlay, all driven by the selected pad index. A change of index runs selectPad, which shows the
 * page matching the pad's type through showSelectedPad. Steps that overwrite a filled pad go
 * through showDialog, which stores the action until the user confirms. File assignments set
 * assignTargetPad before the assigner starts, and onAssignerState uses and then resets it when the
 * job ends. Removing a record can clear the selection through elementRemoved, so methods that
 * replace a record keep the index in a local and select it again.
 */
#include "ui/console/pads/CustomizePadsPage.h"

#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "media/PadAssigner.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/MultilineLabel.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadColours.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMixerPage.h"

namespace
{
const juce::Colour warningRed{0xffd12a2au};

// Fills the card shared by the three questions: button 1 confirms and button 2 cancels, which
// showDialog relies on when it attaches callbacks. A null icon leaves the card's icon untouched.
void setUpDialog (TDDialogPopup& dialog, std::unique_ptr<juce::Drawable> icon, const juce::String& title, const juce::String& message,
                  const juce::String& confirm, int confirmColour)
{
    auto& card = *dialog.content;
    if (icon != nullptr)
        card.setIcon (std::move (icon));
    card.setTitle (title);
    card.setMessage (message);
    card.setButtonCount (2);
    card.setButton1Text (confirm);
    card.setButton2Text (juce::translate ("Cancel"));
    card.setButton1Colour (AppColours::get (confirmColour));
    card.setButton2Colour (AppColours::get (2));
}
} // namespace

CustomizePadsPage::CustomizePadsPage (const Links& l, int perBank, bool streaming)
    : links (l)
    , padsPerBank (perBank)
    , streamingConsole (streaming)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // 1. The dialogs hold no interaction flag of their own: the page holds mainAccessible for them.
    clearDialog = std::make_unique<TDDialogPopup> (0, nullptr);
    modeOverlay = std::make_unique<PadsModeOverlay> (links.deviceSession, links.deviceKey);
    modeOverlay->setVisible (false);
    // The page's own signals and properties are passed in here, so a request raised by the sound
    // page arrives at the slots connected in step 5.
    soundPage = std::make_unique<PadsSoundPage> (links.pads, links.selectedPad, links.formats, links.deviceSession, links.deviceKey,
                                                 links.padAssigner, replaceRequest, dropsEnabled, assignTargetPad, links.chooser);
    midiPage = std::make_unique<PadsMidiPage> (links.pads, links.selectedPad);
    for (int i = 0; i < 4; ++i)
        typeTabs[(size_t)i] = std::make_unique<PadTypeTab> (i + 1, links.selectedPad, links.pads);

    // 2.
    presentationLabel = makeMultilineLabel();
    presentationLabel->setText (juce::translate ("Presentation Mode is enabled.\nDisable for regular NIMBL Pad functionality."));
    presentationLabel->fontSize = 16.0f;
    presentationLabel->maxLines = 2;
    typeChangeDialog = std::make_unique<TDDialogPopup> (0, nullptr);
    replaceDialog = std::make_unique<TDDialogPopup> (2, nullptr);

    // 3. Only a console has a transfer mode.
    if (DeviceClass::isConsole (links.deviceKey.get().deviceClass))
    {
        auto& state = links.deviceSession.getConsoleState (links.deviceKey.get());
        connections.emplace_back (state.transferMode.changed.connect ([this] (TransferModeType mode)
                                                                      { onTransferMode (mode); }));
        // The signal reports changes, so the current mode is applied by hand. Any mode but
        // transfer also clears the selection here.
        onTransferMode (state.transferMode.get());
    }

    // 4.
    addChildComponent (*soundPage);
    addChildComponent (*midiPage);
    addChildComponent (*presentationLabel);
    setUpDialog (*clearDialog, PadArtwork::make (PadArtwork::Icon::clear), juce::translate ("Are you sure you want\nto clear this pad?"),
                 juce::translate ("This cannot be undone"), juce::translate ("Yes! Clear the Pad."), 113);
    // The clear question has one fixed action, so it is attached once. The other two dialogs get
    // theirs from showDialog each time they are opened.
    clearDialog->content->onButton1 ([this]
                                     { clearSelectedPad(); });
    setUpDialog (*typeChangeDialog, PadArtwork::makeRecoloured (PadArtwork::Icon::warning, warningRed, AppColours::get (117)),
                 juce::translate ("Changing the pad type will\noverwrite this pad."), juce::translate ("This cannot be undone"),
                 juce::translate ("Yes! Overwrite the Pad."), 113);
    setUpDialog (*replaceDialog, nullptr, juce::translate ("Replace NIMBL Pad?"), juce::translate ("(this cannot be undone)"),
                 juce::translate ("Replace"), 115);
    for (auto* dialog : {clearDialog.get(), typeChangeDialog.get(), replaceDialog.get()})
        addChildComponent (*dialog);
    addChildComponent (*modeOverlay);

    // 5.
    connections.emplace_back (links.selectedPad.changed.connect ([this] (int index)
                                                                 { selectPad (index); }));
    connections.emplace_back (padFileRequest.connect ([this] (std::pair<int, juce::String> request)
                                                      { onPadFile (request.first, request.second); }));
    connections.emplace_back (replaceRequest.connect ([this] (std::function<void()> action)
                                                      { onReplaceRequest (std::move (action)); }));
    connections.emplace_back (links.padAssigner.finished.connect ([this] (PadAssigner::State state)
                                                                  { onAssignerState ((int)state); }));

    // 6.
    links.pads.addListener (this);
    for (auto& tab : typeTabs)
    {
        tab->addListener (this);
        addAndMakeVisible (*tab);
    }

    // 7.
    connections.emplace_back (modeOverlay->shownSignal.connect ([this] (bool shown)
                                                                { setChildrenAccessible (shown); }));
    // Connected after the dialogs are built, which puts this slot behind the dialog's own one;
    // onDialogShown depends on that order.
    for (auto* dialog : {clearDialog.get(), typeChangeDialog.get(), replaceDialog.get()})
        connections.emplace_back (dialog->visibility.connect ([this] (bool shown)
                                                              { onDialogShown (shown); }));
    connections.emplace_back (links.accessBlocked.connect ([this] (bool blocked)
                                                           { setAccessible (!blocked); }));
    connections.emplace_back (links.mainAccessible.changed.connect ([this] (bool accessible)
                                                                    { setAccessible (accessible); }));
    connections.emplace_back (activeEffectPad.changed.connect ([this] (std::pair<int, bool> value)
                                                               { onActiveEffectPad (value); }));

    // 8.
    bankListener.listen (links.currentBank, *this);
    // Comes last, when pages, tabs and listeners all exist, to show the pad and bank that are
    // already set.
    showSelectedPad();
}

// The pad collection and the bank property are not owned by the page and outlive it, so they must
// not keep a pointer to it. Clearing the connections first keeps signals out during the rest of
// the teardown.
CustomizePadsPage::~CustomizePadsPage()
{
    connections.clear();
    bankListener.clear();
    links.pads.removeListener (this);
    for (auto& tab : typeTabs)
        tab->removeListener (this);
}

// Takes ownership of a panel built with makeBankPanelLinks. The old panel leaves the child list
// before it is freed, and null takes the panel away without a replacement.
void CustomizePadsPage::setBankPanel (std::unique_ptr<PadBankPanel> panel)
{
    if (bankPanel != nullptr)
        removeChildComponent (bankPanel.get());
    bankPanel = std::move (panel);
    if (bankPanel == nullptr)
        return;
    addAndMakeVisible (*bankPanel);
    connections.emplace_back (bankPanel->padClicked.connect ([this] (int index)
                                                             { onPadClicked (index); }));
    // A panel that arrives while the overlay is up has missed the signal that announced it, so its
    // state is read from the overlay.
    bankPanel->setEnabled (!modeOverlay->isVisible());
    showSelectedPad();
    resized();
}

namespace
{
/** Puts a model's page in its place among the editor's children, in front. */
template <typename Page>
void installTypePage (juce::Component& editor, std::unique_ptr<Page>& place, std::unique_ptr<Page> page)
{
    if (place != nullptr)
        editor.removeChildComponent (place.get());
    place = std::move (page);
    if (place != nullptr)
        editor.addChildComponent (*place);
}
} // namespace

// The effects page is optional and may be replaced at any time. It is installed hidden, so
// showSelectedPad must run to reveal it and resized to give it bounds.
void CustomizePadsPage::setFxPage (std::unique_ptr<PadsFXPage> page)
{
    installTypePage (*this, fxPage, std::move (page));
    showSelectedPad();
    resized();
}

void CustomizePadsPage::setMixerPage (std::unique_ptr<PadsMixerPage> page)
{
    installTypePage (*this, mixerPage, std::move (page));
    showSelectedPad();
    resized();
}

// Leaves out the effects and mixer pages until they are installed, so callers can use the result
// without null checks.
std::vector<juce::Component*> CustomizePadsPage::typePages() const
{
    std::vector<juce::Component*> pages;
    for (juce::Component* page : std::initializer_list<juce::Component*>{soundPage.get(), fxPage.get(), mixerPage.get(), midiPage.get()})
        if (page != nullptr)
            pages.push_back (page);
    return pages;
}

// Hands over this page's own signals and properties next to the outer links. A file request or a
// clear question raised by the panel therefore reaches this page's slots directly.
PadBankPanel::Links CustomizePadsPage::makeBankPanelLinks()
{
    return {links.pads, links.selectedPad, clearDialog->visibility, links.currentBank,
            links.deviceSession, links.deviceKey, links.formats, padFileRequest,
            dropsEnabled, assignTargetPad, links.miscSystem, modeOverlay->shownSignal};
}

// Skips an unchanged index so that followers do not refresh for nothing; notifySelection is there
// for the cases where they must.
void CustomizePadsPage::setSelection (int index)
{
    if (links.selectedPad.get() != index)
        links.selectedPad.set (index);
}

void CustomizePadsPage::notifySelection()
{
    // Every follower refreshes, also when the index did not change.
    const int index = links.selectedPad.get();
    // Emits the same two signals a real change would, in the same order. This page's selectPad is
    // among the followers, so the editor refreshes too.
    links.selectedPad.aboutToChange (index);
    links.selectedPad.changed (index);
}

// An empty place is turned into a sound pad before it is selected, so that followers of the
// selection already find a record.
void CustomizePadsPage::onPadClicked (int padIndex)
{
    if (!links.pads.contains (padIndex))
        initialiseSoundPad (padIndex);
    setSelection (padIndex);
}

void CustomizePadsPage::initialiseSoundPad (int padIndex)
{
    auto record = links.pads.getOrCreate (padIndex);
    // The default colour comes with a new type only: a sound pad keeps the user's colour.
    const bool newType = (int)record->padType.get() != 1;
    record->padIdx.setAsync (padIndex);
    record->padType.setAsync (TdSyncTypes::Pad::soundPad);
    if (newType)
        record->padColourIndex.setAsync (PadColours::defaultIndexFor (padIndex));
    // The envelope spans the whole sound: start 0 and stop 1, with the fade-in ending at the start
    // and the fade-out beginning at the end.
    record->padEnvStart.setAsync (0.0);
    record->padEnvStop.setAsync (1.0);
    record->padEnvFadeIn.setAsync (0.0);
    record->padEnvFadeOut.setAsync (1.0);
}

// Selecting an effect pad switches it on, and selecting anything else switches the last one off.
// With effect pad 3 active, choosing sound pad 5 sets the pair to {3, false}; onActiveEffectPad
// then clears pad 3's padActive and moves the pair to {-1, false}.
void CustomizePadsPage::selectPad (int padIndex)
{
    showSelectedPad();
    const auto record = links.pads.get (padIndex);
    if (record != nullptr && (int)record->padType.get() == 2)
        activeEffectPad.set ({padIndex, true});
    else
        activeEffectPad.set ({activeEffectPad.get().first, false});
}

void CustomizePadsPage::onActiveEffectPad (std::pair<int, bool> value)
{
    // Ends the recursion: the reset at the bottom of this method sets the property again and comes
    // back here with -1.
    if (value.first == -1)
        return;
    const auto record = links.pads.get (value.first);
    if (record == nullptr)
        return;
    record->padActive.setNow (value.second);
    if (!value.second)
        activeEffectPad.set ({-1, false});
}

void CustomizePadsPage::showSelectedPad()
{
    const int index = links.selectedPad.get();
    const int bank = links.currentBank.get();
    const auto record = links.pads.get (index);
    const int type = record != nullptr ? (int)record->padType.get() : 0;

    if (bankPanel != nullptr)
    {
        // The panel is told whether a typed pad is selected before it lays out its pads.
        bankPanel->setTypedPadSelected (record != nullptr && type != 0);
        bankPanel->layoutPads();
    }

    // Integer division gives the bank: with 8 pads per bank, index 10 is on bank 1. Index -1 would
    // divide to bank 0, so the record check in the next line is what keeps the pages hidden
    // without a selection. The test for a positive count prevents a division by zero.
    const bool onBank = padsPerBank > 0 && index / padsPerBank == bank;
    const bool shown = record != nullptr && onBank;
    soundPage->setVisible (shown && type == 1);
    if (fxPage != nullptr)
        fxPage->setVisible (shown && type == 2);
    if (mixerPage != nullptr)
        mixerPage->setVisible (shown && type == 3);
    midiPage->setVisible (shown && type == 4);
    // A place without a type has nothing to convert, so its tabs are disabled.
    for (auto& tab : typeTabs)
        tab->setEnabled (shown && type != 0);

    // Undoes showPresentationNotice, which hides the pages and sets the label and description.
    presentationLabel->setVisible (false);
    setDescription ({});
    repaint();
}

void CustomizePadsPage::buttonClicked (juce::Button* button)
{
    for (auto& tab : typeTabs)
    {
        if (button != tab.get())
            continue;

        const auto record = links.pads.get (links.selectedPad.get());
        const int current = record != nullptr ? (int)record->padType.get() : 0;
        const int type = tab->getType();
        if (current == type)
            return;
        // A sound pad without a file has nothing to lose and changes type at once. A pad of
        // another kind counts as filled, because its settings would go: effect to mixer asks,
        // empty sound to effect does not.
        const bool hasContent = current != 1 || (record != nullptr && record->padFilePath.get().isNotEmpty());
        if (type == 1 || hasContent)
            showDialog (*typeChangeDialog, [this, type]
                        { setPadType (type); });
        else
            setPadType (type);
        return;
    }
}

// Effect settings live in their own collection under the pad's index, so removing the pad does not
// remove them. Without this reset the next effect pad at that index would start with the old
// settings. A missing set is left missing.
void CustomizePadsPage::resetEffectSet (int index)
{
    TdSyncTypes::PadEffects sets (links.syncTree);
    const auto set = sets.get (index);
    if (set == nullptr)
        return;
    set->reverb.reverbOn.setAsync (false);
    set->reverb.reverbMix.setAsync (0.5f);
    // Stores square roots, about 0.666 here and 0.333 for the high cut; squaring the stored values
    // gives back the written constants.
    set->reverb.reverbLowCut.setAsync ((float)std::sqrt (0.44375));
    set->reverb.reverbHighCut.setAsync ((float)std::sqrt (0.11110526));
    set->reverb.reverbModel.setAsync (0.6f);
    set->echo.echoOn.setAsync (false);
    set->echo.echoLowCut.setAsync (0.5f);
    set->echo.echoHighCut.setAsync (0.5f);
    set->echo.echoDelay.setAsync (0.165f);
    set->echo.echoMix.setAsync (0.5f);
    set->echo.echoDecay.setAsync (0.5f);
    set->distortion.distortionOn.setAsync (false);
    set->distortion.distortionIntensity.setAsync (0.7f);
    set->robot.robotOn.setAsync (false);
    set->robot.robotMix.setAsync (0.0f);
    set->robot.robotLevel.setAsync (0.0f);
    set->voiceDisguise.voiceDisguiseOn.setAsync (false);
    set->pitchShift.pitchShiftOn.setAsync (false);
    set->pitchShift.pitchShiftSemitones.setAsync (7.0f);
}

// Changes the type by removing the record and creating a new one, so that no field of the old type
// survives. The effect set and the sound are dealt with first, while the record still says what
// kind of pad it was.
void CustomizePadsPage::setPadType (int type)
{
    const int index = links.selectedPad.get();
    if (index < 0)
        return;

    if (const auto record = links.pads.get (index))
    {
        if ((int)record->padType.get() == 2)
            resetEffectSet (index);
        links.padAssigner.clearPadSound (links.deviceKey.get().toUint64(), index);
        links.pads.remove (index);
    }

    auto record = links.pads.getOrCreate (index);
    record->padIdx.setAsync (index);
    record->padType.setAsync ((TdSyncTypes::Pad::PadTypeIds)type);
    record->padColourIndex.setAsync (PadColours::defaultIndexFor (index));

    // Names count from one: index 3 becomes "Sound4" or "Effect4".
    const auto n = juce::String (index + 1);
    switch (type)
    {
    case 1:
        record->padName.setAsync ("Sound" + n);
        record->padEnvStart.setAsync (0.0);
        record->padEnvStop.setAsync (1.0);
        record->padEnvFadeIn.setAsync (0.0);
        record->padEnvFadeOut.setAsync (1.0);
        break;
    case 2:
        record->padName.setAsync ("Effect" + n);
        record->padEffectInput.setNow (streamingConsole ? 7 : 0);
        record->padEffectTriggerMode.setNow (TdSyncTypes::Pad::latching);
        break;
    case 3:
        record->padName.setAsync ("Mixer" + n);
        break;
    case 4:
        record->padName.setAsync ("Trigger" + n);
        break;
    default:
        break;
    }

    // The removal may have set the selection to -1 through elementRemoved, so the index is
    // restored. The notification after it covers the case where the index never changed but the
    // record behind it did.
    setSelection (index);
    notifySelection();
}

void CustomizePadsPage::clearSelectedPad()
{
    const int index = links.selectedPad.get();
    if (links.pads.contains (index))
    {
        links.padAssigner.clearPadSound (links.deviceKey.get().toUint64(), index);
        links.pads.remove (index);
    }
    // Also covers a place without a record. If elementRemoved has already cleared the selection,
    // setSelection finds no difference and does nothing.
    setSelection (-1);
}

// Sets the target first, because onAssignerState looks it up when the job ends. The result is true
// when the assigner has left Idle, meaning it took the job.
bool CustomizePadsPage::assign (int index, const juce::String& path)
{
    assignTargetPad.set (index);
    links.padAssigner.assignSoundFile (links.deviceKey.get().toUint64(), index, path);
    return links.padAssigner.getState() != PadAssigner::Idle;
}

// Picks one of three ways. A pad with a file asks about replacing it, a pad of another type
// without a file asks about changing the type, and an empty place or an empty sound pad takes the
// file at once.
void CustomizePadsPage::onPadFile (int index, const juce::String& path)
{
    setSelection (index);
    const auto record = links.pads.get (index);
    // A question the user declines leaves no target behind for the next job's end.
    const auto cancelled = [this]
    { assignTargetPad.set (-1); };

    // Tested before the type, so a mixer pad that has a custom sound also gets the replace
    // question.
    if (record != nullptr && record->padFilePath.get().isNotEmpty())
    {
        showDialog (
            *replaceDialog, [this, index, path]
            {
                // The old sound goes only when the new one takes its place: the assigner
                // refuses an unreadable or too large file before it touches the pad.
                if (assign (index, path))
                    replacingPad = index; },
            cancelled);
        return;
    }

    // A pad of another kind becomes a sound pad only when the user agrees to overwrite it.
    if (record != nullptr && (int)record->padType.get() != 0 && (int)record->padType.get() != 1)
    {
        showDialog (
            *typeChangeDialog, [this, index, path]
            {
                // setPadType works on the selected pad, and the selection may have moved while the
                // question was open.
                setSelection (index);
                // Must come before assign, because it clears the pad's sound and removes the
                // record that the new file belongs to.
                setPadType (1);
                assign (index, path);
                notifySelection(); },
            cancelled);
        return;
    }

    initialiseSoundPad (index);
    assign (index, path);
    notifySelection();
}

// The sender supplies the action and this page supplies the question; the action runs when the
// user confirms.
void CustomizePadsPage::onReplaceRequest (std::function<void()> action)
{
    showDialog (*replaceDialog, std::move (action), [this]
                { assignTargetPad.set (-1); });
}

void CustomizePadsPage::showDialog (TDDialogPopup& dialog, std::function<void()> action, std::function<void()> onCancel)
{
    // Removes the callbacks of the previous question, which captured another pad or path. The new
    // ones are attached before the dialog is shown, so a button cannot be pressed without its
    // action.
    dialog.content->clearButtonCallbacks();
    dialog.content->onButton1 (std::move (action));
    if (onCancel)
        dialog.content->onButton2 (std::move (onCancel));
    // Emits the visibility signal instead of calling setVisible, so that onDialogShown runs as
    // well.
    dialog.visibility (true);
}

void CustomizePadsPage::onAssignerState (int state)
{
    const int target = assignTargetPad.get();
    // A job that failed leaves the pad as it was: only the user's clear or a new sound that
    // arrived takes what the pad had.
    if (state == (int)PadAssigner::Finished && target != -1 && target == replacingPad)
        initialiseSoundPad (target);
    // Reset whatever the outcome, so that a later job for the same pad is not taken for a
    // replacement.
    replacingPad = -1;

    // A pad that is already selected needs the forced refresh, since setting the same index would
    // notify nobody; otherwise the selection moves to the target.
    if (links.selectedPad.get() == target)
    {
        notifySelection();
    }
    else
    {
        setSelection (target);
    }
    // Reset after every notification: a stale target would make a later job's end (an
    // export's too) select that pad again or, when it fails, delete it.
    if (assignTargetPad.get() != -1)
        assignTargetPad.set (-1);
}

// Reacts to a removal from any source. The index is compared through the record's own padIdx, and
// removing a pad that is not selected leaves the selection alone.
void CustomizePadsPage::elementRemoved (SyncArray::Indexed<TdSyncTypes::Pad>&, const SyncArray::Indexed<TdSyncTypes::Pad>::Record& record)
{
    const int selected = links.selectedPad.get();
    if (record != nullptr && selected != -1 && record->padIdx.get() == selected)
        setSelection (-1);
}

// Mode 2 hides the overlay; any other mode shows it and drops the selection, so that no pad stays
// open for editing underneath. The effect request is reset in both cases.
void CustomizePadsPage::onTransferMode (TransferModeType mode)
{
    const bool inTransfer = (int)mode == 2;
    modeOverlay->shownSignal (!inTransfer);
    if (!inTransfer)
        setSelection (-1);
    links.effectRequest.set (EffectType::none);
}

void CustomizePadsPage::dismissConfirmations()
{
    bool dismissed = false;
    for (auto* dialog : {clearDialog.get(), typeChangeDialog.get(), replaceDialog.get()})
        if (dialog->isVisible())
        {
            // Hides the dialog through its signal, so onDialogShown also gives back the hold on
            // mainAccessible. No button callback runs this way, which is why the target is reset
            // below.
            dialog->visibility (false);
            dismissed = true;
        }
    // An unanswered question leaves no target behind for a later job's end.
    if (dismissed && links.padAssigner.getState() == PadAssigner::Idle)
        assignTargetPad.set (-1);
}

void CustomizePadsPage::onDialogShown (bool shown)
{
    // While the overlay is up, it decides what is accessible, and a dialog that closes beneath it
    // must not open the children again.
    if (modeOverlay->isVisible())
        return;
    setChildrenAccessible (shown);
    // The dialog's own slot ran first, so their visible flags already say what is up.
    const bool anyUp = clearDialog->isVisible() || typeChangeDialog->isVisible() || replaceDialog->isVisible();
    // Checks all three dialogs, so closing one while another is still up keeps the hold.
    if (anyUp)
        dialogHold.hold (links.mainAccessible);
    else
        dialogHold.release();
}

// Passing true takes the pages, panel and tabs away from assistive technology. The dialogs and the
// overlay are left out of the list, so whatever is in front stays reachable.
void CustomizePadsPage::setChildrenAccessible (bool hidden)
{
    auto children = typePages();
    children.push_back (bankPanel.get());
    for (auto& tab : typeTabs)
        children.push_back (tab.get());
    for (auto* c : children)
        if (c != nullptr)
            c->setAccessible (!hidden);
}

void CustomizePadsPage::syncPropertyChanged (SyncPropertyBase<bool>&)
{
}

// Replaces the pages with the notice and copies its text into the description for screen readers.
// The next showSelectedPad call takes it down again.
void CustomizePadsPage::showPresentationNotice()
{
    for (auto* page : typePages())
        page->setVisible (false);
    for (auto& tab : typeTabs)
        tab->setEnabled (false);
    presentationLabel->setVisible (true);
    setDescription (presentationLabel->text);
    repaint();
}

// Runs when the bank changes. The selection is kept: its page hides while another bank is shown
// and returns with its own bank.
void CustomizePadsPage::syncPropertyChanged (SyncPropertyBase<int>&)
{
    showSelectedPad();
}

// Gives the panel up to 284 pixels on the right and the rest to tabs and pages. At 1001 by 600 the
// rest is 717: three tabs take 717 / 4 = 179 each and the last takes the remaining 180, so
// rounding leaves no gap. Pages run from y = 84 to the bottom.
void CustomizePadsPage::resized()
{
    const int w = getWidth(), h = getHeight();
    modeOverlay->setBounds (0, 0, w, h);
    for (auto* dialog : {clearDialog.get(), typeChangeDialog.get(), replaceDialog.get()})
        dialog->setBounds (0, 0, w, h);

    int left = w;
    if (bankPanel != nullptr)
    {
        const int panelW = juce::jmin (w, 284);
        bankPanel->setBounds (w - panelW, 0, panelW, h);
        left = w - panelW;
    }

    const int tabH = juce::jmin (h, 84);
    int x = 0;
    for (size_t i = 0; i < typeTabs.size(); ++i)
    {
        const int tabW = i < 3 ? juce::jmin (left / 4, left - x) : juce::jmax (0, left - x);
        typeTabs[i]->setBounds (x, 0, tabW, tabH);
        x += tabW;
    }

    for (auto* page : typePages())
        page->setBounds (0, tabH, left, h - tabH);

    // Places the notice 169 pixels below the tabs, at y = 253 in a tall editor. The limits keep it
    // inside a short one: at height 60 the tabs use everything and the label's height becomes 0.
    const int labelY = tabH + juce::jmin (h - tabH, 169);
    presentationLabel->setBounds (0, labelY, left, juce::jmin (h - labelY, 50));
}

void CustomizePadsPage::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
    if (bankPanel != nullptr)
    {
        // The panel's backdrop is painted here, because a parent paints before its children. Both
        // gradient points have x = 0, so the colour changes from top to bottom only.
        const auto area = bankPanel->getBounds().toFloat();
        g.setGradientFill (juce::ColourGradient (AppColours::get (130), 0.0f, area.getY(), AppColours::get (131), 0.0f, area.getBottom(), false));
        g.fillRect (area);
    }
}
