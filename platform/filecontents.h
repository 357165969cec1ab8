#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Reads a file that the user named, or that the program keeps, whatever
// stands at the path: only a regular file is read, and only up to a limit.
// A pipe, a device or a socket (directly or through links) is refused
// without waiting for a writer that may never come; a file larger than the
// limit is refused before any of it is read, so that a huge file costs
// neither time nor memory. Nothing is read past the limit even when the
// file grows while it is read.
class FileContents
{
public:
    enum class Failure {
        None,
        Missing,         // nothing at the path, or a folder on the way is missing
        NotARegularFile, // a folder, a pipe, a device or a socket
        TooLarge,        // larger than the limit
        NoPermission,
        Other,
    };

    struct Result
    {
        Failure failure = Failure::None;
        QByteArray bytes;      // the whole file, when read
        qint64 size = 0;       // the file's size, as the system gave it (also when too large)
        QString systemMessage; // the system's own words for the failure
        bool read() const { return failure == Failure::None; }
        // The failure as a Chinese phrase for a notice; empty when read.
        QString cause(qint64 limit) const;
    };

    static Result read(const QString& path, qint64 limit);
};

} // namespace platform
