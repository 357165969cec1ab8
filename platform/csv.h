#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {

// Comma-separated values as spreadsheets write and read them (RFC 4180):
// records of fields split by a separator (',' or, as some locales' Excel
// writes them, ';' or a tab), a field in double quotes where it holds the
// separator, a quote (doubled) or a line break; lines end in CRLF, LF or CR.
// Qt has no reader or writer of CSV, and a small one of our own needs no
// library that would have to be built for Windows too.
//
// A text cell that begins with '=', '+', '-', '@', a tab or a carriage
// return would be run as a formula by a spreadsheet (CSV injection): the
// writer puts an apostrophe before it, as the spreadsheets themselves mark a
// text, and the reader takes that apostrophe away again. A text that itself
// begins with an apostrophe gets a second one, so that every text reads back
// as it was.
class Csv
{
public:
    struct Record
    {
        qsizetype line = 0; // the line it begins on, from 1
        QStringList fields;
    };

    struct Parsed
    {
        QList<Record> records;
        // A quoted field not closed by the end of the text: the line it
        // begins on; 0 when every field is closed.
        qsizetype unclosedQuoteLine = 0;
    };

    // The separator of the text: of ',', ';' and a tab, the one found most
    // often outside quotes on the first line that holds `header` (the first
    // line when none does); ',' when none is found.
    static QChar separatorOf(QStringView text, QStringView header);

    static Parsed parse(QStringView text, QChar separator);

    // A record as a line, without its line end: fields quoted where they
    // need it, text fields guarded against being run as formulas (see
    // guarded); `texts[i]` false marks a field as a number, written as is.
    static QString line(const QStringList& fields, const QList<bool>& texts, QChar separator);

    // A text cell with the apostrophe that keeps a spreadsheet from running
    // it; the text itself where it needs none.
    static QString guarded(const QString& text);
    // A cell as it was before guarded.
    static QString unguarded(const QString& cell);
};

} // namespace platform
