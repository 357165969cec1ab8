// A file written whole or not at all: a complete file takes the place of the
// old one, and every failure leaves what stood there byte for byte, with its
// cause as the system named it. The full and the read-only disk are real
// small file systems, which tests/disk_test.sh mounts for the test in a
// mount namespace of its own (under Wine, scripts/windows-check.sh maps them
// as drives); SELVORIN_DISKS names where. Without them those rows are
// skipped.
#include "platform/wholefile.h"

#include "support/disks.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/file.h>
#endif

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

// What a writer that is killed writes: 8 MiB, so that it is caught writing.
QByteArray Big()
{
    return QByteArray(qsizetype(8) << 20, 'x').prepend("%PDF-1.4 ");
}

} // namespace

Q_DECLARE_METATYPE(Make)

class TestWholeFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The temporary file is named after the program, as the program names itself.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Selvorin")); }
    void writesAndReplaces();
    void keepsThePermissions();
    void writesThroughALink();
    void linksFollowedAsTheSystemDoes_data();
    void linksFollowedAsTheSystemDoes();
    void linksTheSystemCannotFollow_data();
    void linksTheSystemCannotFollow();
    void leftoverOfAKilledWriteIsNamedAndCleared();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void failuresKeepTheOldFile_data();
    void failuresKeepTheOldFile();
    void streamNotCommittedLeavesNoTrace_data();
    void streamNotCommittedLeavesNoTrace();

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
#ifdef Q_OS_UNIX
    // A program that has the old file open goes on reading it whole: the
    // new file takes the old one's place, it is not written into it.
    // (Windows replaces no file that another program holds open.)
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    const QString before = Node(path);
#endif
    const WholeFile::Result replaced = WholeFile::write(path, kNew);
    QVERIFY(replaced.written());
    QVERIFY(replaced.targetExisted);
    QCOMPARE(Contents(path), kNew);
#ifdef Q_OS_UNIX
    QCOMPARE(reader.readAll(), kOld);
    QVERIFY(Node(path) != before);
#endif
    // Nothing left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("sheet.pdf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("sheet.pdf")});
}

void TestWholeFile::keepsThePermissions()
{
#ifndef Q_OS_UNIX
    QSKIP("a file's permissions are its folder's on Windows");
#else
    // The old file's, for a file replaced; the user's default (umask) for a
    // new one.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.pdf"));
    QVERIFY(WriteFile(path, kOld));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(WholeFile::write(path, kNew).written());
    QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const mode_t previous = umask(027);
    const WholeFile::Result made = WholeFile::write(dir.filePath(QStringLiteral("new.pdf")), kNew);
    umask(previous);
    QVERIFY(made.written());
    QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("new.pdf"))) & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
#endif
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

namespace {

#ifdef Q_OS_UNIX
// Everything under the folder: each entry's path, what it is, and a
// regular file's bytes.
QStringList Tree(const QString& folder)
{
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry = QDir(folder).relativeFilePath(path) + QLatin1Char(' ') + Node(path).section(' ', 0, 0);
        if (info.isSymLink())
            entry += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
        else if (info.isFile())
            entry += QLatin1Char(' ') + QString::fromLatin1(Contents(path));
        tree << entry;
    }
    tree.sort();
    return tree;
}
#endif

} // namespace

void TestWholeFile::linksFollowedAsTheSystemDoes_data()
{
    // base/work/docs -> ../real/docs, and base/real/docs/latest.pdf ->
    // ../archive/2026.pdf: the system reads the second link from the folder
    // it stands in, base/real/docs, and so ends at base/real/archive/2026.pdf.
    // Cleaned as text, work/docs/../archive/2026.pdf would be
    // base/work/archive/2026.pdf, another file.
    QTest::addColumn<QString>("end"); // what stands at base/real/archive/2026.pdf
    QTest::addColumn<bool>("written");
    QTest::newRow("the file the links lead to") << "file" << true;
    QTest::newRow("no file there yet") << "none" << true;
    QTest::newRow("a FIFO there") << "fifo" << false;
}

void TestWholeFile::linksFollowedAsTheSystemDoes()
{
#ifndef Q_OS_UNIX
    QSKIP("links of this kind are made on Unix");
#else
    QFETCH(QString, end);
    QFETCH(bool, written);
    QTemporaryDir base;
    for (const char* folder : {"work/archive", "real/docs", "real/archive"})
        QVERIFY(QDir(base.path()).mkpath(QString::fromLatin1(folder)));
    QVERIFY(QFile::link(QStringLiteral("../real/docs"), base.filePath(QStringLiteral("work/docs"))));
    QVERIFY(QFile::link(QStringLiteral("../archive/2026.pdf"), base.filePath(QStringLiteral("real/docs/latest.pdf"))));
    const QString unrelated = base.filePath(QStringLiteral("work/archive/2026.pdf"));
    QVERIFY(WriteFile(unrelated, QByteArrayLiteral("%PDF-1.4 an unrelated file\n")));
    const QString named = base.filePath(QStringLiteral("real/archive/2026.pdf"));
    if (end == QLatin1String("file"))
        QVERIFY(WriteFile(named, kOld));
    else if (end == QLatin1String("fifo"))
        QVERIFY(MakeFifo(named));
    const QStringList before = Tree(base.path());

    const WholeFile::Result result = WholeFile::write(base.filePath(QStringLiteral("work/docs/latest.pdf")), kNew);
    QCOMPARE(result.written(), written);
    QCOMPARE(Contents(unrelated), QByteArrayLiteral("%PDF-1.4 an unrelated file\n"));
    QVERIFY(QFileInfo(base.filePath(QStringLiteral("real/docs/latest.pdf"))).isSymLink());
    if (written) {
        QCOMPARE(result.targetExisted, end == QLatin1String("file"));
        QCOMPARE(Contents(named), kNew);
        QCOMPARE(QDir(base.filePath(QStringLiteral("real/archive")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("2026.pdf")});
    } else {
        QCOMPARE(result.failure, Failure::NotARegularFile);
        QCOMPARE(Tree(base.path()), before);
    }
#endif
}

void TestWholeFile::linksTheSystemCannotFollow_data()
{
    QTest::addColumn<int>("chain"); // links one after the other to the file
    QTest::addColumn<bool>("loop"); // the last link leads back to the first
    QTest::addColumn<bool>("written");
    // The system follows 40 links in a path, and no more.
    QTest::newRow("40 links") << 40 << false << true;
    QTest::newRow("41 links") << 41 << false << false;
    QTest::newRow("two links leading to each other") << 2 << true << false;
}

void TestWholeFile::linksTheSystemCannotFollow()
{
#ifndef Q_OS_UNIX
    QSKIP("links of this kind are made on Unix");
#else
    QFETCH(int, chain);
    QFETCH(bool, loop);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("filed.pdf"));
    QVERIFY(WriteFile(file, kOld));
    const auto link = [&dir](int i) { return dir.filePath(QStringLiteral("link%1.pdf").arg(i)); };
    for (int i = 1; i <= chain; ++i)
        QVERIFY(QFile::link(i == chain ? (loop ? link(1) : file) : link(i + 1), link(i)));
    const QStringList before = Tree(dir.path());
    const WholeFile::Result result = WholeFile::write(link(1), kNew);
    if (written) {
        QVERIFY(result.written());
        QCOMPARE(Contents(file), kNew);
        return;
    }
    // Refused with its cause; nothing replaced.
    QCOMPARE(result.failure, Failure::TooManyLinks);
    QVERIFY(result.targetExisted);
    QCOMPARE(result.cause(), QStringLiteral("该名称经过的符号链接太多或绕成了环，系统无法找到它所指的文件"));
    QCOMPARE(Tree(dir.path()), before);
#endif
}

void TestWholeFile::leftoverOfAKilledWriteIsNamedAndCleared()
{
#ifndef Q_OS_UNIX
    QSKIP("the writer is stopped and killed with Unix's signals");
#else
    // Another run of this test writes the file again and again; it is
    // stopped while its temporary file stands, and killed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.pdf"));
    QVERIFY(WriteFile(path, kOld));
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SELVORIN_WRITE_AGAIN_AND_AGAIN"), path);
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(writer.waitForStarted());
    const auto others = [&dir] {
        QStringList entries = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        entries.removeAll(QStringLiteral("old.pdf"));
        return entries;
    };
    const auto stopped = [&writer] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(writer.processId()));
        return stat.open(QIODevice::ReadOnly) &&
               QString::fromLatin1(stat.readAll()).section(QLatin1Char(' '), 2, 2) == QLatin1String("T");
    };
    bool caught = false;
    QElapsedTimer waited;
    waited.start();
    while (!caught && waited.elapsed() < 60000 && writer.state() == QProcess::Running) {
        if (others().isEmpty())
            continue;
        ::kill(pid_t(writer.processId()), SIGSTOP);
        QVERIFY(QTest::qWaitFor(stopped));
        caught = !others().isEmpty();
        if (caught)
            writer.kill();
        else
            ::kill(pid_t(writer.processId()), SIGCONT);
    }
    QVERIFY2(caught, "the writer was never caught with its temporary file");
    QVERIFY(writer.waitForFinished());
    // The file is whole: the old one, or one the writer finished.
    QVERIFY(Contents(path) == kOld || Contents(path) == Big());
    // The leftover says whose it is and what.
    const QStringList leftovers = others();
    QCOMPARE(leftovers.size(), 1);
    const QString& leftover = leftovers.constFirst();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^old\\.pdf\\.Selvorin-未写完-[A-Za-z0-9]{6}$")).match(leftover).hasMatch(),
        qPrintable(leftover));
    // Another program's beside it, and one that is still being written
    // (locked by its writer), stay when the name is written again.
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("old.pdf.bak")), kOld));
    {
        QFile held(dir.filePath(leftover));
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        QVERIFY(WholeFile::write(path, kNew).written());
        QVERIFY(QFile::exists(dir.filePath(leftover)));
    }
    // Once no one writes it, the next write of the name clears it.
    QVERIFY(WholeFile::write(path, kNew).written());
    QCOMPARE(others(), QStringList{QStringLiteral("old.pdf.bak")});
    QCOMPARE(Contents(path), kNew);
#endif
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

void TestWholeFile::streamNotCommittedLeavesNoTrace_data()
{
    // How a stream of many writes ends without its file: cancelled (a book
    // cancelled from its progress), dropped (the writer gone), or failed on
    // a full disk part of the way, then written on and committed.
    QTest::addColumn<QString>("end");
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("dropped without a commit") << "drop";
    QTest::newRow("the disk full part of the way") << "full disk";
}

void TestWholeFile::streamNotCommittedLeavesNoTrace()
{
    QFETCH(QString, end);
    QTemporaryDir scratch;
    QString folder = scratch.path();
    if (end == QLatin1String("full disk")) {
        if (Mounted().isEmpty())
            QSKIP("needs the small file systems of tests/disk_test.sh");
        folder = FullFolder();
        QVERIFY(FillDisk({{QDir(folder).filePath(QStringLiteral("old.pdf")), kOld}}, 8192));
    } else {
        QVERIFY(WriteFile(QDir(folder).filePath(QStringLiteral("old.pdf")), kOld));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("old.pdf"));
    const QStringList listing = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    {
        WholeFile::Stream stream(path);
        QVERIFY(stream.result().written());
        QVERIFY(stream.result().targetExisted);
        // Many small writes, as a PDF writer makes them: 200 KiB in all.
        const QByteArray line = QByteArray(1023, 'x') + '\n';
        qint64 refused = 0;
        for (int i = 0; i < 200; ++i)
            refused += stream.write(line) < 0 ? 1 : 0;
        if (end == QLatin1String("full disk")) {
            // Every write after the first that failed is refused, and the
            // commit says why; the count is what was given before.
            QVERIFY(refused > 0);
            QCOMPARE(stream.written(), (200 - refused) * line.size());
            const WholeFile::Result result = stream.commit();
            QCOMPARE(result.failure, Failure::NoSpace);
            QVERIFY(result.targetExisted);
        } else {
            QCOMPARE(refused, 0);
            QCOMPARE(stream.written(), 200 * line.size());
            if (end == QLatin1String("cancel"))
                stream.cancel();
        }
    }
    QCOMPARE(Contents(path), kOld);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), listing);
}

// Run again by leftoverOfAKilledWriteIsNamedAndCleared, it writes the file
// named in SELVORIN_WRITE_AGAIN_AND_AGAIN until it is killed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString again = qEnvironmentVariable("SELVORIN_WRITE_AGAIN_AND_AGAIN");
    if (!again.isEmpty()) {
        QCoreApplication::setApplicationName(QStringLiteral("Selvorin"));
        const QByteArray bytes = Big();
        for (;;)
            WholeFile::write(again, bytes);
    }
    TestWholeFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wholefile.moc"
