/*
 * Turns a console family and firmware number into the pads editor for that model. The choice
 * becomes a kind, the kind picks an editor class, and that class's constructor uses the same kind
 * to find its table row, which supplies the numbers, prompt texts, bank panel, effect page and
 * mixer page. The streaming editors add a listener on the presenter mode, which decides between
 * the pad pages and the notice each time a pad is shown or selected.
 */
#include "ui/console/pads/CustomizePadsPageModels.h"

#include "devices/console/TdSyncMiscSystem.h"
#include "sync/ThreadChecks.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMixerPage.h"

struct PadsEditorModel
{
    PadsEditorKind kind;
    const char* name;
    int padsPerBank;
    bool streaming;
    /** The Continue button's description and the three pieces of the prompt's message. */
    const char* continueDescription;
    // The pieces are translated one by one and joined without separators, so the spaces around the
    // name must be in the pieces: "Your" + " Halvex " + "will be...".
    const char* message[3];
    // A plain function pointer lets each row name its own panel class; both factory templates
    // below therefore share this signature.
    std::unique_ptr<PadBankPanel> (*makePanel) (const PadBankPanel::Links& links, sigslot::signal<bool>& accessBlocked);
    const PadsFXPage::Model& fx;
    const PadsMixerPage::Model& mixer;
};

namespace
{
// Takes the signal only to match the row's pointer type; these panels are built from the links
// alone.
template <typename Panel>
std::unique_ptr<PadBankPanel> makeMixingPanel (const PadBankPanel::Links& links, sigslot::signal<bool>&)
{
    return std::make_unique<Panel> (links);
}

template <typename Panel>
std::unique_ptr<PadBankPanel> makeStreamingPanel (const PadBankPanel::Links& links, sigslot::signal<bool>& accessBlocked)
{
    return std::make_unique<Panel> (links, accessBlocked);
}

const PadsEditorModel padsEditorModels[] = {
    {PadsEditorKind::halvex, "CustomizePadsPageHalvex", 8, false, "Continue: Your Halvex will be placed into Transfer Mode.", {"Your", " Halvex ", "will be\n placed into Transfer Mode"}, &makeMixingPanel<PadBankPanelHalvex>, PadsFXPage::halvex, PadsMixerPage::halvex},
    {PadsEditorKind::brisko, "CustomizePadsPageBrisko", 6, false, "Continue: Your Brisko will be placed into Transfer Mode.", {"Your", " Brisko ", "will be\n placed into Transfer Mode"}, &makeMixingPanel<PadBankPanelBrisko>, PadsFXPage::brisko, PadsMixerPage::brisko},
    {PadsEditorKind::quelby, "CustomizePadsPageQuelby", 4, true, "Continue: Your Quelby will be placed into Transfer Mode.", {"Your Quelby", " ", "will be\n placed into Transfer Mode"}, &makeStreamingPanel<PadBankPanelQuelby>, PadsFXPage::quelby, PadsMixerPage::quelby},
    {PadsEditorKind::quelbyLegacy, "CustomizePadsPageQuelby_Legacy", 4, true, "Continue: Your Quelby will be placed into Transfer Mode.", {"Your Quelby", " ", "will be\n placed into Transfer Mode"}, &makeStreamingPanel<PadBankPanelQuelby_Legacy>, PadsFXPage::quelby, PadsMixerPage::quelby},
};

// Rows are found by kind, not by position. A kind without a row stops at the assertion in debug
// builds and otherwise gets the first row, so the returned reference is always valid.
const PadsEditorModel& modelOf (PadsEditorKind kind)
{
    for (const auto& m : padsEditorModels)
        if (m.kind == kind)
            return m;
    jassertfalse;
    return padsEditorModels[0];
}

constexpr int lastLegacyQuelbyFirmware = 0x010104; // 1.1.4 and older take the legacy editor
} // namespace

std::optional<PadsEditorKind> padsEditorKindFor (ConsoleFamily family, int firmwareNumber)
{
    switch (family)
    {
    case ConsoleFamily::halvex:
        return PadsEditorKind::halvex;
    case ConsoleFamily::brisko:
        return PadsEditorKind::brisko;
    case ConsoleFamily::quelby:
        // 1.1.4 is 65536 + 256 + 4 = 65796 and still takes the legacy editor; 1.1.5 is 65797 and
        // takes the current one.
        return firmwareNumber > lastLegacyQuelbyFirmware ? PadsEditorKind::quelby : PadsEditorKind::quelbyLegacy;
    case ConsoleFamily::none:
        break;
    }
    return std::nullopt;
}

juce::String padsEditorName (PadsEditorKind kind)
{
    return modelOf (kind).name;
}

// A new kind needs a case here as well as a table row; a value that matches no case yields a null
// pointer.
std::unique_ptr<CustomizePadsPage> makePadsEditor (PadsEditorKind kind, const CustomizePadsPage::Links& links)
{
    switch (kind)
    {
    case PadsEditorKind::halvex:
        return std::make_unique<CustomizePadsPageHalvex> (links);
    case PadsEditorKind::brisko:
        return std::make_unique<CustomizePadsPageBrisko> (links);
    case PadsEditorKind::quelby:
        return std::make_unique<CustomizePadsPageQuelby> (links);
    case PadsEditorKind::quelbyLegacy:
        return std::make_unique<CustomizePadsPageQuelby_Legacy> (links);
    }
    return {};
}

//==============================================================================
CustomizePadsPageModel::CustomizePadsPageModel (const Links& l, PadsEditorKind k)
    : CustomizePadsPage (l, modelOf (k).padsPerBank, modelOf (k).streaming)
    , kind (k)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The base class is constructed before the kind member, which is why its arguments are looked
    // up through k and only the body uses kind.
    const auto& model = modelOf (kind);
    auto& overlay = getModeOverlay();
    overlay.setButtonDescription (juce::translate (model.continueDescription));
    overlay.setMessage (juce::translate (model.message[0]) + juce::translate (model.message[1]) + juce::translate (model.message[2]));

    setBankPanel (model.makePanel (makeBankPanelLinks(), links.accessBlocked));
    setFxPage (std::make_unique<PadsFXPage> (links.pads, links.selectedPad, links.effectRequest, links.syncTree, model.fx));
    // assignTargetPad belongs to the base page, so the mixer page works with the same assignment
    // target as the rest of the editor.
    setMixerPage (std::make_unique<PadsMixerPage> (
        PadsMixerPage::Links{links.pads, links.selectedPad, links.formats, links.deviceSession, links.deviceKey, links.padAssigner,
                             assignTargetPad, links.player, links.stopPreview, links.syncTree, links.chooser},
        model.mixer));
}

CustomizePadsPageModel::~CustomizePadsPageModel() = default;

//==============================================================================
CustomizePadsPageQuelbyBase::CustomizePadsPageQuelbyBase (const Links& l, PadsEditorKind k)
    : CustomizePadsPageModel (l, k)
{
    presenterListener.listen (links.miscSystem.presenterMode, *this);
    // Applies the mode the console is already in, without waiting for a change. The call runs
    // during construction, so it reaches this class's overrides, which the final editors leave as
    // they are.
    syncPropertyChanged (static_cast<SyncPropertyBase<bool>&> (links.miscSystem.presenterMode));
}

CustomizePadsPageQuelbyBase::~CustomizePadsPageQuelbyBase()
{
    presenterListener.clear();
}

bool CustomizePadsPageQuelbyBase::presenting() const
{
    return links.miscSystem.presenterMode.get();
}

void CustomizePadsPageQuelbyBase::showSelectedPad()
{
    if (presenting())
        showPresentationNotice();
    else
        CustomizePadsPage::showSelectedPad();
}

void CustomizePadsPageQuelbyBase::selectPad (int padIndex)
{
    // The display is refreshed in both modes, but while presenting the index goes no further:
    // selecting pad 2 then only shows the notice again.
    showSelectedPad();
    if (!presenting())
        CustomizePadsPage::selectPad (padIndex);
}

void CustomizePadsPageQuelbyBase::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    // The selection is cleared first so that the refresh finds no pad. The explicit refresh is
    // still needed, because setSelection does nothing when the selection is already -1.
    setSelection (-1);
    showSelectedPad();
}
