#pragma once

// The switcher's audio mixer over OSC: one bridge per member the switcher knows, each
// sending one OSC message at once for every real change of its member, and storing what the
// switcher reports without sending it back. The name tables hold the audio vocabulary
// (family prefixes aside) for both directions: a received word is looked up in the very
// table its sender writes from.
//
// Threads: message thread only. The bridges hold the model's members and the connection
// without owning them; the remote control owns all three and destroys the sets first.

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorOscBridgeSet.h"
#include "switcher/ZantorOscSendHold.h"
#include "transport/osc/TcpConnection.h"

#include <juce_osc/juce_osc.h>

#include <array>
#include <functional>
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

/** Returns the key of the first entry (in key order) whose word is `word`; -1 when none is. */
int keyOfWord (const ZantorOscNameTable& table, const juce::String& word);

/** Stores the value found at argument position `at` of a received message through a bridge. */
using ZantorOscReceiver = std::function<void (const juce::OSCMessage&, int at)>;
/** The receivers of one table's keys. */
using ZantorOscReceivers = std::map<int, ZantorOscReceiver>;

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
        ZantorOscReceivers fieldReceivers, wirelessReceivers, usbHostingReceivers;
        /** By the block's table. */
        std::map<const ZantorOscNameTable*, ZantorOscReceivers> processingReceivers;
        std::array<ZantorOscReceivers, ZantorInfo::numMixSends> sendReceivers;
    };

    /** Fills the tables and binds every source, then the master compressor and delay;
        sends nothing. Sends are dropped while `hold` is held. */
    ZantorOscAudioBridges (Sources& sources, ZantorInfo::CompressorBlock& masterComp, ZantorInfo::MasterDelay& masterDelay,
                           Osc::TcpConnection& connection, ZantorOscSendHold& hold);
    ~ZantorOscAudioBridges() override;

    /** Stores a received "/audioSource", "/wirelessAudioSource", "/usbHostingAudioSource",
        "/audioProcessing", "/submix" or "/masterAudioProcessing" message (whole or path
        form) through its bridge; nothing is sent back. False for another address or an
        unknown word, and for wireless or USB-hosting fields of a source without them; a
        known word for a source outside 0 to 26 changes nothing and gives true. */
    bool handleMessage (const juce::String& address, const juce::OSCMessage& message) override;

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

    /** The processing blocks in the order a received block word is matched. */
    std::vector<std::pair<juce::String, const ZantorOscNameTable*>> processingBlocks;

private:
    enum class Family
    {
        source,
        wireless,
        usbHosting
    };
    bool receiveSourceField (Family family, int k, const juce::String& word, const juce::OSCMessage& message, int at);
    bool receiveProcessing (int k, const juce::String& block, const juce::String& word, const juce::OSCMessage& message, int at);
    bool receiveSend (const juce::String& mix, int k, const juce::String& word, const juce::OSCMessage& message, int at);
    bool receiveMaster (const juce::String& block, const juce::String& word, const juce::OSCMessage& message, int at);

    juce::OSCMessage makeAudioProcessingMessage (int k, int key, const char* block, const ZantorOscNameTable& table, const juce::var& value) const;
    juce::OSCMessage makeMasterAudioProcessingMessage (int key, const char* block, const ZantorOscNameTable& table, const juce::var& value) const;
    void fillTables();
    void bindSource (int k, ZantorInfo::AudioSource& source, SourceBridges& into);
    void send (const juce::OSCMessage& message);

    /** Binds a property: each change is wrapped as a var and built into a message; a
        received value for `key` goes to `receivers`. */
    template <typename T, typename Build>
    void bind (ZantorOscBridgeList& into, ZantorOscReceivers& receivers, int key, Property_Base<T>& property, Build build);

    Osc::TcpConnection& connection;
    ZantorOscSendHold& sendHold;
    std::array<SourceBridges, ZantorInfo::numAudioSources> sourceBridges;
    ZantorOscBridgeList masterCompBridges;
    ZantorOscBridgeList masterDelayBridges;
    ZantorOscReceivers masterCompReceivers, masterDelayReceivers;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscAudioBridges)
};

class ZantorOscAudioSettingsBridges : public ZantorOscBridgeSet
{
public:
    /** Fills the table and binds the scalars, output-mix entries 1 to 11 and every mask
        entry; sends nothing. Sends are dropped while `hold` is held. */
    ZantorOscAudioSettingsBridges (ZantorInfo::AudioSettings& settings, Osc::TcpConnection& connection, ZantorOscSendHold& hold);
    ~ZantorOscAudioSettingsBridges() override;

    /** Stores a received "/audio_settings" (key as its first string) or "/audio_settings/<key>"
        message; false for another address or an unknown key. */
    bool handleMessage (const juce::String& address, const juce::OSCMessage& message) override;
    /** Applies one received key with its value from argument position `at`; false for an
        unknown key. Numbers outside their ranges are clamped, nothing is sent back. */
    bool handleField (const juce::String& key, const juce::OSCMessage& message, int at);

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
    /** The single settings by key (an int value; booleans as not 0). */
    std::map<int, std::function<void (int)>> settingReceivers;
    std::vector<std::function<void (int)>> outputMixReceivers;
    /** The mask lists' entries by key. */
    std::map<int, std::vector<std::function<void (uint64_t)>>> maskReceivers;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscAudioSettingsBridges)
};
