#pragma once

#include <string>
#include <sys/stat.h>

namespace hostfiles
{

// What a name leads to at one moment: no file, or this one.
struct SFileIdentity
{
    bool there = false;
    dev_t device = 0;
    ino_t inode = 0;

    static SFileIdentity Of(const struct stat& st) { return {true, st.st_dev, st.st_ino}; }
    // Links followed; no file where nothing can be looked at under the name.
    static SFileIdentity At(const std::string& path);

    bool Is(const struct stat& st) const { return there && st.st_dev == device && st.st_ino == inode; }
};

} // namespace hostfiles
