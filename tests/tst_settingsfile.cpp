// A settings file: any value QSettings holds comes back as it was put in,
// every key of the file is kept when it is written, and a file that cannot
// be read (a FIFO, one too large, a folder, one damaged) leaves the
// settings empty and is never written over.
#include "platform/settingsfile.h"

#include "support/disks.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using platform::SettingsFile;
using namespace disks;

namespace {

// Makes what stands at the path; false where this machine does not let it.
using Make = std::function<bool(const QString& path)>;

} // namespace

Q_DECLARE_METATYPE(Make)

class TestSettingsFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valuesComeBack_data();
    void valuesComeBack();
    void otherKeysAndSectionsKept();
    void unreadableFileLeftAsItIs_data();
    void unreadableFileLeftAsItIs();
    void qtSettingsInACopy_data();
    void qtSettingsInACopy();

private:
    QTemporaryDir m_dir;
};

void TestSettingsFile::valuesComeBack_data()
{
    QTest::addColumn<QVariant>("value");
    // A window's geometry, as QWidget::saveGeometry() gives it: any bytes.
    QTest::newRow("bytes") << QVariant(QByteArray::fromHex("01d9d0cb000300003d3b2c225c0a"));
    QTest::newRow("recent files") << QVariant(
        QStringList{QStringLiteral("D:\\工程\\基础表,一期.csv"), QStringLiteral("/home/张工/基础表;二期.csv")});
    QTest::newRow("one recent file") << QVariant(QStringList{QStringLiteral("/home/张工/表.csv")});
    QTest::newRow("no recent file") << QVariant(QStringList{});
    QTest::newRow("a text with the format's signs") << QVariant(QStringLiteral("@Variant(x) [a] #1 ;2 =3 \"4\""));
    QTest::newRow("a number") << QVariant(42);
}

void TestSettingsFile::valuesComeBack()
{
    QFETCH(QVariant, value);
    const QString path = m_dir.filePath(QStringLiteral("values/settings.ini"));
    {
        SettingsFile settings(path);
        QCOMPARE(settings.problem(), QString());
        settings.setValue(QStringLiteral("window/value"), value);
        QVERIFY(settings.save().written());
    }
    const SettingsFile again(path);
    QVariant read = again.value(QStringLiteral("window/value"));
    QVERIFY(read.isValid() || value.toStringList().isEmpty());
    if (read.isValid())
        QVERIFY(read.convert(value.metaType()));
    QCOMPARE(read.isValid() ? read : QVariant(QStringList{}), value);
}

void TestSettingsFile::otherKeysAndSectionsKept()
{
    const QString path = m_dir.filePath(QStringLiteral("others.ini"));
    QVERIFY(WriteFile(path, QByteArrayLiteral("[other]\nkeep=1\n\n[sheet]\nproject=old\nfont=\"a, b\"\n\n"
                                              "[General]\ntop=level\n")));
    SettingsFile settings(path);
    QCOMPARE(settings.value(QStringLiteral("sheet/project")).toString(), QStringLiteral("old"));
    settings.setValue(QStringLiteral("sheet/project"), QStringLiteral("新"));
    settings.setValue(QStringLiteral("schedule/geometry"), QByteArray("\x00\x01", 2));
    QVERIFY(settings.save().written());
    QSettings written(path, QSettings::IniFormat);
    QCOMPARE(written.allKeys().size(), 5);
    QCOMPARE(written.value(QStringLiteral("other/keep")).toString(), QStringLiteral("1"));
    QCOMPARE(written.value(QStringLiteral("sheet/font")).toString(), QStringLiteral("a, b"));
    QCOMPARE(written.value(QStringLiteral("top")).toString(), QStringLiteral("level"));
    QCOMPARE(written.value(QStringLiteral("sheet/project")).toString(), QStringLiteral("新"));
    QCOMPARE(written.value(QStringLiteral("schedule/geometry")).toByteArray(), QByteArray("\x00\x01", 2));
}

void TestSettingsFile::unreadableFileLeftAsItIs_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("problem");
    const QString notRegular = QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）");
    QTest::newRow("a folder") << Make([](const QString& path) { return QDir().mkdir(path); }) << notRegular;
    // 1 GiB that takes no room: a file with a hole.
    QTest::newRow("1 GiB") << Make([](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30);
    }) << QStringLiteral("文件太大（1 GB，超过 1 MB 的上限）");
    QTest::newRow("one byte over the limit")
        << Make([](const QString& path) { return WriteFile(path, QByteArray(SettingsFile::kLargest + 1, ' ')); })
        << QStringLiteral("文件太大（1.0 MB，超过 1 MB 的上限）");
    QTest::newRow("damaged") << Make([](const QString& path) {
        static const char damaged[] = "[sheet\x00\xff\xfe project=\"\n";
        return WriteFile(path, QByteArray(damaged, sizeof damaged - 1));
    }) << QStringLiteral("文件已损坏，不是设置文件的格式");
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO") << Make(MakeFifo) << notRegular;
    QTest::newRow("a link to a FIFO") << Make([](const QString& path) {
        return MakeFifo(path + QStringLiteral(".fifo")) && QFile::link(path + QStringLiteral(".fifo"), path);
    }) << notRegular;
#endif
}

void TestSettingsFile::unreadableFileLeftAsItIs()
{
    QFETCH(Make, make);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QVERIFY(make(path));
    const QFileInfo before(path);
    const QByteArray bytes = before.isFile() && before.size() < (qint64(1) << 24) ? Contents(path) : QByteArray();
    // A FIFO with no writer is not waited on: the test would hang here.
    SettingsFile settings(path);
    QCOMPARE(settings.problem(), problem);
    QCOMPARE(settings.value(QStringLiteral("sheet/project")), QVariant());
    settings.setValue(QStringLiteral("sheet/project"), QStringLiteral("新"));
    const platform::WholeFile::Result saved = settings.save();
    QVERIFY(!saved.written());
    const QFileInfo after(path);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isSymLink(), before.isSymLink());
    if (!bytes.isEmpty())
        QCOMPARE(Contents(path), bytes);
}

void TestSettingsFile::qtSettingsInACopy_data()
{
    // What stands where Qt keeps the user's QtProject.conf, and whether Qt's
    // dialogs start from it.
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("copied");
    QTest::newRow("the shared file") << Make([](const QString& path) {
        return WriteFile(path, QByteArrayLiteral("[OtherProgram]\nkeep=1\n\n[FileDialog]\nviewMode=Detail\n"));
    }) << true;
    QTest::newRow("one byte over the limit") << Make([](const QString& path) {
        return WriteFile(path, "[OtherProgram]\nkeep=1\n" + QByteArray(SettingsFile::kLargest, ' '));
    }) << false;
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO") << Make(MakeFifo) << false;
#endif
}

void TestSettingsFile::qtSettingsInACopy()
{
    // Qt's file dialogs read and write their settings in a copy of the
    // file that every Qt program shares: that file is left as it is.
    QFETCH(Make, make);
    QFETCH(bool, copied);
#ifndef Q_OS_LINUX
    QSKIP("elsewhere Qt keeps these in the registry");
#endif
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("QtProject.conf"));
    QVERIFY(make(shared));
    const QFileInfo before(shared);
    const QByteArray bytes = before.isFile() ? Contents(shared) : QByteArray();
    // The user's folder of settings there, and the program started over it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    // A FIFO is not waited on: the test would hang here.
    platform::UsePrivateQtSettings();
    {
        // As Qt's file dialog makes its own.
        QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
        QCOMPARE(qt.value(QStringLiteral("OtherProgram/keep")).toString(), copied ? QStringLiteral("1") : QString());
        qt.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///home/张工"));
        qt.sync();
        QCOMPARE(qt.status(), QSettings::NoError);
    }
    const QFileInfo after(shared);
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
    if (before.isFile())
        QCOMPARE(Contents(shared), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("QtProject.conf")});
    // Kept in the copy for the run.
    const QSettings again(QSettings::UserScope, QStringLiteral("QtProject"));
    QCOMPARE(again.value(QStringLiteral("FileDialog/lastVisited")).toString(), QStringLiteral("file:///home/张工"));
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
