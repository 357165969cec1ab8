#pragma once

#include "ui/schedule.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <functional>

// The schedule to and from a spreadsheet, as CSV (platform::Csv).
//
// Exported for Excel and WPS to open with a double-click in Chinese: UTF-8
// with a byte-order mark, commas, CRLF line ends; a first line 工程名称 with
// the project, then the header 基础编号, 规范, 持力层, fk(kPa), b(m), d(m),
// γ(kN/m3), γ0(kN/m3), f(kPa), 说明, then a line a footing.
//
// Imported as those programs save it: UTF-8 with or without the mark, GBK
// (GB18030), or UTF-16LE ("Unicode text"); comma, semicolon or tab, found
// from the header; the columns by their names in the header, with or without
// units, in any order, others (f, 说明) left aside; every row checked by the
// window's rules, numbers read plain first and then in the user's locale.

namespace schedule {

// The note beside a footing in the 说明 column.
using NoteOf = std::function<QString(const Footing& footing)>;

// The header of an exported schedule, a footing's line below it: 基础编号,
// 规范, 持力层, fk(kPa) … f(kPa), 说明 (the Excel workbook has the same).
QStringList ExportHeader();

QByteArray CsvBytes(const Schedule& schedule, const NoteOf& note);

// The schedule in the bytes of a spreadsheet's CSV; `name` names the file in
// the notice, numbers not in the plain form are read in `locale`.
Opened FromCsvBytes(const QByteArray& bytes, const QString& name, const QLocale& locale = QLocale());

// Reads the CSV file at the path: only a regular file within kLargestFile.
Opened ReadCsv(const QString& path, const QLocale& locale = QLocale());

// Writes the CSV, whole or not at all; the notice when it was not written.
QString WriteCsv(const QString& path, const Schedule& schedule, const NoteOf& note);

} // namespace schedule
