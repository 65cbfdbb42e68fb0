#include "core/DeviceClasses.h"
#include "core/wireless/Pellan2FactoryResetter.h"

#include <initializer_list>
#include <map>

namespace
{
constexpr uint8_t ff = 0xFF;

// A parameter write of report 9: the given bytes, then zeros up to the length.
ResetCommand param (std::initializer_list<uint8_t> bytes, uint8_t length = 27)
{
    ResetCommand c;
    c.reportId = 9;
    c.length = length;
    size_t i = 0;
    for (auto b : bytes)
        c.data[i++] = b;
    c.expectsReply = true;
    return c;
}

// A parameter write whose value is 24 bytes 0xFF.
ResetCommand paramAllOnes (uint8_t id)
{
    auto c = param ({id, 0});
    for (size_t i = 2; i < 26; ++i)
        c.data[i] = ff;
    return c;
}

// Gain preset 0 as the default: value 6 and a five-character name.
ResetCommand defaultPreset (const char* name)
{
    auto c = param ({0x08, 0x00, 0x00, 0x06});
    for (size_t i = 0; i < 5; ++i)
        c.data[4 + i] = (uint8_t)name[i];
    return c;
}

void addEmptyPresets (std::vector<ResetCommand>& list)
{
    for (uint8_t n = 1; n <= 9; ++n)
        list.push_back (param ({0x08, 0x00, n, ff}));
}

ResetCommand command (std::initializer_list<uint8_t> bytes, bool expectsReply)
{
    ResetCommand c;
    c.reportId = 1;
    c.length = 8;
    size_t i = 0;
    for (auto b : bytes)
        c.data[i++] = b;
    c.expectsReply = expectsReply;
    return c;
}

std::vector<ResetCommand> varnelReceiver (bool withLastTwo)
{
    std::vector<ResetCommand> l{paramAllOnes (0x03), param ({0x04, 0, 0x01}), param ({0x07}), param ({0x06, 0, 0x01}),
                                param ({0x05, 0, 0x01, 0x06}), defaultPreset ("VELK ")};
    addEmptyPresets (l);
    for (auto c : {param ({0x15, 0, 0x16}), param ({0x15}), param ({0x0A}), param ({0x25}), param ({0x24, 0, 0x01}), param ({0x13})})
        l.push_back (c);
    if (withLastTwo)
    {
        l.push_back (param ({0x28}));
        l.push_back (param ({0x27}));
    }
    l.push_back (command ({0x52}, false));
    return l;
}

std::map<uint32_t, std::vector<ResetCommand>> buildLists()
{
    using namespace DeviceClass;
    std::map<uint32_t, std::vector<ResetCommand>> lists;

    {
        std::vector<ResetCommand> l{paramAllOnes (0x03), param ({0x04, 0, 0x01}), param ({0x05, 0, 0x01, 0x06}), defaultPreset ("PELL2")};
        addEmptyPresets (l);
        for (auto c : {param ({0x06}), param ({0x07}), param ({0x0A}), command ({0x52}, false)})
            l.push_back (c);
        lists[pellan2Rx] = l;
    }
    lists[pellan2Tx] = {paramAllOnes (0x03), param ({0x04}), param ({0x05}), param ({0x06, 0, 0x01}), param ({0x08, 0, 0x01}),
                        param ({0x0A, 0, 0x01}), paramAllOnes (0x0B), param ({0x0C, 0, 0xDF}), param ({0x0F}), param ({0x0D}),
                        param ({0x0E, 0, 0x01}), command ({0x4A, 0x01}, true)};
    {
        std::vector<ResetCommand> l{paramAllOnes (0x03), param ({0x05}), defaultPreset ("PELL2")};
        addEmptyPresets (l);
        for (auto c : {param ({0x06}), param ({0x11, 0, 0xDF}), param ({0x15}), param ({0x12}), param ({0x06, 0, 0x01}), param ({0x14})})
            l.push_back (c);
        lists[ostrelRx] = l;
    }
    lists[ostrelTx] = {paramAllOnes (0x03), paramAllOnes (0x0B), param ({0x0C, 0, 0xDF}), param ({0x15})};
    lists[varnelRx] = varnelReceiver (true);
    lists[pellan3Rx] = varnelReceiver (false);
    lists[varnelTx] = {paramAllOnes (0x03), param ({0x04, 0, 0x01}), param ({0x08, 0, 0x01}), param ({0x0A}), paramAllOnes (0x0B),
                       param ({0x0C, 0, 0xDF}), param ({0x23, 0, 0x01}), param ({0x25}), param ({0x13, 0, 0x01}), param ({0x0D}),
                       param ({0x15, 0, 0x16}), param ({0x15}), command ({0x4A, 0x01}, true)};
    lists[pellan3Tx] = lists[varnelTx];
    lists[dolvar] = {paramAllOnes (0x03), param ({0x25}), param ({0x0A}), param ({0x04}), paramAllOnes (0x0B), param ({0x0C, 0, 0xDF}),
                     param ({0x15, 0, 0x16}), param ({0x15}), param ({0x13, 0, 0x01}), param ({0x0D}), param ({0x23, 0, 0x01}),
                     command ({0x4A, 0x01}, true)};
    lists[lumeoRx] = {param ({0x33, 0x01}, 37), param ({0x33, 0x02}, 37), param ({0x33}, 37), param ({0x3E, 0, 0x0E}, 37),
                      param ({0x14, 0, 0x01}, 37), command ({0x52}, false)};
    lists[galvoRx] = {command ({0x52}, false)};
    lists[galvoTx] = lists[galvoRx];
    return lists;
}
} // namespace

const std::vector<ResetCommand>& resetCommandsForClass (uint32_t deviceClass)
{
    static const auto lists = buildLists();
    static const std::vector<ResetCommand> none;
    const auto it = lists.find (deviceClass);
    return it != lists.end() ? it->second : none;
}
