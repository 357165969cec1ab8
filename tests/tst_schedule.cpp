// The footing schedule without a window: a footing made from what was
// entered by the window's rules, its f by the window's calculation, and the
// schedule's own file written and read back, every kind of bad file refused
// with a notice that names each bad line and its cause. The full disk is a
// real small file system (tests/disk_test.sh).
#include "ui/schedulefile.h"

#include "support/disks.h"

#include <QTemporaryDir>
#include <QtTest>

using schedule::Entered;
using schedule::Footing;
using schedule::Schedule;

Q_DECLARE_METATYPE(Entered)
Q_DECLARE_METATYPE(Footing)
Q_DECLARE_METATYPE(Schedule)

namespace {

// The worked footing of the window's design: b 4.0 and d 2.0 with the
// start-up fk, γ and γ0.
Footing Worked(const QString& number, int code, int stratum)
{
    return {number,
            code,
            stratum,
            QStringLiteral("120"),
            QStringLiteral("4.0"),
            QStringLiteral("2.0"),
            QStringLiteral("18"),
            QStringLiteral("20")};
}

const QString kName = QStringLiteral("“J.selvorin”");

QByteArray File(const QByteArray& footings)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<selvorin-schedule version=\"1\" project=\"P\">\n" + footings +
           "</selvorin-schedule>\n";
}

QByteArray Line(const QByteArray& number, const QByteArray& code, const QByteArray& stratum, const QByteArray& fk,
                const QByteArray& b, const QByteArray& d, const QByteArray& gamma, const QByteArray& gamma0)
{
    return "  <footing number=\"" + number + "\" code=\"" + code + "\" stratum=\"" + stratum + "\" fk=\"" + fk +
           "\" b=\"" + b + "\" d=\"" + d + "\" gamma=\"" + gamma + "\" gamma0=\"" + gamma0 + "\"/>\n";
}

QByteArray Good(const QByteArray& number)
{
    return Line(number, "1", "6", "120", "4.0", "2.0", "18", "20");
}

} // namespace

class TestSchedule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void resultOfAFooting_data();
    void resultOfAFooting();
    void made_data();
    void made();
    void refusedFooting_data();
    void refusedFooting();

    void fileAsAPersonReadsIt();
    void theDocumentedExample();
    void roundTrip_data();
    void roundTrip();
    void badFile_data();
    void badFile();
    void manyBadLinesInOneNotice();
    void whatIsNoFile_data();
    void whatIsNoFile();
    void saveOnAFullDisk();

private:
    QTemporaryDir m_dir;
};

void TestSchedule::resultOfAFooting_data()
{
    QTest::addColumn<Footing>("footing");
    QTest::addColumn<QString>("f");
    QTest::newRow("kind 6, b 4.0, d 2.0, GB7-89") << Worked("J-1", 1, 6) << "173.4";
    QTest::newRow("kind 6, b 4.0, d 2.0, DB21-907-96") << Worked("J-1", 2, 6) << "140.4";
    QTest::newRow("kind 2, b 4.0, d 2.0, GB7-89") << Worked("J-1", 1, 2) << "153.0";
    QTest::newRow("kind 2, b 4.0, d 2.0, DB21-907-96") << Worked("J-1", 2, 2) << "130.5";
    Footing startup = Worked("J-2", 1, 1);
    startup.b = QStringLiteral("2.0");
    startup.d = QStringLiteral("1.5");
    QTest::newRow("start-up values, kind 1: the width held to 3") << startup << "140.0";
    startup.stratum = 5;
    QTest::newRow("start-up values, kind 5") << startup << "148.0";
    startup.stratum = 9;
    QTest::newRow("start-up values, kind 9") << startup << "208.0";
    startup.code = 2;
    startup.d = QStringLiteral("1.5");
    QTest::newRow("start-up values, kind 9 under DB21-907-96, d at dMin") << startup << "120.0";
    const Footing wide = {QStringLiteral("J-3"),
                          1,
                          6,
                          QStringLiteral("200"),
                          QStringLiteral("4.0"),
                          QStringLiteral("2.0"),
                          QStringLiteral("18.0"),
                          QStringLiteral("20.0")};
    QTest::newRow("ηb 0.3, ηd 1.6, fk 200") << wide << "253.4";
    Footing huge = Worked("J-4", 1, 9);
    huge.gamma0 = QStringLiteral("1e308");
    QTest::newRow("beyond the range of a double") << huge << "溢出";
}

void TestSchedule::resultOfAFooting()
{
    QFETCH(Footing, footing);
    QFETCH(QString, f);
    QCOMPARE(schedule::ResultText(schedule::Compute(footing), QLocale::c()), f);
}

void TestSchedule::made_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Entered>("entered");
    QTest::addColumn<Footing>("footing");
    QTest::newRow("plain texts kept as typed") << "C" << EnteredOf(Worked("J-1", 1, 6)) << Worked("J-1", 1, 6);
    QTest::newRow("blanks around the number go") << "C" << EnteredOf(Worked(" J-1\u3000", 1, 6)) << Worked("J-1", 1, 6);
    Entered typed{QStringLiteral("J-2"), QStringLiteral("2"), QStringLiteral("9"),  QStringLiteral("１２０"),
                  QStringLiteral("4,0"), QStringLiteral("2"), QStringLiteral("18"), QStringLiteral("20")};
    QTest::newRow("full-width and de_DE forms in plain form") << "de_DE" << typed << Footing{QStringLiteral("J-2"),
                                                                                             2,
                                                                                             9,
                                                                                             QStringLiteral("120"),
                                                                                             QStringLiteral("4"),
                                                                                             QStringLiteral("2"),
                                                                                             QStringLiteral("18"),
                                                                                             QStringLiteral("20")};
    Entered named{QStringLiteral("J-3"),
                  QStringLiteral("《沈阳城区地基规范》DB21-907-96"),
                  QStringLiteral("e(Il)<0.85粘土"),
                  QStringLiteral("120"),
                  QStringLiteral("-5"),
                  QStringLiteral("1.5"),
                  QStringLiteral("0"),
                  QStringLiteral("10")};
    QTest::newRow("code and stratum by their entries; the rules' bounds")
        << "C" << named << Footing{QStringLiteral("J-3"),
                                   2,
                                   6,
                                   QStringLiteral("120"),
                                   QStringLiteral("-5"),
                                   QStringLiteral("1.5"),
                                   QStringLiteral("0"),
                                   QStringLiteral("10")};
    named.code = QStringLiteral("gb7-89");
    named.stratum = QStringLiteral("6.0");
    QTest::newRow("code by its designation, stratum as a number") << "C" << named << Footing{QStringLiteral("J-3"),
                                                                                             1,
                                                                                             6,
                                                                                             QStringLiteral("120"),
                                                                                             QStringLiteral("-5"),
                                                                                             QStringLiteral("1.5"),
                                                                                             QStringLiteral("0"),
                                                                                             QStringLiteral("10")};
}

void TestSchedule::made()
{
    QFETCH(QString, locale);
    QFETCH(Entered, entered);
    QFETCH(Footing, footing);
    const schedule::Made made = schedule::Make(entered, QLocale(locale));
    QCOMPARE(made.causes, QStringList());
    QVERIFY(made.footing);
    QCOMPARE(*made.footing, footing);
}

void TestSchedule::refusedFooting_data()
{
    QTest::addColumn<Entered>("entered");
    QTest::addColumn<QStringList>("causes");
    const Entered good = EnteredOf(Worked("J-1", 1, 6));
    Entered e = good;
    e.code = QStringLiteral("3");
    QTest::newRow("a code that does not exist")
        << e << QStringList{QStringLiteral("规范“3”不存在（1 为 GB7-89，2 为 DB21-907-96）")};
    e = good;
    e.stratum = QStringLiteral("10");
    QTest::newRow("a stratum that does not exist")
        << e << QStringList{QStringLiteral("持力层“10”不存在（应为 1 至 9）")};
    e = good;
    e.gamma = QStringLiteral("-1");
    QTest::newRow("γ below 0") << e << QStringList{QStringLiteral("γ为“-1”：IQ=20，需要补点智慧哟！")};
    e = good;
    e.gamma0 = QStringLiteral("8");
    QTest::newRow("γ0 below 10") << e << QStringList{QStringLiteral("γ0为“8”：要求一个>10的数！")};
    e = good;
    e.code = QStringLiteral("2");
    e.d = QStringLiteral("1.0");
    QTest::newRow("d below dMin of DB21-907-96")
        << e << QStringList{QStringLiteral("d为“1.0”：基础埋深应为数值且大于最小埋深！")};
    e = good;
    e.fk = QStringLiteral("abc");
    QTest::newRow("fk no number") << e << QStringList{QStringLiteral("fk为“abc”：标准值fk应为数值！")};
    e = good;
    e.b = QString();
    QTest::newRow("b empty") << e << QStringList{QStringLiteral("b没有填写")};
    e = good;
    e.fk = QString(100001, QLatin1Char('1'));
    QTest::newRow("fk longer than a box takes") << e << QStringList{QStringLiteral("fk太长（超过 100000 个字符）")};
    e = good;
    e.number = QStringLiteral("  ");
    QTest::newRow("no footing number") << e << QStringList{QStringLiteral("基础编号没有填写")};
    e = good;
    e.number = QStringLiteral("J-1\nJ-2");
    QTest::newRow("a footing number of two lines")
        << e << QStringList{QStringLiteral("基础编号“J-1␊J-2”中有换行符、制表符或其他控制字符")};
    e = good;
    e.code = QStringLiteral("9");
    e.gamma0 = QStringLiteral("x");
    e.number = QString();
    QTest::newRow("every cause of the footing")
        << e
        << QStringList{QStringLiteral("基础编号没有填写"),
                       QStringLiteral("规范“9”不存在（1 为 GB7-89，2 为 DB21-907-96）"),
                       QStringLiteral("γ0为“x”：要求一个>10的数！")};
}

void TestSchedule::refusedFooting()
{
    QFETCH(Entered, entered);
    QFETCH(QStringList, causes);
    const schedule::Made made = schedule::Make(entered, QLocale::c());
    QVERIFY(!made.footing);
    QCOMPARE(made.causes, causes);
}

void TestSchedule::fileAsAPersonReadsIt()
{
    // One footing a line, the attributes in one order, what XML must escape
    // escaped.
    Schedule schedule{QStringLiteral("某住宅楼 <A&B> \"一期\""), {Worked("J-1", 1, 6), Worked("=J-2", 2, 9)}};
    schedule.footings[1].b = QStringLiteral("-5");
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<selvorin-schedule version=\"1\" project=\"某住宅楼 &lt;A&amp;B&gt; &quot;一期&quot;\">\n"
        "  <footing number=\"J-1\" code=\"1\" stratum=\"6\" fk=\"120\" b=\"4.0\" d=\"2.0\" "
        "gamma=\"18\" gamma0=\"20\"/>\n"
        "  <footing number=\"=J-2\" code=\"2\" stratum=\"9\" fk=\"120\" b=\"-5\" d=\"2.0\" "
        "gamma=\"18\" gamma0=\"20\"/>\n"
        "</selvorin-schedule>\n";
    QCOMPARE(schedule::FileBytes(schedule), expected);
}

void TestSchedule::theDocumentedExample()
{
    // docs/schedule-format.md shows a file as this program writes it.
    const QString doc =
        QString::fromUtf8(disks::Contents(QStringLiteral(SELVORIN_SOURCE_DIR "/docs/schedule-format.md")));
    const qsizetype start = doc.indexOf(QStringLiteral("```xml\n"));
    QVERIFY(start >= 0);
    const qsizetype end = doc.indexOf(QStringLiteral("```"), start + 7);
    const QByteArray example = doc.mid(start + 7, end - start - 7).toUtf8();
    const schedule::Opened opened = schedule::FromFileBytes(example, kName);
    QCOMPARE(opened.notice, QString());
    QVERIFY(opened.schedule);
    QCOMPARE(schedule::FileBytes(*opened.schedule), example);
    QStringList results;
    for (const Footing& footing : opened.schedule->footings)
        results << schedule::ResultText(schedule::Compute(footing), QLocale::c());
    QCOMPARE(results, (QStringList{"173.4", "180.0"}));
}

void TestSchedule::roundTrip_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::newRow("empty") << Schedule{};
    QTest::newRow("one footing") << Schedule{QStringLiteral("工程"), {Worked("J-1", 1, 6)}};
    Schedule odd{QStringLiteral("  '=HYPERLINK(1)  "),
                 {Worked("@1", 2, 1), Worked("'J", 1, 9), Worked("Ｊ－１", 2, 5)}};
    odd.footings[0].fk = QStringLiteral("1e300");
    odd.footings[1].gamma = QStringLiteral("0");
    odd.footings[2].gamma0 = QStringLiteral("10");
    QTest::newRow("odd names and bounds") << odd;
}

void TestSchedule::roundTrip()
{
    QFETCH(Schedule, schedule);
    const QString path = m_dir.filePath(QStringLiteral("round.selvorin"));
    QCOMPARE(schedule::WriteFile(path, schedule), QString());
    const schedule::Opened opened = schedule::ReadFile(path);
    QCOMPARE(opened.notice, QString());
    QVERIFY(opened.schedule);
    QCOMPARE(*opened.schedule, schedule);
    // In every locale the same.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const schedule::Opened again = schedule::ReadFile(path);
    QLocale::setDefault(QLocale::c());
    QVERIFY(again.schedule);
    QCOMPARE(*again.schedule, schedule);
}

void TestSchedule::badFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("notice");
    const QString cannot = QStringLiteral("基础汇总表“J.selvorin”未能打开");
    const QString bad = cannot + QStringLiteral("，其中 1 行不符合要求，请改正后再试：\n");
    const QString notSchedule = cannot + QStringLiteral("：它不是基础汇总表（本程序保存的 .selvorin 文件）。");
    const QByteArray good = File(Good("J-1") + Good("J-2"));

    QTest::newRow("empty") << QByteArray() << cannot + QStringLiteral("：文件是空的，不是基础汇总表。");
    QTest::newRow("blank lines only") << QByteArray("\n \r\n")
                                      << cannot + QStringLiteral("：文件是空的，不是基础汇总表。");
    QTest::newRow("not UTF-8: GBK text") << QByteArray("\xbb\xf9\xb4\xa1\xb1\xe0\xba\xc5")
                                         << cannot + QStringLiteral(
                                                         "：它不是 UTF-8 编码的文本，不是本程序保存的基础汇总表。");
    QTest::newRow("a CSV") << QByteArray("基础编号,规范\r\nJ-1,1\r\n") << notSchedule;
    QTest::newRow("another XML file") << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>\n") << notSchedule;
    QTest::newRow("no version") << QByteArray("<selvorin-schedule project=\"P\"/>\n") << notSchedule;
    QTest::newRow("a document type")
        << QByteArray("<!DOCTYPE x [<!ENTITY a \"aaaa\">]>\n<selvorin-schedule version=\"1\" project=\"&a;\"/>\n")
        << notSchedule;
    QTest::newRow("a newer version")
        << QByteArray("<?xml version=\"1.0\"?>\n<selvorin-schedule version=\"2\" project=\"P\">\n"
                      "  <footing number=\"J-1\" pile=\"yes\"/>\n</selvorin-schedule>\n")
        << cannot + QStringLiteral("：它由较新版本的 Selvorin 保存（格式版本 2），本程序只能打开格式版本 1 "
                                   "及以前的基础汇总表。请先更新本程序。");
    QTest::newRow("a version that is no number")
        << QByteArray("<?xml version=\"1.0\"?>\n<selvorin-schedule version=\"one\" project=\"P\"/>\n")
        << cannot + QStringLiteral("：第 2 行的格式版本“one”无法识别，文件可能已损坏。");
    QTest::newRow("truncated") << good.left(good.size() - 30)
                               << cannot +
                                      QStringLiteral("：文件不完整，在第 4 行中断（可能没有保存完，或被截短了）。");
    QTest::newRow("damaged inside") << File(Good("J-1") + "  <footing number=\"J-2\" code=\"1\" <<>\n")
                                    << cannot + QStringLiteral("：第 4 行不是格式正确的 XML，文件可能已损坏。");
    QTest::newRow("a code that does not exist")
        << File(Good("J-1") + Line("J-2", "3", "6", "120", "4.0", "2.0", "18", "20"))
        << bad + QStringLiteral("第 4 行：规范“3”不存在（1 为 GB7-89，2 为 DB21-907-96）");
    QTest::newRow("a stratum that does not exist") << File(Line("J-1", "1", "0", "120", "4.0", "2.0", "18", "20"))
                                                   << bad + QStringLiteral("第 3 行：持力层“0”不存在（应为 1 至 9）");
    QTest::newRow("γ below 0") << File(Line("J-1", "1", "6", "120", "4.0", "2.0", "-0.1", "20"))
                               << bad + QStringLiteral("第 3 行：γ为“-0.1”：IQ=20，需要补点智慧哟！");
    QTest::newRow("γ0 below 10") << File(Line("J-1", "1", "6", "120", "4.0", "2.0", "18", "9.9"))
                                 << bad + QStringLiteral("第 3 行：γ0为“9.9”：要求一个>10的数！");
    QTest::newRow("d below dMin") << File(Line("J-1", "2", "6", "120", "4.0", "1.4", "18", "20"))
                                  << bad + QStringLiteral("第 3 行：d为“1.4”：基础埋深应为数值且大于最小埋深！");
    QTest::newRow("a number in a locale's form") << File(Line("J-1", "1", "6", "120", "4,0", "2.0", "18", "20"))
                                                 << bad + QStringLiteral("第 3 行：b为“4,0”：基础宽应为数值且大于0！");
    QTest::newRow("fk no number") << File(Line("J-1", "1", "6", "120kPa", "4.0", "2.0", "18", "20"))
                                  << bad + QStringLiteral("第 3 行：fk为“120kPa”：标准值fk应为数值！");
    QTest::newRow("a text too long") << File(Line("J-1", "1", "6", QByteArray(100001, '1'), "4.0", "2.0", "18", "20"))
                                     << bad + QStringLiteral("第 3 行：fk太长（超过 100000 个字符）");
    QTest::newRow("an attribute missing")
        << File("  <footing number=\"J-1\" code=\"1\" stratum=\"6\" fk=\"120\" b=\"4.0\" d=\"2.0\" gamma=\"18\"/>\n")
        << bad + QStringLiteral("第 3 行：缺少属性 gamma0");
    QTest::newRow("an attribute unknown")
        << File("  <footing number=\"J-1\" code=\"1\" stratum=\"6\" fk=\"120\" b=\"4.0\" d=\"2.0\" gamma=\"18\" "
                "gamma0=\"20\" f=\"173.4\"/>\n")
        << bad + QStringLiteral("第 3 行：未知的属性 f");
    QTest::newRow("a footing number twice")
        << File(Good("J-1") + Good("J-2") + Good("J-1")) << bad + QStringLiteral("第 5 行：基础编号“J-1”与第 3 行重复");
    QTest::newRow("an empty footing number") << File(Good("")) << bad + QStringLiteral("第 3 行：基础编号没有填写");
    QTest::newRow("a line break in a footing number")
        << File(Good("J&#10;1")) << bad + QStringLiteral("第 3 行：基础编号“J␊1”中有换行符、制表符或其他控制字符");
    QTest::newRow("an element unknown") << File(Good("J-1") + "  <pile number=\"P-1\"/>\n")
                                        << bad + QStringLiteral("第 4 行：未知的元素 <pile>");
    QTest::newRow("the project on two lines")
        << QByteArray("<selvorin-schedule version=\"1\" project=\"a&#13;b\"/>")
        << bad + QStringLiteral("第 1 行：工程名称“a␍b”中有换行符、制表符或其他控制字符");
    QTest::newRow("several causes on one line")
        << File(Line("J-1", "1", "6", "", "4.0", "0.4", "-1", "20"))
        << bad + QStringLiteral("第 3 行：fk没有填写；d为“0.4”：基础埋深应为数值且大于最小埋深！；"
                                "γ为“-1”：IQ=20，需要补点智慧哟！");
}

void TestSchedule::badFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notice);
    const schedule::Opened opened = schedule::FromFileBytes(bytes, kName);
    QVERIFY(!opened.schedule);
    QCOMPARE(opened.notice, notice);
}

void TestSchedule::manyBadLinesInOneNotice()
{
    QByteArray footings;
    for (int i = 1; i <= 30; ++i)
        footings += i % 6 == 0 ? Good("J-" + QByteArray::number(i))
                               : Line("J-" + QByteArray::number(i), "1", "6", "120", "4.0", "2.0", "18", "5");
    const schedule::Opened opened = schedule::FromFileBytes(File(footings), kName);
    QVERIFY(!opened.schedule);
    QStringList lines = opened.notice.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 1 + 20 + 1);
    QCOMPARE(lines.first(), QStringLiteral("基础汇总表“J.selvorin”未能打开，其中 25 行不符合要求，请改正后再试："));
    QCOMPARE(lines[1], QStringLiteral("第 3 行：γ0为“5”：要求一个>10的数！"));
    QCOMPARE(lines[20], QStringLiteral("第 25 行：γ0为“5”：要求一个>10的数！"));
    QCOMPARE(lines.last(), QStringLiteral("……另有 5 行不符合要求，未一一列出。"));
}

void TestSchedule::whatIsNoFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("cause");
    QTest::newRow("nothing there") << "missing" << QStringLiteral("文件不存在");
    QTest::newRow("a folder") << "folder"
                              << QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）");
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO, no writer") << "fifo"
                                       << QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）");
#endif
    QTest::newRow("larger than 16 MB") << "huge" << QStringLiteral("文件太大（1 TB，超过 16 MB 的上限）");
}

void TestSchedule::whatIsNoFile()
{
    QFETCH(QString, what);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("J.selvorin"));
    if (what == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (what == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 40)); // sparse
    }
#ifdef Q_OS_UNIX
    if (what == QLatin1String("fifo"))
        QVERIFY(disks::MakeFifo(path));
#endif
    const schedule::Opened opened = schedule::ReadFile(path);
    QVERIFY(!opened.schedule);
    QCOMPARE(opened.notice, QStringLiteral("基础汇总表%1未能打开：%2。").arg(schedule::QuotedPath(path), cause));
}

void TestSchedule::saveOnAFullDisk()
{
    if (disks::Mounted().isEmpty())
        QSKIP("needs the small file systems of tests/disk_test.sh");
    const QString path = QDir(disks::FullFolder()).filePath(QStringLiteral("J.selvorin"));
    Schedule old{QStringLiteral("旧"), {Worked("J-1", 1, 6)}};
    const QByteArray oldBytes = schedule::FileBytes(old);
    QVERIFY(disks::FillDisk({{path, oldBytes}}, 8192));
    Schedule large{QStringLiteral("新"), {}};
    for (int i = 0; i < 500; ++i)
        large.footings << Worked(QStringLiteral("J-%1").arg(i), 1 + i % 2, 1 + i % 9);
    QVERIFY(schedule::FileBytes(large).size() > 8192);
    QCOMPARE(schedule::WriteFile(path, large),
             QStringLiteral("基础汇总表未能保存到%1：磁盘空间不足。该处原有的同名文件没有改动。")
                 .arg(schedule::QuotedPath(path)));
    QCOMPARE(disks::Contents(path), oldBytes);
    QCOMPARE(QDir(disks::FullFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("J.selvorin")});
    const schedule::Opened opened = schedule::ReadFile(path);
    QVERIFY(opened.schedule);
    QCOMPARE(*opened.schedule, old);
}

QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
