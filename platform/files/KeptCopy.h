#pragma once

#include <string>
#include <sys/types.h>

namespace hostfiles
{

// The old content of a file while a new one is written into the file itself, kept whole and
// durable in a copy of its own: "<name>.tolvane-kept" beside the file (".tolvane-kept-2" and on
// where that name is taken), or, in a folder where no file can be made, in the user's own
// StateHome()/tolvane/kept. The copy begins with a mark that names the file it was made of (its
// path, inode and time of birth) and says whether it still holds that file's old content, so that
// no other file of such a name is ever taken for it, and a copy whose new content is in place is
// never put back.
class CKeptCopy
{
public:
    CKeptCopy() = default;
    ~CKeptCopy();
    CKeptCopy(const CKeptCopy&) = delete;
    CKeptCopy& operator=(const CKeptCopy&) = delete;

    // Keeps the whole content of the file at `file` (a name without links), which fd holds open;
    // the copy and its name are durable on return. False (errno set) with nothing left behind.
    bool Keep(const std::string& file, int fd);
    // The kept content back into the file fd holds, durably. False (errno set) on failure.
    bool PutBack(int fd) const;
    // Marks the copy, durably, as holding nothing to put back, and removes it. False (errno set),
    // with the copy as it was, where the mark cannot be made durable.
    bool Drop();

    // What a writer killed while it wrote the file that fd holds open (under `path`) left of it:
    // a copy that holds the file's old content is put back, and every copy made of the file goes.
    // Called under a lock that keeps other writers of the file out. False (errno set) where a
    // copy cannot be read or put back: the file is then not to be read.
    static bool TakeBack(const std::string& path, int fd);

private:
    enum class EFound
    {
        NOT_OURS, // no copy of this file, or one another user made
        KEPT,     // holds the file's old content
        SPENT,    // was being made, or its new content is in place: nothing to put back
        FAILED,
    };
    EFound Open(const std::string& name, const std::string& file, int fd);
    bool Create(const std::string& folder, const std::string& base);
    void Close();

    std::string m_name;
    int m_fd = -1;
    off_t m_at = 0; // where the content begins
    off_t m_size = 0;
};

} // namespace hostfiles
