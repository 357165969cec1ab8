#pragma once

// The footing schedule's window (基础汇总表): a building's footings in one
// table, kept as a file of its own, and exchanged with the calculator's
// window.
//
// Its menus, table and project line are the form ui/schedulewindow.ui. How
// an act flows: a menu entry, its key or the table's context menu runs one
// of the window's acts (a name being typed into the project line is taken
// first); an act that changes the schedule calls one command of the table
// model (ScheduleModel), which pushes it onto the model's undo stack and
// tells the table; the stack's clean state marks the title ([*]) and its
// state enables 撤销 and 重做. The file acts ask before a changed schedule
// is closed or replaced (platform::AskToSave), read and write through the
// schedule's file and spreadsheet functions (CSV and the Excel workbook)
// and the calculation book's, and show their notices as they are. The
// calculator's window is reached through Calculator alone: its footing as
// it stands, and a footing put back into its boxes.

#include "ui/schedule.h"
#include "ui/schedulecsv.h"
#include "ui/schedulemodel.h"
#include "ui/sheet.h"
#include "ui_schedulewindow.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;

namespace platform {
class SettingsFile;
}

namespace schedule {

// What the schedule window asks of the calculator's window.
struct Calculator
{
    // Its footing as it stands (without a number), with why nobody could
    // sign its calculation.
    std::function<Current()> footing;
    // Puts the footing of the row (counted from 0) of the project into its
    // boxes as the design's rules take them; false, a notice having said
    // why, when it did not.
    std::function<bool(const Footing& footing, int row, const QString& project)> takeBack;
};

class ScheduleWindow : public QMainWindow, private Ui::ScheduleWindow
{
    Q_OBJECT
public:
    // The most files 最近打开的文件 lists.
    static constexpr int kRecentFiles = 5;

    explicit ScheduleWindow(Calculator calculator, QWidget* parent = nullptr);

    ScheduleModel& model() { return m_model; }
    // The file the schedule was opened from or saved to; empty for one that
    // never was (new, or imported from a spreadsheet).
    const QString& filePath() const { return m_path; }

    // Shows the window where it was last (or where the window system puts
    // it), raises it and makes it the active one.
    void showRaised();

    // Adds the calculator's footing (加入基础汇总表…): refused with a notice
    // listing why it is not fit to be signed; otherwise its number and the
    // project's name are asked for in the sheet's dialog over `asker` (the
    // name offered is the schedule's, and a change there renames it), a
    // number the schedule has is refused with a notice, and the footing is
    // added at the end, shown and selected. The names given when it was
    // added; none when it was not.
    std::optional<sheet::Project> add(QWidget* asker);

    // Opens the schedule in the file as 打开 does once the file is picked:
    // a file that is refused is told in a notice, and nothing changes.
    void openFile(const QString& path);

protected:
    // A changed schedule is asked about first; 取消 keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    // The file acts.
    void newSchedule();
    void open();
    void openRecent(const QString& path);
    bool save();
    bool saveAs();
    void importCsv();
    void exportCsv();
    void exportXlsx();
    // Asks where, offering the schedule's file or project name with the
    // suffix, and writes the table there with its notes.
    void exportAs(const QString& title, const QString& filter, const QString& suffix,
                  QString (*write)(const QString& path, const Schedule& schedule, const NoteOf& note));
    // Makes the calculation book by `make`, the window kept while it does:
    // closed meanwhile (as the main window's 退出 closes it), it goes once
    // the book has stopped.
    void makeBook(const std::function<void()>& make);
    // Whether the schedule may be closed or replaced: it has not changed, or
    // the user saved it or let it go.
    bool maybeSave();
    bool saveTo(const QString& path);
    void opened(const Schedule& schedule, const QString& path);

    // The row acts, on the selected row.
    void replaceRow();
    void takeBackRow();
    void deleteRow();
    void moveRow(int delta);
    void renumberRow();
    void editNumberInPlace();
    // Sorts by the column, as a click on its header does: ascending first,
    // then the other way.
    void sortBy(int column);

    // The project's name being typed, made a change of the schedule.
    void commitProject();

    int selectedRow() const;
    void selectRow(int row);
    // What the actions, the title, the project line and the status line
    // show, from the schedule's state.
    void updateActions();
    void updateTitle();
    void updateCount();

    // The recent files and the window's place, in the program's settings
    // (platform::SettingsFile), each written whole when it changes.
    void remember(const QString& path);
    void updateRecentMenu();
    void saveSettings(const std::function<void(platform::SettingsFile&)>& change);
    void tellSettingsOnce(const QString& notice);

    QString fileName() const;

    Calculator m_calculator;
    ScheduleModel m_model;
    QString m_path;
    QStringList m_recent;
    QLabel* m_count = nullptr;
    bool m_settingsTold = false;
    // The table is being sorted from its header's indicator.
    bool m_sorting = false;
};

} // namespace schedule
