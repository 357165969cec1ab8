// A file written whole or not at all: a complete file takes the place of the
// old one, and every failure leaves what stood there byte for byte, with its
// cause as the system named it. The full and the read-only disk are real
// small file systems, which tests/disk_test.sh mounts for the test in a
// mount namespace of its own (under Wine, scripts/windows-check.sh maps them
// as drives); SELVORIN_DISKS names where. Without them those rows are
// skipped.
#include "platform/wholefile.h"

#include "support/disks.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using platform::WholeFile;
using Failure = WholeFile::Failure;

namespace {

using namespace disks;

// Makes something at the path; false when this machine does not let the
// test make it (a device node needs root).
using Make = std::function<bool(const QString& path)>;

#ifdef Q_OS_UNIX
// `make` at a path beside the target, and the target a link to it.
Make Linked(const Make& make)
{
    return [make](const QString& path) {
        const QString target = path + QStringLiteral(".target");
        return make(target) && QFile::link(target, path);
    };
}
#endif

const QByteArray kOld = QByteArrayLiteral("%PDF-1.4 the sheet of last week\n");
// Larger than the room a full disk leaves.
const QByteArray kNew = QByteArray(qsizetype(45) * 1024, 'x').prepend("%PDF-1.4 ");

} // namespace

Q_DECLARE_METATYPE(Make)

class TestWholeFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesAndReplaces();
    void writesThroughALink();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void failuresKeepTheOldFile_data();
    void failuresKeepTheOldFile();

private:
    QTemporaryDir m_dir;
};

void TestWholeFile::writesAndReplaces()
{
    const QString path = m_dir.filePath(QStringLiteral("sheet.pdf"));
    const WholeFile::Result made = WholeFile::write(path, kOld);
    QVERIFY(made.written());
    QVERIFY(!made.targetExisted);
    QCOMPARE(made.cause(), QString());
    QCOMPARE(Contents(path), kOld);
    const WholeFile::Result replaced = WholeFile::write(path, kNew);
    QVERIFY(replaced.written());
    QVERIFY(replaced.targetExisted);
    QCOMPARE(Contents(path), kNew);
    // Nothing left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("sheet.pdf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("sheet.pdf")});
}

void TestWholeFile::writesThroughALink()
{
#ifndef Q_OS_UNIX
    QSKIP("a link is a file of its own on Windows (a shortcut)");
#endif
    // The link stays a link, and its target holds the new file.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("filed.pdf"));
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    QVERIFY(WriteFile(target, kOld));
    QVERIFY(QFile::link(target, link));
    QVERIFY(WholeFile::write(link, kNew).written());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(Contents(target), kNew);
}

void TestWholeFile::refusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<Make>("make");
    const Make folder = [](const QString& path) { return QDir().mkdir(path); };
    QTest::newRow("a folder") << folder;
#ifdef Q_OS_UNIX
    QTest::newRow("a link to a folder") << Linked(folder);
    QTest::newRow("a device node") << Make(MakeDeviceNode);
    QTest::newRow("a link to a device node") << Linked(MakeDeviceNode);
    QTest::newRow("a link to a link to a device node") << Linked(Linked(MakeDeviceNode));
    QTest::newRow("a FIFO") << Make(MakeFifo);
    QTest::newRow("a link to a FIFO") << Linked(MakeFifo);
    QTest::newRow("a socket") << Make(MakeSocket);
    QTest::newRow("a link to a socket") << Linked(MakeSocket);
#endif
}

void TestWholeFile::refusesWhatIsNoRegularFile()
{
    // The rename that puts a new file in place would replace the node: it is
    // refused before anything is written, and nothing there changes.
    QFETCH(Make, make);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pdf"));
    if (!make(path))
        QSKIP("this machine does not let the test make it (a device node needs root)");
#ifdef Q_OS_UNIX
    const QString before = Node(path);
    const QString targetBefore = Node(path + QStringLiteral(".target"));
#endif
    const QStringList listing = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const WholeFile::Result result = WholeFile::write(path, kNew);
    QCOMPARE(result.failure, Failure::NotARegularFile);
    QVERIFY(result.targetExisted);
    QCOMPARE(result.cause(), QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）"));
#ifdef Q_OS_UNIX
    QCOMPARE(Node(path), before);
    QCOMPARE(Node(path + QStringLiteral(".target")), targetBefore);
#endif
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), listing);
}

void TestWholeFile::failuresKeepTheOldFile_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("cause");
    QTest::newRow("the disk full while the file is written")
        << "full disk, 8 KiB free" << int(Failure::NoSpace) << QStringLiteral("磁盘空间不足");
    QTest::newRow("the disk full before")
        << "full disk, none free" << int(Failure::NoSpace) << QStringLiteral("磁盘空间不足");
#ifdef Q_OS_WIN
    // Wine reports a file on a read-only file system as one that may not be
    // written, as Windows does a read-only share.
    QTest::newRow("a read-only disk") << "read-only disk" << int(Failure::NoPermission)
                                      << QStringLiteral("没有在该处写入的权限");
#else
    QTest::newRow("a read-only disk") << "read-only disk" << int(Failure::ReadOnly)
                                      << QStringLiteral("该处的磁盘只读，不能写入");
#endif
#ifdef Q_OS_UNIX
    QTest::newRow("a folder without the right to write")
        << "no permission" << int(Failure::NoPermission) << QStringLiteral("没有在该处写入的权限");
    QTest::newRow("a name of 300 bytes") << "long name" << int(Failure::NameTooLong) << QStringLiteral("文件名太长");
#endif
    QTest::newRow("a folder that is not there")
        << "no folder" << int(Failure::FolderMissing) << QStringLiteral("文件夹不存在");
}

void TestWholeFile::failuresKeepTheOldFile()
{
    QFETCH(QString, where);
    QFETCH(int, failure);
    QFETCH(QString, cause);
    QTemporaryDir scratch;
    QString folder = scratch.path();
    QString name = QStringLiteral("old.pdf");
    bool oldFile = true;
    if (where.startsWith(QLatin1String("full disk"))) {
        if (Mounted().isEmpty())
            QSKIP("needs the small file systems of tests/disk_test.sh");
        folder = FullFolder();
        QVERIFY(FillDisk({{QDir(folder).filePath(name), kOld}}, where.contains(QLatin1String("8 KiB")) ? 8192 : 0));
    } else if (where == QLatin1String("read-only disk")) {
        if (Mounted().isEmpty())
            QSKIP("needs the small file systems of tests/disk_test.sh");
        // Made with its old file before it was mounted read-only.
        folder = QDir(Mounted()).filePath(QStringLiteral("read-only"));
        QCOMPARE(Contents(QDir(folder).filePath(name)), kOld);
    } else if (where == QLatin1String("no permission")) {
        QVERIFY(WriteFile(QDir(folder).filePath(name), kOld));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
#ifdef Q_OS_UNIX
        if (access(QFile::encodeName(folder).constData(), W_OK) == 0) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("the test may write anywhere (root with its capabilities; tests/disk_test.sh drops them)");
        }
#endif
    } else if (where == QLatin1String("long name")) {
        name = QString(296, QLatin1Char('n')) + QStringLiteral(".pdf");
        oldFile = false;
    } else if (where == QLatin1String("no folder")) {
        folder = scratch.filePath(QStringLiteral("not there"));
        oldFile = false;
    }
    const QStringList listing = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const WholeFile::Result result = WholeFile::write(QDir(folder).filePath(name), kNew);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(int(result.failure), failure);
    QCOMPARE(result.cause(), cause);
    QCOMPARE(result.targetExisted, oldFile);
    if (oldFile)
        QCOMPARE(Contents(QDir(folder).filePath(name)), kOld);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), listing);
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
