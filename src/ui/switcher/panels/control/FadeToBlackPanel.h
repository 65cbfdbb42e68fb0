#pragma once

// The fade-to-black item of the scene builder's control panel: whether the switcher's FTB
// button works, bound both ways to the switcher's "FtbEnable", with a note on what turning
// it off means. Shown and bound only while the host sets `active`; while active it follows
// the device key the host links into `deviceKey`.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FillComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/TextToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class FadeToBlackPanel : public juce::Component
{
public:
    explicit FadeToBlackPanel (Session& session);
    ~FadeToBlackPanel() override;

    /** Set by the host: shown and bound exactly while true. */
    Property_Base<bool> active{false};
    /** The switcher whose FTB button is set; the host links its own key into it. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};

    TextToggle& getToggle() { return toggle; }
    const juce::Label& getLabel() const { return label; }
    const FillComponent& getDivider() const { return divider; }
    const juce::Drawable* getIcon() const { return icon.get(); }

    /** The note below the switch. */
    static juce::String noteText();

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void setActive (bool on);
    void bindDevice (BaseSessionInfo::UID key);

    Session& session;
    juce::Label label;
    FillComponent divider{juce::Colour (0xff6c6c6c)};
    TextToggle toggle{TextToggle::switchRow};
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection activeConnection;
    RecordBinding deviceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FadeToBlackPanel)
};
