#pragma once

#include "FileIdentity.h"

#include <string>

namespace hostfiles
{

enum class EReplaced
{
    DONE,         // the new content is in the file's place, whole and durable
    NOT_THE_FILE, // the name leads to another file than the one expected, or to one where none was
    NOT_REGULAR,  // the name leads to something that is not a regular file
    FAILED,       // errno tells why
};

// "Replace a file keeping what it had": a new content for the file a path leads to, written to a
// new file beside it and put in its place with the file's owner, group, mode, extended attributes
// and every name that leads to it. Where the path is a symbolic link, the file it leads to changes
// (is made, where the link leads to no file yet) and the link stays. Neither content is ever held
// in memory.
//
// Where a new file can be given all of that and no other name leads to the file, the new file is
// renamed over it. Otherwise the new content is written into the file itself, once its old content
// is whole and durable in a copy of its own (CKeptCopy: beside the file, or in the user's own
// folder where no file can be made there), which goes once the new content is whole and durable; a
// failure puts the old bytes back. So a kill at any moment leaves the old content whole, or the new
// one whole, or the old one whole in the copy, which the next replacement of the file, or
// CKeptCopy::TakeBack before the file is read, puts back. Anything but DONE leaves the file as it
// was.
class CFileReplacement
{
public:
    explicit CFileReplacement(std::string path);
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // Puts back what a replacement of the file killed while writing it in place left, then makes
    // the new file: "<name>.new-XXXXXX" beside the file the path leads to (readable by its owner
    // only while a file is there), or one without a name where the content is to be written in
    // place. False (errno set) where none can be made.
    bool Open();
    // Where the new content is written.
    int Handle() const { return m_fd; }
    // Puts the new content in place of the file `expected` (of no file, where that is not there)
    // when the path leads to it at that moment; another file found there is left alone. The new
    // file goes either way.
    EReplaced Commit(const SFileIdentity& expected);
    // Drops the new file.
    void Cancel();

private:
    EReplaced Put(const SFileIdentity& expected);
    EReplaced RenameOver(const SFileIdentity& expected);
    EReplaced WriteInPlace(const SFileIdentity& expected);
    bool TakeBack() const;
    void DropName();

    std::string m_path;
    std::string m_target;    // the file the path leads to, links resolved when it was opened
    std::string m_temporary; // the new file's name, until it takes the target's place; none where
                             // the new content is to be written in place
    int m_fd = -1;
};

} // namespace hostfiles
