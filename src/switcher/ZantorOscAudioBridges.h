#pragma once

// The outgoing half of the switcher's audio mixer: one bridge per member the switcher
// knows, each sending one OSC message at once for every real change of its member. The name
// tables hold the audio vocabulary (family prefixes aside) for both directions.
//
// Threads: message thread only. The bridges hold the model's members and the connection
// without owning them; the remote control owns all three and destroys the sets first.

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorOscBridgeSet.h"
#include "switcher/ZantorOscSendHold.h"
#include "transport/osc/TcpConnection.h"

#include <juce_osc/juce_osc.h>

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

/** Owns one bridge of any type. */
struct ZantorOscOwnedBridge
{
    virtual ~ZantorOscOwnedBridge() = default;
};

/** One bridge of type B, owned through the common base. */
template <typename B>
struct ZantorOscOwned final : ZantorOscOwnedBridge
{
    template <typename... Args>
    explicit ZantorOscOwned (Args&&... args)
        : bridge (std::forward<Args> (args)...)
    {
    }
    B bridge;
};

/** A list of bridges owned together. */
using ZantorOscBridgeList = std::vector<std::unique_ptr<ZantorOscOwnedBridge>>;

/** A parameter key's word in an address. */
using ZantorOscNameTable = std::map<int, juce::String>;

/** Appends "/<index + 1>/" to an address. */
juce::String appendIndexSegment (const juce::String& address, int index);

class ZantorOscAudioBridges : public ZantorOscBridgeSet
{
public:
    using Sources = std::array<ZantorInfo::AudioSource, ZantorInfo::numAudioSources>;

    /** The bridges of one source. */
    struct SourceBridges
    {
        ZantorOscBridgeList fields;
        ZantorOscBridgeList processing;
        std::array<ZantorOscBridgeList, ZantorInfo::numMixSends> sends;
        ZantorOscBridgeList wireless;
        ZantorOscBridgeList usbHosting;
    };

    /** Fills the tables and binds every source, then the master compressor and delay;
        sends nothing. Sends are dropped while `hold` is held. */
    ZantorOscAudioBridges (Sources& sources, ZantorInfo::CompressorBlock& masterComp, ZantorInfo::MasterDelay& masterDelay,
                           Osc::TcpConnection& connection, ZantorOscSendHold& hold);
    ~ZantorOscAudioBridges() override;

    juce::OSCMessage audioSourceMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage wirelessAudioSourceMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage usbHostingAudioSourceMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage dspMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage hpfMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage deesserMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage eqMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage gateMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage compMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage sonvarMessage (int k, int key, const juce::var& value) const;
    juce::OSCMessage panMessage (int k, int key, const juce::var& value) const;
    /** Mix index first, then the source index. */
    juce::OSCMessage submixMessage (int j, int k, int key, const juce::var& value) const;
    juce::OSCMessage masterCompMessage (int key, const juce::var& value) const;
    juce::OSCMessage masterDelayMessage (int key, const juce::var& value) const;

    /** Returns the number of bridges held (for diagnostics and benchmarks). */
    size_t countBridges() const;

    ZantorOscNameTable audioSourceNames, wirelessAudioSourceNames, usbHostingAudioSourceNames, dspNames, hpfNames, deesserNames, eqNames,
        gateNames, compNames, sonvarNames, panNames, submixNames, submixParameterNames, delayNames;

private:
    juce::OSCMessage makeAudioProcessingMessage (int k, int key, const char* block, const ZantorOscNameTable& table, const juce::var& value) const;
    juce::OSCMessage makeMasterAudioProcessingMessage (int key, const char* block, const ZantorOscNameTable& table, const juce::var& value) const;
    void fillTables();
    void bindSource (int k, ZantorInfo::AudioSource& source, SourceBridges& into);
    void send (const juce::OSCMessage& message);

    /** Binds a property: each change is wrapped as a var and built into a message. */
    template <typename T, typename Build>
    void bind (ZantorOscBridgeList& into, Property_Base<T>& property, Build build);

    Osc::TcpConnection& connection;
    ZantorOscSendHold& sendHold;
    std::array<SourceBridges, ZantorInfo::numAudioSources> sourceBridges;
    ZantorOscBridgeList masterCompBridges;
    ZantorOscBridgeList masterDelayBridges;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscAudioBridges)
};

class ZantorOscAudioSettingsBridges : public ZantorOscBridgeSet
{
public:
    /** Fills the table and binds the scalars, output-mix entries 1 to 11 and every mask
        entry; sends nothing. Sends are dropped while `hold` is held. */
    ZantorOscAudioSettingsBridges (ZantorInfo::AudioSettings& settings, Osc::TcpConnection& connection, ZantorOscSendHold& hold);
    ~ZantorOscAudioSettingsBridges() override;

    juce::OSCMessage settingMessage (int key, const juce::var& value) const;
    /** Entry number a (from 1), then the selection b. */
    juce::OSCMessage outputMixSelectionMessage (int a, int b) const;
    /** Entry index b (from 0), then the mask's low and high 32 bits. */
    juce::OSCMessage maskMessage (int key, int b, uint64_t mask) const;

    /** Returns the number of bridges held. */
    size_t countBridges() const { return bridges.size(); }

    ZantorOscNameTable audioSettingNames;

private:
    void send (const juce::OSCMessage& message);

    Osc::TcpConnection& connection;
    ZantorOscSendHold& sendHold;
    ZantorOscBridgeList bridges;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscAudioSettingsBridges)
};
