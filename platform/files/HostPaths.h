// Names on the host: what a path leads to, its folder, and the user's own state folder.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace hostfiles
{

// The name, without links, that a path leads to: the file's, or, where no file is there (a link to
// a file not yet made among them), the name a new file would take, its folder resolved. False
// (errno set) where the folder cannot be reached or the links go round.
bool NameLinkedTo(const std::string& path, std::string& name);

// The folder part of a path, with its trailing slash; "./" for a name without one.
std::string FolderOf(const std::string& path);

// The folder an XDG variable names where it is absolute, else $HOME followed by underHome.
std::string XdgHome(const char* variable, const char* underHome);

// $XDG_STATE_HOME where it is absolute, else ~/.local/state.
std::string StateHome();

// Makes the missing folders above path with mode; returns those it made, outermost first.
std::vector<std::string> MakeFoldersAbove(const std::string& path, mode_t mode);

} // namespace hostfiles
