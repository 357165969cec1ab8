#pragma once

#include "ui/schedule.h"

#include <QAbstractTableModel>
#include <QUndoStack>

// The footing schedule as a table: one row a footing, the columns 基础编号,
// 规范, 持力层, fk, b, d, γ, γ0 as entered, f computed by the window's own
// calculation, and 说明, the note of each value in use that is not the one
// entered, as the footing's working gives it (schedule::Note). f is made
// once for each footing when it comes into the table or changes, so that
// painting and sorting a long table computes nothing; the note, which takes
// the footing's whole working, when a row is first shown. Every change goes
// through Qt's undo stack as a command, so that each is undone and redone
// (撤销, 重做), and the stack's clean state tells whether the schedule
// changed since it was opened or saved. Changes that would break a rule of
// the schedule (a footing number twice, a footing the window's rules refuse)
// are refused with the notice's text, and nothing changes. Needs no widget:
// a view shows it.

namespace schedule {

class ScheduleModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Number, Code, Stratum, Fk, B, D, Gamma, Gamma0, F, Note, ColumnCount };

    explicit ScheduleModel(QObject* parent = nullptr);

    QUndoStack* undoStack() { return &m_undoStack; }
    const Schedule& schedule() const { return m_schedule; }
    const Footing& footing(int row) const { return m_schedule.footings.at(row); }
    // The row's note (the 说明 column).
    const QString& note(int row) const;

    // A schedule opened or imported: the table shows it, with no history,
    // unchanged.
    void load(const Schedule& schedule);

    // The commands. Each returns the notice that refuses it, and pushes
    // nothing then; empty when it was done.
    // Adds the footing at the row (at the end for -1).
    QString add(const Footing& footing, int row = -1);
    // Puts the values of `footing` into the row; the row keeps its number.
    QString replace(int row, const Footing& footing);
    void remove(int row);
    // Moves the footing of the row to the row `to` (one up: row - 1).
    void move(int row, int to);
    QString renumber(int row, const QString& number);
    QString setProject(const QString& project);
    // A stable sort by the column; numbers by their value, footing numbers
    // as a person counts them (J-2 before J-10). Undone like any change.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The footing number is edited in place; a refusal is told by refused().
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // An edit in place was refused; the view shows the notice.
    void refused(const QString& notice);
    void projectChanged(const QString& project);

private:
    // What the table shows of a footing besides its entries, made once.
    struct Computed
    {
        double f = 0.0; // beyond the range of a double: HUGE_VAL, after every number
        QString fText;
        QString note;
        bool noteMade = false;
    };
    static Computed ComputedOf(const Footing& footing);

    // What the commands do and undo, each telling the views.
    void insertAt(int row, const Footing& footing);
    void removeAt(int row);
    void setAt(int row, const Footing& footing);
    void moveAt(int row, int to);
    void reorder(const QList<Footing>& footings);
    void changeProject(const QString& project);

    // The notice when the footing number cannot stand in the row (-1: a new
    // row): not fit, or another footing's.
    QString numberRefusal(const QString& number, int row) const;

    Schedule m_schedule;
    // A row each, beside m_schedule.footings; the notes made when asked for.
    mutable QList<Computed> m_computed;
    QUndoStack m_undoStack;
};

} // namespace schedule
