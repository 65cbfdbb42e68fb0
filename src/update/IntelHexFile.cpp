/*
 * Decodes Intel HEX text into runs of contiguous bytes and lets callers read them as one ordered
 * sequence of address and byte. parse checks a line's length and checksum before it acts on the
 * record, so a record rejected there stores nothing. Data records go through insertData to
 * insertByte, which extends, joins or starts a run. An extended address record sets extendedBase,
 * to which the data records after it add their offset. Problems are numbered and collected in
 * errors and warnings instead of being thrown.
 */
#include "update/IntelHexFile.h"

#include <string>

IntelHexFile::const_iterator::const_iterator (Segments::const_iterator s, Segments::const_iterator e, size_t o)
    : segment (s)
    , end (e)
    , offset (o)
{
}

// Addresses are not stored per byte: a run at 0x100 and offset 5 give 0x105. The end iterator has
// no run behind it and must not be dereferenced.
IntelHexFile::const_iterator::value_type IntelHexFile::const_iterator::operator*() const
{
    return {segment->first + (uint32_t)offset, segment->second[offset]};
}

IntelHexFile::const_iterator::pointer IntelHexFile::const_iterator::operator->() const
{
    current = **this;
    return &current;
}

IntelHexFile::const_iterator& IntelHexFile::const_iterator::operator++()
{
    // Runs are never empty, so the byte after a run's last is the next run's first. Past the last
    // run this leaves the map's end with offset 0, which equals end() and stops a loop.
    if (++offset >= segment->second.size())
    {
        ++segment;
        offset = 0;
    }
    return *this;
}

IntelHexFile::const_iterator IntelHexFile::const_iterator::operator++ (int)
{
    auto before = *this;
    ++*this;
    return before;
}

bool IntelHexFile::const_iterator::operator== (const const_iterator& other) const
{
    return segment == other.segment && offset == other.offset;
}

IntelHexFile::const_iterator IntelHexFile::begin() const
{
    return {content.begin(), content.end(), 0};
}

IntelHexFile::const_iterator IntelHexFile::end() const
{
    return {content.end(), content.end(), 0};
}

IntelHexFile::const_iterator IntelHexFile::find (uint32_t address) const
{
    // The run that could hold the address is the one before the first run starting above it. With
    // 16 bytes at 0x100 and a run at 0x200, address 0x108 gives offset 8 and is found; 0x150 gives
    // offset 0x50, past the run's end.
    auto next = content.upper_bound (address);
    if (next == content.begin())
        return end();
    auto segment = std::prev (next);
    const auto offset = (uint64_t)address - segment->first;
    if (offset >= segment->second.size())
        return end();
    return {segment, content.end(), (size_t)offset};
}

std::optional<uint8_t> IntelHexFile::byteAt (uint32_t address) const
{
    const auto it = find (address);
    if (it == end())
        return std::nullopt;
    return (*it).second;
}

// Two runs never touch: a byte that closes the gap between them joins them. With runs at 0x100 to
// 0x10F and from 0x111, a byte for 0x110 is appended to the first and the second is moved behind
// it, leaving one run from 0x100.
std::optional<uint8_t> IntelHexFile::insertByte (uint32_t address, uint8_t value)
{
    auto next = content.upper_bound (address);
    if (next != content.begin())
    {
        auto previous = std::prev (next);
        const auto offset = (uint64_t)address - previous->first;
        if (offset < previous->second.size())
            return previous->second[(size_t)offset];
        if (offset == previous->second.size())
        {
            // The usual case: the next byte of the run being read.
            previous->second.push_back (value);
            ++byteCount;
            // Compared in 64 bits, so that 0xFFFFFFFF plus one does not wrap to 0.
            if (next != content.end() && (uint64_t)next->first == (uint64_t)address + 1)
            {
                previous->second.insert (previous->second.end(), next->second.begin(), next->second.end());
                // Erased only after its bytes were copied. Iterators that stood in the absorbed
                // run, cursor included, are invalid from here on.
                content.erase (next);
            }
            return std::nullopt;
        }
    }

    // No run ends just before the address, so a new one starts. A run beginning right behind it is
    // taken over: 0x1FF in front of a run at 0x200 gives one run keyed 0x1FF, since a map key
    // cannot be changed in place.
    std::vector<uint8_t> run{value};
    if (next != content.end() && (uint64_t)next->first == (uint64_t)address + 1)
    {
        run.insert (run.end(), next->second.begin(), next->second.end());
        content.erase (next);
    }
    content.emplace (address, std::move (run));
    ++byteCount;
    return std::nullopt;
}

juce::String formatHexByte (unsigned long value)
{
    return juce::String::formatted ("%02lX", value);
}

juce::String formatDecimal (unsigned long value)
{
    return juce::String::formatted ("%lu", value);
}

juce::String formatHexAddress (unsigned long value)
{
    return juce::String::formatted ("%08lX", value);
}

void IntelHexFile::addError (const juce::String& text)
{
    // The number is the list's size before the append plus one. errorCount mirrors the list, so
    // errors must be added through here to keep both equal.
    errors.add (formatDecimal ((unsigned long)errors.size() + 1) + " Error: " + text);
    errorCount = (uint32_t)errors.size();
}

void IntelHexFile::addWarning (const juce::String& text)
{
    warnings.add (formatDecimal ((unsigned long)warnings.size() + 1) + " Warning: " + text);
    warningCount = (uint32_t)warnings.size();
}

// A bad digit clears what was read before it: "G1" gives 1 and "1G" gives 0. The caller gets a
// byte in any case and learns of the problem only through the errors.
uint8_t hexPairToByte (IntelHexFile& file, const juce::String& text)
{
    if (text.length() != 2)
    {
        file.addError (text + " @ 0x" + formatHexAddress (file.currentAddress) + " isn't an 8-bit value.");
        return 0;
    }
    int value = 0;
    for (int i = 0; i < 2; ++i)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (text[i]);
        if (digit < 0)
        {
            file.addError ("Can't convert byte 0x" + text + " @ 0x" + formatHexAddress (file.currentAddress) + " to hex.");
            value = 0;
            continue;
        }
        value = value * 16 + digit;
    }
    return (uint8_t)value;
}

namespace
{
/** Two characters of a record as text for a message. The framework's text from bytes takes
    ASCII only (it asserts on anything else), so a byte past it shows as '?'. */
juce::String recordPairText (const char* two)
{
    char shown[2];
    for (int i = 0; i < 2; ++i)
        shown[i] = (unsigned char)two[i] < 0x80 ? two[i] : '?';
    return juce::String (shown, 2);
}

/** Two hexadecimal characters without building a text; anything else takes the reporting path. */
uint8_t decodeHexPair (IntelHexFile& file, const char* two)
{
    // Through unsigned char first, because a negative char would widen to a huge character code.
    const auto high = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char)two[0]);
    const auto low = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char)two[1]);
    if (high >= 0 && low >= 0)
        return (uint8_t)(high * 16 + low);
    return hexPairToByte (file, recordPairText (two));
}
} // namespace

void IntelHexFile::insertData (uint8_t count, uint16_t offset, const char* characters)
{
    // Set before the loop, as the messages for a bad digit name this address.
    currentAddress = extendedBase + offset;
    for (int i = 0; i < count; ++i)
    {
        const auto value = decodeHexPair (*this, characters + 2 * i);
        // The stored byte stays, so the first record to fill an address wins. The same value again
        // is a warning, another value an error. The address moves on either way, so the rest of
        // the record lands where it belongs.
        if (const auto existing = insertByte (currentAddress, value))
        {
            const auto pair = recordPairText (characters + 2 * i);
            if (*existing == value)
                addWarning ("Location 0x" + formatHexAddress (currentAddress) + " already contains data 0x" + pair);
            else
                addError ("Couldn't add 0x" + pair + " @ 0x" + formatHexAddress (currentAddress) + "; already contains 0x" + formatHexByte (*existing));
        }
        ++currentAddress;
    }
}

// Nothing in the file is cleared first: a second parse adds to the bytes, messages and extended
// base already there.
std::istream& IntelHexFile::parse (std::istream& in, IntelHexFile& file)
{
    std::string line;
    std::vector<uint8_t> bytes; // one record's bytes, reused line after line
    for (unsigned long lineNumber = 1; std::getline (in, line); ++lineNumber)
    {
        // Tools on every platform write CRLF line ends; one CR is part of the line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line holding only a CR has just become empty and ends the decoding too.
        if (line.empty())
            break;

        // The line number as text, made only for a message.
        const auto n = [lineNumber]
        { return formatDecimal (lineNumber); };
        size_t start = 0;
        // Without the mark, a later line is still tried as a record from its first character; on
        // the first line this ends the decoding.
        if (line[0] == ':')
            start = 1;
        else
        {
            file.addWarning ("Line without record mark ':' found @ line " + n());
            if (lineNumber == 1)
            {
                file.addError ("Intel HEX File decode aborted; ':' missing in first line.");
                break;
            }
        }

        const char* record = line.data() + start;
        const auto characters = line.size() - start;
        const auto pairs = characters / 2;

        // Never read past the line: a record shorter than its header, checksum and byte
        // count is reported and skipped.
        const auto countOf = [&file, record]
        { return decodeHexPair (file, record); };
        // Five pairs are the least a record can have: count, two for the offset, type and
        // checksum, as in :00000001FF.
        if (pairs < 5)
        {
            file.addError ("Record too short @ line " + n());
            continue;
        }
        const auto count = countOf();
        // From here on the data bytes are known to exist, bytes[4] to bytes[3 + count], which the
        // cases below index unchecked.
        if (pairs < 5u + count)
        {
            file.addError ("Record too short @ line " + n());
            continue;
        }

        // Reported only: the record is decoded from its whole pairs, 11 characters giving 5.
        if (characters % 2 != 0)
            file.addError ("Odd number of characters in line " + n());

        bytes.clear();
        unsigned sum = 0;
        for (size_t i = 0; i < pairs; ++i)
        {
            const auto value = decodeHexPair (file, record + 2 * i);
            bytes.push_back (value);
            sum += value;
        }
        const auto checksum = bytes.back();
        // The checksum brings the low byte of the sum to 0. In :020000040800F2 the bytes before it
        // add up to 0x0E, and 0x0E + 0xF2 is 0x100. A mismatch drops the record.
        if ((sum & 0xFF) != 0)
        {
            file.addError ("Checksum error @ line " + n() + "; calculated 0x" + formatHexByte ((sum - checksum) & 0xFF) + " expected 0x" + formatHexByte (checksum));
            continue;
        }

        const auto offset = (uint16_t)((bytes[1] << 8) | bytes[2]);
        const auto type = bytes[3];
        // The first two data bytes, high byte first. Call it only after checking the count, as a
        // record without data has no bytes[5].
        const auto word = [&bytes]
        { return (uint32_t)((bytes[4] << 8) | bytes[5]); };

        switch (type)
        {
        case 0x00:
            // Eight characters of count, offset and type precede the data. insertData takes the
            // characters because its messages quote them.
            file.insertData (count, offset, record + 8);
            break;
        case 0x01:
            // This record does not end the loop; lines behind it are still decoded.
            if (file.endOfFileFound)
                file.addError ("Additional End Of File record @ line " + n() + " found.");
            else
                file.endOfFileFound = true;
            break;
        case 0x02:
            // The word counts 16-byte paragraphs: 0x1234 gives the base 0x12340.
            if (count == 2)
                file.extendedBase = file.currentAddress = (word() * 16) & 0xFFFFF;
            else
                file.addError ("Extended Segment Address @ line " + n() + " not 2 bytes as required.");
            break;
        case 0x04:
            // The word is the upper half of the address: 0x0800 gives the base 0x08000000, and a
            // data record with offset 0x0010 then starts at 0x08000010.
            if (count == 2)
                file.extendedBase = file.currentAddress = word() << 16;
            else
                file.addError ("Extended Linear Address @ line " + n() + " not 2 bytes as required.");
            break;
        case 0x03:
            // The first record with four data bytes is kept. The three checks are independent, so
            // one record can add several errors.
            if (count == 4 && !file.startSegmentFound)
            {
                file.startSegmentFound = true;
                file.startCodeSegment = (uint16_t)word();
                file.startInstructionPointer = (uint16_t)((bytes[6] << 8) | bytes[7]);
            }
            else if (file.startSegmentFound)
                file.addError ("Start Segment Address record appears again @ line " + n() + "; repeated record ignored.");
            if (file.startLinearFound)
                file.addError ("Start Segment Address record found @ line " + n() + " but Start Linear Address already exists.");
            if (count != 4)
                file.addError ("Start Segment Address @ line " + n() + " not 4 bytes as required.");
            break;
        case 0x05:
            if (count == 4 && !file.startLinearFound)
            {
                file.startLinearFound = true;
                file.startLinearAddress = (word() << 16) | (uint32_t)((bytes[6] << 8) | bytes[7]);
            }
            else if (file.startLinearFound)
                file.addError ("Start Linear Address record appears again @ line " + n() + "; repeated record ignored.");
            if (file.startSegmentFound)
                file.addError ("Start Linear Address record found @ line " + n() + " but Start Segment Address already exists.");
            if (count != 4)
                file.addError ("Start Linear Address @ line " + n() + " not 4 bytes as required.");
            break;
        default:
            file.addError ("Unknown Intel HEX record @ line " + n());
            break;
        }
    }
    // After reading to the end the stream is in its failed state even when all went well, so
    // success shows in errorCount, not in the stream.
    return in;
}
