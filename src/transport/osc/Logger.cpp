#include "transport/osc/Logger.h"

namespace Osc
{
namespace
{
// Frequent traffic that would drown every other line.
const char* const unloggedPrefixes[] = {"/diskStatus", "/meters", "/inputPresent"};

// Addresses whose arguments are secrets. Every new secret-carrying address joins here.
struct SecretRule
{
    const char* text;
    bool wholeAddress; // true: the address is exactly text; false: the address ends with text
};

const SecretRule secretRules[] = {
    {"/wifiAPs/connect", true},
    {"stream_key", false},
};

// Attributes whose values are secrets wherever a text argument carries XML (the "/show"
// text holds every stream profile's key).
const char* const secretAttributes[] = {"stream_key"};

// Replaces the value of every secret attribute (name="value" or name='value') in the text.
juce::String redactSecretAttributes (const juce::String& text)
{
    auto result = text;
    for (const auto* name : secretAttributes)
    {
        const juce::String attribute (name);
        int from = 0;
        for (int at = result.indexOf (from, attribute); at >= 0; at = result.indexOf (from, attribute))
        {
            from = at + attribute.length();
            // A whole attribute name: not the tail of a longer one.
            if (at > 0 && (juce::CharacterFunctions::isLetterOrDigit (result[at - 1]) || result[at - 1] == '_'))
                continue;
            int p = from;
            while (p < result.length() && juce::CharacterFunctions::isWhitespace (result[p]))
                ++p;
            if (p >= result.length() || result[p] != '=')
                continue;
            ++p;
            while (p < result.length() && juce::CharacterFunctions::isWhitespace (result[p]))
                ++p;
            if (p >= result.length() || (result[p] != '"' && result[p] != '\''))
                continue;
            const auto quote = result[p];
            const int valueStart = p + 1;
            int valueEnd = result.indexOfChar (valueStart, quote);
            if (valueEnd < 0)
                valueEnd = result.length(); // cut off: hide the rest
            const juce::String mask ("[redacted]");
            result = result.substring (0, valueStart) + mask + result.substring (valueEnd);
            from = valueStart + mask.length();
        }
    }
    return result;
}

// Hides the user-info of every address in the text ("rtmp://user:password@host/app" logs as
// "rtmp://[redacted]@host/app"): a stream server may carry its login in its address.
juce::String redactUserInfo (const juce::String& text)
{
    const juce::String separator ("://");
    const juce::String mask ("[redacted]");
    auto result = text;
    for (int at = result.indexOf (separator); at >= 0; at = result.indexOf (at + 1, separator))
    {
        const int start = at + separator.length();
        // The authority ends at the path, query or fragment, or where the address itself ends.
        int end = start;
        while (end < result.length() && !juce::String ("/?#\\\"'<> \t\r\n").containsChar (result[end]))
            ++end;
        const int userInfoEnd = result.substring (start, end).lastIndexOfChar ('@');
        if (userInfoEnd < 0)
            continue;
        result = result.substring (0, start) + mask + result.substring (start + userInfoEnd);
        at = start + mask.length();
    }
    return result;
}

// Every text argument as it may be logged: secret attributes and user-info hidden.
juce::String redactText (const juce::String& text)
{
    return redactUserInfo (redactSecretAttributes (text));
}

// The framework's Logger keeps logMessage protected; a pointer to it taken inside a
// derived class lets any framework logger (a FileLogger, say) serve as the sink.
struct SinkAccess : juce::Logger
{
    static void deliver (juce::Logger& sink, const juce::String& line) { (sink.*(&SinkAccess::logMessage)) (line); }
};

// Blob bytes as text; bytes that are not valid UTF-8 show as U+FFFD.
juce::String blobText (const juce::MemoryBlock& blob)
{
    auto* bytes = static_cast<const char*> (blob.getData());
    const auto size = blob.getSize();
    if (size == 0)
        return {};
    if (juce::CharPointer_UTF8::isValidString (bytes, (int)size))
        return juce::String::fromUTF8 (bytes, (int)size);

    juce::String text;
    for (size_t i = 0; i < size; ++i)
        text += (static_cast<unsigned char> (bytes[i]) < 0x80) ? (juce::juce_wchar)bytes[i] : (juce::juce_wchar)0xfffd;
    return text;
}
} // namespace

juce::String formatLogTimePrefix (juce::Time time)
{
    return time.toString (false, true, true, false) + "." + juce::String (time.getMilliseconds()) + ": ";
}

bool isUnloggedAddress (const juce::String& address)
{
    for (auto* prefix : unloggedPrefixes)
        if (address.startsWith (prefix))
            return true;
    return false;
}

bool isSecretAddress (const juce::String& address)
{
    for (const auto& rule : secretRules)
        if (rule.wholeAddress ? address == rule.text : address.endsWith (rule.text))
            return true;
    return false;
}

juce::String formatMessageLine (const juce::OSCMessage& message, bool sent)
{
    const auto address = message.getAddressPattern().toString();
    if (isUnloggedAddress (address))
        return {};

    juce::String line = (sent ? "[Send] " : "[Receive] ") + address;
    if (isSecretAddress (address))
        return message.isEmpty() ? line : line + " [redacted]";

    for (const auto& arg : message)
    {
        line << ' ';
        if (arg.isBlob())
            line << redactText (blobText (arg.getBlob()));
        else if (arg.isFloat32())
            line << juce::String (arg.getFloat32());
        else if (arg.isInt32())
            line << juce::String (arg.getInt32());
        else if (arg.isString())
            line << redactText (arg.getString());
    }
    return line;
}

Logger::Logger (Clock& c)
    : clock (c)
{
}

Logger::~Logger() = default;

void Logger::logMessage (const juce::OSCMessage& message, bool sent)
{
    if (!hasLogSink())
        return;
    const auto line = formatMessageLine (message, sent);
    if (line.isNotEmpty())
        write (line);
}

void Logger::logBundle (const juce::OSCBundle&, bool sent)
{
    if (hasLogSink())
        write (juce::String (sent ? "[Send] " : "[Receive] ") + "[OSC Bundle]");
}

void Logger::write (const juce::String& text)
{
    std::lock_guard<std::mutex> lock (sinkLock);
    if (sink != nullptr)
        SinkAccess::deliver (*sink, formatLogTimePrefix (clock.wallTime()) + text);
}

void Logger::setLogSink (std::unique_ptr<juce::Logger> newSink)
{
    std::unique_ptr<juce::Logger> old;
    {
        std::lock_guard<std::mutex> lock (sinkLock);
        old = std::exchange (sink, std::move (newSink));
    }
}

bool Logger::hasLogSink() const
{
    std::lock_guard<std::mutex> lock (sinkLock);
    return sink != nullptr;
}
} // namespace Osc
