#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes a file whole or not at all. The bytes go to a temporary file beside
// the target, every write's count is checked, the data is synced to the disk,
// and only then does the complete file take the target's place in one
// rename, which replaces the old file atomically (rename() on Unix,
// MoveFileEx on Windows): a failure leaves what stood there byte for byte.
// The new file keeps the old one's permissions.
//
// Ours rather than QSaveFile, for two reasons. Under Qt 6.4 QSaveFile can
// commit a truncated file: on a full disk a write comes back short with no
// error set, and a buffered write whose flush fails as the file is
// committed is ignored. And its temporary file, left behind when the
// program is killed during the write, is named "name.XXXXXX", which nobody
// recognises. Ours is named "name.<program>-未写完-XXXXXX", and such
// leftovers of a write of that name are cleared when a later write of the
// name succeeds (not one that another running program is still writing).
//
// The path is followed as the system follows it: each link in turn, its
// target read from the folder the link stands in, `..` after a linked
// folder going up from where the link led (not from where it stood, as a
// path cleaned as text would). The file at the end is what is checked and
// replaced; a link to it stays a link. Only a regular file is written: a
// target that is a device, a pipe, a socket or a folder, directly or
// through links, is refused before anything is written, and so is a chain
// of links the system cannot follow to its end (too many, or a loop).
class WholeFile
{
public:
    // Why a file was not written, as the system said it.
    enum class Failure {
        None,
        NotARegularFile, // a device, a pipe, a socket or a folder
        FolderMissing,
        NameTooLong,
        NoPermission,
        ReadOnly,     // the file system is mounted read-only, or the disk write-protected
        NoSpace,      // the disk, or the user's quota, is full
        TooManyLinks, // the links on the way are too many for the system to follow, or a loop
        Other,
    };

    struct Result
    {
        Failure failure = Failure::None;
        QString systemMessage;      // the system's own words for the failure
        bool targetExisted = false; // something stood at the path; it is left as it was
        bool written() const { return failure == Failure::None; }
        // The failure as a Chinese phrase for a notice; empty when written.
        QString cause() const;
    };

    static Result write(const QString& path, const QByteArray& bytes);
};

} // namespace platform
