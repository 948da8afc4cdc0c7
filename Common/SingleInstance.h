#pragma once

#include <QString>

class QSharedMemory;

// The shared-memory key that keeps the two Qt programs from running at the same time: each
// creates a segment of it at start and holds it until it ends.
constexpr const char* SINGLE_INSTANCE_KEY = "Quorvanix-prevent-multiple-instances";

enum class ESingleInstance
{
    HELD,                 // this process holds the segment now
    OTHER_INSTANCE,       // a segment of the key exists: the other program or another copy runs
    OTHER_USERS_LEFTOVER, // the key meets another user's segment or its lock, which stays
    FOLDER_REFUSED,       // the key's files cannot go into their folder: it is missing, or no file
                          // can be made there
    FAILED                // the system refused the segment for another reason (segment.errorString())
};

// The key a user's programs hold: SINGLE_INSTANCE_KEY and the user's id. Each user's programs are
// kept apart from another user's: in a shared temporary folder they never meet another user's
// segment or key files, which they may not use.
QString userSingleInstanceKey();

// Gives the segment the user's key and creates it, after removing one left behind by an instance
// that was killed (on this platform the system keeps a segment after its last user died), also
// where its key file was deleted since. One user's copies check one after another, so a copy
// starting beside another is told it runs. Only a segment that one of the user's programs is
// attached to is another instance; the folder is refused only when it is missing or no file can be made
// there, and then no file goes elsewhere. A copy that keeps the turn too long (stopped, or
// stalled) is taken for another instance; a file of the turn's name that is not the user's own is
// passed by, and the start goes on without the turn.
ESingleInstance acquireSingleInstance(QSharedMemory& segment);

// Test seam: the pause between tries at another copy's turn (by default it sleeps), so that tests
// do not wait out the limit.
using AcquisitionPause = void (*)(int milliseconds);
void setAcquisitionPause(AcquisitionPause pause);

// What the user is told when the segment is neither held nor another instance's (translated):
// the folder that refused the key's files, another user's leftover, or the system's reason.
QString singleInstanceProblemText(ESingleInstance eResult, const QSharedMemory& segment);
