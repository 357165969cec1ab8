#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// A workbook of one worksheet, as Excel, WPS and LibreOffice open it
// (.xlsx): cells of text or numbers, the widths of the columns, rows frozen
// at the top. A text is always a text: one that begins with '=' or '@' is
// never read as a formula, and needs no apostrophe before it.
//
// It is made by a plugin on libxlsxwriter that the program loads when it is
// first asked for a workbook (libxlsxwriter and the libraries it links cost
// the start of the program 3.5 million instructions, about 3 %).
class Workbook
{
public:
    enum class Style {
        Plain,
        Bold,
        OneDecimal, // a number shown with one decimal (0.0)
    };

    struct Cell
    {
        int row = 0; // from 0
        int column = 0;
        QString text;
        double number = 0;
        bool isNumber = false;
        Style style = Style::Plain;
    };

    // The most characters a cell holds (Excel's limit): a longer text is
    // refused, never cut.
    static constexpr int kLongestText = 32767;

    QString sheetName;
    // The document's title and subject, as the file's properties show them.
    QString title;
    QString subject;
    // When it was made, as the file's properties show it. Left unset, it is
    // 1980-01-01 00:00 UTC, the time every part of the file carries, so that
    // one workbook gives the same bytes whenever it is made.
    QDateTime created;
    // The widths of the columns from the first, in characters of the
    // default font.
    QList<double> columnWidths;
    // The rows at the top that stay in view when the sheet scrolls, and
    // head every printed page.
    int frozenRows = 0;
    // Printed on A4 paper, the columns fitted to the width of a page; in
    // landscape where asked.
    bool landscape = false;
    QList<Cell> cells;

    void addText(int row, int column, const QString& text, Style style = Style::Plain)
    {
        cells.append({row, column, text, 0, false, style});
    }
    void addNumber(int row, int column, double number, Style style = Style::Plain)
    {
        cells.append({row, column, QString(), number, true, style});
    }

    // The workbook's bytes, or why there are none as a Chinese phrase.
    struct Made
    {
        QByteArray bytes;
        QString cause;
        bool made() const { return cause.isEmpty(); }
    };
    // Made by the plugin of the first of the files that loads, in a private
    // temporary folder, and read back from there.
    Made bytes(const QStringList& pluginFiles) const;
};

// What the plugin offers.
class WorkbookWriter
{
public:
    virtual ~WorkbookWriter() = default;
    // Writes the workbook into the file at `path`, keeping whatever else it
    // writes in the folder `scratch`, and checks what it wrote; the cause
    // of a failure as a Chinese phrase, empty when written.
    virtual QString write(const Workbook& workbook, const QString& path, const QString& scratch) = 0;
};

} // namespace platform

#define PlatformWorkbookWriter_iid "platform.WorkbookWriter/1.0"
Q_DECLARE_INTERFACE(platform::WorkbookWriter, PlatformWorkbookWriter_iid)
