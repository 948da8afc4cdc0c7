/*
 * Looks a path up with stat, following links, into an identity.
 */
#include "FileIdentity.h"

namespace hostfiles
{

SFileIdentity SFileIdentity::At(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? Of(st) : SFileIdentity();
}

} // namespace hostfiles
