#include "ui/schedulexlsx.h"

#include "platform/numeric.h"
#include "platform/wholefile.h"
#include "platform/workbook.h"
#include "ui/rules.h"
#include "ui/schedulefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace schedule {

namespace {

using platform::Workbook;
using Style = Workbook::Style;

const QString kSheetName = QStringLiteral("基础汇总表");

// The widths of the columns of ExportHeader(), in characters of the default
// font (a Chinese character takes two): a footing number, the designation
// of a code, the longest stratum, numbers of up to nine characters, a note.
const QList<double> kWidths = {12, 13, 28, 10, 8, 8, 11, 11, 10, 40};

// The plugin lies beside the program, or where it is installed.
QStringList PluginFiles()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    return {folder.filePath(QStringLiteral(SELVORIN_XLSX_PLUGIN)),
            folder.filePath(QStringLiteral(SELVORIN_XLSX_PLUGIN_INSTALLED))};
}

// A number as entered, in its plain form, as a number of the sheet.
void AddEntered(Workbook& workbook, int row, int column, const QString& text)
{
    if (const std::optional<double> value = platform::NumericValue(text, rules::FileLocale()))
        workbook.addNumber(row, column, *value);
    else
        workbook.addText(row, column, text);
}

// f as the window shows it, rounded to one decimal: the sheet shows the
// same f and computes with it. Where f leaves the range of a double, the
// window's word for it.
void AddResult(Workbook& workbook, int row, int column, const calc::Outcome& outcome)
{
    if (std::isfinite(outcome.terms.f)) {
        const QString shown = platform::FormatOneDecimal(outcome.terms.f, QLocale::c());
        workbook.addNumber(row, column, QLocale::c().toDouble(shown), Style::OneDecimal);
    } else {
        workbook.addText(row, column, ResultText(outcome));
    }
}

Workbook Layout(const Schedule& schedule, const NoteOf& note)
{
    Workbook workbook;
    workbook.sheetName = kSheetName;
    workbook.title = kSheetName;
    workbook.subject = schedule.project;
    workbook.frozenRows = 2;
    workbook.landscape = true;
    workbook.addText(0, 0, QStringLiteral("工程名称"), Style::Bold);
    workbook.addText(0, 1, schedule.project);
    workbook.columnWidths = kWidths;
    const QStringList header = ExportHeader();
    for (int column = 0; column < int(header.size()); ++column)
        workbook.addText(1, column, header[column], Style::Bold);
    int row = 2;
    for (const Footing& footing : schedule.footings) {
        workbook.addText(row, 0, footing.number);
        workbook.addText(row, 1, CodeName(footing.code));
        workbook.addText(row, 2, StratumName(footing.stratum));
        int column = 3;
        for (const QString* entered : {&footing.fk, &footing.b, &footing.d, &footing.gamma, &footing.gamma0})
            AddEntered(workbook, row, column++, *entered);
        AddResult(workbook, row, column++, Compute(footing));
        workbook.addText(row, column, note ? note(footing) : QString());
        ++row;
    }
    return workbook;
}

} // namespace

Xlsx XlsxBytes(const Schedule& schedule, const NoteOf& note)
{
    Workbook::Made made = Layout(schedule, note).bytes(PluginFiles());
    if (!made.made())
        return {QByteArray(), QStringLiteral("基础汇总表未能生成 Excel 工作簿：%1。").arg(made.cause)};
    return {std::move(made.bytes), QString()};
}

QString WriteXlsx(const QString& path, const Schedule& schedule, const NoteOf& note)
{
    const Workbook::Made made = Layout(schedule, note).bytes(PluginFiles());
    if (!made.made())
        return QStringLiteral("Excel 工作簿未能保存到%1：%2。%3")
            .arg(QuotedPath(path), made.cause,
                 QFileInfo::exists(path) ? QStringLiteral("该处原有的同名文件没有改动。")
                                         : QStringLiteral("没有写入任何文件。"));
    return SaveNotice(QStringLiteral("Excel 工作簿"), path, platform::WholeFile::write(path, made.bytes));
}

} // namespace schedule
