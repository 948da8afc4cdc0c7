// Names as the host file system knows them, to decide whether two restart-time operations meet.
// A Windows name is known by the nearest existing folder on its way, by that folder's device and
// inode, and by the names below that folder: two drive letters whose folders nest and a link to a
// folder give one name the same keys. The keys of names and ways ignore letter case, so that a
// name made in one spelling meets every lookup of another; which entry a name reaches is decided as
// the lookup decides it (the exact spelling wins, another letter case only where no entry has it).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace win
{

struct SHostName
{
    std::string host;               // its host path (HostPathOf)
    std::string folder;             // host path of the folder holding the name (or of its nearest
                                    // existing folder, where that is missing)
    std::string folderKey;          // that folder's key
    std::string realFolder;         // that folder where it lies, reached through no link (resolve)
    std::string entry;              // the entry it reaches now: its folder's key and its name as
                                    // the host spells it; where it is missing, its first key
    std::vector<std::string> names; // the name's keys: in its folder, and its own where it is a folder
    std::vector<std::string> way;   // keys of the folders on the way to it, up to the host's root:
                                    // each by what it is and by its name in the folder above, as the
                                    // path names them (a link on the way is a name on it)
};

class CHostNames
{
public:
    // The name as the files are now; false (last error set) where it has no host path.
    bool resolve(const std::string& winPath, SHostName& name);
    // The same without the folders above the name's own (way holds only those below the nearest
    // existing folder): to tell which entry it reaches, without a look at its whole way.
    bool lookUp(const std::string& winPath, SHostName& name);
    // Forgets the folders seen and those above them: to be called once a folder on their way may
    // have been made, renamed or removed.
    void clear()
    {
        m_ways.clear();
        m_folderKeys.clear();
    }

private:
    struct SWay
    {
        std::string real;              // the folder reached through no link
        std::vector<std::string> keys; // of it and of every folder above it
    };
    const SWay& wayTo(const std::string& folder);
    // The key of the host folder, null where it is no folder; looked at once.
    const std::string* folderKey(const std::string& folder);

    std::unordered_map<std::string, SWay> m_ways; // by host folder
    // host path -> its key where it is a folder, else empty
    std::unordered_map<std::string, std::string> m_folderKeys;
};

} // namespace win
