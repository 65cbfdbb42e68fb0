#pragma once

// Reader of firmware images in the Intel HEX text format: records marked by ':', hexadecimal
// byte pairs, a two's-complement checksum, record types 00 to 05. The decoded bytes are kept
// as contiguous segments but read like an ordered map from 32-bit address to byte; problems
// are collected as numbered error and warning texts, and decoding goes on wherever it can.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <istream>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class IntelHexFile
{
public:
    /** Contiguous runs of bytes by their first address. */
    using Segments = std::map<uint32_t, std::vector<uint8_t>>;

    /** Walks the bytes in address order as (address, byte) pairs, like a map's iterator. */
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<uint32_t, uint8_t>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = value_type;

        const_iterator() = default;
        const_iterator (Segments::const_iterator segment, Segments::const_iterator segmentsEnd, size_t offset);

        value_type operator*() const;
        /** Points to a copy of the current pair, valid until the iterator moves. */
        pointer operator->() const;
        const_iterator& operator++();
        const_iterator operator++ (int);
        bool operator== (const const_iterator& other) const;
        bool operator!= (const const_iterator& other) const { return !(*this == other); }

    private:
        Segments::const_iterator segment, end;
        size_t offset = 0;
        mutable value_type current{};
    };

    /** Returns the first and one-past-the-last byte in address order. */
    const_iterator begin() const;
    const_iterator end() const;
    /** Returns the byte at an address, end() when there is none. */
    const_iterator find (uint32_t address) const;
    /** Returns the number of bytes held. */
    size_t size() const noexcept { return byteCount; }
    bool empty() const noexcept { return byteCount == 0; }
    /** Returns the byte at an address, nothing when there is none. */
    std::optional<uint8_t> byteAt (uint32_t address) const;
    /** Returns the contiguous runs of bytes. */
    const Segments& segments() const noexcept { return content; }

    /** Decodes Intel HEX text from a stream into the file, line by line, until the first
        empty line or the end of the stream; returns the stream. */
    static std::istream& parse (std::istream& in, IntelHexFile& file);
    friend std::istream& operator>> (std::istream& in, IntelHexFile& file) { return parse (in, file); }

    /** Decodes the data characters of one data record (two per byte) at the extended base
        plus the offset; the caller has checked that 2 * count characters follow. */
    void insertData (uint8_t count, uint16_t offset, const char* characters);

    /** Appends a numbered error or warning ("1 Error: ..."). */
    void addError (const juce::String& text);
    void addWarning (const juce::String& text);

    /** Set by the caller for its own reading. */
    const_iterator cursor;

    uint32_t extendedBase = 0;
    uint32_t currentAddress = 0;
    uint16_t startCodeSegment = 0;
    uint16_t startInstructionPointer = 0;
    bool startSegmentFound = false;
    uint32_t startLinearAddress = 0;
    juce::StringArray warnings;
    uint32_t warningCount = 0;
    juce::StringArray errors;
    uint32_t errorCount = 0;
    bool endOfFileFound = false;
    bool startLinearFound = false;

private:
    /** Stores a byte unless the address holds one; returns the byte already there. */
    std::optional<uint8_t> insertByte (uint32_t address, uint8_t value);

    Segments content;
    size_t byteCount = 0;
};

/** Returns the byte of two hexadecimal characters; any other character or a text not two
    characters long adds an error to the file. */
uint8_t hexPairToByte (IntelHexFile& file, const juce::String& text);

/** "%02X", "%lu" and "%08lX" of a value. */
juce::String formatHexByte (unsigned long value);
juce::String formatDecimal (unsigned long value);
juce::String formatHexAddress (unsigned long value);
