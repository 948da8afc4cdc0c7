#include "RenameNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace hostfiles
{

bool RenameNoReplace(const std::string& source, const std::string& target)
{
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // a file system that cannot rename without replacing: look once more, as closely as it allows
    struct stat st;
    if (lstat(target.c_str(), &st) == 0)
        return errno = EEXIST, false;
    return std::rename(source.c_str(), target.c_str()) == 0;
}

} // namespace hostfiles
