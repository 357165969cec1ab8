#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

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

    class Stream;
};

// A file written whole or not at all, as a stream of bytes, for what is too
// long to be made in memory first (a PDF of many pages): the same checks and
// the same temporary file as WholeFile::write, which writes through it. The
// bytes pass through a buffer of 64 KiB; each write to the disk has its
// count checked, and the first failure is kept with the system's cause:
// every later write is refused, and commit() reports it. Nothing takes the
// target's place until commit(); cancel(), or the stream going without a
// commit, removes the temporary file, and what stood there stays byte for
// byte.
class WholeFile::Stream : public QIODevice
{
public:
    // Checks the path and makes the temporary file beside its target; a
    // refusal (not a regular file, a folder missing, no permission) shows in
    // result() at once, and nothing is made.
    explicit Stream(const QString& path);
    ~Stream() override;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // The first failure so far; none while every byte was taken.
    const Result& result() const { return m_result; }
    // How many bytes were given to the stream.
    qint64 written() const { return m_written; }
    // Syncs the file to the disk and puts it in the target's place; its
    // result is the stream's.
    Result commit();
    // Removes the temporary file; the target is left as it was.
    void cancel();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool drain(const char* data, qint64 size);

    class File;
    std::unique_ptr<File> m_file;
    Result m_result;
    QByteArray m_buffer;
    qint64 m_written = 0;
    bool m_ended = false;
};

} // namespace platform
