#pragma once

// The listen page of the console configuration: what the host hears of a soloed channel,
// at unity before the fader or at the fader level (OUTPUT outputPrefader), shown as an
// illustration of the signal path over two choice cards. A card writes the choice; the page
// follows the console's value only. Message thread only.

#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace TdSyncTypes
{
class Output;
}

class ListenConfig : public juce::Component, private SyncPropertyBase<bool>::Listener
{
public:
    /** A choice card: type 1 pre-fader, 2 after-fader. */
    class PrePostButton : public juce::Button
    {
    public:
        explicit PrePostButton (int type);

        void setSelected (bool shouldBeSelected);
        bool isSelected() const noexcept { return selected; }
        juce::Colour getTextColour() const noexcept { return explanationColour; }
        const juce::String& getExplanation() const noexcept { return explanation; }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        const int type;
        juce::Label title;
        juce::String explanation;
        juce::Rectangle<int> explanationArea;
        juce::Colour explanationColour;
        bool selected = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrePostButton)
    };

    explicit ListenConfig (TdSyncTypes::Output& output);
    ~ListenConfig() override;

    PrePostButton& getCard (int type) { return type == 1 ? *preCard : *postCard; }
    /** True while the illustration shows the pre-fader path. */
    bool showsPreFaderIllustration() const noexcept { return illustrationIsPreFader; }
    const juce::Drawable* getIllustration() const noexcept { return illustration.get(); }
    juce::Rectangle<int> getEmblemArea() const noexcept { return emblemArea; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void prefaderChanged();
    void syncPropertyChanged (SyncPropertyBase<bool>&) override;

    TdSyncTypes::Output& output;
    std::unique_ptr<juce::Drawable> illustration, emblem;
    juce::Rectangle<int> illustrationArea, emblemArea;
    std::unique_ptr<PrePostButton> preCard, postCard;
    bool illustrationIsPreFader = false;
    RecordBinding listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListenConfig)
};
