#include "FileAttributes.h"

#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace hostfiles
{

namespace
{

// The names of extended attributes, each ending in '\0', as list() gives them; false (errno set)
// on failure.
template <typename List> bool AttributeNames(List list, std::string& names)
{
    names.assign(4096, '\0');
    ssize_t size;
    while ((size = list(&names[0], names.size())) < 0 && errno == ERANGE)
        names.resize(names.size() * 2);
    names.resize(size_t(std::max<ssize_t>(size, 0)));
    return size >= 0;
}

bool CopyExtendedAttributes(const std::string& from, int to)
{
    std::string names, own;
    if (!AttributeNames([&](char* list, size_t size) { return llistxattr(from.c_str(), list, size); },
                        names) ||
        !AttributeNames([&](char* list, size_t size) { return flistxattr(to, list, size); }, own))
        return errno == ENOTSUP; // none on this file system
    for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
    {
        const char* name = names.c_str() + at;
        const ssize_t length = lgetxattr(from.c_str(), name, nullptr, 0);
        std::string value(size_t(std::max<ssize_t>(length, 0)), '\0');
        if (length < 0 || lgetxattr(from.c_str(), name, &value[0], value.size()) != length ||
            fsetxattr(to, name, value.data(), value.size(), 0) != 0)
            return false;
    }
    const std::string held = '\0' + names; // each name between two '\0'
    for (size_t at = 0; at < own.size(); at = own.find('\0', at) + 1)
    {
        const std::string name = own.c_str() + at;
        if (held.find('\0' + name + '\0') == std::string::npos && fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    return true;
}

} // namespace

bool GiveAttributes(const std::string& from, const struct stat& old, int to)
{
    struct stat made;
    // ownership before the mode: a change of owner may clear the set-user-ID and set-group-ID bits;
    // the access list after it, since it carries the group bits of the mode
    return fstat(to, &made) == 0 &&
           ((made.st_uid == old.st_uid && made.st_gid == old.st_gid) ||
            fchown(to, old.st_uid, old.st_gid) == 0) &&
           fchmod(to, old.st_mode & 07777) == 0 && CopyExtendedAttributes(from, to);
}

} // namespace hostfiles
