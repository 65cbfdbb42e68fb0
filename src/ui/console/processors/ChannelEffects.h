#pragma once

// The channel configuration's effects panel: the channel's echo and reverb editors on top of
// each other, at most one shown as the configuration's effect choice asks, and a Done button
// that closes the choice. Its host owns the channel index and the choice and hands both
// over; it sets the choice to `echoEffect` or `reverbEffect` and the panel's Done sets it to
// `noEffect`.
// Message thread only.

#include "ui/console/channel/ChannelViewTypes.h"
#include "ui/console/processors/EchoEditor.h"
#include "ui/console/processors/ReverbEditor.h"


class ChannelEffects final : public juce::Component
{
public:
    /** "Done" on a dark rounded face, a faint white veil while held. */
    class DoneButton final : public juce::Button
    {
    public:
        DoneButton();
        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Label caption;
    };

    /** The editors' height at most; the Done button is centred in the strip below. */
    static constexpr int editorHeight = 244;

    /** None of the references is owned; all outlive the panel. Both editors stay hidden
        until `effectType` first changes. */
    ChannelEffects (SyncTree& tree, Property_Base<int>& channelIndex, Property_Base<ChannelFXTypes>& effectType);
    ~ChannelEffects() override;

    /** Shows the echo for `echo`, the reverb for `reverb`, neither otherwise; nothing while no channel is chosen. */
    void showEffect (ChannelFXTypes type);

    void resized() override;

    ChannelEcho& getEcho() noexcept { return echo; }
    ChannelReverb& getReverb() noexcept { return reverb; }
    DoneButton& getDoneButton() noexcept { return done; }

private:
    Property_Base<int>& channelIndex;
    ChannelEcho echo;
    ChannelReverb reverb;
    DoneButton done;
    sigslot::scoped_connection typeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelEffects)
};
