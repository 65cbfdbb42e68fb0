/*
 * Walks a report descriptor item by item and derives the usage page and report lengths from it.
 * Global items update a running state, and each input or output item adds that state's size times
 * count to the bit total of the current report id. Only after the walk are the totals turned into
 * byte lengths, because items of one report may be spread over the descriptor.
 */
#include "transport/hid/HidReportDescriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
struct GlobalState
{
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// Item data are little-endian: the bytes 0x00 0xFF give 0xFF00. A size of 0 gives 0.
uint32_t readUnsigned (const uint8_t* p, int size)
{
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= (uint32_t)p[i] << (8 * i);
    return v;
}

// Rounds each report up to whole bytes, takes the longest and adds one for the id, even when
// reports are not numbered: 12 bits give 2 + 1 = 3.
uint32_t lengthWithReportId (const std::map<uint32_t, uint64_t>& bitsPerReport)
{
    uint64_t longest = 0;
    for (const auto& [id, bits] : bitsPerReport)
        longest = std::max (longest, (bits + 7) / 8);
    return bitsPerReport.empty() ? 0 : (uint32_t)std::min<uint64_t> (longest + 1, 0xFFFFFFFFu);
}
} // namespace

HidReportDescriptorSummary parseHidReportDescriptor (const uint8_t* data, size_t size)
{
    enum : uint8_t
    {
        mainItem = 0,
        globalItem = 1,
        localItem = 2
    };

    HidReportDescriptorSummary summary;
    GlobalState global;
    std::vector<GlobalState> stack;
    std::map<uint32_t, uint64_t> inputBits, outputBits;
    int depth = 0;
    bool haveTopLevel = false;
    // A four-byte usage before the collection carries its own page in the high half.
    bool haveExtendedUsagePage = false;
    uint32_t extendedUsagePage = 0;

    size_t pos = 0;
    while (pos < size)
    {
        const uint8_t prefix = data[pos];
        if (prefix == 0xFE) // long item: size, tag, data; none of them matter here
        {
            if (pos + 1 >= size)
                break;
            // Skips prefix, size byte, tag byte and data: a size of 5 advances by 8. A position
            // past the end simply ends the loop.
            pos += 3 + data[pos + 1];
            continue;
        }

        // The size code 3 stands for four bytes. For example, prefix 0x75 splits into size 1, type
        // 1 (global) and tag 7, the report size.
        const int itemSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        const uint8_t type = (prefix >> 2) & 3;
        const uint8_t tag = prefix >> 4;
        // Checked before the data are read, so an item cut off at the end is never read past the
        // buffer.
        if (pos + 1 + (size_t)itemSize > size)
            break;
        const uint32_t value = readUnsigned (data + pos + 1, itemSize);
        pos += 1 + (size_t)itemSize;

        if (type == globalItem)
        {
            switch (tag)
            {
            case 0:
                global.usagePage = value;
                break;
            case 7:
                global.reportSize = value;
                break;
            case 8:
                global.reportId = value;
                summary.numberedReports = true;
                break;
            case 9:
                global.reportCount = value;
                break;
            case 10:
                // Push and pop save and restore the whole global state, report id included. A pop
                // without a push is ignored.
                stack.push_back (global);
                break;
            case 11:
                if (!stack.empty())
                {
                    global = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        }
        else if (type == localItem)
        {
            if (tag == 0 && itemSize == 4)
            {
                haveExtendedUsagePage = true;
                // A usage of 0xFF000001 yields page 0xFF00, which takes precedence over the global
                // page for the next collection.
                extendedUsagePage = value >> 16;
            }
        }
        else if (type == mainItem)
        {
            // Widened before multiplying, as both factors may be 32 bits wide. Size 8 and count 64
            // give 512 bits, so a length of 65.
            const uint64_t bits = (uint64_t)global.reportSize * global.reportCount;
            switch (tag)
            {
            case 8:
                inputBits[global.reportId] += bits;
                break;
            case 9:
                outputBits[global.reportId] += bits;
                break;
            case 10:
                // Nested and later collections leave the page as the first one set it.
                if (depth == 0 && !haveTopLevel)
                {
                    haveTopLevel = true;
                    summary.usagePage = (uint16_t)(haveExtendedUsagePage ? extendedUsagePage : global.usagePage);
                }
                ++depth;
                break;
            case 12:
                // A surplus end item must not take depth below 0, or the first collection after it
                // would not count as top-level.
                if (depth > 0)
                    --depth;
                break;
            default:
                break;
            }
            haveExtendedUsagePage = false; // local items last until the next main item
        }
    }

    summary.inputReportLength = lengthWithReportId (inputBits);
    summary.outputReportLength = lengthWithReportId (outputBits);
    return summary;
}
