#include "ui/sheetactions.h"

#include "platform/entrylimit.h"
#include "platform/notice.h"
#include "platform/printing.h"
#include "platform/settingsfile.h"
#include "platform/wholefile.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <algorithm>

namespace sheet {

namespace {

QString Quoted(const QString& path)
{
    return QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path));
}

// Where the project and the footing of the last sheet are remembered.
QString RememberedIn()
{
    return platform::SettingsFile::userFile(QStringLiteral("Selvorin"), QStringLiteral("Selvorin"));
}

// A settings file that cannot be read is told of once in a window's life,
// when the names are first asked for; it is left as it is.
void TellOnce(QWidget* parent, const platform::SettingsFile& settings)
{
    QWidget* window = parent != nullptr ? parent->window() : nullptr;
    const char* told = "selvorinSettingsProblemTold";
    if (settings.problem().isEmpty() || (window != nullptr && window->property(told).toBool()))
        return;
    if (window != nullptr)
        window->setProperty(told, true);
    platform::ShowNotice(QStringLiteral("设置文件%1未能读取：%2。在它恢复正常之前，工程名称和基础编号不会从中读出，"
                                        "也不会记入，它保持原样。")
                             .arg(Quoted(settings.path()), settings.problem()));
}

// Remembers the names for the next sheet, whole or not at all: on a full
// disk the names of this time are lost, never the settings file that was
// there, nor any other setting in it.
void Remember(platform::SettingsFile& settings, const Project& project)
{
    if (!settings.problem().isEmpty())
        return; // told when the names were asked for
    settings.setValue(QStringLiteral("sheet/project"), project.name);
    settings.setValue(QStringLiteral("sheet/footing"), project.footing);
    const platform::WholeFile::Result result = settings.save();
    if (!result.written())
        platform::ShowNotice(QStringLiteral("工程名称和基础编号未能记下，下次需重新填写：%1。设置文件%2保持原样。")
                                 .arg(result.cause(), Quoted(settings.path())));
}

// The name as one line of text: each run of control characters (a tab, a
// line break pasted with it) and line or paragraph separators becomes one
// blank, as the box shows it; what is no character at all (a surrogate
// without its pair, U+FFFE, U+FFFF) goes; blanks at the ends go.
QString OneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    bool blank = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                line += c;
                line += text.at(++i);
            }
            continue;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            blank = true;
            continue;
        }
        if (c.isNonCharacter())
            continue;
        if (blank)
            line += QLatin1Char(' ');
        blank = false;
        line += c;
    }
    return line.trimmed();
}

// Asks for the names; accepted only when they fit the sheet's line.
class ProjectDialog : public QDialog
{
public:
    ProjectDialog(const Project& remembered, const QString& title, const QString& prompt, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("project"));
        setWindowTitle(title);
        auto* form = new QFormLayout(this);
        m_name = new QLineEdit(remembered.name, this);
        m_footing = new QLineEdit(remembered.footing, this);
        m_name->setObjectName(QStringLiteral("projectName"));
        m_footing->setObjectName(QStringLiteral("footing"));
        // A long paste is taken whole or refused whole, never cut.
        platform::EntryLimit::apply(m_name);
        platform::EntryLimit::apply(m_footing);
        m_name->setMinimumWidth(260);
        form->addRow(new QLabel(prompt, this));
        form->addRow(QStringLiteral("工程名称："), m_name);
        form->addRow(QStringLiteral("基础编号："), m_footing);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    const Project& project() const { return m_project; }

    void accept() override
    {
        m_project = {OneLine(m_name->text()), OneLine(m_footing->text())};
        if (!ProjectFitsItsLine(m_project)) {
            platform::ShowNotice(QStringLiteral("工程名称和基础编号写在计算书的同一行上，现在一行写不下，"
                                                "请缩短工程名称或基础编号。"));
            return;
        }
        QDialog::accept();
    }

private:
    QLineEdit* m_name;
    QLineEdit* m_footing;
    Project m_project;
};

// The name offered for a sheet made on that day.
QString DefaultFileName(const QDate& day)
{
    return QStringLiteral("地基承载力计算书-%1.pdf").arg(day.toString(Qt::ISODate));
}

// Saves the sheet as a PDF at the path, whole or not at all. A failure is
// told in a notice.
void Save(const QString& path, const Sheet& sheet)
{
    WriteWhole(path, [&sheet](QIODevice* device) {
        return WritePdf(device, sheet) ? platform::PdfDocument::Outcome::Written
                                       : platform::PdfDocument::Outcome::Failed;
    });
}

} // namespace

Written WriteWhole(const QString& path, const std::function<platform::PdfDocument::Outcome(QIODevice*)>& write)
{
    using Outcome = platform::PdfDocument::Outcome;
    platform::WholeFile::Stream stream(path);
    const Outcome outcome = stream.result().written() ? write(&stream) : Outcome::Failed;
    platform::WholeFile::Result result = stream.result();
    if (outcome == Outcome::Written) {
        result = stream.commit();
    } else {
        stream.cancel();
        if (outcome == Outcome::Cancelled && result.written())
            return Written::Cancelled;
        // The document was not made, though every byte given was taken.
        if (result.written())
            result.failure = platform::WholeFile::Failure::Other;
    }
    if (result.written())
        return Written::Whole;
    QString what;
    if (result.failure == platform::WholeFile::Failure::NotARegularFile)
        what = QStringLiteral("它没有被改动。");
    else if (result.targetExisted)
        what = QStringLiteral("该处原有的同名文件没有改动。");
    else
        what = QStringLiteral("没有留下不完整的文件。");
    platform::ShowNotice(QStringLiteral("计算书未能保存到%1：%2。%3").arg(Quoted(path), result.cause(), what));
    return Written::Failed;
}

void OnA4(QPainter& painter, const QRectF& paper, int dpi,
          const std::function<void(QPainter& painter, const QRectF& a4, int dpi)>& paint)
{
    // The A4 page, made smaller where the paper chosen is smaller.
    const QSizeF a4(page::kPaperWidth / 25.4 * dpi, page::kPaperHeight / 25.4 * dpi);
    const double scale = std::min({1.0, paper.width() / a4.width(), paper.height() / a4.height()});
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(scale, scale);
    paint(painter, QRectF(QPointF(0, 0), a4), dpi);
    painter.restore();
}

std::optional<Project> AskProject(QWidget* parent)
{
    return AskProject(parent, QString::fromUtf8(kTitle), QStringLiteral("写在计算书上的工程名称和基础编号（可不填）："),
                      [](const Project& remembered) { return remembered; });
}

std::optional<Project> AskProject(QWidget* parent, const QString& title, const QString& prompt,
                                  const std::function<Project(const Project& remembered)>& offer)
{
    platform::SettingsFile settings(RememberedIn());
    TellOnce(parent, settings);
    const Project remembered{settings.value(QStringLiteral("sheet/project")).toString(),
                             settings.value(QStringLiteral("sheet/footing")).toString()};
    ProjectDialog dialog(offer(remembered), title, prompt, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    Remember(settings, dialog.project());
    return dialog.project();
}

QString RememberedProject(QWidget* parent)
{
    platform::SettingsFile settings(RememberedIn());
    TellOnce(parent, settings);
    return settings.value(QStringLiteral("sheet/project")).toString();
}

void RememberProject(QWidget* parent, const QString& name)
{
    platform::SettingsFile settings(RememberedIn());
    TellOnce(parent, settings);
    Remember(settings, {name, settings.value(QStringLiteral("sheet/footing")).toString()});
}

QString AskPdfPath(QWidget* parent, const QString& title, const QString& fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // A dialog of our own rather than QFileDialog::getSaveFileName, which
    // has no default suffix: the name gets its ".pdf" before the dialog asks
    // whether to replace a file of that name.
    platform::EnsurePrivateQtSettings();
    QFileDialog dialog(parent, title, QDir(folder).filePath(fileName), QStringLiteral("PDF 文件 (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

platform::PagePrinter* LoadPrinter(const QStringList& pluginFiles)
{
    QString error;
    platform::PagePrinter* printer = platform::LoadPagePrinter(pluginFiles, &error);
    if (printer == nullptr) {
        qWarning("the print plugin did not load: %s", qPrintable(error));
        platform::ShowNotice(QStringLiteral("打印组件未能载入，无法打印计算书。"));
    }
    return printer;
}

void Export(QWidget* parent, const Sheet& sheet)
{
    const QString path = AskPdfPath(parent, QStringLiteral("导出计算书"), DefaultFileName(sheet.when.date()));
    // Cancelled: nothing is written.
    if (!path.isEmpty())
        Save(path, sheet);
}

void Print(QWidget* parent, const Sheet& sheet, const QStringList& pluginFiles)
{
    platform::PagePrinter* printer = LoadPrinter(pluginFiles);
    if (printer == nullptr)
        return;
    const auto paint = [&sheet](QPainter& painter, const QRectF& paper, int dpi, int /*page*/) {
        OnA4(painter, paper, dpi,
             [&sheet](QPainter& onA4, const QRectF& a4, int a4Dpi) { Paint(onA4, a4, a4Dpi, sheet); });
        return true;
    };
    const platform::PagePrinter::Outcome printed = printer->print(parent, QString::fromUtf8(kTitle), 1, {}, paint);
    if (printed.result == platform::PagePrinter::Result::Failed)
        platform::ShowNotice(QStringLiteral("计算书未能打印：打印机没有接受这一页。"));
    // Printed into a file: the PDF of the export, written as the export
    // writes it, whole or not at all.
    if (printed.result == platform::PagePrinter::Result::ToFile)
        Save(printed.file, sheet);
}

} // namespace sheet
