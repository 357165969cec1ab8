#include "platform/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <utility>

namespace platform {

namespace {

// What a copy of ours holds: written with QFile, which reports a short write
// (the copies are the object's own, in the system's folder of temporary
// files).
bool WriteCopy(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Whether a value read back from the file is the value written. An INI file
// keeps no type for a text or a number, and keeps a list of one text as the
// text, and an empty list as no value: the value read is taken as the type
// written.
bool Same(const QVariant& written, QVariant read)
{
    if (!read.isValid())
        return !written.isValid() || (written.canConvert<QStringList>() && written.toStringList().isEmpty());
    if (read.metaType() != written.metaType() && !read.convert(written.metaType()))
        return false;
    return read == written;
}

WholeFile::Result NotWritten(const QString& why)
{
    WholeFile::Result result;
    result.failure = WholeFile::Failure::Other;
    result.systemMessage = why;
    return result;
}

} // namespace

QString SettingsFile::userFile(const QString& organization, const QString& application)
{
    // QSettings opens a file as it is made, a FIFO too, where it would wait
    // for good: the folder is asked of one for a name that is nowhere.
    const QString nowhere = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, nowhere, nowhere);
    const QString folder = QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
    return QDir(folder).filePath(organization + QLatin1Char('/') + application + QStringLiteral(".ini"));
}

SettingsFile::SettingsFile(QString path) : m_path(std::move(path))
{
    const FileContents::Result contents = FileContents::read(m_path, kLargest);
    QByteArray bytes;
    if (contents.read())
        bytes = contents.bytes;
    else if (contents.failure != FileContents::Failure::Missing)
        m_problem = contents.cause(kLargest);
    const QString copy = m_copies.filePath(QStringLiteral("settings.ini"));
    if (m_problem.isEmpty() && (!m_copies.isValid() || !WriteCopy(copy, bytes)))
        m_problem = QStringLiteral("无法在临时文件夹“%1”中处理它").arg(QDir::toNativeSeparators(QDir::tempPath()));
    m_settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    if (m_problem.isEmpty() && m_settings->status() != QSettings::NoError)
        m_problem = QStringLiteral("文件已损坏，不是设置文件的格式");
    // Nothing of a file that could not be read.
    if (!m_problem.isEmpty())
        m_settings->clear();
}

SettingsFile::~SettingsFile() = default;

QVariant SettingsFile::value(const QString& key, const QVariant& fallback) const
{
    return m_settings->value(key, fallback);
}

void SettingsFile::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
}

WholeFile::Result SettingsFile::save()
{
    if (!m_problem.isEmpty())
        return NotWritten(m_problem);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        return NotWritten(QStringLiteral("设置未能写入临时文件夹中的副本"));
    const FileContents::Result written = FileContents::read(m_settings->fileName(), kLargest);
    if (!written.read())
        return NotWritten(QStringLiteral("设置未能写入临时文件夹中的副本"));
    // Read back by a QSettings of its own, over a file of its own name (Qt
    // keeps what it has read of a file by its name).
    static int checks = 0;
    const QString check = m_copies.filePath(QStringLiteral("check-%1.ini").arg(++checks));
    bool same = WriteCopy(check, written.bytes);
    if (same) {
        const QSettings reread(check, QSettings::IniFormat);
        QStringList keys = m_settings->allKeys();
        QStringList readKeys = reread.allKeys();
        keys.sort();
        readKeys.sort();
        same = reread.status() == QSettings::NoError && readKeys == keys;
        for (qsizetype i = 0; same && i < keys.size(); ++i)
            same = Same(m_settings->value(keys.at(i)), reread.value(keys.at(i)));
    }
    QFile::remove(check);
    if (!same)
        return NotWritten(QStringLiteral("设置写入临时文件夹中的副本后读回时不完整"));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return WholeFile::write(m_path, written.bytes);
}

namespace {
bool g_qtSettingsPrivate = false;
} // namespace

void UsePrivateQtSettings()
{
    g_qtSettingsPrivate = true;
#ifdef Q_OS_LINUX
    // Where the native format keeps the user's files now (the folder is asked
    // of a QSettings for a name that is nowhere: it reads its file as it is
    // made).
    const QString nowhere = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString folder =
        QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, nowhere).fileName()).absolutePath();
    static std::unique_ptr<QTemporaryDir> copies;
    copies = std::make_unique<QTemporaryDir>();
    const FileContents::Result shared =
        FileContents::read(QDir(folder).filePath(QStringLiteral("QtProject.conf")), SettingsFile::kLargest);
    if (copies->isValid() && shared.read())
        WriteCopy(copies->filePath(QStringLiteral("QtProject.conf")), shared.bytes);
    // Without a folder of its own, one where nothing can be made: under a
    // device, never the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       copies->isValid() ? copies->path() : QStringLiteral("/dev/null"));
#endif
}

void EnsurePrivateQtSettings()
{
    if (!g_qtSettingsPrivate)
        UsePrivateQtSettings();
}

} // namespace platform
