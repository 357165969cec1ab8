#pragma once

#include "platform/filecontents.h"
#include "platform/wholefile.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace platform {

// A settings file in QSettings' INI format: keys ("section/name") and any
// value QSettings can hold (a text, a list of texts, a window's geometry as
// bytes). What the file holds is read once, when the object is made, and
// written back, changed, by save().
//
// The file itself is read only through FileContents: only a regular file,
// and only up to kLargest bytes, so that a FIFO in its place does not hang
// the program and a huge one does not freeze it. A file that cannot be read
// so, or that is no settings file, leaves the settings empty, and is never
// written over (problem() says why).
//
// QSettings reads and writes only a private copy of the file, in a folder
// of the object's own: Qt 6.4's QSettings empties its file on a full disk
// and reports no error. save() has QSettings write the copy, checks its
// status, reads the bytes back, checks every key against a fresh QSettings
// over them, and only then writes those bytes over the file, whole or not
// at all (WholeFile). So every key and section of the file is kept, the
// program's or not; comments in the file are not (QSettings keeps none).
class SettingsFile
{
public:
    // A settings file holds some names and window places: far below this.
    static constexpr qint64 kLargest = qint64(1) << 20;

    // Where QSettings keeps the INI file of the organisation's application
    // for the user (asked without opening it).
    static QString userFile(const QString& organization, const QString& application);

    explicit SettingsFile(QString path);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const QString& path() const { return m_path; }

    // Why the file could not be read, as a Chinese phrase for a notice;
    // empty when it was read, or was not there.
    const QString& problem() const { return m_problem; }

    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);

    // Writes the settings into the file, whole or not at all. Refused
    // (NoPermission, with problem() as the message) for a file that could
    // not be read.
    WholeFile::Result save();

private:
    QString m_path;
    QString m_problem;
    QTemporaryDir m_copies;
    std::unique_ptr<QSettings> m_settings; // over the private copy
};

// Gives the settings Qt keeps itself a private copy. Qt's file dialogs keep
// their history and view, as each is destroyed, in QtProject.conf in the
// user's folder of settings, which every Qt program of the user shares; Qt
// 6.4 writes it so that on a full disk it is left empty or cut short, with
// no error. Its file dialogs name the native format (setDefaultFormat does
// not reach them), so a format of our own cannot take its place: instead
// the native format's folder for the user is moved to a private folder,
// made for this run, with a copy of the shared file (read as SettingsFile
// reads: a regular file of at most kLargest bytes, else none). The dialogs
// start from the user's settings, keep theirs for the run, and never write
// the shared file; a change made in them is not kept for the next run. On
// Linux only: on Windows Qt keeps these in the registry.
void UsePrivateQtSettings();

// UsePrivateQtSettings, unless it has been done in this run: called before
// any of Qt's file dialogs is made (a print dialog holds one too), so that
// the start of the program, which shows none, pays nothing for the copy.
void EnsurePrivateQtSettings();

} // namespace platform
