// MoveFileEx's immediate move, on host paths.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace win
{

// MoveFileEx without the delay flag, on names already found on the host (HostPathOf), for a
// caller that decides on the same host paths as it acts on; newName is the target's Windows name.
bool MoveHostFileNow(const std::string& source, std::string target, const char* newName, uint32_t flags);

// Test seam: runs in MoveHostFileNow once the source and the target are looked at, before the
// move, with the target's host path.
void SetBeforeMoveHook(std::function<void(const std::string&)> hook);

} // namespace win
