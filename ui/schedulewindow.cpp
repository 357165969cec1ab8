#include "ui/schedulewindow.h"

#include "platform/entrylimit.h"
#include "platform/notice.h"
#include "platform/settingsfile.h"
#include "ui/bookactions.h"
#include "ui/schedulecsv.h"
#include "ui/schedulefile.h"
#include "ui/schedulexlsx.h"
#include "ui/sheetactions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <algorithm>

namespace schedule {

namespace {

// Where the program keeps its settings, the sheet's names among them.
QString SettingsPath()
{
    return platform::SettingsFile::userFile(QStringLiteral("Selvorin"), QStringLiteral("Selvorin"));
}

const QString kRecentKey = QStringLiteral("schedule/recent");
const QString kGeometryKey = QStringLiteral("schedule/geometry");

QString Quoted(const QString& text)
{
    return QStringLiteral("“%1”").arg(text);
}

// Causes as one sentence of a notice.
QString Sentence(const QStringList& causes)
{
    const QString joined = causes.join(QStringLiteral("；"));
    return joined.endsWith(QStringLiteral("！")) ? joined : joined + QStringLiteral("。");
}

// The row as a notice names it: "第 3 行（J-3）".
QString RowName(int row, const QString& number)
{
    return QStringLiteral("第 %1 行（%2）").arg(QString::number(row + 1), number);
}

// The texts whose width a column starts with, besides its heading: the
// longest names of the codes and strata, and a number, a value and a note
// as long as most are.
QStringList WidestTexts(int column)
{
    QStringList texts;
    switch (column) {
    case ScheduleModel::Number:
        return {QStringLiteral("JL-1000")};
    case ScheduleModel::Code:
        for (const int code : {1, 2})
            texts << CodeName(code);
        return texts;
    case ScheduleModel::Stratum:
        for (int stratum = 1; stratum <= 9; ++stratum)
            texts << StratumName(stratum);
        return texts;
    case ScheduleModel::Note:
        return {QStringLiteral("b<3 m，按 3 m 取值")};
    default:
        return {QStringLiteral("1000.0")};
    }
}

// The number offered for the next footing: the last one given, or, where
// the schedule has it already, the next one free, counting on its last run
// of digits (J-3, J-4, …; J-09, J-10).
QString Offered(const QString& last, const QList<Footing>& footings)
{
    if (IndexOf(footings, last) < 0)
        return last;
    static const QRegularExpression lastDigits(QStringLiteral("([0-9]+)(?!.*[0-9])"));
    const QRegularExpressionMatch match = lastDigits.match(last);
    bool ok = false;
    qlonglong count = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    if (!ok)
        return last;
    for (qsizetype tried = 0; tried <= footings.size(); ++tried) {
        const QString digits = QString::number(++count).rightJustified(match.capturedLength(1), QLatin1Char('0'));
        QString next = last.left(match.capturedStart(1)) + digits + last.mid(match.capturedEnd(1));
        if (IndexOf(footings, next) < 0)
            return next;
    }
    return last;
}

// The folder a file dialog starts in: the one of the file in use, or the
// user's documents.
QString StartFolder(const QString& path)
{
    if (!path.isEmpty())
        return QFileInfo(path).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

// A project's name as a file's name: without the characters that Windows
// forbids in one.
QString AsFileName(const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|]"));
    QString file = name;
    file.replace(forbidden, QStringLiteral("_"));
    return file.trimmed().isEmpty() ? QStringLiteral("基础汇总表") : file.trimmed();
}

// Asks where to save, with the suffix added to a name typed without it
// (before the dialog asks whether to replace a file of that name).
QString AskSavePath(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                    const QString& suggested)
{
    platform::EnsurePrivateQtSettings();
    QFileDialog dialog(parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Asks which file to open.
QString AskOpenPath(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    platform::EnsurePrivateQtSettings();
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString ScheduleFilter()
{
    return QStringLiteral("基础汇总表 (*.%1)").arg(QLatin1String(kFileSuffix));
}

} // namespace

ScheduleWindow::ScheduleWindow(Calculator calculator, QWidget* parent)
    : QMainWindow(parent), m_calculator(std::move(calculator))
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    table->setModel(&m_model);
    // A long paste is taken whole or refused whole, as in every box.
    platform::EntryLimit::apply(projectName);
    actionRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    actionTakeBack->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});

    // F2 edits the selected row's number in its cell, whichever cell of the
    // row is the current one.
    connect(new QShortcut(QKeySequence(Qt::Key_F2), table, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
            this, &ScheduleWindow::editNumberInPlace);

    // The row acts in the table's context menu too.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    table->addActions(
        {actionReplace, actionTakeBack, separator, actionDelete, actionMoveUp, actionMoveDown, actionRenumber});

    // Rows of one height, columns of a set width: a long table is laid out
    // without measuring its cells.
    QHeaderView* header = table->horizontalHeader();
    const QFontMetrics cells = table->fontMetrics();
    const QFontMetrics headings = header->fontMetrics();
    for (int column = 0; column < ScheduleModel::ColumnCount; ++column) {
        // Room for the sort indicator beside the heading.
        int width =
            headings.horizontalAdvance(m_model.headerData(column, Qt::Horizontal).toString()) + headings.height() * 2;
        for (const QString& text : WidestTexts(column))
            width = std::max(width, cells.horizontalAdvance(text) + cells.height());
        header->resizeSection(column, width);
    }
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    for (int column = 0; column < ScheduleModel::ColumnCount; ++column) {
        const QString heading = m_model.headerData(column, Qt::Horizontal).toString();
        QAction* sort = menuSort->addAction(QStringLiteral("按%1").arg(heading));
        sort->setStatusTip(QStringLiteral("按%1排序；再选一次按相反的次序").arg(heading));
        connect(sort, &QAction::triggered, this, [this, column] { sortBy(column); });
    }

    // A name being typed into the project line is taken before any act.
    for (QAction* action : findChildren<QAction*>())
        connect(action, &QAction::triggered, this, &ScheduleWindow::commitProject);
    connect(projectName, &QLineEdit::editingFinished, this, &ScheduleWindow::commitProject);

    connect(actionNew, &QAction::triggered, this, &ScheduleWindow::newSchedule);
    connect(actionOpen, &QAction::triggered, this, &ScheduleWindow::open);
    connect(actionSave, &QAction::triggered, this, &ScheduleWindow::save);
    connect(actionSaveAs, &QAction::triggered, this, &ScheduleWindow::saveAs);
    connect(actionImportCsv, &QAction::triggered, this, &ScheduleWindow::importCsv);
    connect(actionExportCsv, &QAction::triggered, this, &ScheduleWindow::exportCsv);
    connect(actionExportXlsx, &QAction::triggered, this, &ScheduleWindow::exportXlsx);
    connect(actionExportBook, &QAction::triggered, this,
            [this] { makeBook([this] { book::Export(this, m_model.schedule()); }); });
    connect(actionPrintBook, &QAction::triggered, this, [this] {
        makeBook([this] {
            const QDir folder(QCoreApplication::applicationDirPath());
            book::Print(this, m_model.schedule(),
                        {folder.filePath(QStringLiteral(SELVORIN_PRINT_PLUGIN)),
                         folder.filePath(QStringLiteral(SELVORIN_PRINT_PLUGIN_INSTALLED))});
        });
    });
    connect(actionClose, &QAction::triggered, this, &QWidget::close);
    connect(actionUndo, &QAction::triggered, m_model.undoStack(), &QUndoStack::undo);
    connect(actionRedo, &QAction::triggered, m_model.undoStack(), &QUndoStack::redo);
    connect(actionReplace, &QAction::triggered, this, &ScheduleWindow::replaceRow);
    connect(actionTakeBack, &QAction::triggered, this, &ScheduleWindow::takeBackRow);
    connect(actionDelete, &QAction::triggered, this, &ScheduleWindow::deleteRow);
    connect(actionMoveUp, &QAction::triggered, this, [this] { moveRow(-1); });
    connect(actionMoveDown, &QAction::triggered, this, [this] { moveRow(+1); });
    connect(actionRenumber, &QAction::triggered, this, &ScheduleWindow::renumberRow);

    // A click on a header flips its sort indicator, which sorts; any other
    // change, or its undoing, leaves the order no longer the indicator's.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        if (column < 0)
            return;
        m_sorting = true;
        m_model.sort(column, order);
        m_sorting = false;
        if (table->currentIndex().isValid())
            table->scrollTo(table->currentIndex());
    });
    connect(m_model.undoStack(), &QUndoStack::indexChanged, this, [this, header] {
        if (m_sorting)
            return;
        const QSignalBlocker quiet(header);
        header->setSortIndicator(-1, Qt::AscendingOrder);
    });

    // An edit of a footing number in place that is refused: told once the
    // editor has closed.
    connect(
        &m_model, &ScheduleModel::refused, this, [](const QString& notice) { platform::ShowNotice(notice); },
        Qt::QueuedConnection);
    connect(&m_model, &ScheduleModel::projectChanged, this, [this](const QString& project) {
        if (projectName->text() != project)
            projectName->setText(project);
    });
    connect(m_model.undoStack(), &QUndoStack::cleanChanged, this, &ScheduleWindow::updateTitle);
    connect(m_model.undoStack(), &QUndoStack::indexChanged, this, &ScheduleWindow::updateActions);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ScheduleWindow::updateActions);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &ScheduleWindow::updateCount);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &ScheduleWindow::updateCount);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ScheduleWindow::updateCount);

    // Wide enough for any count, so that the line does not move as it grows.
    m_count = new QLabel(this);
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("共 000000 个基础")));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusbar->addPermanentWidget(m_count);

    const platform::SettingsFile settings(SettingsPath());
    for (const QString& path : settings.value(kRecentKey).toStringList()) {
        if (!path.isEmpty() && !m_recent.contains(path) && m_recent.size() < kRecentFiles)
            m_recent << path;
    }
    restoreGeometry(settings.value(kGeometryKey).toByteArray());
    // A new schedule takes the project's name that the sheet remembers.
    m_model.load({sheet::RememberedProject(this), {}});
    table->setFocus(Qt::OtherFocusReason);
    updateRecentMenu();
    updateTitle();
    updateActions();
    updateCount();
}

void ScheduleWindow::showRaised()
{
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

std::optional<sheet::Project> ScheduleWindow::add(QWidget* asker)
{
    commitProject();
    const Current current = m_calculator.footing();
    if (!current.unfit.isEmpty()) {
        platform::ShowNotice(
            QStringLiteral("该基础的输入未完整确定，不能加入基础汇总表：%1").arg(Sentence(current.unfit)));
        return std::nullopt;
    }
    const Schedule& schedule = m_model.schedule();
    std::optional<sheet::Project> asked =
        sheet::AskProject(asker, QStringLiteral("加入基础汇总表"),
                          QStringLiteral("加入基础汇总表的工程名称和基础编号（基础编号不能与表中已有的相同）："),
                          [&schedule](const sheet::Project& remembered) {
                              return sheet::Project{schedule.project.isEmpty() ? remembered.name : schedule.project,
                                                    Offered(remembered.footing, schedule.footings)};
                          });
    if (!asked)
        return std::nullopt;
    Entered entered = current.entered;
    entered.number = asked->footing;
    const Made made = Make(entered, QLocale());
    if (!made.footing) {
        platform::ShowNotice(QStringLiteral("该基础不能加入汇总表：%1").arg(Sentence(made.causes)));
        return std::nullopt;
    }
    if (const QString refusal = m_model.add(*made.footing); !refusal.isEmpty()) {
        platform::ShowNotice(refusal);
        return std::nullopt;
    }
    if (asked->name != m_model.schedule().project) {
        if (const QString refusal = m_model.setProject(asked->name); !refusal.isEmpty())
            platform::ShowNotice(refusal);
    }
    showRaised();
    selectRow(m_model.rowCount() - 1);
    statusbar->showMessage(QStringLiteral("已加入基础 %1。").arg(made.footing->number));
    return asked;
}

void ScheduleWindow::closeEvent(QCloseEvent* event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    if (isVisible())
        saveSettings([this](platform::SettingsFile& settings) { settings.setValue(kGeometryKey, saveGeometry()); });
    event->accept();
}

void ScheduleWindow::makeBook(const std::function<void()>& make)
{
    // While the book's progress shows, the main window takes the user's
    // clicks, and its 退出 closes this window too. Deleted on closing then,
    // from within the progress's turn of the event loop, the window would
    // take with it the progress dialog and the menu that are still in use
    // further up (Qt reads and writes both after that turn): it stays until
    // the book has stopped, which its closing makes it do.
    setAttribute(Qt::WA_DeleteOnClose, false);
    make();
    setAttribute(Qt::WA_DeleteOnClose, true);
    if (!isVisible())
        deleteLater();
}

bool ScheduleWindow::maybeSave()
{
    commitProject();
    if (m_model.undoStack()->isClean())
        return true;
    const QString question = m_path.isEmpty()
                                 ? QStringLiteral("新的基础汇总表尚未保存。是否保存？")
                                 : QStringLiteral("基础汇总表%1的修改尚未保存。是否保存？").arg(Quoted(fileName()));
    switch (platform::AskToSave(question)) {
    case platform::SaveAnswer::Save:
        return save();
    case platform::SaveAnswer::Discard:
        return true;
    case platform::SaveAnswer::Cancel:
        break;
    }
    return false;
}

void ScheduleWindow::newSchedule()
{
    if (!maybeSave())
        return;
    opened({sheet::RememberedProject(this), {}}, QString());
    statusbar->showMessage(QStringLiteral("新的基础汇总表。"));
}

void ScheduleWindow::open()
{
    if (!maybeSave())
        return;
    const QString path = AskOpenPath(this, QStringLiteral("打开基础汇总表"), StartFolder(m_path),
                                     ScheduleFilter() + QStringLiteral(";;所有文件 (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void ScheduleWindow::openRecent(const QString& path)
{
    if (maybeSave())
        openFile(path);
}

void ScheduleWindow::openFile(const QString& path)
{
    const Opened read = ReadFile(path);
    if (!read.schedule) {
        platform::ShowNotice(read.notice);
        return;
    }
    opened(*read.schedule, path);
    remember(path);
    statusbar->showMessage(QStringLiteral("已打开%1，共 %2 个基础。")
                               .arg(Quoted(QDir::toNativeSeparators(path)), QString::number(m_model.rowCount())));
}

void ScheduleWindow::opened(const Schedule& schedule, const QString& path)
{
    m_model.load(schedule);
    m_path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    {
        const QSignalBlocker quiet(table->horizontalHeader());
        table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    if (m_model.rowCount() > 0)
        selectRow(0);
    updateTitle();
    updateActions();
}

bool ScheduleWindow::save()
{
    if (m_path.isEmpty())
        return saveAs();
    return saveTo(m_path);
}

bool ScheduleWindow::saveAs()
{
    const QString suggested =
        m_path.isEmpty()
            ? QDir(StartFolder(m_path))
                  .filePath(AsFileName(m_model.schedule().project) + QLatin1Char('.') + QLatin1String(kFileSuffix))
            : m_path;
    const QString path =
        AskSavePath(this, QStringLiteral("保存基础汇总表"), ScheduleFilter(), QLatin1String(kFileSuffix), suggested);
    return !path.isEmpty() && saveTo(path);
}

bool ScheduleWindow::saveTo(const QString& path)
{
    if (const QString notice = WriteFile(path, m_model.schedule()); !notice.isEmpty()) {
        platform::ShowNotice(notice);
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_model.undoStack()->setClean();
    remember(m_path);
    updateTitle();
    statusbar->showMessage(QStringLiteral("已保存到%1。").arg(Quoted(QDir::toNativeSeparators(m_path))));
    return true;
}

void ScheduleWindow::importCsv()
{
    if (!maybeSave())
        return;
    const QString path = AskOpenPath(this, QStringLiteral("导入 CSV"), StartFolder(m_path),
                                     QStringLiteral("CSV 表格 (*.csv *.txt);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    const Opened read = ReadCsv(path);
    if (!read.schedule) {
        platform::ShowNotice(read.notice);
        return;
    }
    // A schedule of its own, not yet saved anywhere: closing it asks.
    opened(*read.schedule, QString());
    m_model.undoStack()->resetClean();
    statusbar->showMessage(QStringLiteral("已从%1导入 %2 个基础，尚未保存。")
                               .arg(Quoted(QDir::toNativeSeparators(path)), QString::number(m_model.rowCount())));
}

void ScheduleWindow::exportCsv()
{
    exportAs(QStringLiteral("导出 CSV"), QStringLiteral("CSV 表格 (*.csv)"), QStringLiteral("csv"), &WriteCsv);
}

void ScheduleWindow::exportXlsx()
{
    exportAs(QStringLiteral("导出 Excel 工作簿"), QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx"),
             &WriteXlsx);
}

void ScheduleWindow::exportAs(const QString& title, const QString& filter, const QString& suffix,
                              QString (*write)(const QString&, const Schedule&, const NoteOf&))
{
    const QString base = m_path.isEmpty() ? QDir(StartFolder(m_path)).filePath(AsFileName(m_model.schedule().project))
                                          : m_path.left(m_path.size() - QFileInfo(m_path).suffix().size() - 1);
    const QString path = AskSavePath(this, title, filter, suffix, base + QLatin1Char('.') + suffix);
    if (path.isEmpty())
        return;
    // The notes the table made, by the footings' numbers (unique).
    QHash<QString, QString> notes;
    for (int row = 0; row < m_model.rowCount(); ++row)
        notes.insert(m_model.footing(row).number, m_model.note(row));
    const QString notice =
        write(path, m_model.schedule(), [&notes](const Footing& footing) { return notes.value(footing.number); });
    if (!notice.isEmpty()) {
        platform::ShowNotice(notice);
        return;
    }
    statusbar->showMessage(QStringLiteral("已导出到%1。").arg(Quoted(QDir::toNativeSeparators(path))));
}

void ScheduleWindow::replaceRow()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString number = m_model.footing(row).number;
    const Current current = m_calculator.footing();
    if (!current.unfit.isEmpty()) {
        platform::ShowNotice(QStringLiteral("主窗口中的输入未完整确定，不能用它替换%1：%2")
                                 .arg(RowName(row, number), Sentence(current.unfit)));
        return;
    }
    Entered entered = current.entered;
    entered.number = number;
    const Made made = Make(entered, QLocale());
    if (!made.footing) {
        platform::ShowNotice(
            QStringLiteral("主窗口中的基础不能替换%1：%2").arg(RowName(row, number), Sentence(made.causes)));
        return;
    }
    if (const QString refusal = m_model.replace(row, *made.footing); !refusal.isEmpty()) {
        platform::ShowNotice(refusal);
        return;
    }
    selectRow(row);
    statusbar->showMessage(QStringLiteral("已用主窗口的基础替换%1。").arg(RowName(row, number)));
}

void ScheduleWindow::takeBackRow()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const Footing footing = m_model.footing(row);
    if (m_calculator.takeBack(footing, row, m_model.schedule().project))
        statusbar->showMessage(QStringLiteral("已把%1取回主窗口。").arg(RowName(row, footing.number)));
}

void ScheduleWindow::deleteRow()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString number = m_model.footing(row).number;
    m_model.remove(row);
    if (m_model.rowCount() > 0)
        selectRow(std::min(row, m_model.rowCount() - 1));
    statusbar->showMessage(QStringLiteral("已删除%1。").arg(RowName(row, number)));
}

void ScheduleWindow::moveRow(int delta)
{
    const int row = selectedRow();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= m_model.rowCount())
        return;
    m_model.move(row, to);
    selectRow(to);
}

void ScheduleWindow::renumberRow()
{
    // F2 edits the number in its cell; the menu asks for it in a dialog,
    // which needs no focus handed back from the menu to the cell.
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString number = m_model.footing(row).number;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("renumber"));
    dialog.setWindowTitle(QStringLiteral("修改基础编号"));
    dialog.setLabelText(QStringLiteral("%1的新基础编号：").arg(RowName(row, number)));
    dialog.setTextValue(number);
    if (auto* line = dialog.findChild<QLineEdit*>())
        platform::EntryLimit::apply(line);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const QString refusal = m_model.renumber(row, dialog.textValue()); !refusal.isEmpty()) {
        platform::ShowNotice(refusal);
        return;
    }
    selectRow(row);
}

void ScheduleWindow::editNumberInPlace()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QModelIndex number = m_model.index(row, ScheduleModel::Number);
    table->setCurrentIndex(number);
    table->edit(number);
}

void ScheduleWindow::sortBy(int column)
{
    const QHeaderView* header = table->horizontalHeader();
    const bool ascending =
        header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder;
    // As a click on the header: its indicator sorts.
    table->horizontalHeader()->setSortIndicator(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ScheduleWindow::commitProject()
{
    const QString typed = projectName->text();
    if (typed == m_model.schedule().project)
        return;
    const QString refusal = m_model.setProject(typed);
    // The line shows the name as the schedule holds it: without blanks
    // around it, or, refused, as it was.
    projectName->setText(m_model.schedule().project);
    if (!refusal.isEmpty()) {
        platform::ShowNotice(refusal);
        return;
    }
    sheet::RememberProject(this, m_model.schedule().project);
}

int ScheduleWindow::selectedRow() const
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.constFirst().row() : -1;
}

void ScheduleWindow::selectRow(int row)
{
    const QModelIndex index = m_model.index(row, 0);
    table->setCurrentIndex(index);
    table->selectRow(row);
    table->scrollTo(index);
}

void ScheduleWindow::updateActions()
{
    const int row = selectedRow();
    const int rows = m_model.rowCount();
    for (QAction* onRow : {actionReplace, actionTakeBack, actionDelete, actionRenumber})
        onRow->setEnabled(row >= 0);
    actionMoveUp->setEnabled(row > 0);
    actionMoveDown->setEnabled(row >= 0 && row < rows - 1);
    const QUndoStack* stack = m_model.undoStack();
    actionUndo->setEnabled(stack->canUndo());
    actionRedo->setEnabled(stack->canRedo());
    actionUndo->setText(stack->canUndo() ? QStringLiteral("撤销(&U)：%1").arg(stack->undoText())
                                         : QStringLiteral("撤销(&U)"));
    actionRedo->setText(stack->canRedo() ? QStringLiteral("重做(&R)：%1").arg(stack->redoText())
                                         : QStringLiteral("重做(&R)"));
    for (QAction* onRows : {actionExportCsv, actionExportXlsx, actionExportBook, actionPrintBook})
        onRows->setEnabled(rows > 0);
    menuSort->setEnabled(rows > 1);
}

void ScheduleWindow::updateTitle()
{
    setWindowTitle(QStringLiteral("%1[*] - 基础汇总表").arg(fileName()));
    setWindowModified(!m_model.undoStack()->isClean());
}

void ScheduleWindow::updateCount()
{
    m_count->setText(QStringLiteral("共 %1 个基础").arg(m_model.rowCount()));
    updateActions();
}

QString ScheduleWindow::fileName() const
{
    return m_path.isEmpty() ? QStringLiteral("未命名") : QFileInfo(m_path).fileName();
}

void ScheduleWindow::remember(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_recent.removeAll(absolute);
    m_recent.prepend(absolute);
    while (m_recent.size() > kRecentFiles)
        m_recent.removeLast();
    updateRecentMenu();
    saveSettings([this](platform::SettingsFile& settings) { settings.setValue(kRecentKey, m_recent); });
}

void ScheduleWindow::updateRecentMenu()
{
    menuRecent->clear();
    for (int i = 0; i < m_recent.size(); ++i) {
        const QString path = m_recent.at(i);
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = menuRecent->addAction(QStringLiteral("&%1 %2").arg(QString::number(i + 1), name));
        entry->setStatusTip(QDir::toNativeSeparators(path));
        entry->setToolTip(QDir::toNativeSeparators(path));
        connect(entry, &QAction::triggered, this, &ScheduleWindow::commitProject);
        connect(entry, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    menuRecent->setEnabled(!m_recent.isEmpty());
}

void ScheduleWindow::saveSettings(const std::function<void(platform::SettingsFile&)>& change)
{
    platform::SettingsFile settings(SettingsPath());
    // A settings file that cannot be read is never written over (the sheet's
    // dialog tells of it).
    if (!settings.problem().isEmpty())
        return;
    change(settings);
    const platform::WholeFile::Result result = settings.save();
    if (!result.written())
        tellSettingsOnce(QStringLiteral("最近打开的文件和基础汇总表窗口的位置未能记下：%1。设置文件%2保持原样。")
                             .arg(result.cause(), QuotedPath(settings.path())));
}

void ScheduleWindow::tellSettingsOnce(const QString& notice)
{
    if (std::exchange(m_settingsTold, true))
        return;
    platform::ShowNotice(notice);
}

} // namespace schedule
