#pragma once

#include "ui/schedule.h"
#include "ui/sheet.h"
#include "ui/working.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// A footing of a schedule set out as the window sets out its own state: the
// working of its f and its calculation sheet, made by the same functions
// from the same kind of record, as if its entries stood in the window's
// boxes (each accepted as shown), its code and its stratum picked. The
// schedule's notes and the calculation book take them from here, so that a
// footing's sheet in a book is the sheet the window exports for it.

namespace schedule {

// The footing's working, its project named `project` and its number.
working::Working WorkingOf(const Footing& footing, const QString& project, const QLocale& locale = QLocale());

// The footing's calculation sheet, made at `when` by `program`.
sheet::Sheet SheetOf(const Footing& footing, const QString& project, const QDateTime& when, const QString& program,
                     const QLocale& locale = QLocale());

// The footing's note in a schedule (the 说明 column): the ground of each
// value in use that is not the one entered, as its working gives it
// ("b<3 m，按 3 m 取值"), one after the other; empty when every value in use
// is the one entered.
QString Note(const Footing& footing, const QLocale& locale = QLocale());

// The program as a sheet names it: its name and version.
QString ProgramName();

} // namespace schedule
