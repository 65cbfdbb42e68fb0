#pragma once

// The current show's logo: the picture the switcher keeps in its show's "logos" folder,
// named by the model's `logoFile`, drawn scaled to fit, or a placeholder while there is
// none. The show button shows one as its thumbnail, the show page one in its logo column.
// Every view of one switcher shows that switcher's one shared logo (ZantorSharedLogo),
// which fetches and decodes it once for all of them.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/settings/ZantorSharedLogo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class ZantorLogo : public juce::Component, public juce::SettableTooltipClient
{
public:
    using UID = BaseSessionInfo::UID;

    /** Binds at the next change of `deviceUID`, never here. */
    ZantorLogo (Session& session, Property_Base<UID>& deviceUID);
    ~ZantorLogo() override;

    /** The switcher lacks the named logo: its fetch failed. */
    sigslot::signal<> missingLogo;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Follows the shared logo of the switcher of the key. */
    void deviceChanged (UID key);
    /** Shows the shared logo's picture, or the placeholder. */
    void refreshImage();

    const juce::String& getLogoName() const noexcept { return shared != nullptr ? shared->getLogoName() : noName; }
    bool isDownloadPending() const noexcept { return shared != nullptr && shared->isDownloadPending(); }
    /** The local copy of the shown name; none while the name is empty or not plain. */
    const juce::File& getLocalCopy() const noexcept { return shared != nullptr ? shared->getLocalCopy() : noFile; }
    juce::ImageComponent& getImageComponent() noexcept { return imageComponent; }
    /** Why the switcher's files cannot be reached (a refused host key), shown in place of the
        logo; empty while they can. */
    const juce::String& getProblemText() const noexcept { return problem; }

    static bool isPlainLogoName (const juce::String& name) { return ZantorSharedLogo::isPlainLogoName (name); }
    static juce::File copiesFolder() { return ZantorSharedLogo::copiesFolder(); }

private:
    void showProblem (const juce::String& text);

    Session& session;
    Property_Base<UID>& deviceUID;
    juce::String problem;
    juce::ImageComponent imageComponent;
    std::unique_ptr<juce::Drawable> placeholder;
    std::shared_ptr<ZantorSharedLogo> shared;
    const juce::String noName;
    const juce::File noFile;
    RecordBinding deviceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorLogo)
};
