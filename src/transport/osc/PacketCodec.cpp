#include "transport/osc/PacketCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Osc
{
namespace
{
[[noreturn]] void formatError (const char* what)
{
    throw juce::OSCFormatError (what);
}

size_t paddedSize (size_t n)
{
    return (n + 3) & ~size_t (3);
}

juce::uint64 load64 (const char* p)
{
    juce::uint64 word;
    std::memcpy (&word, p, sizeof (word));
    return word;
}

juce::uint32 load32 (const char* p)
{
    juce::uint32 word;
    std::memcpy (&word, p, sizeof (word));
    return word;
}

// OSC strings are a few dozen bytes: the two scans below go eight bytes a step inline, which
// is quicker at these sizes than a call to the C library's memchr or memcmp.

/** Returns the first zero byte of [text, text + size), or null when there is none. */
const char* findTerminator (const char* text, size_t size)
{
    constexpr juce::uint64 low7 = 0x7f7f7f7f7f7f7f7full;
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        const auto word = load64 (text + i);
        // The top bit of each byte that is zero, exactly (no borrow reaches another byte).
        if (const auto zeros = ~(((word & low7) + low7) | word | low7); zeros != 0)
            return text + i + (std::endian::native == std::endian::little ? std::countr_zero (zeros) : std::countl_zero (zeros)) / 8;
    }
    for (; i < size; ++i)
        if (text[i] == 0)
            return text + i;
    return nullptr;
}

/** True when the two ranges of `size` bytes hold the same bytes. */
bool sameBytes (const char* a, const char* b, size_t size)
{
    if (size >= 8)
    {
        // Whole words, the last one overlapping the one before.
        juce::uint64 differ = 0;
        for (size_t i = 0; i + 8 < size; i += 8)
            differ |= load64 (a + i) ^ load64 (b + i);
        return (differ | (load64 (a + size - 8) ^ load64 (b + size - 8))) == 0;
    }
    if (size >= 4)
        return ((load32 (a) ^ load32 (b)) | (load32 (a + size - 4) ^ load32 (b + size - 4))) == 0;
    for (size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), so that every
// string read writes back to the same bytes.
bool isStrictUtf8 (const juce::uint8* text, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
        // Mostly ASCII: eight bytes at a time while no byte has its top bit set.
        if (size - i >= 8)
        {
            juce::uint64 word;
            std::memcpy (&word, text + i, 8);
            if ((word & 0x8080808080808080ull) == 0)
            {
                i += 8;
                continue;
            }
        }

        const auto c = text[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }

        size_t length;
        juce::uint32 codePoint, smallest;
        if ((c & 0xe0) == 0xc0)
            length = 2, codePoint = c & 0x1fu, smallest = 0x80;
        else if ((c & 0xf0) == 0xe0)
            length = 3, codePoint = c & 0x0fu, smallest = 0x800;
        else if ((c & 0xf8) == 0xf0)
            length = 4, codePoint = c & 0x07u, smallest = 0x10000;
        else
            return false;

        if (size - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const auto b = text[i + k];
            if ((b & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (b & 0x3fu);
        }
        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// Bytes as text; peers that send anything but UTF-8 send a malformed packet.
juce::String utf8Text (const char* text, size_t size)
{
    if (size == 0)
        return {};
    if (!isStrictUtf8 (reinterpret_cast<const juce::uint8*> (text), size))
        formatError ("OSC string is not valid UTF-8");
    return juce::String::fromUTF8 (text, (int)size);
}

// The framework keeps a message's address private and hands it out only as a copy of the
// whole split pattern (a shared count to change for every part), which costs more than
// coding the rest of a typical message. The codec reaches it in place instead: naming a
// private member in an explicit instantiation is allowed, and a renamed member fails the
// build rather than the codec.
template <typename Tag, typename Tag::Type member>
struct PrivateMember
{
    friend typename Tag::Type memberOf (Tag) { return member; }
};

struct AddressOfMessage
{
    using Type = juce::OSCAddressPattern juce::OSCMessage::*;
    friend Type memberOf (AddressOfMessage);
};

struct TextOfPattern
{
    using Type = juce::String juce::OSCAddressPattern::*;
    friend Type memberOf (TextOfPattern);
};

struct TextOfArgument
{
    using Type = juce::String juce::OSCArgument::*;
    friend Type memberOf (TextOfArgument);
};

struct IntOfArgument
{
    using Type = juce::int32 juce::OSCArgument::*;
    friend Type memberOf (IntOfArgument);
};

struct FloatOfArgument
{
    using Type = float juce::OSCArgument::*;
    friend Type memberOf (FloatOfArgument);
};

struct BlobOfArgument
{
    using Type = juce::MemoryBlock juce::OSCArgument::*;
    friend Type memberOf (BlobOfArgument);
};

template struct PrivateMember<AddressOfMessage, &juce::OSCMessage::addressPattern>;
template struct PrivateMember<IntOfArgument, &juce::OSCArgument::intValue>;
template struct PrivateMember<FloatOfArgument, &juce::OSCArgument::floatValue>;
template struct PrivateMember<BlobOfArgument, &juce::OSCArgument::blob>;
template struct PrivateMember<TextOfPattern, &juce::OSCAddressPattern::asString>;
template struct PrivateMember<TextOfArgument, &juce::OSCArgument::stringValue>;

/** Returns the message's address text (what its pattern's toString() returns). */
const juce::String& addressText (const juce::OSCMessage& message)
{
    return (message.*memberOf (AddressOfMessage{})).*memberOf (TextOfPattern{});
}

/** Returns a string argument's text (what getString() returns a copy of). */
const juce::String& argumentText (const juce::OSCArgument& arg)
{
    return arg.*memberOf (TextOfArgument{});
}

/** Returns an element holding a message of the empty address. */
const juce::OSCBundle::Element& emptyMessageElement()
{
    static const juce::OSCBundle::Element message{juce::OSCMessage{juce::OSCAddressPattern ("/")}};
    return message;
}

/** Returns an element holding an empty bundle. */
const juce::OSCBundle::Element& emptyBundleElement()
{
    static const juce::OSCBundle::Element bundle{juce::OSCBundle{}};
    return bundle;
}

// An element owns a message or bundle of its own (not a const one), so it may be filled.
juce::OSCMessage& messageIn (const juce::OSCBundle::Element& element)
{
    return const_cast<juce::OSCMessage&> (element.getMessage());
}

juce::OSCBundle& bundleIn (const juce::OSCBundle::Element& element)
{
    return const_cast<juce::OSCBundle&> (element.getBundle());
}

/** A checked address as a message that holds it, which the messages read to that address
    are copied from (the framework's element copies the message it is given, so a message
    made empty and given its address would cost a second copy). Its arguments are empty
    ones of the type tags last read with the address (an address nearly always comes with
    the same ones): a copy then takes the values in place. It holds the framework's split
    pattern only when the address has wildcards: a pattern without them is compared and
    matched by its text alone. */
struct CheckedAddress
{
    juce::OSCBundle::Element element{emptyMessageElement()};
    bool wildcards = false;
    /** The type tags of the message's arguments. */
    std::string tags;
};

/** Gives the message of `checked` empty arguments of the type tags. */
void setArgumentTypes (CheckedAddress& checked, std::string_view tags)
{
    if (tags == checked.tags)
        return;
    auto& message = messageIn (checked.element);
    message.clear();
    checked.tags.clear();
    for (const auto type : tags)
    {
        switch (type)
        {
        case 'i':
            message.addInt32 (0);
            break;
        case 'f':
            message.addFloat32 (0.0f);
            break;
        case 's':
            message.addString ({});
            break;
        case 'b':
            message.addBlob ({});
            break;
        case 'r':
            message.addColour ({});
            break;
        default:
            formatError ("unsupported OSC type tag");
        }
    }
    checked.tags.assign (tags);
}

/** The bytes a plain address may hold after its leading '/': printable ASCII other than ' '
    and '#' (the framework's pattern refuses those) and the wildcard characters. */
constexpr std::array<bool, 256> plainAddressBytes = []
{
    std::array<bool, 256> plain{};
    for (int c = '!'; c <= '~'; ++c)
        plain[(size_t)c] = true;
    for (const char c : {'#', '*', '?', '{', '}', '[', ']'})
        plain[(size_t)(unsigned char)c] = false;
    return plain;
}();

/** True when the bytes are an address the framework's pattern accepts and that has no
    wildcard: a leading '/', then printable ASCII other than ' ' and '#'. Anything else goes
    through the framework's pattern, which throws its own format error or keeps the
    wildcards. */
bool isPlainAddress (const char* text, size_t size)
{
    if (size == 0 || text[0] != '/')
        return false;
    bool plain = true;
    // No early exit: addresses are short and nearly all plain, so a branch per byte costs
    // more than looking at every byte.
    for (size_t i = 1; i < size; ++i)
        plain &= plainAddressBytes[(unsigned char)text[i]];
    return plain;
}

/** Makes `text` hold the ASCII bytes. An address that was evicted is usually held by no
    message any more: its buffer is then written in place rather than freed and made again. */
void assignAscii (juce::String& text, const char* bytes, size_t size)
{
    text.preallocateBytes (size); // afterwards held by `text` alone, with room for the terminator
    auto* buffer = const_cast<char*> (text.toRawUTF8());
    std::memcpy (buffer, bytes, size);
    buffer[size] = 0;
}

/** Gives `into` the address of the bytes, checked the way the framework's pattern checks
    it; throws its format error. */
void checkAddress (CheckedAddress& into, const char* text, size_t size)
{
    auto& pattern = messageIn (into.element).*memberOf (AddressOfMessage{});
    const auto dropWildcards = [&]
    {
        if (into.wildcards)
            pattern = emptyMessageElement().getMessage().getAddressPattern();
        into.wildcards = false;
    };

    if (isPlainAddress (text, size))
    {
        dropWildcards();
        // What the framework's pattern keeps: the text without its trailing slashes (ASCII
        // only, checked above).
        while (size > 1 && text[size - 1] == '/')
            --size;
        auto& kept = pattern.*memberOf (TextOfPattern{});
        if (size == 1)
            kept = juce::String();
        else
            assignAscii (kept, text, size);
        return;
    }
    juce::OSCAddressPattern parsed (utf8Text (text, size));
    if (parsed.containsWildcards())
    {
        pattern = std::move (parsed);
        into.wildcards = true;
        return;
    }
    dropWildcards();
    pattern.*memberOf (TextOfPattern{}) = parsed.toString();
}

// Peers send the same few hundred addresses over and over, and checking one costs more
// than reading the rest of a typical message: each reading thread keeps the checked
// addresses it read last.
class AddressPatternCache
{
public:
    /** Returns the checked address of the bytes; throws the pattern's format error. */
    const CheckedAddress& addressFor (const char* text, size_t size)
    {
        if (size > longestKept)
        {
            checkAddress (uncached, text, size);
            return uncached;
        }

        // A few addresses to a set, so that busy ones that share a set all stay; a new one
        // takes the place of the oldest one.
        // The whole hash is kept: addresses of a family share their length, and comparing
        // it first spares a comparison of the text with every entry of the set.
        const auto h = hash (text, size);
        const auto setIndex = h % numSets;
        auto* set = slots.data() + setIndex * ways;
        for (size_t way = 0; way < ways; ++way)
        {
            auto& slot = set[way];
            if (slot.filled && slot.hash == h && slot.key.size() == size && sameBytes (slot.key.data(), text, size))
                return *slot.address;
        }

        auto& oldest = set[oldestWay[setIndex]];
        // Emptied first: an address that throws leaves no half-written entry.
        oldest.filled = false;
        if (!oldest.address.has_value())
            oldest.address.emplace();
        checkAddress (*oldest.address, text, size);
        oldest.key.assign (text, size); // the evicted key's storage is reused
        oldest.hash = h;
        oldest.filled = true;
        oldestWay[setIndex] = (juce::uint8) ((oldestWay[setIndex] + 1) % ways);
        return *oldest.address;
    }

    /** Returns the calling thread's cache. */
    static AddressPatternCache& forThisThread()
    {
        thread_local std::unique_ptr<AddressPatternCache> cache;
        if (cache == nullptr)
            cache = std::make_unique<AddressPatternCache>();
        return *cache;
    }

private:
    // Eight bytes a step: addresses are a few dozen bytes and looked up for every message.
    // Every load is a whole word of the text (the last one overlapping the one before): a
    // tail gathered byte by byte into a word stalls the load that reads the word back.
    static size_t hash (const char* text, size_t size)
    {
        constexpr juce::uint64 multiplier = 0x9e3779b97f4a7c15ull;
        juce::uint64 h = size;
        const auto mix = [&h] (juce::uint64 word)
        {
            h = (h ^ word) * multiplier;
            h ^= h >> 29;
        };
        if (size >= 8)
        {
            const auto* last = text + size - 8;
            for (; text < last; text += 8)
                mix (load64 (text));
            mix (load64 (last));
        }
        else if (size >= 4)
        {
            mix ((juce::uint64)load32 (text) << 32 | load32 (text + size - 4));
        }
        else if (size > 0)
        {
            mix ((juce::uint64) (unsigned char)text[0] << 16 | (juce::uint64) (unsigned char)text[size / 2] << 8 | (unsigned char)text[size - 1]);
        }
        return (size_t)(h ^ (h >> 32));
    }

    // Longer addresses are rare; leaving them out bounds what a peer can make it hold.
    static constexpr size_t longestKept = 128;

    struct Slot
    {
        std::string key;
        size_t hash = 0;
        std::optional<CheckedAddress> address; // made when first filled
        bool filled = false;
    };
    static constexpr size_t ways = 4, numSets = 128;
    std::array<Slot, ways * numSets> slots;
    std::array<juce::uint8, numSets> oldestWay{};
    CheckedAddress uncached;
};

// The type tags of one message, inside the packet's bytes.
struct TypeTags
{
    const char* tags;
    size_t count;
};

// Reads inside [pos, end) of one buffer; never looks past end.
class Reader
{
public:
    Reader (const juce::uint8* bytes, size_t begin, size_t endPos)
        : data (bytes)
        , pos (begin)
        , end (endPos)
    {
    }

    size_t remaining() const { return end - pos; }
    size_t position() const { return pos; }
    juce::uint8 peek() const { return pos < end ? data[pos] : 0; }

    juce::int32 readInt32()
    {
        need (4);
        auto v = (juce::int32)juce::ByteOrder::bigEndianInt (data + pos);
        pos += 4;
        return v;
    }

    juce::uint64 readUint64()
    {
        need (8);
        auto v = juce::ByteOrder::bigEndianInt64 (data + pos);
        pos += 8;
        return v;
    }

    float readFloat32()
    {
        auto bits = (juce::uint32)readInt32();
        float f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }

    // A null-terminated string, padded with zeros to a multiple of 4 bytes: its bytes
    // without the terminator.
    std::string_view readStringBytes()
    {
        auto* start = reinterpret_cast<const char*> (data + pos);
        auto* nul = findTerminator (start, remaining());
        if (nul == nullptr)
            formatError ("OSC string without terminator");
        const auto length = (size_t)(nul - start);
        skipPadding (pos + length + 1, pos + paddedSize (length + 1));
        return {start, length};
    }

    juce::String readString()
    {
        const auto bytes = readStringBytes();
        return utf8Text (bytes.data(), bytes.size());
    }

    // The checked address (valid until the next address is read).
    const CheckedAddress& readAddress()
    {
        const auto bytes = readStringBytes();
        return AddressPatternCache::forThisThread().addressFor (bytes.data(), bytes.size());
    }

    /** Reads the start of the element that fills [pos, end): a message's address (checked
        as the framework's pattern checks it, with its format error otherwise) and type
        tags, or nothing for a bundle. Returns the element to read the rest into a copy of
        (valid until the next address is read). */
    const juce::OSCBundle::Element& readElementStart()
    {
        const auto first = peek();
        if (first == '/')
        {
            // The cache's entries are this thread's own.
            auto& checked = const_cast<CheckedAddress&> (readAddress());
            const auto types = readTypeTags();
            setArgumentTypes (checked, {types.tags, types.count});
            return checked.element;
        }
        if (first == '#')
            return emptyBundleElement();
        formatError ("OSC packet is neither a message nor a bundle");
    }

    /** Reads the rest of the element into the copy of what readElementStart returned; the
        element must end at the end. `depth` is that of the bundle holding it (0 for none). */
    void readElementRest (const juce::OSCBundle::Element& element, int depth)
    {
        if (element.isMessage())
            readArgumentValues (messageIn (element));
        else
            readBundle (bundleIn (element), depth + 1);
        expectEnd();
    }

    TypeTags readTypeTags()
    {
        need (4);
        if (data[pos] != ',')
            formatError ("OSC type tag string expected");
        size_t i = pos + 1;
        for (;; ++i)
        {
            if (i >= end)
                formatError ("OSC type tag string without terminator");
            const auto type = (char)data[i];
            if (type == 0)
                break;
            if (!juce::OSCTypes::isSupportedType (type))
                formatError ("unsupported OSC type tag");
        }
        const TypeTags tags{reinterpret_cast<const char*> (data + pos + 1), i - pos - 1};
        const auto length = i - pos; // the comma and the tags
        skipPadding (i + 1, pos + paddedSize (length + 1));
        return tags;
    }

    juce::MemoryBlock readBlob()
    {
        const auto size = readInt32();
        if (size < 0 || (size_t)size > remaining())
            formatError ("OSC blob size out of range");
        juce::MemoryBlock blob (data + pos, (size_t)size);
        skipPadding (pos + (size_t)size, pos + paddedSize ((size_t)size));
        return blob;
    }

    /** Reads the values of the arguments the message was copied with (of the type tags
        just read). */
    void readArgumentValues (juce::OSCMessage& message)
    {
        for (auto& arg : message)
        {
            switch (arg.getType())
            {
            case 'i':
            case 'r':
                arg.*memberOf (IntOfArgument{}) = readInt32();
                break;
            case 'f':
                arg.*memberOf (FloatOfArgument{}) = readFloat32();
                break;
            case 's':
                arg.*memberOf (TextOfArgument{}) = readString();
                break;
            case 'b':
                arg.*memberOf (BlobOfArgument{}) = readBlob();
                break;
            default:
                formatError ("unsupported OSC type tag");
            }
        }
    }

    void readBundle (juce::OSCBundle& bundle, int depth)
    {
        if (depth > maxBundleDepth)
            formatError ("OSC bundles nested too deeply");
        need (16);
        if (readString() != "#bundle")
            formatError ("OSC bundle does not start with #bundle");
        bundle = juce::OSCBundle{juce::OSCTimeTag (readUint64())};
        while (pos < end)
        {
            const auto size = readInt32();
            if (size < 4 || (size_t)size > remaining())
                formatError ("OSC bundle element size out of range");
            Reader element (data, pos, pos + (size_t)size);
            bundle.addElement (element.readElementStart());
            element.readElementRest (bundle[bundle.size() - 1], depth);
            pos += (size_t)size;
        }
    }

    void expectEnd() const
    {
        if (pos != end)
            formatError ("OSC packet size does not match its content");
    }

private:
    void need (size_t n) const
    {
        if (remaining() < n)
            formatError ("OSC packet too short");
    }

    // Checks that [from, to) exists and holds zeros, then moves past it.
    void skipPadding (size_t from, size_t to)
    {
        if (to > end)
            formatError ("OSC padding missing");
        // At most three bytes, the last ones of the four ending at `to` (which lie inside the
        // buffer: every padded item takes at least four bytes from where it starts).
        jassert (to - from < 4);
        if (from < to)
        {
            const auto word = juce::ByteOrder::littleEndianInt (data + to - 4);
            if ((word & (0xffffffffu << (8 * (from + 4 - to)))) != 0)
                formatError ("OSC padding is not zero");
        }
        pos = to;
    }

    const juce::uint8* data;
    size_t pos;
    size_t end;
};

/** Returns the bytes of the text's UTF-8 form. The framework's count decodes the text
    character by character; its UTF-8 form is kept null-terminated as it is. */
size_t utf8Size (const juce::String& text)
{
    return std::strlen (text.toRawUTF8());
}

bool writeInt32 (juce::MemoryOutputStream& out, juce::int32 v)
{
    return out.writeIntBigEndian (v);
}

bool writePadding (juce::MemoryOutputStream& out, size_t written)
{
    return out.writeRepeatedByte (0, paddedSize (written) - written);
}

bool writeString (juce::MemoryOutputStream& out, const juce::String& text)
{
    const auto bytes = utf8Size (text);
    return out.write (text.toRawUTF8(), bytes) && out.writeByte (0) && writePadding (out, bytes + 1);
}

// Bytes an argument takes in a packet, or 0 for one that cannot be written.
size_t argumentSize (const juce::OSCArgument& arg)
{
    switch (arg.getType())
    {
    case 'i':
    case 'f':
    case 'r':
        return 4;
    case 's':
        return paddedSize (utf8Size (argumentText (arg)) + 1);
    case 'b':
        // Blob sizes travel as a signed 32-bit count.
        if (arg.getBlob().getSize() > (size_t)std::numeric_limits<juce::int32>::max())
            return 0;
        return 4 + paddedSize (arg.getBlob().getSize());
    default:
        return 0;
    }
}

// Lays out a packet in a buffer sized for it beforehand.
class PacketWriter
{
public:
    explicit PacketWriter (char* buffer)
        : next (buffer)
    {
    }

    char* position() const { return next; }

    void int32 (juce::uint32 v)
    {
        v = juce::ByteOrder::swapIfLittleEndian (v);
        std::memcpy (next, &v, 4);
        next += 4;
    }

    void byte (char c) { *next++ = c; }

    void zeros (size_t n)
    {
        std::memset (next, 0, n);
        next += n;
    }

    // size bytes, then zeros up to the next multiple of 4 (at least one when terminated).
    void padded (const void* bytes, size_t size, bool terminated)
    {
        if (size > 0)
            std::memcpy (next, bytes, size);
        next += size;
        zeros (paddedSize (size + (terminated ? 1 : 0)) - size);
    }

    void argument (const juce::OSCArgument& arg)
    {
        switch (arg.getType())
        {
        case 'i':
            int32 ((juce::uint32)arg.getInt32());
            break;
        case 'f':
        {
            const float f = arg.getFloat32();
            juce::uint32 bits;
            std::memcpy (&bits, &f, sizeof (bits));
            int32 (bits);
            break;
        }
        case 's':
        {
            const auto& text = argumentText (arg);
            padded (text.toRawUTF8(), utf8Size (text), true);
            break;
        }
        case 'b':
        {
            const auto& blob = arg.getBlob();
            int32 ((juce::uint32)blob.getSize());
            padded (blob.getData(), blob.getSize(), false);
            break;
        }
        case 'r':
            int32 (arg.getColour().toInt32());
            break;
        default:
            jassertfalse; // sized as unwritable beforehand
            break;
        }
    }

private:
    char* next;
};

bool writeElement (juce::MemoryOutputStream& out, const juce::OSCBundle::Element& element)
{
    const auto start = out.getPosition();
    if (!writeInt32 (out, 0))
        return false;
    if (!(element.isBundle() ? writeBundle (element.getBundle(), out) : writeMessage (element.getMessage(), out)))
        return false;
    const auto endPos = out.getPosition();
    const auto size = endPos - (start + 4);
    if (size > std::numeric_limits<juce::int32>::max())
        return false;
    return out.setPosition (start) && writeInt32 (out, (juce::int32)size) && out.setPosition (endPos);
}
} // namespace

juce::OSCBundle::Element readPacket (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        formatError ("empty OSC packet");
    const auto* bytes = static_cast<const juce::uint8*> (data);
    Reader reader (bytes, 0, size);
    juce::OSCBundle::Element element{reader.readElementStart()};
    reader.readElementRest (element, 0);
    return element;
}

bool writeMessage (const juce::OSCMessage& message, juce::MemoryOutputStream& out)
{
    const auto& address = addressText (message);
    const auto addressBytes = utf8Size (address);
    const auto numTypes = (size_t)message.size();

    auto size = paddedSize (addressBytes + 1) + paddedSize (numTypes + 2);
    for (const auto& arg : message)
    {
        const auto argSize = argumentSize (arg);
        if (argSize == 0)
            return false;
        size += argSize;
    }

    // One write of the whole message: typical ones are laid out on the stack.
    char local[512];
    std::unique_ptr<char[]> large;
    auto* buffer = local;
    if (size > sizeof (local))
    {
        large.reset (new char[size]);
        buffer = large.get();
    }

    PacketWriter writer (buffer);
    writer.padded (address.toRawUTF8(), addressBytes, true);
    writer.byte (',');
    for (const auto& arg : message)
        writer.byte (arg.getType());
    writer.zeros (paddedSize (numTypes + 2) - (numTypes + 1));
    for (const auto& arg : message)
        writer.argument (arg);
    jassert (writer.position() == buffer + size);
    return out.write (buffer, size);
}

bool writeBundle (const juce::OSCBundle& bundle, juce::MemoryOutputStream& out)
{
    if (!(writeString (out, "#bundle") && out.writeInt64BigEndian ((juce::int64)bundle.getTimeTag().getRawTimeTag())))
        return false;
    for (const auto& element : bundle)
        if (!writeElement (out, element))
            return false;
    return true;
}
} // namespace Osc
