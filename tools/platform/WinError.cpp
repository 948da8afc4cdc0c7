/*
 * Keeps a per-thread Windows last-error code, translates errno values into such codes, and gives
 * the fixed English text of each code in the table. The Fail helpers set the code and return
 * false, so that a failing call can set its error and return in one statement.
 */
#include "WinError.h"

#include <cerrno>

namespace win
{

namespace
{
// thread_local, so each thread sees only the errors of its own calls; it starts as success.
thread_local uint32_t t_lastError = ERROR_SUCCESS;

struct SMessage
{
    uint32_t code;
    const char* text;
};

// Searched linearly by code, so the order of the entries does not matter; a code with no entry has
// no text.
const SMessage kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
    {ERROR_BAD_ENVIRONMENT, "The environment is incorrect."},
    {ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_BAD_NETPATH, "The network path was not found."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
};
} // namespace

uint32_t GetLastError()
{
    return t_lastError;
}

void SetLastError(uint32_t code)
{
    t_lastError = code;
}

// For example, code 5 gives "Access is denied." followed by "\r\n", and an unlisted code gives an
// empty string.
std::string ErrorMessageText(uint32_t code)
{
    for (const SMessage& message : kMessages)
    {
        if (message.code == code)
            return std::string(message.text) + "\r\n";
    }
    return std::string();
}

// Several errno values fold into one code; any value not listed, for example ELOOP, becomes
// ERROR_INVALID_FUNCTION.
uint32_t ErrorFromErrno(int err)
{
    switch (err)
    {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // EISDIR is what opening a folder as a file leaves, which is reported here as access denied.
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY:
    // EWOULDBLOCK is what OpenAndLockWithin leaves when a lock stays busy, so a held lock surfaces
    // as a sharing violation.
    case EWOULDBLOCK:
        return ERROR_SHARING_VIOLATION;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

bool FailFromErrno()
{
    // errno is read only here, so this must be called before any other call that could overwrite
    // it.
    SetLastError(ErrorFromErrno(errno));
    return false;
}

bool FailReadFromErrno()
{
    // EIO is read-specific only here; every other value takes the common mapping.
    SetLastError(errno == EIO ? uint32_t(ERROR_READ_FAULT) : ErrorFromErrno(errno));
    return false;
}

bool Fail(uint32_t code)
{
    SetLastError(code);
    return false;
}

} // namespace win
