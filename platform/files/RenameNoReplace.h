#pragma once

#include <string>

namespace hostfiles
{

// rename(2) that fails (EEXIST) rather than replace what has the target's name, even where it got
// that name after the caller looked for it. False (errno set) on failure.
bool RenameNoReplace(const std::string& source, const std::string& target);

} // namespace hostfiles
