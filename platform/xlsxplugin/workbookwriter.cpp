// The workbook writer on libxlsxwriter, loaded by the program when it is
// first asked for a workbook (see platform/workbook.h).
#include "platform/workbook.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <ctime>
#include <memory>
#include <minizip/unzip.h>
#include <xlsxwriter.h>
#ifdef Q_OS_UNIX
#include <clocale>
#endif

namespace {

using platform::Workbook;

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The cause of a failure of libxlsxwriter, in words a user can act on.
QString CauseOf(lxw_error error, const QString& scratch)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("无法在临时文件夹“%1”中建立或读取文件").arg(Native(scratch));
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("写入临时文件夹“%1”时出错，该处的磁盘可能已满").arg(Native(scratch));
    default:
        return QStringLiteral("生成工作簿时出错（libxlsxwriter：%1）").arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

QString CellName(int row, int column)
{
    char name[LXW_MAX_CELL_NAME_LENGTH] = {};
    lxw_rowcol_to_cell(name, lxw_row_t(row), lxw_col_t(column));
    return QString::fromLatin1(name);
}

QString CellCause(lxw_error error, const Workbook::Cell& cell, const QString& scratch)
{
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return QStringLiteral("单元格 %1 中的文字有 %2 个字符，超过了 Excel 一个单元格所能容纳的 %3 个字符")
            .arg(CellName(cell.row, cell.column), QString::number(cell.text.size()),
                 QString::number(Workbook::kLongestText));
    return CauseOf(error, scratch);
}

#ifdef Q_OS_UNIX
// libxlsxwriter writes numbers with the C library's printf, in the locale
// of the thread: under de_DE, 1.5 would go into the file as "1,5", which no
// spreadsheet reads. This thread writes them in the C locale while it makes
// a workbook. (The Windows build of libxlsxwriter formats numbers without
// the C library, see scripts/windows.)
class CNumbers
{
public:
    CNumbers() : m_c(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (m_c != locale_t(nullptr))
            m_previous = uselocale(m_c);
    }
    ~CNumbers()
    {
        if (m_c != locale_t(nullptr)) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;
    bool inForce() const { return m_c != locale_t(nullptr); }

private:
    locale_t m_c;
    locale_t m_previous = locale_t(nullptr);
};
#else
struct CNumbers
{
    bool inForce() const { return true; }
};
#endif

struct WorkbookFree
{
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

// The parts of the written file, each read whole through its checksum, and
// each XML part complete. libxlsxwriter writes every part into a temporary
// file first and does not check that these writes succeed: on a full disk
// a part is cut short and the workbook is reported written all the same.
QString CheckWritten(const QByteArray& file, const QString& scratch)
{
    const QString broken = QStringLiteral("写好的工作簿不完整（其中的 %1 %2），临时文件夹“%3”所在的磁盘可能已满");
    unzFile zip = unzOpen64(file.constData());
    if (zip == nullptr)
        return broken.arg(QStringLiteral("目录"), QStringLiteral("无法读取"), Native(scratch));
    QString cause;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK && cause.isEmpty()) {
        char name[256] = {};
        unz_file_info64 info{};
        QByteArray contents;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            cause = broken.arg(QStringLiteral("目录"), QStringLiteral("无法读取"), Native(scratch));
            break;
        }
        char buffer[16384];
        int read = 0;
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            contents.append(buffer, read);
        const int closed = unzCloseCurrentFile(zip);
        const QString part = QString::fromUtf8(name);
        if (read < 0 || closed != UNZ_OK) {
            cause = broken.arg(part, QStringLiteral("无法读取"), Native(scratch));
        } else if (part.endsWith(QLatin1String(".xml")) || part.endsWith(QLatin1String(".rels"))) {
            QXmlStreamReader xml(contents);
            while (!xml.atEnd())
                xml.readNext();
            if (xml.hasError())
                cause = broken.arg(part, QStringLiteral("没有写完"), Native(scratch));
        }
        status = unzGoToNextFile(zip);
    }
    if (cause.isEmpty() && status != UNZ_END_OF_LIST_OF_FILE)
        cause = broken.arg(QStringLiteral("目录"), QStringLiteral("无法读取"), Native(scratch));
    unzClose(zip);
    return cause;
}

class XlsxWorkbookWriter : public QObject, public platform::WorkbookWriter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlatformWorkbookWriter_iid)
    Q_INTERFACES(platform::WorkbookWriter)

public:
    QString write(const Workbook& workbook, const QString& path, const QString& scratch) override
    {
        const CNumbers numbers;
        if (!numbers.inForce())
            return QStringLiteral("无法以 C 区域设置写出数字");
        // libxlsxwriter opens files by narrow names: on Windows in the
        // system's code page, as QFile::encodeName gives them.
        const QByteArray file = QFile::encodeName(path);
        QByteArray folder = QFile::encodeName(scratch);
        lxw_workbook_options options{};
        options.tmpdir = folder.data();
        std::unique_ptr<lxw_workbook, WorkbookFree> book(workbook_new_opt(file.constData(), &options));
        if (!book)
            return CauseOf(LXW_ERROR_MEMORY_MALLOC_FAILED, scratch);

        QByteArray title = workbook.title.toUtf8();
        QByteArray subject = workbook.subject.toUtf8();
        lxw_doc_properties properties{};
        properties.title = title.data();
        properties.subject = subject.data();
        const QDateTime created =
            workbook.created.isValid() ? workbook.created : QDateTime(QDate(1980, 1, 1), QTime(0, 0), QTimeZone::utc());
        properties.created = std::time_t(created.toSecsSinceEpoch());
        if (const lxw_error error = workbook_set_properties(book.get(), &properties))
            return CauseOf(error, scratch);

        lxw_worksheet* sheet = workbook_add_worksheet(book.get(), workbook.sheetName.toUtf8().constData());
        lxw_format* bold = workbook_add_format(book.get());
        lxw_format* oneDecimal = workbook_add_format(book.get());
        if (sheet == nullptr || bold == nullptr || oneDecimal == nullptr)
            return CauseOf(LXW_ERROR_MEMORY_MALLOC_FAILED, scratch);
        format_set_bold(bold);
        format_set_num_format(oneDecimal, "0.0");
        const auto formatOf = [&](Workbook::Style style) {
            switch (style) {
            case Workbook::Style::Bold:
                return bold;
            case Workbook::Style::OneDecimal:
                return oneDecimal;
            case Workbook::Style::Plain:
                break;
            }
            return static_cast<lxw_format*>(nullptr);
        };

        for (qsizetype column = 0; column < workbook.columnWidths.size(); ++column) {
            if (const lxw_error error = worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                                                             workbook.columnWidths[column], nullptr))
                return CauseOf(error, scratch);
        }
        for (const Workbook::Cell& cell : workbook.cells) {
            const lxw_error error = cell.isNumber
                                        ? worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column),
                                                                 cell.number, formatOf(cell.style))
                                        : worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column),
                                                                 cell.text.toUtf8().constData(), formatOf(cell.style));
            if (error != LXW_NO_ERROR)
                return CellCause(error, cell, scratch);
        }
        if (workbook.frozenRows > 0) {
            worksheet_freeze_panes(sheet, lxw_row_t(workbook.frozenRows), 0);
            if (const lxw_error error = worksheet_repeat_rows(sheet, 0, lxw_row_t(workbook.frozenRows - 1)))
                return CauseOf(error, scratch);
        }
        constexpr uint8_t kA4 = 9;
        worksheet_set_paper(sheet, kA4);
        worksheet_fit_to_pages(sheet, 1, 0);
        if (workbook.landscape)
            worksheet_set_landscape(sheet);

        // Closing writes the file and frees the workbook, whether or not it
        // succeeds.
        if (const lxw_error error = workbook_close(book.release()))
            return CauseOf(error, scratch);
        return CheckWritten(file, scratch);
    }
};

} // namespace

#include "workbookwriter.moc"
