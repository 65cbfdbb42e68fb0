#pragma once

// The pads editor of each console model. The models are rows of one table: pads per bank,
// whether it is a streaming console, its bank panel, effect page and mixer page, and the
// texts of its transfer-mode prompt. The streaming consoles also follow their presentation
// mode: while it is on the pads stand for presentation actions, nothing is selected and the
// pad pages give way to a notice. Message thread only.

#include "transport/hid/SupportedModels.h"
#include "ui/console/pads/CustomizePadsPage.h"

#include <memory>
#include <optional>

/** The row of one model; see CustomizePadsPageModels.cpp. */
struct PadsEditorModel;

/** The models, in the order of the table. */
enum class PadsEditorKind
{
    halvex,
    brisko,
    quelby,
    quelbyLegacy
};

/** Returns the editor a console takes: the streaming console's firmware above 1.1.4 (as
    major * 65536 + minor * 256 + patch) takes the current editor, older the legacy one;
    nothing for a family without pads. */
std::optional<PadsEditorKind> padsEditorKindFor (ConsoleFamily family, int firmwareNumber);

/** Returns the class name of a model's editor ("CustomizePadsPageHalvex", ...). */
juce::String padsEditorName (PadsEditorKind kind);

/** Builds a model's editor with its bank panel, effect page and mixer page. */
std::unique_ptr<CustomizePadsPage> makePadsEditor (PadsEditorKind kind, const CustomizePadsPage::Links& links);

/** The base of every model's editor: builds the base page with the row's numbers and texts,
    then the row's bank panel, effect page and mixer page. */
class CustomizePadsPageModel : public CustomizePadsPage
{
public:
    CustomizePadsPageModel (const Links& links, PadsEditorKind kind);
    ~CustomizePadsPageModel() override;

    PadsEditorKind getKind() const noexcept { return kind; }

private:
    const PadsEditorKind kind;
};

class CustomizePadsPageHalvex final : public CustomizePadsPageModel
{
public:
    explicit CustomizePadsPageHalvex (const Links& links)
        : CustomizePadsPageModel (links, PadsEditorKind::halvex)
    {
    }
};

class CustomizePadsPageBrisko final : public CustomizePadsPageModel
{
public:
    explicit CustomizePadsPageBrisko (const Links& links)
        : CustomizePadsPageModel (links, PadsEditorKind::brisko)
    {
    }
};

/** The streaming consoles' editors: the presentation mode replaces the pad pages. */
class CustomizePadsPageQuelbyBase : public CustomizePadsPageModel
{
public:
    ~CustomizePadsPageQuelbyBase() override;

    void showSelectedPad() override;
    void selectPad (int padIndex) override;

protected:
    CustomizePadsPageQuelbyBase (const Links& links, PadsEditorKind kind);

private:
    /** The presentation mode changed: nothing stays selected. */
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    bool presenting() const;

    RecordBinding presenterListener;
};

class CustomizePadsPageQuelby final : public CustomizePadsPageQuelbyBase
{
public:
    explicit CustomizePadsPageQuelby (const Links& links)
        : CustomizePadsPageQuelbyBase (links, PadsEditorKind::quelby)
    {
    }
};

class CustomizePadsPageQuelby_Legacy final : public CustomizePadsPageQuelbyBase
{
public:
    explicit CustomizePadsPageQuelby_Legacy (const Links& links)
        : CustomizePadsPageQuelbyBase (links, PadsEditorKind::quelbyLegacy)
    {
    }
};
