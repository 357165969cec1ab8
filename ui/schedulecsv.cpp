#include "ui/schedulecsv.h"

#include "platform/csv.h"
#include "platform/filecontents.h"
#include "platform/numeric.h"
#include "platform/spreadsheettext.h"
#include "platform/wholefile.h"
#include "ui/rules.h"
#include "ui/schedulefile.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace schedule {

namespace {

using platform::Csv;

const QString kProjectCell = QStringLiteral("工程名称");

// The columns read, by their names in the header.
struct Column
{
    const char* name; // as the header writes it, without its unit
    QString Entered::*field;
    const char* otherName; // as some write it in Latin letters, or null
};
const Column kColumns[] = {
    {"基础编号", &Entered::number, nullptr}, {"规范", &Entered::code, nullptr},  {"持力层", &Entered::stratum, nullptr},
    {"fk", &Entered::fk, nullptr},           {"b", &Entered::b, nullptr},        {"d", &Entered::d, nullptr},
    {"γ", &Entered::gamma, "gamma"},         {"γ0", &Entered::gamma0, "gamma0"},
};

// A header cell without blanks and without a unit in brackets at its end:
// "γ0 (kN/m3)" and "γ0（kN/m³）" are "γ0".
QString HeaderName(const QString& cell)
{
    static const QRegularExpression unit(QStringLiteral("[(（][^()（）]*[)）]$"));
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QString name = Csv::unguarded(cell.trimmed());
    name.remove(blanks);
    name.remove(unit);
    return name;
}

int ColumnOf(const QString& headerName)
{
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        const Column& column = kColumns[i];
        if (headerName.compare(QString::fromUtf8(column.name), Qt::CaseInsensitive) == 0 ||
            (column.otherName && headerName.compare(QLatin1String(column.otherName), Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

bool Blank(const QStringList& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const QString& field) { return field.trimmed().isEmpty(); });
}

// A number of a spreadsheet: as it is where it is plain; where it is not and
// the user's locale reads it ("2,5" under de_DE), in the plain form of that
// value, so that the window's rules then read it in the file's locale.
QString PlainWherePossible(const QString& cell, const QLocale& locale)
{
    if (platform::NumericValue(cell, rules::FileLocale()))
        return cell;
    if (const std::optional<double> value = platform::NumericValue(cell, locale))
        return rules::PlainText(cell, *value);
    return cell;
}

QString CannotImport(const QString& name)
{
    return QStringLiteral("表格%1未能导入").arg(name);
}

Opened Refused(const QString& notice)
{
    return {std::nullopt, notice};
}

// f as the spreadsheet takes it: a number with one decimal in the plain form.
QString PlainResult(const calc::Outcome& outcome)
{
    return std::isfinite(outcome.terms.f) ? platform::FormatOneDecimal(outcome.terms.f, QLocale::c())
                                          : ResultText(outcome);
}

} // namespace

QStringList ExportHeader()
{
    return {QStringLiteral("基础编号"), QStringLiteral("规范"), QStringLiteral("持力层"),   QStringLiteral("fk(kPa)"),
            QStringLiteral("b(m)"),     QStringLiteral("d(m)"), QStringLiteral("γ(kN/m3)"), QStringLiteral("γ0(kN/m3)"),
            QStringLiteral("f(kPa)"),   QStringLiteral("说明")};
}

QByteArray CsvBytes(const Schedule& schedule, const NoteOf& note)
{
    const QChar comma = QLatin1Char(',');
    const QString crlf = QStringLiteral("\r\n");
    QString text = Csv::line({kProjectCell, schedule.project}, {true, true}, comma) + crlf;
    text += Csv::line(ExportHeader(), {}, comma) + crlf;
    // The numbers are written as they are; every other cell is a text.
    const QList<bool> texts = {true, true, true, false, false, false, false, false, false, true};
    for (const Footing& footing : schedule.footings) {
        const QStringList fields = {footing.number,
                                    CodeName(footing.code),
                                    StratumName(footing.stratum),
                                    footing.fk,
                                    footing.b,
                                    footing.d,
                                    footing.gamma,
                                    footing.gamma0,
                                    PlainResult(Compute(footing)),
                                    note ? note(footing) : QString()};
        text += Csv::line(fields, texts, comma) + crlf;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

Opened FromCsvBytes(const QByteArray& bytes, const QString& name, const QLocale& locale)
{
    using Encoding = platform::SpreadsheetText::Encoding;
    const platform::SpreadsheetText::Decoded decoded = platform::SpreadsheetText::decode(bytes);
    if (!decoded.valid) {
        const bool unicode = decoded.encoding == Encoding::Utf16LE || decoded.encoding == Encoding::Utf16BE;
        return Refused(
            unicode
                ? QStringLiteral("%1：它以 UTF-16 的标记开头，内容却不是有效的 UTF-16 文本。").arg(CannotImport(name))
                : QStringLiteral("%1：它既不是 UTF-8 编码的文本，也不是 GBK（GB18030）编码的文本。")
                      .arg(CannotImport(name)));
    }
    if (decoded.text.trimmed().isEmpty())
        return Refused(QStringLiteral("%1：文件是空的。").arg(CannotImport(name)));

    const QString numberName = QString::fromUtf8(kColumns[0].name);
    const QChar separator = Csv::separatorOf(decoded.text, numberName);
    const Csv::Parsed parsed = Csv::parse(decoded.text, separator);
    if (parsed.unclosedQuoteLine > 0)
        return Refused(QStringLiteral("%1：第 %2 行起的引号没有结束，文件可能不完整。")
                           .arg(CannotImport(name), QString::number(parsed.unclosedQuoteLine)));

    Schedule schedule;
    Rows rows(rules::FileLocale());
    qsizetype header = -1;
    for (qsizetype i = 0; i < parsed.records.size() && header < 0; ++i) {
        const Csv::Record& record = parsed.records[i];
        if (std::any_of(record.fields.begin(), record.fields.end(),
                        [](const QString& cell) { return ColumnOf(HeaderName(cell)) == 0; }))
            header = i;
        else if (!record.fields.isEmpty() && Csv::unguarded(record.fields[0].trimmed()) == kProjectCell)
            schedule.project = Csv::unguarded(record.fields.value(1).trimmed());
    }
    if (header < 0)
        return Refused(
            QStringLiteral("%1：表头中找不到“基础编号”列，它不像基础汇总表的表格。").arg(CannotImport(name)));

    // Where each column stands.
    const Csv::Record& headerRecord = parsed.records[header];
    QList<qsizetype> at(qsizetype(std::size(kColumns)), -1);
    for (qsizetype i = 0; i < headerRecord.fields.size(); ++i) {
        const int column = ColumnOf(HeaderName(headerRecord.fields[i]));
        if (column < 0)
            continue;
        if (at[column] >= 0)
            return Refused(QStringLiteral("%1：表头（第 %2 行）中“%3”列出现了两次。")
                               .arg(CannotImport(name), QString::number(headerRecord.line),
                                    QString::fromUtf8(kColumns[column].name)));
        at[column] = i;
    }
    QStringList missing;
    for (qsizetype column = 0; column < at.size(); ++column) {
        if (at[column] < 0)
            missing << QStringLiteral("“%1”").arg(QString::fromUtf8(kColumns[column].name));
    }
    if (!missing.isEmpty())
        return Refused(
            QStringLiteral("%1：表头（第 %2 行）中缺少%3列。")
                .arg(CannotImport(name), QString::number(headerRecord.line), missing.join(QStringLiteral("、"))));

    if (const QString cause = ProjectCause(schedule.project); !cause.isEmpty())
        rows.refuse(parsed.records.first().line, cause);
    for (qsizetype i = header + 1; i < parsed.records.size(); ++i) {
        const Csv::Record& record = parsed.records[i];
        if (Blank(record.fields))
            continue;
        Entered entered;
        for (qsizetype column = 0; column < at.size(); ++column) {
            const QString cell = Csv::unguarded(record.fields.value(at[column]));
            const bool number = column >= 3;
            entered.*kColumns[column].field = number ? PlainWherePossible(cell, locale) : cell;
        }
        rows.add(record.line, entered);
    }
    if (rows.refused())
        return Refused(rows.notice(CannotImport(name)));
    schedule.footings = rows.footings();
    return {schedule, QString()};
}

Opened ReadCsv(const QString& path, const QLocale& locale)
{
    const platform::FileContents::Result contents = platform::FileContents::read(path, kLargestFile);
    if (!contents.read())
        return Refused(QStringLiteral("%1：%2。").arg(CannotImport(QuotedPath(path)), contents.cause(kLargestFile)));
    return FromCsvBytes(contents.bytes, QuotedPath(path), locale);
}

QString WriteCsv(const QString& path, const Schedule& schedule, const NoteOf& note)
{
    return SaveNotice(QStringLiteral("表格"), path, platform::WholeFile::write(path, CsvBytes(schedule, note)));
}

} // namespace schedule
