// The schedule to and from a spreadsheet: CSV records as RFC 4180 has them,
// the guard against a text run as a formula both ways, the export as Excel
// and WPS open it, and the import of what they save (UTF-8 with and without
// its mark, GBK and UTF-16 made by iconv, in tests/data), every row checked
// by the window's rules with the file's own line numbers in one notice.
// With SELVORIN_LIBREOFFICE naming soffice (tests/libreoffice_test.sh),
// LibreOffice Calc reads the export and writes what is imported.
#include "platform/csv.h"
#include "ui/rules.h"
#include "ui/schedulecsv.h"

#include "support/disks.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using platform::Csv;
using schedule::Footing;
using schedule::Schedule;

Q_DECLARE_METATYPE(Schedule)

namespace {

QString DataFile(const char* name)
{
    return QStringLiteral(SELVORIN_TEST_DATA "/") + QLatin1String(name);
}

Footing F(const char* number, int code, int stratum, const char* fk, const char* b, const char* d, const char* gamma,
          const char* gamma0)
{
    return {QString::fromUtf8(number),
            code,
            stratum,
            QString::fromUtf8(fk),
            QString::fromUtf8(b),
            QString::fromUtf8(d),
            QString::fromUtf8(gamma),
            QString::fromUtf8(gamma0)};
}

// What the three fixtures hold: a schedule as an engineer keeps it in
// Excel, its columns in an order of its own, with units, codes and strata
// as numbers, designations and the window's entries.
const Schedule kFromExcel{QString(),
                          {F("J-1", 1, 6, "120", "4", "2", "18", "20"),
                           F("J-2", 2, 7, "180", "2.5", "1.5", "19.5", "18"),
                           F("J-10", 1, 9, "200", "3", "1.2", "18.5", "19")}};

// Texts a spreadsheet would run, or change, if written as they are.
Schedule Risky()
{
    Schedule risky{QStringLiteral("=HYPERLINK(\"http://x\",\"点此\")"),
                   {F("=1+2", 1, 6, "120", "4.0", "2.0", "18", "20"), F("+86", 2, 6, "120", "4.0", "2.0", "18", "20"),
                    F("-J-3", 1, 9, "-5", "-1", "0.5", "0", "10"), F("@SUM(A1)", 2, 2, "120", "4.0", "2.0", "18", "20"),
                    F("'J-5", 1, 1, "1e3", "8", "2.0", "18", "20"), F("''J-6", 1, 1, "120", "2.0", "1.5", "18", "20"),
                    F("J \"7\", 东", 1, 3, "120", "2.0", "1.5", "18", "20")}};
    return risky;
}

QString Note(const Footing& footing)
{
    return footing.number == QLatin1String("=1+2") ? QStringLiteral("=cmd|' /C calc'!A0") : QString();
}

// What differs between a schedule and one read back from a spreadsheet,
// which writes numbers as it shows them ("4.0" as "4"): the values, not the
// texts, are compared.
void CompareValues(const Schedule& read, const Schedule& written)
{
    QCOMPARE(read.project, written.project);
    QCOMPARE(read.footings.size(), written.footings.size());
    for (qsizetype i = 0; i < read.footings.size(); ++i) {
        const Footing& a = read.footings[i];
        const Footing& b = written.footings[i];
        QCOMPARE(a.number, b.number);
        QCOMPARE(a.code, b.code);
        QCOMPARE(a.stratum, b.stratum);
        const QLocale c = rules::FileLocale();
        for (const auto& [x, y] : {std::pair(a.fk, b.fk), std::pair(a.b, b.b), std::pair(a.d, b.d),
                                   std::pair(a.gamma, b.gamma), std::pair(a.gamma0, b.gamma0)})
            QCOMPARE(c.toDouble(x), c.toDouble(y));
    }
}

// The cells of each row of the first table of a flat ODF spreadsheet, as
// "type:value" (float:173.4, string:基础编号), and every formula found.
struct Sheet
{
    QList<QStringList> rows;
    QStringList formulas;
};

Sheet ReadFods(const QByteArray& bytes)
{
    Sheet sheet;
    QXmlStreamReader xml(bytes);
    QString type;
    QString value;
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("table-row")) {
            sheet.rows.append(QStringList());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("table-cell")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.hasAttribute(QStringLiteral("table:formula")))
                sheet.formulas << attributes.value(QStringLiteral("table:formula")).toString();
            type = attributes.value(QStringLiteral("office:value-type")).toString();
            value = attributes.value(QStringLiteral("office:value")).toString();
            text.clear();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("p")) {
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement() && xml.name() == QLatin1String("table-cell") && !type.isEmpty()) {
            sheet.rows.last() << type + QLatin1Char(':') + (type == QLatin1String("float") ? value : text);
            type.clear();
        }
    }
    return sheet;
}

} // namespace

class TestScheduleCsv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void records_data();
    void records();
    void separator_data();
    void separator();
    void guardBothWays_data();
    void guardBothWays();

    void exportAsExcelOpensIt();
    void exportReadsBack();
    void importFromSpreadsheets_data();
    void importFromSpreadsheets();
    void importInTheUsersLocale();
    void importRefused_data();
    void importRefused();

    void libreOfficeReadsTheExport();
    void libreOfficeWritesWhatIsImported();

private:
    QTemporaryDir m_dir;
};

void TestScheduleCsv::records_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QList<qsizetype>>("lines");
    QTest::addColumn<QList<QStringList>>("records");
    using Records = QList<QStringList>;
    using Lines = QList<qsizetype>;
    QTest::newRow("plain, CRLF") << "a,b\r\nc,d\r\n"
                                 << "," << Lines{1, 2} << Records{{"a", "b"}, {"c", "d"}};
    QTest::newRow("LF, no line end at the end") << "a,b\nc,d"
                                                << "," << Lines{1, 2} << Records{{"a", "b"}, {"c", "d"}};
    QTest::newRow("CR alone") << "a\rb\r"
                              << "," << Lines{1, 2} << Records{{"a"}, {"b"}};
    QTest::newRow("empty fields") << ",,\r\n"
                                  << "," << Lines{1} << Records{{"", "", ""}};
    QTest::newRow("the separator in quotes") << "\"a,b\",c\n"
                                             << "," << Lines{1} << Records{{"a,b", "c"}};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",\"\"\n"
                                    << "," << Lines{1} << Records{{"say \"hi\"", ""}};
    QTest::newRow("line breaks in quotes: lines counted")
        << "\"a\r\nb\",c\r\n\"d\ne\nf\",g\r\nh,i\r\n"
        << "," << Lines{1, 3, 6} << Records{{"a\r\nb", "c"}, {"d\ne\nf", "g"}, {"h", "i"}};
    QTest::newRow("semicolons") << "a;\"b;c\";d\n"
                                << ";" << Lines{1} << Records{{"a", "b;c", "d"}};
    QTest::newRow("tabs") << "a\t\"b\tc\"\n"
                          << "\t" << Lines{1} << Records{{"a", "b\tc"}};
    QTest::newRow("a quote inside a field is a character") << "5\"6,x\n"
                                                           << "," << Lines{1} << Records{{"5\"6", "x"}};
    QTest::newRow("a blank line") << "a\n\nb\n"
                                  << "," << Lines{1, 2, 3} << Records{{"a"}, {""}, {"b"}};
}

void TestScheduleCsv::records()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QList<qsizetype>, lines);
    QFETCH(QList<QStringList>, records);
    const Csv::Parsed parsed = Csv::parse(text, separator.at(0));
    QCOMPARE(parsed.unclosedQuoteLine, 0);
    QList<qsizetype> gotLines;
    QList<QStringList> gotRecords;
    for (const Csv::Record& record : parsed.records) {
        gotLines << record.line;
        gotRecords << record.fields;
    }
    QCOMPARE(gotRecords, records);
    QCOMPARE(gotLines, lines);
}

void TestScheduleCsv::separator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::newRow("comma") << "工程名称;x;y\r\n基础编号,规范,持力层\r\n"
                           << ",";
    QTest::newRow("semicolon") << "基础编号;规范;\"a,b,c\"\r\n"
                               << ";";
    QTest::newRow("tab") << "基础编号\t规范\t持力层,x\r\n"
                         << "\t";
    QTest::newRow("no header: the first line") << "a;b;c\r\n"
                                               << ";";
    QTest::newRow("none: a comma") << "基础编号\r\n"
                                   << ",";
}

void TestScheduleCsv::separator()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QCOMPARE(Csv::separatorOf(text, u"基础编号"), separator.at(0));
}

void TestScheduleCsv::guardBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    QTest::newRow("=") << "=1+2"
                       << "'=1+2";
    QTest::newRow("+") << "+86"
                       << "'+86";
    QTest::newRow("-") << "-J-3"
                       << "'-J-3";
    QTest::newRow("@") << "@SUM(A1)"
                       << "'@SUM(A1)";
    QTest::newRow("a tab first") << "\t=1"
                                 << "'\t=1";
    QTest::newRow("a carriage return first") << "\r=1"
                                             << "'\r=1";
    QTest::newRow("an apostrophe first") << "'J"
                                         << "''J";
    QTest::newRow("two apostrophes first") << "''J"
                                           << "'''J";
    QTest::newRow("harmless") << "J-1"
                              << "J-1";
    QTest::newRow("an apostrophe later") << "J'1"
                                         << "J'1";
    QTest::newRow("empty") << ""
                           << "";
}

void TestScheduleCsv::guardBothWays()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(Csv::guarded(text), cell);
    QCOMPARE(Csv::unguarded(cell), text);
}

void TestScheduleCsv::exportAsExcelOpensIt()
{
    // A mark, commas, CRLF, the Chinese header, f with one decimal, the
    // notes from the caller; texts that would run guarded and quoted where
    // they hold a comma or a quote.
    const Schedule risky = Risky();
    const QByteArray bytes =
        schedule::CsvBytes({risky.project, {risky.footings[0], risky.footings[2], risky.footings[6]}}, Note);
    const QByteArray expected = "\xEF\xBB\xBF"
                                "工程名称,\"'=HYPERLINK(\"\"http://x\"\",\"\"点此\"\")\"\r\n"
                                "基础编号,规范,持力层,fk(kPa),b(m),d(m),γ(kN/m3),γ0(kN/m3),f(kPa),说明\r\n"
                                "'=1+2,GB7-89,e(Il)<0.85粘土,120,4.0,2.0,18,20,173.4,'=cmd|' /C calc'!A0\r\n"
                                "'-J-3,GB7-89,中砂、粗砂、砾砂和碎石土,-5,-1,0.5,0,10,-5.0,\r\n"
                                "\"J \"\"7\"\", 东\",GB7-89,人工填土，e(Il)≥0.85粘土,120,2.0,1.5,18,20,142.0,\r\n";
    QCOMPARE(bytes, expected);
}

void TestScheduleCsv::exportReadsBack()
{
    const QString path = m_dir.filePath(QStringLiteral("risky.csv"));
    QCOMPARE(schedule::WriteCsv(path, Risky(), Note), QString());
    const schedule::Opened opened = schedule::ReadCsv(path);
    QCOMPARE(opened.notice, QString());
    QVERIFY(opened.schedule);
    QCOMPARE(*opened.schedule, Risky());
}

void TestScheduleCsv::importFromSpreadsheets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The UTF-8 fixture is the GBK one through iconv: Qt on Windows, which
    // has no ICU, has no GBK decoder for a test to make it with.
    const QByteArray gbk = disks::Contents(DataFile("schedule-gbk.csv"));
    const QByteArray utf16 = disks::Contents(DataFile("schedule-utf16.txt"));
    const QByteArray utf8 = disks::Contents(DataFile("schedule-utf8.csv"));
    QVERIFY(!gbk.isEmpty() && !utf16.isEmpty() && !utf8.isEmpty());
    QTest::newRow("GBK, commas (Excel's CSV on Chinese Windows)") << gbk;
    QTest::newRow("UTF-8 without a mark") << utf8;
    QTest::newRow("UTF-8 with a mark (Excel's CSV UTF-8)") << QByteArray("\xEF\xBB\xBF" + utf8);
    QTest::newRow("UTF-8, semicolons") << QByteArray(utf8).replace(',', ';').replace("e<0.85;Sr", "e<0.85,Sr");
    QTest::newRow("UTF-16LE with its mark, tabs (Excel's Unicode text)") << utf16;
}

void TestScheduleCsv::importFromSpreadsheets()
{
    QFETCH(QByteArray, bytes);
    const schedule::Opened opened = schedule::FromCsvBytes(bytes, QStringLiteral("“x.csv”"));
    QCOMPARE(opened.notice, QString());
    QVERIFY(opened.schedule);
    QCOMPARE(*opened.schedule, kFromExcel);
    QStringList results;
    for (const Footing& footing : opened.schedule->footings)
        results << schedule::ResultText(schedule::Compute(footing), QLocale::c());
    QCOMPARE(results, (QStringList{"173.4", "180.0", "258.5"}));
}

void TestScheduleCsv::importInTheUsersLocale()
{
    // A German Excel writes semicolons and comma decimals; plain numbers
    // stay plain.
    const QByteArray csv =
        "基础编号;规范;持力层;fk;b;d;γ;γ0\r\nJ-1;1;6;120;4,0;2;18,0;20\r\nJ-2;1;6;120;1.5;2;18;20\r\n";
    const schedule::Opened opened =
        schedule::FromCsvBytes(csv, QStringLiteral("“x.csv”"), QLocale(QStringLiteral("de_DE")));
    QCOMPARE(opened.notice, QString());
    QVERIFY(opened.schedule);
    QCOMPARE(opened.schedule->footings, (QList<Footing>{F("J-1", 1, 6, "120", "4", "2", "18", "20"),
                                                        F("J-2", 1, 6, "120", "1.5", "2", "18", "20")}));
}

void TestScheduleCsv::importRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("notice");
    const QString cannot = QStringLiteral("表格“x.csv”未能导入");
    const QByteArray header = "基础编号,规范,持力层,fk,b,d,γ,γ0\r\n";
    QTest::newRow("empty") << QByteArray("\xEF\xBB\xBF\r\n") << cannot + QStringLiteral("：文件是空的。");
    QTest::newRow("neither UTF-8 nor GBK")
        << QByteArray("\xFF\xFF\xFF,\x80\r\n")
        << cannot + QStringLiteral("：它既不是 UTF-8 编码的文本，也不是 GBK（GB18030）编码的文本。");
    QTest::newRow("UTF-16 mark, half a surrogate pair")
        << QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6)
        << cannot + QStringLiteral("：它以 UTF-16 的标记开头，内容却不是有效的 UTF-16 文本。");
    QTest::newRow("no header") << QByteArray("编号,规范\r\nJ-1,1\r\n")
                               << cannot + QStringLiteral("：表头中找不到“基础编号”列，它不像基础汇总表的表格。");
    QTest::newRow("columns missing") << QByteArray("标题\r\n基础编号,规范,fk,b,d,γ\r\n")
                                     << cannot + QStringLiteral("：表头（第 2 行）中缺少“持力层”、“γ0”列。");
    QTest::newRow("a column twice") << QByteArray("基础编号,规范,持力层,fk,b,d,γ,γ0,b(m)\r\n")
                                    << cannot + QStringLiteral("：表头（第 1 行）中“b”列出现了两次。");
    QTest::newRow("a quote not closed") << header + "J-1,1,6,120,4,2,18,20\r\n\"J-2,1,6,120\r\n"
                                        << cannot + QStringLiteral("：第 3 行起的引号没有结束，文件可能不完整。");
    QTest::newRow("bad rows, lines counted with a line break in a cell")
        << header + "\"J-1\n\",1,6,120,4,2,18,20\r\nJ-2,3,6,120,4,2,18,20\r\n,,,,,,,\r\nJ-3,1,6,120,4,2,-1,9\r\n"
                    "J-2,2,6,120,4,1.0,18,20\r\nJ-5,GB50007,粘土,120,4,2,18,20\r\n"
        << cannot + QStringLiteral("，其中 5 行不符合要求，请改正后再试：\n"
                                   "第 2 行：基础编号“J-1␊”中有换行符、制表符或其他控制字符\n"
                                   "第 4 行：规范“3”不存在（1 为 GB7-89，2 为 DB21-907-96）\n"
                                   "第 6 行：γ为“-1”：IQ=20，需要补点智慧哟！；γ0为“9”：要求一个>10的数！\n"
                                   "第 7 行：基础编号“J-2”与第 4 行重复；d为“1.0”：基础埋深应为数值且大于最小埋深！\n"
                                   "第 8 行：规范“GB50007”不存在（1 为 GB7-89，2 为 DB21-907-96）；"
                                   "持力层“粘土”不存在（应为 1 至 9）");
    QTest::newRow("a cell missing at the end of a row")
        << header + "J-1,1,6,120,4,2,18\r\n"
        << cannot + QStringLiteral("，其中 1 行不符合要求，请改正后再试：\n"
                                   "第 2 行：γ0没有填写");
}

void TestScheduleCsv::importRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notice);
    const schedule::Opened opened = schedule::FromCsvBytes(bytes, QStringLiteral("“x.csv”"));
    QVERIFY(!opened.schedule);
    QCOMPARE(opened.notice, notice);
}

void TestScheduleCsv::libreOfficeReadsTheExport()
{
    const QString soffice = qEnvironmentVariable("SELVORIN_LIBREOFFICE");
    if (soffice.isEmpty())
        QSKIP("needs LibreOffice (tests/libreoffice_test.sh)");
    const QString csv = m_dir.filePath(QStringLiteral("export.csv"));
    QCOMPARE(schedule::WriteCsv(csv, Risky(), Note), QString());
    // As the import dialog reads it in UTF-8 with commas.
    QProcess office;
    office.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                           QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                           m_dir.path(), csv});
    QVERIFY(office.waitForFinished(120000));
    QCOMPARE(office.exitCode(), 0);
    const Sheet sheet = ReadFods(disks::Contents(m_dir.filePath(QStringLiteral("export.fods"))));
    // Nothing runs; every text is a text.
    QCOMPARE(sheet.formulas, QStringList());
    QCOMPARE(sheet.rows.size(), 2 + Risky().footings.size());
    QCOMPARE(sheet.rows[1],
             (QStringList{"string:基础编号", "string:规范", "string:持力层", "string:fk(kPa)", "string:b(m)",
                          "string:d(m)", "string:γ(kN/m3)", "string:γ0(kN/m3)", "string:f(kPa)", "string:说明"}));
    QCOMPARE(sheet.rows[2],
             (QStringList{"string:'=1+2", "string:GB7-89", "string:e(Il)<0.85粘土", "float:120", "float:4", "float:2",
                          "float:18", "float:20", "float:173.4", "string:'=cmd|' /C calc'!A0"}));
    QCOMPARE(sheet.rows[4].mid(0, 4),
             (QStringList{"string:'-J-3", "string:GB7-89", "string:中砂、粗砂、砾砂和碎石土", "float:-5"}));
    QCOMPARE(sheet.rows[8].first(), QStringLiteral("string:J \"7\", 东"));
}

void TestScheduleCsv::libreOfficeWritesWhatIsImported()
{
    // LibreOffice saves the export again as CSV, in UTF-8 and, through
    // iconv, in GBK, as a spreadsheet on Chinese Windows would: the import
    // gives the schedule back.
    const QString soffice = qEnvironmentVariable("SELVORIN_LIBREOFFICE");
    if (soffice.isEmpty())
        QSKIP("needs LibreOffice (tests/libreoffice_test.sh)");
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("export.csv"));
    QCOMPARE(schedule::WriteCsv(csv, Risky(), Note), QString());
    const QString saved = dir.filePath(QStringLiteral("saved"));
    QVERIFY(QDir().mkdir(saved));
    QProcess office;
    office.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                           QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                           QStringLiteral("--outdir"), saved, csv});
    QVERIFY(office.waitForFinished(120000));
    QCOMPARE(office.exitCode(), 0);
    const QString utf8 = QDir(saved).filePath(QStringLiteral("export.csv"));
    const QString gbk = dir.filePath(QStringLiteral("gbk.csv"));
    QProcess iconv;
    iconv.setStandardOutputFile(gbk);
    iconv.start(QStringLiteral("iconv"),
                {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("GBK"), utf8});
    QVERIFY(iconv.waitForFinished(30000));
    QCOMPARE(iconv.exitCode(), 0);
    for (const QString& path : {utf8, gbk}) {
        const schedule::Opened opened = schedule::ReadCsv(path);
        QCOMPARE(opened.notice, QString());
        QVERIFY(opened.schedule);
        CompareValues(*opened.schedule, Risky());
    }
}

QTEST_GUILESS_MAIN(TestScheduleCsv)
#include "tst_schedulecsv.moc"
