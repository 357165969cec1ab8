// The schedule as an Excel workbook: the workbook's parts as a spreadsheet
// reads them (texts as texts, never formulas; numbers as numbers; f with
// one decimal; the header frozen), the same bytes from the same schedule in
// every locale, texts too long for a cell refused, and the file written
// whole or not at all, on a full disk too (tests/disk_test.sh). With
// SELVORIN_LIBREOFFICE naming soffice (tests/libreoffice_test.sh),
// LibreOffice Calc reads the workbook back; the cells it finds are those of
// tests/data/schedule-xlsx.csv, which scripts/windows-check.sh compares
// with the workbook written under Wine.
#include "ui/schedulexlsx.h"

#include "support/disks.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <clocale>
#include <minizip/unzip.h>

using schedule::Footing;
using schedule::Schedule;

Q_DECLARE_METATYPE(Schedule)

namespace {

Footing F(const QString& number, int code, int stratum, const char* fk, const char* b, const char* d, const char* gamma,
          const char* gamma0)
{
    return {number,
            code,
            stratum,
            QString::fromUtf8(fk),
            QString::fromUtf8(b),
            QString::fromUtf8(d),
            QString::fromUtf8(gamma),
            QString::fromUtf8(gamma0)};
}

// Texts a spreadsheet would run, or change, if they were read as typed
// into a cell; numbers as typed in the plain form; an f that leaves the
// range of a double.
Schedule Risky()
{
    return {QStringLiteral("=HYPERLINK(\"http://x\",\"点此\")"),
            {F(QStringLiteral("=1+2"), 1, 6, "120", "4.0", "2.0", "18", "20"),
             F(QStringLiteral("+86"), 2, 6, "120", "4.0", "2.0", "18", "20"),
             F(QStringLiteral("-J-3"), 1, 9, "-5", "-1", "0.5", "0", "10"),
             F(QStringLiteral("@SUM(A1)"), 2, 2, "120", "4.0", "2.0", "18", "20"),
             F(QStringLiteral("'J-5"), 1, 1, "1e3", "8", "2.0", "18", "20"),
             F(QStringLiteral("J \"7\", 东"), 1, 3, "120", "2.0", "1.5", "18.5", "20"),
             F(QStringLiteral("J-8"), 1, 9, "120", "4.0", "2.0", "18", "1e308")}};
}

QString Note(const Footing& footing)
{
    return footing.number == QLatin1String("=1+2") ? QStringLiteral("=cmd|' /C calc'!A0") : QString();
}

// The parts of a zip file by name, read by minizip; empty when it is none.
QMap<QString, QByteArray> Parts(const QByteArray& bytes)
{
    QMap<QString, QByteArray> parts;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.zip"));
    if (!disks::WriteFile(path, bytes))
        return parts;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (zip == nullptr)
        return parts;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[256] = {};
        if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        QByteArray contents;
        char buffer[4096];
        int read = 0;
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            contents.append(buffer, read);
        if (unzCloseCurrentFile(zip) != UNZ_OK || read < 0)
            break;
        parts.insert(QString::fromUtf8(name), contents);
    }
    unzClose(zip);
    return parts;
}

// A cell as the sheet's XML holds it: "s" (a shared string), "n" (a number)
// or "str"/"inlineStr"/"e"; its value (a shared string resolved), its
// number format, whether its font is bold, and the formula, if any.
struct Cell
{
    QString type;
    QString value;
    QString format;
    bool bold = false;
    QString formula;
};

struct Sheet
{
    QMap<QString, Cell> cells; // by reference, "A1"
    QString frozenPane;        // the pane's "state ySplit topLeftCell"
    QList<double> widths;      // of the columns, from the first
};

QStringList SharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
            strings << reader.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (!reader.isStartElement())
            reader.readNext();
    }
    return strings;
}

// The number format and boldness of each cell style (cellXfs), in order.
QList<std::pair<QString, bool>> Styles(const QByteArray& xml)
{
    QMap<int, QString> formats = {{0, QStringLiteral("General")}};
    QList<bool> fonts;
    QList<std::pair<QString, bool>> styles;
    QXmlStreamReader reader(xml);
    bool inFonts = false;
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.isStartElement() && reader.name() == QLatin1String("numFmt"))
            formats.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        else if (reader.name() == QLatin1String("fonts"))
            inFonts = reader.isStartElement();
        else if (reader.name() == QLatin1String("cellXfs"))
            inCellXfs = reader.isStartElement();
        else if (inFonts && reader.isStartElement() && reader.name() == QLatin1String("font"))
            fonts << false;
        else if (inFonts && reader.isStartElement() && reader.name() == QLatin1String("b"))
            fonts.last() = true;
        else if (inCellXfs && reader.isStartElement() && reader.name() == QLatin1String("xf"))
            styles.append({formats.value(a.value(QLatin1String("numFmtId")).toInt(), QStringLiteral("?")),
                           fonts.value(a.value(QLatin1String("fontId")).toInt())});
    }
    return styles;
}

Sheet ReadSheet(const QMap<QString, QByteArray>& parts)
{
    const QStringList strings = SharedStrings(parts.value(QStringLiteral("xl/sharedStrings.xml")));
    const QList<std::pair<QString, bool>> styles = Styles(parts.value(QStringLiteral("xl/styles.xml")));
    Sheet sheet;
    QXmlStreamReader reader(parts.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString reference;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("c")) {
            reference = a.value(QLatin1String("r")).toString();
            Cell& cell = sheet.cells[reference];
            cell.type =
                a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString() : QStringLiteral("n");
            const std::pair<QString, bool> style = styles.value(a.value(QLatin1String("s")).toInt());
            cell.format = style.first;
            cell.bold = style.second;
        } else if (reader.name() == QLatin1String("v")) {
            Cell& cell = sheet.cells[reference];
            cell.value = reader.readElementText();
            if (cell.type == QLatin1String("s"))
                cell.value = strings.value(cell.value.toInt(), QStringLiteral("(no string %1)").arg(cell.value));
        } else if (reader.name() == QLatin1String("f")) {
            sheet.cells[reference].formula = reader.readElementText();
        } else if (reader.name() == QLatin1String("pane")) {
            sheet.frozenPane =
                QStringList{a.value(QLatin1String("state")).toString(), a.value(QLatin1String("ySplit")).toString(),
                            a.value(QLatin1String("topLeftCell")).toString()}
                    .join(QLatin1Char(' '));
        } else if (reader.name() == QLatin1String("col")) {
            for (int i = a.value(QLatin1String("min")).toInt(); i <= a.value(QLatin1String("max")).toInt(); ++i)
                sheet.widths << a.value(QLatin1String("width")).toDouble();
        }
    }
    return sheet;
}

// How wide a text shows, in characters of the default font: a Chinese
// character (and any from U+1100 on) takes two.
double DisplayWidth(const QString& text)
{
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

QString LibreOffice()
{
    return qEnvironmentVariable("SELVORIN_LIBREOFFICE");
}

QString DataFile(const char* name)
{
    return QStringLiteral(SELVORIN_TEST_DATA "/") + QLatin1String(name);
}

QString ArtifactsDir()
{
    QString dir = qEnvironmentVariable("SELVORIN_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::currentPath();
    QDir().mkpath(dir);
    return dir;
}

// The C library's locale of a country's conventions, by the name the
// platform knows it by.
const char* CLocaleName(const QString& name)
{
#ifdef Q_OS_WIN
    if (name == QLatin1String("de_DE"))
        return "German_Germany.1252";
    if (name == QLatin1String("zh_CN"))
        return "Chinese (Simplified)_China.936";
#endif
    return name == QLatin1String("C") ? "C" : name == QLatin1String("de_DE") ? "de_DE.UTF-8" : "zh_CN.UTF-8";
}

} // namespace

class TestScheduleXlsx : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void cells_data();
    void cells();
    void nothingRuns();
    void layout();
    void sameBytesInEveryLocale_data();
    void sameBytesInEveryLocale();
    void tooLongForACell_data();
    void tooLongForACell();
    void written();
    void saveOnAFullDisk_data();
    void saveOnAFullDisk();

    void libreOfficeReadsTheWorkbook();
    void libreOfficePrintsTheWorkbook();

private:
    QTemporaryDir m_dir;
    Sheet m_sheet;
    QByteArray m_bytes;
};

void TestScheduleXlsx::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    const schedule::Xlsx made = schedule::XlsxBytes(Risky(), Note);
    QCOMPARE(made.notice, QString());
    m_bytes = made.bytes;
    const QMap<QString, QByteArray> parts = Parts(m_bytes);
    QVERIFY2(parts.contains(QStringLiteral("xl/worksheets/sheet1.xml")), "the workbook is no zip with a worksheet");
    m_sheet = ReadSheet(parts);
}

void TestScheduleXlsx::cleanup()
{
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

void TestScheduleXlsx::cells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("bold");
    const QString general = QStringLiteral("General");
    const QString oneDecimal = QStringLiteral("0.0");
    QTest::newRow("the project's line") << "A1"
                                        << "s"
                                        << "工程名称" << general << true;
    QTest::newRow("a project that looks like a formula, as typed")
        << "B1"
        << "s"
        << "=HYPERLINK(\"http://x\",\"点此\")" << general << false;
    const QStringList header = {"基础编号", "规范",     "持力层",    "fk(kPa)", "b(m)",
                                "d(m)",     "γ(kN/m3)", "γ0(kN/m3)", "f(kPa)",  "说明"};
    for (int i = 0; i < header.size(); ++i)
        QTest::addRow("header %s", qPrintable(header[i]))
            << QStringLiteral("%1%2").arg(QChar('A' + i)).arg(2) << "s" << header[i] << general << true;
    QTest::newRow("footing number =1+2 is a text") << "A3"
                                                   << "s"
                                                   << "=1+2" << general << false;
    QTest::newRow("the code's designation") << "B3"
                                            << "s"
                                            << "GB7-89" << general << false;
    QTest::newRow("the stratum as the window lists it") << "C3"
                                                        << "s"
                                                        << "e(Il)<0.85粘土" << general << false;
    QTest::newRow("fk a number") << "D3"
                                 << "n"
                                 << "120" << general << false;
    QTest::newRow("b 4.0 the number 4") << "E3"
                                        << "n"
                                        << "4" << general << false;
    QTest::newRow("γ0 a number") << "H3"
                                 << "n"
                                 << "20" << general << false;
    QTest::newRow("f 173.4 with one decimal") << "I3"
                                              << "n"
                                              << "173.4" << oneDecimal << false;
    QTest::newRow("a note that looks like a command, as given") << "J3"
                                                                << "s"
                                                                << "=cmd|' /C calc'!A0" << general << false;
    QTest::newRow("footing number +86 is a text") << "A4"
                                                  << "s"
                                                  << "+86" << general << false;
    QTest::newRow("DB21-907-96") << "B4"
                                 << "s"
                                 << "DB21-907-96" << general << false;
    QTest::newRow("f 140.4 under DB21-907-96") << "I4"
                                               << "n"
                                               << "140.4" << oneDecimal << false;
    QTest::newRow("footing number -J-3 is a text") << "A5"
                                                   << "s"
                                                   << "-J-3" << general << false;
    QTest::newRow("fk -5 a negative number") << "D5"
                                             << "n"
                                             << "-5" << general << false;
    QTest::newRow("d 0.5") << "F5"
                           << "n"
                           << "0.5" << general << false;
    QTest::newRow("f -5.0, the number -5 shown with one decimal") << "I5"
                                                                  << "n"
                                                                  << "-5" << oneDecimal << false;
    QTest::newRow("footing number @SUM(A1) is a text") << "A6"
                                                       << "s"
                                                       << "@SUM(A1)" << general << false;
    QTest::newRow("an apostrophe first stays") << "A7"
                                               << "s"
                                               << "'J-5" << general << false;
    QTest::newRow("fk 1e3 the number 1000") << "D7"
                                            << "n"
                                            << "1000" << general << false;
    QTest::newRow("b 8, kept as entered") << "E7"
                                          << "n"
                                          << "8" << general << false;
    QTest::newRow("quotes and a comma in a footing number") << "A8"
                                                            << "s"
                                                            << "J \"7\", 东" << general << false;
    QTest::newRow("γ 18.5") << "G8"
                            << "n"
                            << "18.5" << general << false;
    QTest::newRow("f 142.0 of kind 3, the width held to 3 m") << "I8"
                                                              << "n"
                                                              << "142" << oneDecimal << false;
    QTest::newRow("γ0 1e308 a number") << "H9"
                                       << "n"
                                       << "1E+308" << general << false;
    QTest::newRow("f beyond a double, the window's word") << "I9"
                                                          << "s"
                                                          << "溢出" << general << false;
}

void TestScheduleXlsx::cells()
{
    QFETCH(QString, cell);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(bool, bold);
    QVERIFY2(m_sheet.cells.contains(cell), qPrintable(cell));
    const Cell& got = m_sheet.cells[cell];
    QCOMPARE(got.type, type);
    // A number as the C library writes it, or as its shortest form.
    if (type == QLatin1String("n"))
        QCOMPARE(got.value.toDouble(), value.toDouble());
    else
        QCOMPARE(got.value, value);
    QCOMPARE(got.format, format);
    QCOMPARE(got.bold, bold);
}

void TestScheduleXlsx::nothingRuns()
{
    // No cell holds a formula; and none of the schedule's empty notes is a
    // cell of its own.
    QStringList formulas;
    for (auto cell = m_sheet.cells.cbegin(); cell != m_sheet.cells.cend(); ++cell) {
        if (!cell->formula.isEmpty() || cell->type == QLatin1String("str"))
            formulas << cell.key();
    }
    QCOMPARE(formulas, QStringList());
    QCOMPARE(m_sheet.cells.size(), 2 + 10 + 10 * Risky().footings.size() - (Risky().footings.size() - 1));
}

void TestScheduleXlsx::layout()
{
    // The project's line and the header stay in view; every column is wide
    // enough for the widest text in it.
    QCOMPARE(m_sheet.frozenPane, QStringLiteral("frozen 2 A3"));
    QCOMPARE(m_sheet.widths.size(), 10);
    for (auto cell = m_sheet.cells.cbegin(); cell != m_sheet.cells.cend(); ++cell) {
        const int column = cell.key().at(0).unicode() - 'A';
        // The project's name and the long notes may run on into the cells
        // beside them.
        if (cell.key() == QLatin1String("B1") || column == 9 || cell->type != QLatin1String("s"))
            continue;
        QVERIFY2(m_sheet.widths[column] >= DisplayWidth(cell->value) + 1,
                 qPrintable(QStringLiteral("%1 “%2” is wider than its column").arg(cell.key(), cell->value)));
    }
    // Every stratum the window lists fits its column.
    for (int stratum = 1; stratum <= 9; ++stratum)
        QVERIFY2(m_sheet.widths[2] >= DisplayWidth(schedule::StratumName(stratum)) + 1,
                 qPrintable(schedule::StratumName(stratum)));
    // Printed on A4 in landscape, one page wide, the two lines heading
    // every page.
    const QMap<QString, QByteArray> parts = Parts(m_bytes);
    const QByteArray sheet = parts.value(QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(sheet.contains("<pageSetUpPr fitToPage=\"1\"/>"));
    QVERIFY(sheet.contains("<pageSetup paperSize=\"9\" fitToHeight=\"0\" orientation=\"landscape\"/>"));
    QVERIFY(
        parts.value(QStringLiteral("xl/workbook.xml"))
            .contains("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'基础汇总表'!$1:$2</definedName>"));
    // The creation time is the fixed one of the parts, not the time of the
    // export.
    const QByteArray core = parts.value(QStringLiteral("docProps/core.xml"));
    QVERIFY(core.contains("<dcterms:created xsi:type=\"dcterms:W3CDTF\">1980-01-01T00:00:00Z</dcterms:created>"));
    QVERIFY(core.contains("<dc:title>基础汇总表</dc:title>"));
}

void TestScheduleXlsx::sameBytesInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("de_DE, a comma as the decimal point") << "de_DE";
    QTest::newRow("zh_CN") << "zh_CN";
}

void TestScheduleXlsx::sameBytesInEveryLocale()
{
    // The user's locale, in Qt and in the C library (which Qt sets from the
    // environment at its start), changes nothing: 18.5 is written 18.5, and
    // a later export gives the same bytes.
    QFETCH(QString, locale);
    if (std::setlocale(LC_ALL, CLocaleName(locale)) == nullptr)
        QSKIP("the C library does not know the locale");
    QLocale::setDefault(QLocale(locale));
    QTest::qWait(1100); // a second later: no time of the export goes in
    const schedule::Xlsx made = schedule::XlsxBytes(Risky(), Note);
    QCOMPARE(made.notice, QString());
    QCOMPARE(ReadSheet(Parts(made.bytes)).cells[QStringLiteral("G8")].value, QStringLiteral("18.5"));
    QVERIFY(made.bytes == m_bytes);
}

void TestScheduleXlsx::tooLongForACell_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QString>("notice");
    const QString cannot = QStringLiteral("基础汇总表未能生成 Excel 工作簿：");
    Schedule longNumber{QString(), {F(QString(32768, QLatin1Char('J')), 1, 6, "120", "4", "2", "18", "20")}};
    QTest::newRow("a footing number of 32,768 characters")
        << longNumber
        << cannot +
               QStringLiteral("单元格 A3 中的文字有 32768 个字符，超过了 Excel 一个单元格所能容纳的 32767 个字符。");
    Schedule longProject{QString(100000, QChar(0x697C)), Risky().footings};
    QTest::newRow("a project's name of 100,000 characters")
        << longProject
        << cannot +
               QStringLiteral("单元格 B1 中的文字有 100000 个字符，超过了 Excel 一个单元格所能容纳的 32767 个字符。");
}

void TestScheduleXlsx::tooLongForACell()
{
    QFETCH(Schedule, schedule);
    QFETCH(QString, notice);
    const schedule::Xlsx made = schedule::XlsxBytes(schedule, Note);
    QCOMPARE(made.notice, notice);
    QVERIFY(made.bytes.isEmpty());
    // The longest text a cell holds goes in whole.
    schedule.footings.first().number.truncate(32767);
    schedule.project.truncate(32767);
    const schedule::Xlsx fits = schedule::XlsxBytes(schedule, Note);
    QCOMPARE(fits.notice, QString());
    const Sheet sheet = ReadSheet(Parts(fits.bytes));
    QCOMPARE(sheet.cells[QStringLiteral("A3")].value, schedule.footings.first().number);
    QCOMPARE(sheet.cells[QStringLiteral("B1")].value, schedule.project);
}

void TestScheduleXlsx::written()
{
    // Written through the whole-file writer; an old file in its place is
    // replaced. The file is left among the tests' artifacts, where
    // scripts/windows-check.sh has LibreOffice read the one made under Wine.
    const QString path = QDir(ArtifactsDir()).filePath(QStringLiteral("schedule.xlsx"));
    QVERIFY(disks::WriteFile(path, "an old file"));
    QCOMPARE(schedule::WriteXlsx(path, Risky(), Note), QString());
    QVERIFY(disks::Contents(path) == m_bytes);
    // A name that is a folder is refused; nothing changes.
    const QString folder = m_dir.filePath(QStringLiteral("folder.xlsx"));
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(
        schedule::WriteXlsx(folder, Risky(), Note),
        QStringLiteral(
            "Excel 工作簿未能保存到“%1”：该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）。它没有被改动。")
            .arg(QDir::toNativeSeparators(folder)));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestScheduleXlsx::saveOnAFullDisk_data()
{
    QTest::addColumn<bool>("temporaryFolderFull");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QString>("cause");
    QTest::newRow("the file's folder on a full disk") << false << qint64(8192) << QStringLiteral("：磁盘空间不足。");
    QTest::newRow("the temporary folder on a full disk")
        << true << qint64(8192) << QStringLiteral("时出错，该处的磁盘可能已满。");
    // What libxlsxwriter writes into its temporary files is cut short, and
    // it reports the workbook written: the check of what it wrote finds it.
    QTest::newRow("the temporary folder on a nearly full disk: the sheet cut short")
        << true << qint64(20480) << QStringLiteral("（其中的 xl/worksheets/sheet1.xml 没有写完）");
}

void TestScheduleXlsx::saveOnAFullDisk()
{
    QFETCH(bool, temporaryFolderFull);
    QFETCH(qint64, left);
    QFETCH(QString, cause);
    if (disks::Mounted().isEmpty())
        QSKIP("needs the small file systems of tests/disk_test.sh");
    Schedule large{QStringLiteral("新"), {}};
    for (int i = 0; i < 500; ++i)
        large.footings << F(QStringLiteral("J-%1").arg(i), 1 + i % 2, 1 + i % 9, "120", "4.0", "2.0", "18", "20");
    const schedule::Xlsx made = schedule::XlsxBytes(large, Note);
    QCOMPARE(made.notice, QString());
    QVERIFY(made.bytes.size() > 8192);

    // The old file on the full disk, or beside the tests' other files with
    // the temporary folder on the full disk.
    const QString folder = temporaryFolderFull ? m_dir.path() : disks::FullFolder();
    const QString path = QDir(folder).filePath(QStringLiteral("J.xlsx"));
    const QByteArray oldBytes = m_bytes;
    const QString temporary = QDir(disks::FullFolder()).filePath(QStringLiteral("temporary"));
    QVERIFY(disks::FillDisk({{path, oldBytes}, {QDir(temporary).filePath(QStringLiteral("x")), "x"}}, left));
    const QByteArray tmp = qgetenv("TMPDIR");
    const QByteArray windowsTmp = qgetenv("TMP");
    if (temporaryFolderFull) {
        qputenv("TMPDIR", QFile::encodeName(temporary));
        qputenv("TMP", QDir::toNativeSeparators(temporary).toLocal8Bit());
    }
    const QString notice = schedule::WriteXlsx(path, large, Note);
    qputenv("TMPDIR", tmp);
    qputenv("TMP", windowsTmp);
    QVERIFY2(notice.startsWith(QStringLiteral("Excel 工作簿未能保存到“%1”：").arg(QDir::toNativeSeparators(path))),
             qPrintable(notice));
    QVERIFY2(notice.contains(cause), qPrintable(notice));
    QVERIFY2(notice.endsWith(QStringLiteral("该处原有的同名文件没有改动。")), qPrintable(notice));
    QVERIFY(disks::Contents(path) == oldBytes);
    QCOMPARE(QDir(folder).entryList({QStringLiteral("J.xlsx*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("J.xlsx")});
    // Nothing of the export is left in the temporary folder.
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("x")});
}

void TestScheduleXlsx::libreOfficeReadsTheWorkbook()
{
    // LibreOffice Calc opens the workbook and saves it as CSV, every text
    // cell in quotes, what a cell shows as it shows it, and a formula as
    // its formula: the cells are the design's, numbers are numbers, f shows
    // one decimal, and the texts that look like formulas are the texts.
    const QString soffice = LibreOffice();
    if (soffice.isEmpty())
        QSKIP("needs LibreOffice (tests/libreoffice_test.sh)");
    const QString workbook = m_dir.filePath(QStringLiteral("schedule.xlsx"));
    QCOMPARE(schedule::WriteXlsx(workbook, Risky(), Note), QString());
    const QString out = m_dir.filePath(QStringLiteral("read"));
    QVERIFY(QDir().mkdir(out));
    QProcess office;
    office.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false,true,true"),
                           QStringLiteral("--outdir"), out, workbook});
    QVERIFY(office.waitForFinished(120000));
    QCOMPARE(office.exitCode(), 0);
    const QStringList read =
        QString::fromUtf8(disks::Contents(QDir(out).filePath(QStringLiteral("schedule.csv")))).split(QLatin1Char('\n'));
    const QStringList expected =
        QString::fromUtf8(disks::Contents(DataFile("schedule-xlsx.csv"))).split(QLatin1Char('\n'));
    QVERIFY(expected.size() > 3);
    for (qsizetype i = 0; i < std::max(read.size(), expected.size()); ++i)
        QCOMPARE(read.value(i), expected.value(i));
}

void TestScheduleXlsx::libreOfficePrintsTheWorkbook()
{
    // A schedule of 120 footings printed by LibreOffice Calc (as a PDF): A4
    // in landscape, every column on the page, the project's line and the
    // header on every page.
    const QString soffice = LibreOffice();
    if (soffice.isEmpty())
        QSKIP("needs LibreOffice (tests/libreoffice_test.sh)");
    Schedule long_{QStringLiteral("某住宅楼"), {}};
    for (int i = 1; i <= 120; ++i)
        long_.footings << F(QStringLiteral("J-%1").arg(i), 1, 6, "120", "4.0", "2.0", "18", "20");
    const QString workbook = m_dir.filePath(QStringLiteral("long.xlsx"));
    QCOMPARE(schedule::WriteXlsx(workbook, long_, Note), QString());
    QProcess office;
    office.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir"), m_dir.path(), workbook});
    QVERIFY(office.waitForFinished(120000));
    QCOMPARE(office.exitCode(), 0);
    const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Page size: +841\\.\\d+ x 595\\.\\d+ pts \\(A4\\)"))),
             qPrintable(infoText));
    const int pages = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(infoText).captured(1).toInt();
    QVERIFY2(pages >= 2, qPrintable(infoText));
    for (int page = 1; page <= pages; ++page) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                 QString::number(page), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString onPage = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& heading : {QStringLiteral("某住宅楼"), QStringLiteral("基础编号"), QStringLiteral("说明")})
            QVERIFY2(onPage.contains(heading), qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(heading)));
    }
}

QTEST_GUILESS_MAIN(TestScheduleXlsx)
#include "tst_schedulexlsx.moc"
