#include "transport/osc/PacketCodec.h"

#include <limits>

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

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), so that every
// string read writes back to the same bytes.
bool isStrictUtf8 (const juce::uint8* text, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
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

    // A null-terminated string, padded with zeros to a multiple of 4 bytes.
    juce::String readString()
    {
        auto* start = reinterpret_cast<const char*> (data + pos);
        auto* nul = static_cast<const char*> (std::memchr (start, 0, remaining()));
        if (nul == nullptr)
            formatError ("OSC string without terminator");
        const auto length = (size_t)(nul - start);
        auto text = utf8Text (start, length);
        skipPadding (pos + length + 1, pos + paddedSize (length + 1));
        return text;
    }

    juce::OSCTypeList readTypeTags()
    {
        need (4);
        if (data[pos] != ',')
            formatError ("OSC type tag string expected");
        juce::OSCTypeList types;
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
            types.add (type);
        }
        const auto length = i - pos; // the comma and the tags
        skipPadding (i + 1, pos + paddedSize (length + 1));
        return types;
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

    juce::OSCArgument readArgument (juce::OSCType type)
    {
        switch (type)
        {
        case 'i':
            return juce::OSCArgument (readInt32());
        case 'f':
            return juce::OSCArgument (readFloat32());
        case 's':
            return juce::OSCArgument (readString());
        case 'b':
            return juce::OSCArgument (readBlob());
        case 'r':
            return juce::OSCArgument (juce::OSCColour::fromInt32 ((juce::uint32)readInt32()));
        default:
            formatError ("unsupported OSC type tag");
        }
    }

    juce::OSCMessage readMessage()
    {
        // The framework's pattern checks the address (non-empty, leading '/', allowed
        // characters) and throws its own format error otherwise.
        juce::OSCMessage message{juce::OSCAddressPattern (readString())};
        for (auto type : readTypeTags())
            message.addArgument (readArgument (type));
        return message;
    }

    juce::OSCBundle readBundle (int depth)
    {
        if (depth > maxBundleDepth)
            formatError ("OSC bundles nested too deeply");
        need (16);
        if (readString() != "#bundle")
            formatError ("OSC bundle does not start with #bundle");
        juce::OSCBundle bundle{juce::OSCTimeTag (readUint64())};
        while (pos < end)
        {
            const auto size = readInt32();
            if (size < 4 || (size_t)size > remaining())
                formatError ("OSC bundle element size out of range");
            bundle.addElement (readElement (pos, pos + (size_t)size, depth));
            pos += (size_t)size;
        }
        return bundle;
    }

    // One element that must fill [begin, elementEnd) exactly.
    juce::OSCBundle::Element readElement (size_t begin, size_t elementEnd, int depth) const
    {
        Reader inner (data, begin, elementEnd);
        const auto first = inner.peek();
        if (first == '/')
        {
            auto message = inner.readMessage();
            inner.expectEnd();
            return juce::OSCBundle::Element (std::move (message));
        }
        if (first == '#')
        {
            auto bundle = inner.readBundle (depth + 1);
            inner.expectEnd();
            return juce::OSCBundle::Element (std::move (bundle));
        }
        formatError ("OSC packet is neither a message nor a bundle");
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
        for (auto i = from; i < to; ++i)
            if (data[i] != 0)
                formatError ("OSC padding is not zero");
        pos = to;
    }

    const juce::uint8* data;
    size_t pos;
    size_t end;
};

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
    const auto bytes = text.getNumBytesAsUTF8();
    return out.write (text.toRawUTF8(), bytes) && out.writeByte (0) && writePadding (out, bytes + 1);
}

bool writeBlob (juce::MemoryOutputStream& out, const juce::MemoryBlock& blob)
{
    if (blob.getSize() > (size_t)std::numeric_limits<juce::int32>::max())
        return false;
    return writeInt32 (out, (juce::int32)blob.getSize()) && out.write (blob.getData(), blob.getSize()) && writePadding (out, blob.getSize());
}

bool writeArgument (juce::MemoryOutputStream& out, const juce::OSCArgument& arg)
{
    switch (arg.getType())
    {
    case 'i':
        return writeInt32 (out, arg.getInt32());
    case 'f':
    {
        const float f = arg.getFloat32();
        juce::uint32 bits;
        std::memcpy (&bits, &f, sizeof (bits));
        return writeInt32 (out, (juce::int32)bits);
    }
    case 's':
        return writeString (out, arg.getString());
    case 'b':
        return writeBlob (out, arg.getBlob());
    case 'r':
        return writeInt32 (out, (juce::int32)arg.getColour().toInt32());
    default:
        return false;
    }
}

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
    return Reader (static_cast<const juce::uint8*> (data), 0, size).readElement (0, size, 0);
}

bool writeMessage (const juce::OSCMessage& message, juce::MemoryOutputStream& out)
{
    if (!writeString (out, message.getAddressPattern().toString()))
        return false;

    const auto numTypes = (size_t)message.size();
    if (!out.writeByte (','))
        return false;
    for (const auto& arg : message)
        if (!out.writeByte (arg.getType()))
            return false;
    if (!(out.writeByte (0) && writePadding (out, numTypes + 2)))
        return false;

    for (const auto& arg : message)
        if (!writeArgument (out, arg))
            return false;
    return true;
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
