#include "platform/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <utility>
#ifdef Q_OS_UNIX
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

namespace {

using Failure = WholeFile::Failure;
using Result = WholeFile::Result;

// Qt reports a system error only as its message, which it makes from the
// error code with qt_error_string: the code is found again by making the
// message of each code that names a cause.
Failure FailureOf(const QString& message)
{
#ifdef Q_OS_WIN
    // Windows' error codes (winerror.h).
    const std::pair<int, Failure> codes[] = {
        {112, Failure::NoSpace},       // ERROR_DISK_FULL
        {39, Failure::NoSpace},        // ERROR_HANDLE_DISK_FULL
        {19, Failure::ReadOnly},       // ERROR_WRITE_PROTECT
        {5, Failure::NoPermission},    // ERROR_ACCESS_DENIED
        {206, Failure::NameTooLong},   // ERROR_FILENAME_EXCED_RANGE
        {3, Failure::FolderMissing},   // ERROR_PATH_NOT_FOUND
        {267, Failure::FolderMissing}, // ERROR_DIRECTORY
        {1921, Failure::TooManyLinks}, // ERROR_CANT_RESOLVE_FILENAME
    };
#else
    const std::pair<int, Failure> codes[] = {
        {ENOSPC, Failure::NoSpace},       {EDQUOT, Failure::NoSpace},        {EROFS, Failure::ReadOnly},
        {EACCES, Failure::NoPermission},  {EPERM, Failure::NoPermission},    {ENAMETOOLONG, Failure::NameTooLong},
        {ENOENT, Failure::FolderMissing}, {ENOTDIR, Failure::FolderMissing}, {EISDIR, Failure::NotARegularFile},
        {ELOOP, Failure::TooManyLinks},
    };
#endif
    for (const auto& [code, failure] : codes) {
        if (message == qt_error_string(code))
            return failure;
    }
    return Failure::Other;
}

Result Failed(Result result, const QString& systemMessage)
{
    result.systemMessage = systemMessage;
    result.failure = FailureOf(systemMessage);
    return result;
}

// The failure the system named with its error code (errno, or Windows'
// GetLastError()).
Result FailedWith(const Result& result, int code)
{
    return Failed(result, qt_error_string(code));
}

Result Refused(Result result, Failure failure)
{
    result.failure = failure;
    return result;
}

// The temporary file is named after the file it becomes, the program that
// writes it and what it is, so that one left by a program killed while it
// wrote is recognised: "计算书.pdf.Selvorin-未写完-k3Xa9Q". The name is cut
// (at a character) where it would make the temporary name longer than a
// name may be (255 bytes), which the name itself may not be.
const int kRandomCharacters = 6;

QString TemporaryPrefix(const QString& name)
{
    QString kept = name;
    while (QFile::encodeName(kept).size() > 180)
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
    const QString program = QCoreApplication::applicationName();
    return kept + QLatin1Char('.') + (program.isEmpty() ? QString() : program + QLatin1Char('-')) +
           QStringLiteral("未写完-");
}

QString RandomCharacters()
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random;
    for (int i = 0; i < kRandomCharacters; ++i)
        random += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)]);
    return random;
}

// Whether the entry of a folder is a temporary file of ours for the name.
bool IsOurs(const QString& entry, const QString& prefix)
{
    if (entry.size() != prefix.size() + kRandomCharacters || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

QStringList LeftoversIn(const QString& folder, const QString& prefix)
{
    QStringList ours;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        if (IsOurs(entry, prefix))
            ours << entry;
    }
    return ours;
}

#ifdef Q_OS_UNIX

// A file descriptor, closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Where a write to a path ends: a folder, by its path without links, and
// the name in it; or the error that the system met on the way.
struct Destination
{
    QByteArray folder;
    QByteArray name;
    int error = 0;
};

QByteArray Joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// "a/b/c" as "a/b" and "c"; "c" as "." and "c"; "/c" as "/" and "c".
std::pair<QByteArray, QByteArray> Split(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// The path without links of the folder, as the system resolves it.
QByteArray RealPath(const QByteArray& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) != nullptr ? QByteArray(resolved) : QByteArray();
}

// Linux follows at most 40 links in one path.
const int kMostLinks = 40;

Destination Resolve(const QByteArray& path)
{
    // What is there: as the system resolves it.
    const QByteArray real = RealPath(path);
    if (!real.isEmpty()) {
        auto [folder, name] = Split(real);
        if (name.isEmpty()) // the root folder
            name = QByteArrayLiteral(".");
        return {folder, name};
    }
    if (errno != ENOENT)
        return {{}, {}, errno};
    // Nothing at the end: a new file, or a link to a file not made yet,
    // which the system would make where the link leads.
    QByteArray current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        const auto [folder, name] = Split(current);
        if (name.isEmpty() || name == "." || name == "..")
            return {{}, {}, EISDIR};
        const QByteArray realFolder = RealPath(folder);
        if (realFolder.isEmpty())
            return {{}, {}, errno};
        const QByteArray full = Joined(realFolder, name);
        struct stat status
        {
        };
        if (::lstat(full.constData(), &status) != 0)
            return errno == ENOENT ? Destination{realFolder, name} : Destination{{}, {}, errno};
        if (!S_ISLNK(status.st_mode))
            return {realFolder, name};
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(full.constData(), target.data(), target.size());
        if (size < 0)
            return {{}, {}, errno};
        target.truncate(size);
        current = target.startsWith('/') ? target : Joined(realFolder, target);
    }
    return {{}, {}, ELOOP};
}

// Removes the temporary files of earlier writes of the name that were not
// finished; one that another program still writes is locked, and stays.
void ClearLeftovers(int folder, const QString& folderPath, const QString& prefix)
{
    for (const QString& entry : LeftoversIn(folderPath, prefix)) {
        const QByteArray name = QFile::encodeName(entry);
        const Descriptor file(
            ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status
        {
        };
        if (file.valid() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, name.constData(), 0);
    }
}

} // namespace

// The temporary file beside the target, made in the target's folder, which
// is held open: what is done to the path of the folder meanwhile changes
// nothing. What remains out of reach is a swap of the file itself, between
// its check and the rename, by another user who may write the folder: the
// rename then replaces the entry put there (never writing into it).
class WholeFile::Stream::File
{
public:
    Result open(const QString& path)
    {
        Result result;
        const Destination to = Resolve(QFile::encodeName(path));
        if (to.error != 0) {
            // Links stood there, which the system could not follow to their end.
            result.targetExisted = to.error == ELOOP;
            return FailedWith(result, to.error);
        }
        m_folder.reset(::open(to.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#ifdef O_PATH
        if (!m_folder.valid() && errno == EACCES) // a folder that may be written, not read
            m_folder.reset(::open(to.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
#endif
        if (!m_folder.valid())
            return FailedWith(result, errno);
        m_name = to.name;
        m_folderPath = QFile::decodeName(to.folder);
        struct stat old
        {
        };
        if (::fstatat(m_folder.get(), m_name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
            result.targetExisted = true;
            if (!S_ISREG(old.st_mode))
                return Refused(result, Failure::NotARegularFile);
            // A file that may not be written stays, though its folder may be.
            if (::faccessat(m_folder.get(), m_name.constData(), W_OK, 0) != 0)
                return FailedWith(result, errno);
        } else if (errno != ENOENT) {
            return FailedWith(result, errno);
        }

        m_prefix = TemporaryPrefix(QFile::decodeName(m_name));
        for (int attempt = 0; attempt < 100 && !m_file.valid(); ++attempt) {
            m_temporary = QFile::encodeName(m_prefix + RandomCharacters());
            m_file.reset(::openat(m_folder.get(), m_temporary.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            // A folder of the system's that takes no new file (under /proc)
            // says there is no such file: the folder is there, held open
            // here, and may not be written.
            if (!m_file.valid() && errno != EEXIST)
                return FailedWith(result, errno == ENOENT ? EACCES : errno);
        }
        if (!m_file.valid())
            return FailedWith(result, EEXIST);
        // Locked while it is ours: another write of the name leaves it.
        ::flock(m_file.get(), LOCK_EX | LOCK_NB);
        if (result.targetExisted)
            ::fchmod(m_file.get(), old.st_mode & 0777);
        return result;
    }

    // The bytes at the end of the file; the system's error code, or 0.
    int append(const char* data, qint64 size)
    {
        qint64 done = 0;
        while (done < size) {
            // Short on a full disk: the next write names the cause.
            const ssize_t written = ::write(m_file.get(), data + done, size_t(size - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : EIO;
            done += written;
        }
        return 0;
    }

    // Synced to the disk, then in the target's place.
    Result finish(const Result& result)
    {
        if (::fsync(m_file.get()) != 0 ||
            ::renameat(m_folder.get(), m_temporary.constData(), m_folder.get(), m_name.constData()) != 0) {
            const int error = errno;
            discard();
            return FailedWith(result, error);
        }
        // The rename itself on the disk; it is done whether or not this is.
        ::fsync(m_folder.get());
        m_file.reset();
        m_temporary.clear();
        ClearLeftovers(m_folder.get(), m_folderPath, m_prefix);
        return result;
    }

    void discard()
    {
        if (m_file.valid())
            ::unlinkat(m_folder.get(), m_temporary.constData(), 0);
        m_file.reset();
    }

private:
    Descriptor m_folder;
    Descriptor m_file;
    QByteArray m_name;
    QByteArray m_temporary;
    QString m_folderPath;
    QString m_prefix;
};

#else

} // namespace

// Windows follows the links and junctions on the way when it opens a path:
// what they lead to is what QFileInfo names canonical.
class WholeFile::Stream::File
{
public:
    ~File() { discard(); }

    Result open(const QString& path)
    {
        Result result;
        const QFileInfo given(path);
        m_target = given.canonicalFilePath();
        if (m_target.isEmpty()) {
            const QString folder = QDir(given.absolutePath()).canonicalPath();
            if (folder.isEmpty())
                return Refused(result, Failure::FolderMissing);
            m_target = QDir(folder).filePath(given.fileName());
        }
        const QFileInfo end(m_target);
        if (end.exists()) {
            result.targetExisted = true;
            if (!end.isFile())
                return Refused(result, Failure::NotARegularFile);
            if (!end.isWritable())
                return Refused(result, Failure::NoPermission);
        }
        m_folder = end.absolutePath();
        m_prefix = TemporaryPrefix(end.fileName());
        for (int attempt = 0; attempt < 100 && m_file == INVALID_HANDLE_VALUE; ++attempt) {
            m_temporary = QDir::toNativeSeparators(QDir(m_folder).filePath(m_prefix + RandomCharacters()));
            // Shared with no one while it is written: another write of the
            // name cannot remove it.
            m_file =
                CreateFileW(Wide(m_temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (m_file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                return FailedWith(result, int(GetLastError()));
        }
        if (m_file == INVALID_HANDLE_VALUE)
            return FailedWith(result, ERROR_FILE_EXISTS);
        return result;
    }

    // The bytes at the end of the file; the system's error code, or 0.
    int append(const char* data, qint64 size)
    {
        qint64 done = 0;
        while (done < size) {
            DWORD written = 0;
            const DWORD chunk = DWORD(std::min<qint64>(size - done, 1 << 30));
            if (!WriteFile(m_file, data + done, chunk, &written, nullptr))
                return int(GetLastError());
            if (written == 0)
                return ERROR_WRITE_FAULT;
            done += written;
        }
        return 0;
    }

    // Flushed to the disk, then in the target's place.
    Result finish(const Result& result)
    {
        if (!FlushFileBuffers(m_file)) {
            const DWORD error = GetLastError();
            discard();
            return FailedWith(result, int(error));
        }
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        // Replaces the old file in one step, and returns once the move is on
        // the disk. The new file has the folder's permissions, as a file
        // made there has (those of the old one allowed it to be written).
        if (!MoveFileExW(Wide(m_temporary), Wide(QDir::toNativeSeparators(m_target)),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = GetLastError();
            DeleteFileW(Wide(m_temporary));
            return FailedWith(result, int(error));
        }
        // A temporary file that another program still writes is open, and
        // is not removed.
        for (const QString& entry : LeftoversIn(m_folder, m_prefix))
            DeleteFileW(Wide(QDir::toNativeSeparators(QDir(m_folder).filePath(entry))));
        return result;
    }

    void discard()
    {
        if (m_file == INVALID_HANDLE_VALUE)
            return;
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        DeleteFileW(Wide(m_temporary));
    }

private:
    static const wchar_t* Wide(const QString& text) { return reinterpret_cast<const wchar_t*>(text.utf16()); }

    HANDLE m_file = INVALID_HANDLE_VALUE;
    QString m_target;
    QString m_folder;
    QString m_prefix;
    QString m_temporary;
};

#endif

namespace {

// What is gathered before it is written: large enough that the system is
// asked seldom, small enough to cost nothing.
constexpr qsizetype kBuffer = qsizetype(64) * 1024;

} // namespace

WholeFile::Stream::Stream(const QString& path) : m_file(std::make_unique<File>())
{
    m_result = m_file->open(path);
    m_ended = !m_result.written();
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

WholeFile::Stream::~Stream()
{
    cancel();
}

qint64 WholeFile::Stream::readData(char* /*data*/, qint64 /*size*/)
{
    return -1;
}

qint64 WholeFile::Stream::writeData(const char* data, qint64 size)
{
    if (m_ended)
        return -1;
    if (m_buffer.size() + size > kBuffer) {
        if (!drain(m_buffer.constData(), m_buffer.size()))
            return -1;
        m_buffer.clear();
    }
    if (size >= kBuffer) {
        if (!drain(data, size))
            return -1;
    } else {
        m_buffer.append(data, size);
    }
    m_written += size;
    return size;
}

// The bytes to the file; on a failure the stream ends with its cause.
bool WholeFile::Stream::drain(const char* data, qint64 size)
{
    const int error = m_file->append(data, size);
    if (error == 0)
        return true;
    m_result = FailedWith(m_result, error);
    setErrorString(m_result.systemMessage);
    m_file->discard();
    m_ended = true;
    return false;
}

WholeFile::Result WholeFile::Stream::commit()
{
    if (!m_ended && drain(m_buffer.constData(), m_buffer.size()))
        m_result = m_file->finish(m_result);
    m_buffer.clear();
    m_ended = true;
    close();
    return m_result;
}

void WholeFile::Stream::cancel()
{
    if (!m_ended)
        m_file->discard();
    m_buffer.clear();
    m_ended = true;
    close();
}

WholeFile::Result WholeFile::write(const QString& path, const QByteArray& bytes)
{
    Stream stream(path);
    stream.write(bytes);
    return stream.commit();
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
    case Failure::TooManyLinks:
        return QStringLiteral("该名称经过的符号链接太多或绕成了环，系统无法找到它所指的文件");
    case Failure::Other:
        break;
    }
    return systemMessage.isEmpty() ? QStringLiteral("文件未能写完")
                                   : QStringLiteral("写入时出错（系统的说明：%1）").arg(systemMessage);
}

} // namespace platform
