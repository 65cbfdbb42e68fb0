#pragma once

// The switcher's audio processing overlay: it dims the audio mixer and shows one page of an
// 859 x 431 panel (the master compressor, the master delay, or one source's page with the
// navigation through the sources in mixer order above it). A click outside the panel, its
// close button or the keyboard focus leaving it closes the overlay, except while `keepOpen`
// is held around updates that move the focus themselves.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/NameEditor.h"
#include "ui/switcher/ZantorLookAndFeelWithTitlebar.h"
#include "ui/switcher/audio/ZantorMasterPages.h"
#include "ui/switcher/audio/ZantorSourcePanel.h"
#include "ui/switcher/panels/AudioSourceButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;
class ZantorDialogues;

class ZantorAudioProcessingOverlay;

class ZantorAudioProcessingComponent : public juce::Component, public juce::Button::Listener
{
public:
    enum ModeType : int32_t
    {
        levorantPage = 0,
        delayPage = 1,
        sourcePage = 2,
        none = 3
    };

    using LevorantPanel = zantor_audio::LevorantPanel;
    using DelayPanel = zantor_audio::DelayPanel;
    using SourcePanel = zantor_audio::SourcePanel;

    /** Steps through the followed switcher's enabled sources by position and renames the
        current one. */
    class SourceNavigation : public juce::Component, public juce::Button::Listener
    {
    public:
        SourceNavigation (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, Property_Base<ZantorInfo::AudioSourceType>& source,
                          Property_Base<ZantorInfo::MixType>& selectedMix, Property_Base<bool>& keepOpen);
        ~SourceNavigation() override;

        void buttonClicked (juce::Button*) override;
        void resized() override;

        juce::DrawableButton previousButton{{}, juce::DrawableButton::ImageFitted};
        juce::DrawableButton nextButton{{}, juce::DrawableButton::ImageFitted};
        ZantorAudioSourceButton sourceButton;
        NameEditor nameEditor;

        /** The arrows' colour for a mix: its colour lightened toward white by two sevenths. */
        static juce::Colour arrowColourOf (juce::Colour mixColour);
        juce::Colour getArrowColour() const noexcept { return arrowColour; }

    private:
        void deviceChanged (BaseSessionInfo::UID key);
        void sourceChanged (ZantorInfo::AudioSourceType s);
        void mixChanged (ZantorInfo::MixType mix);
        void updateButtons();
        ZantorInfo* followed();
        int currentSource() const;

        Session& session;
        Property_Base<BaseSessionInfo::UID>& deviceUID;
        Property_Base<ZantorInfo::AudioSourceType>& source;
        Property_Base<ZantorInfo::MixType>& selectedMix;
        Property_Base<bool>& keepOpen;
        juce::Colour arrowColour;
        sigslot::scoped_connection nameConnection, editorConnection;
        RecordBinding deviceBinding;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceNavigation)
    };

    ZantorAudioProcessingComponent (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, Property_Base<ZantorInfo::AudioSourceType>& source,
                                    Property_Base<ZantorInfo::MixType>& selectedMix, Property_Base<ModeType>& mode, Property_Base<bool>& keepOpen,
                                    sigslot::signal<>& closeRequest, ZantorDialogues& dialogues);
    ~ZantorAudioProcessingComponent() override;

    /** The mixer's meter refresh on the open page. */
    void refreshMeters();

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    SourceNavigation& getNavigation() { return *navigation; }
    LevorantPanel& getLevorantPanel() { return *levorantPanel; }
    DelayPanel& getDelayPanel() { return *delayPanel; }
    SourcePanel& getSourcePanel() { return *sourcePanel; }
    juce::Button& getCloseButton() { return *closeButton; }

private:
    void modeChanged (ModeType m);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    Property_Base<ZantorInfo::AudioSourceType>& source;
    Property_Base<ModeType>& mode;
    sigslot::signal<>& closeRequest;
    std::unique_ptr<SourceNavigation> navigation;
    std::unique_ptr<LevorantPanel> levorantPanel;
    std::unique_ptr<DelayPanel> delayPanel;
    std::unique_ptr<SourcePanel> sourcePanel;
    std::unique_ptr<ZANTORCloseButton> closeButton;
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorAudioProcessingComponent)
};

class ZantorAudioProcessingOverlay : public juce::Component
{
public:
    using ModeType = ZantorAudioProcessingComponent::ModeType;

    ZantorAudioProcessingOverlay (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, Property_Base<ZantorInfo::MixType>& selectedMix,
                                  ZantorDialogues& dialogues);
    ~ZantorAudioProcessingOverlay() override;

    Property_Base<ModeType> mode{ZantorAudioProcessingComponent::none};
    /** The source page's source: 27 none, -1 a cleared choice. */
    Property_Base<ZantorInfo::AudioSourceType> source{ZantorInfo::AudioSourceType (27)};
    /** While true, focus changes do not close the overlay. */
    Property_Base<bool> keepOpen{false};
    sigslot::signal<> closeRequest;

    ZantorAudioProcessingComponent& getProcessingComponent() { return *processingComponent; }

    void mouseDown (const juce::MouseEvent&) override;
    void focusOfChildComponentChanged (juce::Component::FocusChangeType) override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    void modeChanged (ModeType m);

    std::unique_ptr<ZantorAudioProcessingComponent> processingComponent;
    sigslot::scoped_connection closeConnection, modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorAudioProcessingOverlay)
};
