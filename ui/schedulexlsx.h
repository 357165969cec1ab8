#pragma once

#include "ui/schedule.h"
#include "ui/schedulecsv.h"

#include <QByteArray>
#include <QString>

// The schedule as an Excel workbook (.xlsx), for Excel, WPS and LibreOffice:
// one worksheet, 基础汇总表, with the lines of the CSV export (工程名称 and
// the project, the header with units, a line a footing, the note the caller
// gives in 说明). Every text is a text, so that a footing number "=1+2" or
// "@x" stays as it is, with nothing before it; fk, b, d, γ and γ0 are
// numbers, and f is the number the window shows, with one decimal. The
// project's line and the header stay in view when the sheet scrolls, and
// head every printed page, A4 in landscape, the columns across one page.
// The same schedule gives the same bytes, whenever it is exported.
//
// The workbook is made by the program's workbook plugin (platform/
// workbook.h), loaded when it is first asked for.

namespace schedule {

struct Xlsx
{
    QByteArray bytes;
    QString notice; // why there are no bytes; empty when made
};

// The workbook's bytes, or the notice why it could not be made.
Xlsx XlsxBytes(const Schedule& schedule, const NoteOf& note);

// Writes the workbook, whole or not at all; the notice when it was not
// written, in Chinese, with the cause. It shows nothing itself.
QString WriteXlsx(const QString& path, const Schedule& schedule, const NoteOf& note);

} // namespace schedule
