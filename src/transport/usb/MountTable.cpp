/*
 * Turns the text of a mount table into entries and provides the path and file-system tests used on
 * them. Each line is checked as UTF-8, split at spaces and only then decoded, because an escaped
 * space must not split a field. Lines that fail a check are dropped one by one, so the rest of the
 * table still counts.
 */
#include "transport/usb/MountTable.h"

#include <string>

juce::String decodeMountField (const juce::String& field)
{
    if (!field.containsChar ('\\'))
        return field;

    // The work is done on bytes, since each escape spells one byte and a letter may take several:
    // \303\251 together make "é".
    const std::string in = field.toStdString();
    std::string out;
    out.reserve (in.size());
    const auto isOctal = [&] (size_t k)
    { return k < in.size() && in[k] >= '0' && in[k] <= '7'; };
    for (size_t i = 0; i < in.size(); ++i)
    {
        // For \040 the digits give (0 << 6) | (4 << 3) | 0 = 32, a space. A backslash without
        // three octal digits after it is copied as it stands.
        if (in[i] == '\\' && isOctal (i + 1) && isOctal (i + 2) && isOctal (i + 3))
        {
            out += (char)(((in[i + 1] - '0') << 6) | ((in[i + 2] - '0') << 3) | (in[i + 3] - '0'));
            // Together with the loop's own step this passes the whole escape, so a backslash
            // decoded from \134 does not start another one.
            i += 3;
        }
        else
        {
            out += in[i];
        }
    }
    // Escapes can spell bytes that are not UTF-8; such a name is unusable, so it reads as empty.
    if (!juce::CharPointer_UTF8::isValidString (out.data(), (int)out.size()))
        return {};
    return juce::String::fromUTF8 (out.data(), (int)out.size());
}

std::vector<MountEntry> parseMountInfo (const juce::String& text)
{
    std::vector<MountEntry> entries;
    const std::string raw = text.toStdString();
    for (size_t start = 0; start < raw.size();)
    {
        auto end = raw.find ('\n', start);
        // The last line may lack a newline.
        if (end == std::string::npos)
            end = raw.size();
        const auto* lineStart = raw.data() + start;
        const auto lineBytes = (int)(end - start);
        start = end + 1;

        // A mount point whose name is not UTF-8 cannot be matched to anything, and the
        // framework's text functions can read past the end of a malformed sequence.
        if (!juce::CharPointer_UTF8::isValidString (lineStart, lineBytes))
            continue;
        const auto line = juce::String::fromUTF8 (lineStart, lineBytes).trimCharactersAtEnd ("\r");

        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const auto fields = juce::StringArray::fromTokens (line, " ", "");
        // The number of optional fields varies, so type and source are found from the "-". The
        // search starts after the six fixed fields, where a lone "-" could be a name. In "36 35
        // 8:17 / /media/CARD rw shared:1 - vfat /dev/sdb1 rw" it is field 7, the type field 8 and
        // the source field 9.
        const int separator = fields.indexOf ("-", false, 6);
        if (fields.size() < 6 || separator < 0 || separator + 2 >= fields.size())
            continue;

        const auto& numbers = fields[2];
        if (!numbers.containsChar (':') || !numbers.containsOnly ("0123456789:"))
            continue;

        MountEntry e;
        e.major = numbers.upToFirstOccurrenceOf (":", false, false).getIntValue();
        e.minor = numbers.fromFirstOccurrenceOf (":", false, false).getIntValue();
        e.root = decodeMountField (fields[3]);
        e.mountPoint = decodeMountField (fields[4]);
        e.fileSystem = fields[separator + 1];
        e.source = decodeMountField (fields[separator + 2]);
        // This also drops a mount point that decoded to bytes that are not UTF-8, as it is empty
        // by now.
        if (!e.mountPoint.startsWithChar ('/'))
            continue;
        entries.push_back (std::move (e));
    }
    return entries;
}

bool isNetworkFileSystem (const juce::String& fileSystem, const juce::String& source)
{
    static const juce::StringArray networkTypes{"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "afs",
                                                "ceph", "glusterfs", "lustre", "coda", "davfs", "virtiofs",
                                                "fuse.sshfs", "fuse.glusterfs", "fuse.rclone", "fuse.davfs2",
                                                "fuse.s3fs", "fuse.gvfsd-fuse"};
    // Types must match exactly, case included; any other type is judged by its source.
    if (networkTypes.contains (fileSystem))
        return true;
    // A source naming a host ("//server/share", "server:/export", "https://...") is remote.
    return source.startsWith ("//") || source.contains ("://") || (source.containsChar (':') && !source.startsWithChar ('/'));
}

juce::String withoutTrailingSlash (juce::String path)
{
    // The length test keeps "/" whole and leaves an empty path alone.
    while (path.length() > 1 && path.endsWithChar ('/'))
        path = path.dropLastCharacters (1);
    return path;
}
