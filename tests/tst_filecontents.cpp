// A file the program reads is read only when it is a regular file within the
// limit: whatever else stands at the path is refused at once, with its cause,
// and nothing waits for a pipe's writer or reads a huge file.
#include "platform/filecontents.h"

#include "support/disks.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using platform::FileContents;
using Failure = FileContents::Failure;

namespace {

using Make = std::function<bool(const QString& path)>;

constexpr qint64 kLimit = 1024;

} // namespace

Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(Failure)

class TestFileContents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsARegularFile_data();
    void readsARegularFile();
    void refuses_data();
    void refuses();

private:
    QTemporaryDir m_dir;
};

void TestFileContents::readsARegularFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("some text") << QByteArrayLiteral("[sheet]\nproject=\"x\"\n");
    QTest::newRow("exactly the limit") << QByteArray(kLimit, 'a');
}

void TestFileContents::readsARegularFile()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("file"));
    QVERIFY(disks::WriteFile(path, bytes));
    const FileContents::Result result = FileContents::read(path, kLimit);
    QVERIFY(result.read());
    QCOMPARE(result.bytes, bytes);
    QCOMPARE(result.cause(kLimit), QString());
#ifdef Q_OS_UNIX
    // Through a link, as the system follows it.
    const QString link = m_dir.filePath(QStringLiteral("link"));
    QFile::remove(link);
    QVERIFY(QFile::link(path, link));
    QCOMPARE(FileContents::read(link, kLimit).bytes, bytes);
#endif
}

void TestFileContents::refuses_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("cause");
    const Make nothing = [](const QString&) { return true; };
    const Make folder = [](const QString& path) { return QDir().mkdir(path); };
    const Make tooLarge = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 40); // a terabyte, sparse
    };
    const QString notRegular = QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）");
    QTest::newRow("nothing there") << nothing << Failure::Missing << QStringLiteral("文件不存在");
    QTest::newRow("a folder") << folder << Failure::NotARegularFile << notRegular;
    QTest::newRow("one byte over the limit")
        << Make([](const QString& path) { return disks::WriteFile(path, QByteArray(kLimit + 1, 'a')); })
        << Failure::TooLarge << QStringLiteral("文件太大（1.0 KB，超过 1 KB 的上限）");
    QTest::newRow("half as large again") << Make([](const QString& path) {
        return disks::WriteFile(path, QByteArray(kLimit * 3 / 2, 'a'));
    }) << Failure::TooLarge << QStringLiteral("文件太大（1.5 KB，超过 1 KB 的上限）");
    QTest::newRow("a terabyte") << tooLarge << Failure::TooLarge
                                << QStringLiteral("文件太大（1 TB，超过 1 KB 的上限）");
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe without a writer") << Make(disks::MakeFifo) << Failure::NotARegularFile << notRegular;
    QTest::newRow("a link to a pipe") << Make([](const QString& path) {
        return disks::MakeFifo(path + QStringLiteral(".fifo")) && QFile::link(path + QStringLiteral(".fifo"), path);
    }) << Failure::NotARegularFile << notRegular;
    QTest::newRow("a socket") << Make(disks::MakeSocket) << Failure::NotARegularFile << notRegular;
    QTest::newRow("a link in a loop") << Make([](const QString& path) { return QFile::link(path, path); })
                                      << Failure::Other
                                      << QStringLiteral("读取时出错（系统的说明：%1）").arg(qt_error_string(ELOOP));
    if (getuid() == 0) // a device node of the test's own needs root
        QTest::newRow("a device") << Make(disks::MakeDeviceNode) << Failure::NotARegularFile << notRegular;
#endif
}

void TestFileContents::refuses()
{
    QFETCH(Make, make);
    QFETCH(Failure, failure);
    QFETCH(QString, cause);
    const QString path =
        m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QVERIFY(make(path));
    const FileContents::Result result = FileContents::read(path, kLimit);
    QCOMPARE(result.failure, failure);
    QVERIFY(result.bytes.isEmpty());
    QCOMPARE(result.cause(kLimit), cause);
}

QTEST_GUILESS_MAIN(TestFileContents)
#include "tst_filecontents.moc"
