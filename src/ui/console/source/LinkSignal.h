#pragma once

// The radio link mark shared by the microphone selector's wireless tile and the streaming
// console's source icon: a signal mark by strength quarter, a dimmed full mark while no
// transmitter is linked, and a blink of the full mark while the console pairs. The owner
// is the timer that drives the blink and repaints after each step. Message thread only.

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncEnums.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/source/InputRecord.h"
#include "ui/console/source/SourceSetupPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Returns the first of the console's transmitters that is connected and reports this
    serial (compared exactly); null for none. */
inline TdSyncTypes::RadioTransmitter* findConnectedTransmitter (const TdSyncTypes::Radio& radio, const juce::String& serial)
{
    for (auto& transmitter : radio.transmitters)
        if (transmitter->txConnected.get() && transmitter->txDeviceSN.get() == serial)
            return transmitter.get();

    return nullptr;
}

/** What the wireless pictures show of a linked transmitter: nothing without one. */
struct TransmitterMarks
{
    bool connected = false;
    float battery = 0.0f;
    float signal = 0.0f;
    bool recording = false;
    bool remoteMuted = false;

    /** Returns the marks of a transmitter (null: none linked); battery and signal as 0 to 1. */
    static TransmitterMarks of (const TdSyncTypes::RadioTransmitter* transmitter)
    {
        if (transmitter == nullptr)
            return {};

        return {true, (float)transmitter->txBatteryLevel.get() / 100.0f, (float)transmitter->txSignalQuality.get() / 100.0f,
                transmitter->txRecord.get(), transmitter->txRemoteMute.get()};
    }
};

/** The records of the channel a wireless picture follows, and the picture's registrations
    on them and on the radio: pairing, and each transmitter's link, model, signal, battery,
    remote mute and (where asked) recording. Rebinding or destruction leaves nothing behind. */
class LinkWatch
{
public:
    LinkWatch (SyncPropertyBase<bool>::Listener& flagListener, SyncPropertyBase<juce::String>::Listener& textListener,
               SyncPropertyBase<WirelessMicrophoneType>::Listener& modelListener, SyncPropertyBase<int>::Listener& numberListener)
        : flags (flagListener)
        , texts (textListener)
        , models (modelListener)
        , numbers (numberListener)
    {
    }

    ~LinkWatch() { clear(); }

    /** Follows a channel: its record, its source's (none without a source) and the radio. */
    void bind (SyncTree& tree, int channelIndex, TdSyncTypes::Radio& radio, bool watchRecording)
    {
        clear();
        channel = std::make_shared<TdSyncTypes::Channel> (tree, channelIndex);
        source = makeInputRecord (tree, (int)channel->channelInputSource.get());
        registrations.listen (radio.radioPair, numbers);
        registrations.listen (radio.radioPaired, numbers);

        for (auto& transmitter : radio.transmitters)
        {
            registrations.listen (transmitter->txConnected, flags);
            registrations.listen (transmitter->txRemoteMute, flags);
            registrations.listen (transmitter->txDeviceSN, texts);
            registrations.listen (transmitter->txDeviceType, models);
            registrations.listen (transmitter->txSignalQuality, numbers);
            registrations.listen (transmitter->txBatteryLevel, numbers);

            if (watchRecording)
                registrations.listen (transmitter->txRecord, flags);
        }

        if (source != nullptr)
            registrations.listen (source->inputWirelessSN, texts);
    }

    /** Leaves every registration and releases the records. */
    void clear()
    {
        registrations.clear();
        source.reset();
        channel.reset();
    }

    std::shared_ptr<TdSyncTypes::Channel> channel;
    std::shared_ptr<TdSyncTypes::InputSource> source;

private:
    SyncPropertyBase<bool>::Listener& flags;
    SyncPropertyBase<juce::String>::Listener& texts;
    SyncPropertyBase<WirelessMicrophoneType>::Listener& models;
    SyncPropertyBase<int>::Listener& numbers;
    RecordBinding registrations;
};

class LinkSignal
{
public:
    /** The blink's period. */
    static constexpr int blinkIntervalMs = 125;

    LinkSignal()
    {
        for (int i = 0; i < (int)marks.size(); ++i)
            marks[(size_t)i] = source_setup_pictures::makeSignalMark (i);
    }

    /** Returns the mark for a quality from 0 to 1: 0 to 3 by quarter. */
    static int markFor (float quality) noexcept
    {
        if (quality < 0.25f)
            return 0;
        if (quality < 0.5f)
            return 1;
        if (quality < 0.75f)
            return 2;
        return 3;
    }

    /** Returns the share of the signal area's height cut from its top for a quality. */
    static float topCutFor (float quality) noexcept
    {
        if (quality < 0.25f)
            return 0.75f;
        if (quality < 0.5f)
            return 0.5f;
        if (quality < 0.75f)
            return 0.25f;
        return 0.0f;
    }

    /** Picks the mark shown while connected: none at 0. */
    void pickSignal (float quality)
    {
        signalMark = quality == 0.0f ? nullptr : marks[(size_t)markFor (quality)].get();
    }

    /** Pairing blinks the full mark (one step at once); unlinked shows it dimmed; a linked
        transmitter shows no overlay. */
    void updateBlink (bool connected, bool pairing, juce::Timer& timer)
    {
        overlay = marks.back().get();

        if (pairing)
        {
            opacity = 0.0f;
            timer.startTimer (blinkIntervalMs);
            step();
            return;
        }

        timer.stopTimer();

        if (connected)
            overlay = nullptr;
        else
            opacity = 0.5f;
    }

    /** One blink step: 0.25 brighter, back to 0 on reaching 1. */
    void step() noexcept
    {
        opacity += 0.25f;

        if (opacity >= 1.0f)
            opacity = 0.0f;
    }

    /** Draws the mark (while connected) and the overlay fitted in the signal area. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, bool connected) const
    {
        if (connected && signalMark != nullptr)
            signalMark->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);

        if (overlay != nullptr)
            overlay->drawWithin (g, area, juce::RectanglePlacement::centred, opacity);
    }

    /** Draws the recording mark: a red disc with a black disc 6 px inside it. */
    static void drawRecordingRing (juce::Graphics& g, juce::Rectangle<float> area)
    {
        g.setColour (juce::Colour (0xffff0000u));
        g.fillEllipse (area);
        g.setColour (juce::Colour (0xff000000u));
        g.fillEllipse (area.reduced (juce::jmin (6.0f, area.getWidth() / 2.0f), juce::jmin (6.0f, area.getHeight() / 2.0f)));
    }

    /** Returns the mark shown while connected (null for none). */
    const juce::Drawable* getSignalMark() const noexcept { return signalMark; }
    /** Returns the overlay (null for none). */
    const juce::Drawable* getOverlay() const noexcept { return overlay; }
    /** Returns the overlay's opacity. */
    float getOverlayOpacity() const noexcept { return opacity; }
    /** Returns the mark of a step 0 to 3. */
    const juce::Drawable* getMark (int step) const { return marks[(size_t)juce::jlimit (0, 3, step)].get(); }

private:
    std::array<std::unique_ptr<juce::Drawable>, 4> marks;
    const juce::Drawable* signalMark = nullptr;
    const juce::Drawable* overlay = nullptr;
    float opacity = 0.0f;
};
