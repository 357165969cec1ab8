#include "ui/sheetactions.h"

#include "platform/notice.h"
#include "platform/printing.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace sheet {

namespace {

QString Quoted(const QString& path)
{
    return QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path));
}

QString WhyNotSaved(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("不能在该位置建立文件（文件夹不存在或不可写入，或文件名不能使用）");
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("写入时出错（磁盘可能已满）");
    default:
        return QStringLiteral("文件未能写完");
    }
}

} // namespace

std::optional<Project> AskProject(QWidget* parent)
{
    // Where the project and the footing of the last sheet are remembered.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Selvorin"),
                       QStringLiteral("Selvorin"));
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("project"));
    dialog.setWindowTitle(QString::fromUtf8(kTitle));
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(settings.value(QStringLiteral("sheet/project")).toString(), &dialog);
    auto* footing = new QLineEdit(settings.value(QStringLiteral("sheet/footing")).toString(), &dialog);
    name->setObjectName(QStringLiteral("projectName"));
    footing->setObjectName(QStringLiteral("footing"));
    name->setMinimumWidth(260);
    form->addRow(new QLabel(QStringLiteral("写在计算书上的工程名称和基础编号（可不填）："), &dialog));
    form->addRow(QStringLiteral("工程名称："), name);
    form->addRow(QStringLiteral("基础编号："), footing);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    const Project project{name->text().trimmed(), footing->text().trimmed()};
    // A settings file that cannot be read or written loses only the names.
    if (settings.status() == QSettings::NoError) {
        settings.setValue(QStringLiteral("sheet/project"), project.name);
        settings.setValue(QStringLiteral("sheet/footing"), project.footing);
        settings.sync();
    }
    if (settings.status() != QSettings::NoError)
        platform::ShowNotice(QStringLiteral("工程名称和基础编号未能记下，下次需重新填写（设置文件%1损坏或不可写入）。")
                                 .arg(Quoted(settings.fileName())));
    return project;
}

QString DefaultFileName(const QDate& day)
{
    return QStringLiteral("地基承载力计算书-%1.pdf").arg(day.toString(Qt::ISODate));
}

bool Save(const QString& path, const Sheet& sheet)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly) && WritePdf(&file, sheet);
    if (written)
        written = file.commit();
    else
        file.cancelWriting();
    if (!written) {
        platform::ShowNotice(QStringLiteral("计算书未能保存到%1：%2。该处原有的同名文件没有改动。")
                                 .arg(Quoted(path), WhyNotSaved(file.error())));
    }
    return written;
}

void Export(QWidget* parent, const Sheet& sheet)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出计算书"),
                                                      QDir(folder).filePath(DefaultFileName(sheet.when.date())),
                                                      QStringLiteral("PDF 文件 (*.pdf)"));
    // Cancelled: nothing is written.
    if (!path.isEmpty())
        Save(path, sheet);
}

void Print(QWidget* parent, const Sheet& sheet, const QStringList& pluginFiles)
{
    QString error;
    platform::PagePrinter* printer = platform::LoadPagePrinter(pluginFiles, &error);
    if (printer == nullptr) {
        qWarning("the print plugin did not load: %s", qPrintable(error));
        platform::ShowNotice(QStringLiteral("打印组件未能载入，无法打印计算书。"));
        return;
    }
    const auto paint = [&sheet](QPainter& painter, const QRectF& paper, int dpi) {
        // The A4 page, made smaller where the paper chosen is smaller.
        const QSizeF a4(210 / 25.4 * dpi, 297 / 25.4 * dpi);
        const double scale = std::min({1.0, paper.width() / a4.width(), paper.height() / a4.height()});
        painter.translate(paper.topLeft());
        painter.scale(scale, scale);
        Paint(painter, QRectF(QPointF(0, 0), a4), dpi, sheet);
    };
    if (printer->print(parent, QString::fromUtf8(kTitle), paint) == platform::PagePrinter::Result::Failed)
        platform::ShowNotice(QStringLiteral("计算书未能打印：打印机没有接受这一页。"));
}

} // namespace sheet
