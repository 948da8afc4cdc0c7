#pragma once

#include <string>
#include <sys/stat.h>

namespace hostfiles
{

// Gives the open file `to` what the file at `from` (not a link; its status `old`) has: owner,
// group, mode (its 07777 bits, whatever the umask) and extended attributes (user.* and the access
// control list among them), and no other extended attributes: not the access list that a new file
// takes from its folder's default one. False (errno set) where any of them cannot be given.
bool GiveAttributes(const std::string& from, const struct stat& old, int to);

} // namespace hostfiles
