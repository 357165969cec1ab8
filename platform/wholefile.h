#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes a file whole or not at all. The bytes go to a temporary file beside
// the target (QSaveFile), every write's count is checked, and only a
// complete file takes the target's place: a failure leaves what stood there
// byte for byte. QSaveFile alone does not promise it under Qt 6.4: on a full
// disk a write can come back short with no error set, and a buffered write
// whose flush fails while the file is committed is ignored, so that a
// truncated file would replace a good one. The file is therefore written
// unbuffered, and what is short is asked for again until the system names
// its error.
//
// Only a regular file is written. A target that is a device, a pipe, a
// socket or a folder, directly or through links, is refused before anything
// is written: the rename that puts the new file in place would replace it. A
// link to a regular file is written through to its target and stays a link,
// as QSaveFile does.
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
        ReadOnly, // the file system is mounted read-only, or the disk write-protected
        NoSpace,  // the disk, or the user's quota, is full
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
