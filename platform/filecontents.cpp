#include "platform/filecontents.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cmath>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

FileContents::Result Failed(FileContents::Failure failure, const QString& message = QString())
{
    FileContents::Result result;
    result.failure = failure;
    result.systemMessage = message;
    return result;
}

#ifdef Q_OS_UNIX
FileContents::Failure FailureOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileContents::Failure::Missing;
    case EACCES:
    case EPERM:
        return FileContents::Failure::NoPermission;
    case ENXIO: // a FIFO or socket opened without a peer
    case EISDIR:
        return FileContents::Failure::NotARegularFile;
    default:
        return FileContents::Failure::Other;
    }
}
#endif

// Reads at most limit + 1 bytes: one more than the limit shows that the file
// grew past it while it was read.
FileContents::Result ReadOpen(QFile& file, qint64 limit)
{
    FileContents::Result result;
    result.size = file.size();
    if (result.size > limit) {
        result.failure = FileContents::Failure::TooLarge;
        return result;
    }
    result.bytes = file.read(std::min(limit, result.size) + 1);
    if (file.error() != QFileDevice::NoError)
        return Failed(FileContents::Failure::Other, file.errorString());
    if (result.bytes.size() > limit) {
        result.bytes.clear();
        result.failure = FileContents::Failure::TooLarge;
    }
    return result;
}

// A size as Chinese programs write it, in KB, MB or GB of 1024, with one
// decimal where it is not whole: the same whatever the user's locale.
QString Size(qint64 bytes)
{
    const char* units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return QLocale::c().toString(value, 'f', value == std::floor(value) ? 0 : 1) + QLatin1Char(' ') +
           QLatin1String(units[unit]);
}

} // namespace

FileContents::Result FileContents::read(const QString& path, qint64 limit)
{
#ifdef Q_OS_UNIX
    // Opened without blocking: open() of a FIFO with no writer, or of some
    // devices, would otherwise wait for good. What was opened is then asked
    // what it is, so that nothing swapped in between is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return Failed(FailureOf(error), qt_error_string(error));
    }
    struct stat status
    {
    };
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Failed(Failure::NotARegularFile);
    }
    // Back to blocking reads, as a regular file has them anyway.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failed(Failure::Other, file.errorString());
    }
    return ReadOpen(file, limit);
#else
    // Windows names its pipes and devices apart from the folders of files
    // (\\.\pipe\…, \\.\…): QFileInfo tells a file from them.
    const QFileInfo info(path);
    if (!info.exists())
        return Failed(Failure::Missing);
    if (!info.isFile())
        return Failed(Failure::NotARegularFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Failed(file.error() == QFileDevice::PermissionsError ? Failure::NoPermission : Failure::Other,
                      file.errorString());
    return ReadOpen(file, limit);
#endif
}

QString FileContents::Result::cause(qint64 limit) const
{
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::Missing:
        return QStringLiteral("文件不存在");
    case Failure::NotARegularFile:
        return QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）");
    case Failure::TooLarge:
        return QStringLiteral("文件太大（%1，超过 %2 的上限）").arg(Size(size), Size(limit));
    case Failure::NoPermission:
        return QStringLiteral("没有读取该文件的权限");
    case Failure::Other:
        break;
    }
    return systemMessage.isEmpty() ? QStringLiteral("文件未能读取")
                                   : QStringLiteral("读取时出错（系统的说明：%1）").arg(systemMessage);
}

} // namespace platform
