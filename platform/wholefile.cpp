#include "platform/wholefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <utility>

namespace platform {

namespace {

// The file a write to `path` ends in: the path, or the end of its chain of
// links, followed as QSaveFile follows it.
QFileInfo FinalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 128; depth > 0 && info.isSymLink(); --depth)
        info.setFile(info.symLinkTarget());
    return info;
}

// Qt reports a system error only as its message, which it makes from the
// error code with qt_error_string: the code is found again by making the
// message of each code that names a cause.
WholeFile::Failure FailureOf(const QString& message)
{
    using Failure = WholeFile::Failure;
#ifdef Q_OS_WIN
    // Windows' error codes (winerror.h).
    const std::pair<int, Failure> codes[] = {
        {112, Failure::NoSpace},      // ERROR_DISK_FULL
        {39, Failure::NoSpace},       // ERROR_HANDLE_DISK_FULL
        {19, Failure::ReadOnly},      // ERROR_WRITE_PROTECT
        {5, Failure::NoPermission},   // ERROR_ACCESS_DENIED
        {206, Failure::NameTooLong},  // ERROR_FILENAME_EXCED_RANGE
        {3, Failure::FolderMissing},  // ERROR_PATH_NOT_FOUND
        {267, Failure::FolderMissing} // ERROR_DIRECTORY
    };
#else
    const std::pair<int, Failure> codes[] = {
        {ENOSPC, Failure::NoSpace},       {EDQUOT, Failure::NoSpace},        {EROFS, Failure::ReadOnly},
        {EACCES, Failure::NoPermission},  {EPERM, Failure::NoPermission},    {ENAMETOOLONG, Failure::NameTooLong},
        {ENOENT, Failure::FolderMissing}, {ENOTDIR, Failure::FolderMissing}, {EISDIR, Failure::NotARegularFile},
    };
#endif
    for (const auto& [code, failure] : codes) {
        if (message == qt_error_string(code))
            return failure;
    }
    return Failure::Other;
}

WholeFile::Result Failed(WholeFile::Result result, const QString& systemMessage)
{
    result.systemMessage = systemMessage;
    result.failure = FailureOf(systemMessage);
    return result;
}

WholeFile::Result Failed(const WholeFile::Result& result, const QFileDevice& file)
{
    // A short write with no error: the system named none.
    return Failed(result, file.error() == QFileDevice::NoError ? QString() : file.errorString());
}

} // namespace

WholeFile::Result WholeFile::write(const QString& path, const QByteArray& bytes)
{
    Result result;
    const QFileInfo target = FinalTarget(path);
    result.targetExisted = target.exists();
    if (result.targetExisted && !target.isFile()) {
        result.failure = Failure::NotARegularFile;
        return result;
    }
    // QSaveFile refuses a file it may not write in words of its own: the
    // system's, which say why, are asked for first.
    if (result.targetExisted && !target.isWritable()) {
#ifdef Q_OS_UNIX
        if (access(QFile::encodeName(target.filePath()).constData(), W_OK) != 0)
            return Failed(result, qt_error_string(errno));
#endif
        result.failure = Failure::NoPermission;
        return result;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failed(result, file);
    qint64 done = 0;
    while (done < bytes.size()) {
        // Short on a full disk, with no error: the next write names it.
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return Failed(result, file); // the temporary file goes with `file`
        done += written;
    }
    if (!file.commit())
        return Failed(result, file);
    return result;
}

QString WholeFile::Result::cause() const
{
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::NotARegularFile:
        return QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）");
    case Failure::FolderMissing:
        return QStringLiteral("文件夹不存在");
    case Failure::NameTooLong:
        return QStringLiteral("文件名太长");
    case Failure::NoPermission:
        return QStringLiteral("没有在该处写入的权限");
    case Failure::ReadOnly:
        return QStringLiteral("该处的磁盘只读，不能写入");
    case Failure::NoSpace:
        return QStringLiteral("磁盘空间不足");
    case Failure::Other:
        break;
    }
    return systemMessage.isEmpty() ? QStringLiteral("文件未能写完")
                                   : QStringLiteral("写入时出错（系统的说明：%1）").arg(systemMessage);
}

} // namespace platform
