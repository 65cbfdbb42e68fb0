#include "update/IntelHexFile.h"

#include "TempDirectory.h"
#include "emulators/LocalPeer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
/** One record line with its checksum: ":" count, offset, type, data, checksum. */
std::string hexRecord (uint8_t type, uint16_t offset, std::vector<uint8_t> data)
{
    std::vector<uint8_t> bytes{(uint8_t)data.size(), (uint8_t)(offset >> 8), (uint8_t)offset, type};
    bytes.insert (bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (auto b : bytes)
        sum += b;
    bytes.push_back ((uint8_t)(0x100 - (sum & 0xFF)));
    std::string line = ":";
    for (auto b : bytes)
        line += juce::String::formatted ("%02X", b).toStdString();
    return line;
}

IntelHexFile readHex (const std::string& text)
{
    IntelHexFile file;
    std::istringstream in (text);
    in >> file;
    return file;
}

/** Runs objcopy on a binary and returns the HEX text it writes. */
std::string objcopyHex (const juce::File& folder, const juce::MemoryBlock& binary, const juce::StringArray& extraArgs)
{
    const auto in = folder.getChildFile ("image.bin");
    const auto out = folder.getChildFile ("image.hex");
    in.replaceWithData (binary.getData(), binary.getSize());
    juce::StringArray args{"objcopy", "-I", "binary", "-O", "ihex"};
    args.addArray (extraArgs);
    args.add (in.getFullPathName());
    args.add (out.getFullPathName());
    juce::ChildProcess process;
    if (!process.start (args) || !process.waitForProcessToFinish (20000) || process.getExitCode() != 0)
        return {};
    return out.loadFileAsString().toStdString();
}
} // namespace

TEST (IntelHexFile, ObjcopyImagesReadBackExactly)
{
    if (!emulators::LocalPeer::isAvailable ("objcopy"))
        GTEST_SKIP() << "objcopy (binutils) is not installed";

    testing_support::TempDirectory folder{"corvane-intel-hex"};
    juce::MemoryBlock binary (64 * 1024);
    juce::Random random (42);
    random.fillBitsRandomly (binary.getData(), binary.getSize());

    struct Case
    {
        uint32_t base;
        juce::StringArray args;
        std::optional<uint32_t> start;
    };
    const Case cases[] = {
        {0, {}, std::nullopt},
        {0x12340, {"--change-addresses", "0x12340"}, std::nullopt},
        {0x08000000, {"--change-addresses", "0x08000000"}, std::nullopt},
        {0x08000000, {"--set-start", "0x189", "--change-addresses", "0x08000000"}, 0x08000189u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((juce::int64)c.base) + " " + c.args.joinIntoString (" "));
        const auto text = objcopyHex (folder.dir, binary, c.args);
        ASSERT_FALSE (text.empty());
        ASSERT_NE (text.find ("\r\n"), std::string::npos) << "objcopy writes CRLF line ends";

        const auto file = readHex (text);
        EXPECT_EQ (file.errors, juce::StringArray());
        EXPECT_EQ (file.warnings, juce::StringArray());
        EXPECT_TRUE (file.endOfFileFound);
        ASSERT_EQ (file.segments().size(), 1u) << "one contiguous run, not a node per byte";
        EXPECT_EQ (file.segments().begin()->first, c.base);
        const auto& bytes = file.segments().begin()->second;
        ASSERT_EQ (bytes.size(), binary.getSize());
        EXPECT_EQ (std::memcmp (bytes.data(), binary.getData(), bytes.size()), 0);
        EXPECT_EQ (file.size(), binary.getSize());
        EXPECT_EQ (file.byteAt (c.base + 1000), static_cast<const uint8_t*> (binary.getData())[1000]);
        EXPECT_FALSE (file.byteAt (c.base + 65536).has_value());
        if (c.start)
        {
            EXPECT_TRUE (file.startLinearFound);
            EXPECT_EQ (file.startLinearAddress, *c.start);
        }

        // The map interface walks every byte in address order.
        size_t walked = 0;
        uint32_t expectedAddress = c.base;
        for (auto it = file.begin(); it != file.end(); ++it, ++walked, ++expectedAddress)
            if (it->first != expectedAddress)
                break;
        EXPECT_EQ (walked, binary.getSize());
    }
}

TEST (IntelHexFile, EveryErrorAndWarningText)
{
    const auto data = hexRecord (0, 0x0000, {0x11, 0x22, 0x33, 0x44});
    const auto eof = hexRecord (1, 0, {});
    auto corrupt = [] (std::string line, size_t at, char c)
    {
        line[at] = c;
        return line;
    };

    struct Case
    {
        const char* name;
        std::string text;
        juce::StringArray errors;
        juce::StringArray warnings;
    };
    const Case cases[] = {
        {"no ':' in the first line", data.substr (1) + "\n" + eof + "\n", {"1 Error: Intel HEX File decode aborted; ':' missing in first line."}, {"1 Warning: Line without record mark ':' found @ line 1"}},
        {"no ':' later", data + "\n" + hexRecord (0, 4, {0x55}).substr (1) + "\n", {}, {"1 Warning: Line without record mark ':' found @ line 2"}},
        {"an odd character", data + "0\n", {"1 Error: Odd number of characters in line 1"}, {}},
        {"a wrong checksum", corrupt (data, 9, '0'), {"1 Error: Checksum error @ line 1; calculated 0x" + juce::String::formatted ("%02X", (0x04 + 0x01 + 0x22 + 0x33 + 0x44) & 0xFF) + " expected 0x" + juce::String (data.substr (data.size() - 2))}, {}},
        {"a second end of file", eof + "\n" + eof + "\n", {"1 Error: Additional End Of File record @ line 2 found."}, {}},
        {"a short segment address", hexRecord (2, 0, {0x12}), {"1 Error: Extended Segment Address @ line 1 not 2 bytes as required."}, {}},
        {"a short linear address", hexRecord (4, 0, {0x12, 0x34, 0x56}), {"1 Error: Extended Linear Address @ line 1 not 2 bytes as required."}, {}},
        {"start segment twice", hexRecord (3, 0, {0, 1, 0, 2}) + "\n" + hexRecord (3, 0, {0, 1, 0, 2}), {"1 Error: Start Segment Address record appears again @ line 2; repeated record ignored."}, {}},
        {"start segment after linear", hexRecord (5, 0, {0, 1, 0, 2}) + "\n" + hexRecord (3, 0, {0, 1, 0, 2}), {"1 Error: Start Segment Address record found @ line 2 but Start Linear Address already exists."}, {}},
        {"a short start segment", hexRecord (3, 0, {0, 1}), {"1 Error: Start Segment Address @ line 1 not 4 bytes as required."}, {}},
        {"start linear twice", hexRecord (5, 0, {0, 1, 0, 2}) + "\n" + hexRecord (5, 0, {0, 1, 0, 2}), {"1 Error: Start Linear Address record appears again @ line 2; repeated record ignored."}, {}},
        {"start linear after segment", hexRecord (3, 0, {0, 1, 0, 2}) + "\n" + hexRecord (5, 0, {0, 1, 0, 2}), {"1 Error: Start Linear Address record found @ line 2 but Start Segment Address already exists."}, {}},
        {"a short start linear", hexRecord (5, 0, {0, 1}), {"1 Error: Start Linear Address @ line 1 not 4 bytes as required."}, {}},
        {"an unknown record", hexRecord (6, 0, {1}), {"1 Error: Unknown Intel HEX record @ line 1"}, {}},
        {"the same byte twice", data + "\n" + hexRecord (0, 1, {0x22}), {}, {"1 Warning: Location 0x00000001 already contains data 0x22"}},
        {"another byte at a written address", data + "\n" + hexRecord (0, 1, {0x99}), {"1 Error: Couldn't add 0x99 @ 0x00000001; already contains 0x22"}, {}},
        {"a character that is not hexadecimal", ":01000000G0EF", {"1 Error: Can't convert byte 0xG0 @ 0x00000000 to hex.", "2 Error: Checksum error @ line 1; calculated 0x01 expected 0xEF"}, {}},
        {"a record shorter than its header", ":0100", {"1 Error: Record too short @ line 1"}, {}},
        {"a byte count beyond the line", ":10000000AA45", {"1 Error: Record too short @ line 1"}, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = readHex (c.text);
        EXPECT_EQ (file.errors, c.errors);
        EXPECT_EQ (file.warnings, c.warnings);
        EXPECT_EQ (file.errorCount, (uint32_t)c.errors.size());
        EXPECT_EQ (file.warningCount, (uint32_t)c.warnings.size());
    }

    // Reading hands the converter pairs only; its own guard against any other length.
    IntelHexFile file;
    file.currentAddress = 0x00012345;
    EXPECT_EQ (hexPairToByte (file, "ABC"), 0);
    EXPECT_EQ (hexPairToByte (file, "F"), 0);
    EXPECT_EQ (file.errors, juce::StringArray ({"1 Error: ABC @ 0x00012345 isn't an 8-bit value.", "2 Error: F @ 0x00012345 isn't an 8-bit value."}));
    EXPECT_EQ (hexPairToByte (file, "7f"), 0x7F);
    EXPECT_EQ (file.errorCount, 2u);
}

TEST (IntelHexFile, AddressRecordsAndLineEnds)
{
    struct Case
    {
        const char* name;
        std::string text;
        uint32_t firstAddress;
        size_t bytes;
    };
    const Case cases[] = {
        {"segment address 0x1234", hexRecord (2, 0, {0x12, 0x34}) + "\n" + hexRecord (0, 0x0100, {1, 2}), 0x12440, 2},
        {"linear address 0x0800", hexRecord (4, 0, {0x08, 0x00}) + "\n" + hexRecord (0, 0, {1, 2}), 0x8000000, 2},
        {"records after end of file still count", hexRecord (1, 0, {}) + "\n" + hexRecord (0, 0x10, {7}), 0x10, 1},
        {"an empty line ends decoding", hexRecord (0, 0, {1}) + "\n\n" + hexRecord (0, 0x20, {2}), 0, 1},
        {"CRLF line ends", hexRecord (0, 0, {1, 2, 3}) + "\r\n" + hexRecord (0, 3, {4}) + "\r\n", 0, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = readHex (c.text);
        EXPECT_TRUE (file.errors.isEmpty()) << file.errors.joinIntoString ("\n");
        ASSERT_FALSE (file.empty());
        EXPECT_EQ (file.begin()->first, c.firstAddress);
        EXPECT_EQ (file.size(), c.bytes);
    }

    // Out-of-order records merge into runs wherever they touch.
    const auto file = readHex (hexRecord (0, 4, {5, 6}) + "\n" + hexRecord (0, 0, {1, 2}) + "\n" + hexRecord (0, 2, {3, 4}));
    ASSERT_EQ (file.segments().size(), 1u);
    EXPECT_EQ (file.segments().begin()->second, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}
