#pragma once

// What the tests of saving make on a disk and read back from it: old files,
// a small file system filled up (tests/disk_test.sh mounts one, and names
// where in SELVORIN_DISKS; under Wine, scripts/windows-check.sh maps one as a
// drive), and on Unix device nodes, pipes and sockets of the test's own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace disks {

// Where tests/disk_test.sh mounted its file systems ("full", "read-only"),
// or empty.
inline QString Mounted()
{
    return qEnvironmentVariable("SELVORIN_DISKS");
}

inline QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

#ifdef Q_OS_UNIX
// What is at the path, the link itself if it is one: its type, node and
// device numbers, so that a node replaced by a file shows.
inline QString Node(const QString& path)
{
    struct stat s
    {
    };
    if (lstat(QFile::encodeName(path).constData(), &s) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3").arg(s.st_mode & S_IFMT).arg(s.st_ino).arg(s.st_rdev);
}

// A node with the numbers of /dev/null, made by the test in its own folder,
// never a node of the machine's: a program that replaced it would replace
// only the test's. False where the test may not make one (it needs root).
inline bool MakeDeviceNode(const QString& path)
{
    struct stat null
    {
    };
    return stat("/dev/null", &null) == 0 &&
           mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, null.st_rdev) == 0;
}

inline bool MakeFifo(const QString& path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
}

inline bool MakeSocket(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}
#endif

// The folder of the full file system where a test puts its files.
inline QString FullFolder()
{
    return QDir(Mounted()).filePath(QStringLiteral("full/folder"));
}

// Empties the full file system, writes the files (paths in FullFolder()),
// then fills it up, and frees `left` bytes again (a multiple of 4 KiB, the
// pages of a tmpfs). False where it could not.
inline bool FillDisk(const QList<std::pair<QString, QByteArray>>& files, qint64 left)
{
    const QString root = QDir(Mounted()).filePath(QStringLiteral("full"));
    QDir(root).removeRecursively(); // the mount point itself stays
    for (const auto& [path, bytes] : files) {
        if (!QDir().mkpath(QFileInfo(path).path()) || !WriteFile(path, bytes))
            return false;
    }
    // Written until the disk takes no more: how much room a file system
    // reports is not asked (Qt under Wine does not know it for a drive's
    // folder on a file system of its own).
    QFile filler(QDir(root).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, '\0');
    while (filler.write(block) > 0) {
    }
    return left == 0 || (filler.size() >= left && filler.resize(filler.size() - left));
}

} // namespace disks
