#pragma once

// A fuzz target's scratch folder for checks that read files by name: one per process, named
// for it, removed when the process ends; folders of earlier processes that ended by a crash
// or a time-out (which run no exit handlers) are removed at the next start.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz_scratch
{
/** The folder scratch folders go in: $TMPDIR (the fuzz runner gives each run its own), else /tmp. */
inline std::string temporaryFolder()
{
    const char* folder = std::getenv ("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

/** Removes the folder and the files in it. */
inline void removeFolder (const std::string& path)
{
    if (DIR* dir = ::opendir (path.c_str()))
    {
        while (const auto* entry = ::readdir (dir))
            if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
                ::unlink ((path + "/" + entry->d_name).c_str());
        ::closedir (dir);
    }
    ::rmdir (path.c_str());
}

/** Removes the scratch folders (and files) named `prefix` and the number of a process that
    is gone. */
inline void removeScratchOfEndedProcesses (const char* prefix)
{
    const auto folder = temporaryFolder();
    DIR* dir = ::opendir (folder.c_str());
    if (dir == nullptr)
        return;
    const auto prefixLength = std::strlen (prefix);
    while (const auto* entry = ::readdir (dir))
    {
        if (std::strncmp (entry->d_name, prefix, prefixLength) != 0)
            continue;
        const long pid = std::strtol (entry->d_name + prefixLength, nullptr, 10);
        if (pid <= 0 || pid == (long)::getpid() || ::kill ((pid_t)pid, 0) == 0 || errno != ESRCH)
            continue; // this process, or one still running
        const auto path = folder + "/" + entry->d_name;
        struct stat info = {};
        if (::lstat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode))
            removeFolder (path);
        else
            ::unlink (path.c_str());
    }
    ::closedir (dir);
}

/** This process's folder, made on first use and removed at exit. */
inline const std::string& folderOfThisProcess (const char* prefix)
{
    // Never destroyed: the exit handler that removes the folder runs after the statics'
    // destructors registered later.
    static const std::string* const folder = [prefix]
    {
        removeScratchOfEndedProcesses (prefix);
        auto* path = new std::string (temporaryFolder() + "/" + prefix + std::to_string ((long)::getpid()));
        ::mkdir (path->c_str(), 0700);
        std::atexit ([]
                     { removeFolder (folderOfThisProcess (nullptr)); });
        return path;
    }();
    return *folder;
}

/** Writes the bytes as the file at `path` (replacing it); false when that fails. */
inline bool writeFile (const std::string& path, const uint8_t* data, size_t size)
{
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < size)
    {
        const auto n = ::write (fd, data + written, size - written);
        if (n <= 0)
            break;
        written += (size_t)n;
    }
    ::close (fd);
    return written == size;
}
} // namespace fuzz_scratch
