#pragma once

#include "ui/book.h"
#include "ui/schedule.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// What the schedule window's 文件 menu does with the calculation book of the
// schedule: 导出计算书（PDF）… saves it as one PDF, 打印计算书… prints it. A
// schedule with no footing, or with a footing number that cannot stand
// whole beside the project's name on a sheet, makes no book: a notice says
// so before anything is asked or written. While the pages are made, a
// window-modal progress dialog shows how far it is and offers 取消; the
// windows answer meanwhile, and a book whose window is closed meanwhile is
// given up as a cancelled one is. Every failure is told in a notice; a file
// that a failed or cancelled save would have replaced stays as it was, byte
// for byte, with nothing left beside it.

namespace book {

// Asks where to save the book, with the platform's save dialog, and writes
// it there as a PDF, whole or not at all.
void Export(QWidget* parent, const schedule::Schedule& schedule);

// Prints the book with the print dialog of Qt's print support, loaded from
// the first of the plugin files that has it; printed into a file, the pages
// chosen in the dialog are saved there as Export saves the book, each
// numbered as in the whole book.
void Print(QWidget* parent, const schedule::Schedule& schedule, const QStringList& pluginFiles);

// Writes the pages of the range of the book (all by default) into the file
// at the path, as Export does once the path is chosen, showing its progress;
// whether it was written.
bool Save(QWidget* parent, const QString& path, const Book& book, const PageRange& range = {});

} // namespace book
