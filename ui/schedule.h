#pragma once

#include "calc/bearing.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The footing schedule (基础汇总表): a building's footings in one list, with
// the project's name. A footing keeps what was entered for it, its numbers as
// texts in the plain form (a '.' point, no grouping), so that a schedule
// means the same in every locale; its f is computed from them by the
// window's own calculation. Every footing in a schedule has passed the
// window's rules (ui/rules.h); the footing numbers are unique within it.
// Needs no widget: the table, the file and the spreadsheet build on it.

namespace schedule {

struct Footing
{
    QString number;  // 基础编号: one line, not empty
    int code = 1;    // the code's item data: 1 GB7-89, 2 DB21-907-96
    int stratum = 1; // the kind of bearing stratum, 1 to 9
    // As entered, before the width is held; plain texts.
    QString fk;
    QString b;
    QString d;
    QString gamma;
    QString gamma0;

    bool operator==(const Footing& other) const;
    bool operator!=(const Footing& other) const { return !(*this == other); }
};

struct Schedule
{
    QString project; // 工程名称; may be empty
    QList<Footing> footings;

    bool operator==(const Schedule& other) const { return project == other.project && footings == other.footings; }
};

// The largest file of a schedule that is read, its own file or a
// spreadsheet's: a schedule of 1,000 footings takes about 100 KB, so 16 MiB
// holds over 100,000 footings; a larger file is no schedule a person made,
// and is refused before it is read, costing neither time nor memory.
inline constexpr qint64 kLargestFile = qint64(16) * 1024 * 1024;

// What reading a file gave: the schedule, or the notice that refuses the
// file (nothing else changes).
struct Opened
{
    std::optional<Schedule> schedule;
    QString notice;
};

// A footing's entries as they came, every one a text: typed into the window,
// read from a file or from a spreadsheet. The code is "1" or "2", its
// name ("GB7-89"), its number as published ("GBJ 7-89") or the code box's entry; the stratum "1" to "9" or
// the stratum box's entry.
struct Entered
{
    QString number;
    QString code;
    QString stratum;
    QString fk;
    QString b;
    QString d;
    QString gamma;
    QString gamma0;
};

// A footing as a window holds it: its entries as its boxes show them (no
// number: the window has none), and why nobody could sign its calculation,
// each reason a phrase ("未选定持力层"); none when it is fit.
struct Current
{
    Entered entered;
    QStringList unfit;
};

// The footing made from what was entered, numbers read in `locale` and kept
// in their plain form, the footing number without blanks around it; or each
// cause that refuses it, as a phrase for a notice ("γ0 为“8”：要求一个>10的数！").
struct Made
{
    std::optional<Footing> footing;
    QStringList causes;
};
Made Make(const Entered& entered, const QLocale& locale);

// A footing's entries as texts again, the code and stratum as their item
// data ("1", "6"): what its file holds and what Make takes back.
Entered EnteredOf(const Footing& footing);

// The cause that refuses a footing number or a project's name; empty when it
// is fit. Both are one line within the entry limit, without control
// characters; a footing number is not empty.
QString NumberCause(const QString& number);
QString ProjectCause(const QString& project);

// The item data of a code or stratum text (see Entered); 0 when it names none.
int CodeOf(const QString& text);
int StratumOf(const QString& text);

// The code's name ("GB7-89") and the stratum box's entry of a kind.
QString CodeName(int code);
QString StratumName(int stratum);

// The footing's calculation, by the window's own core: the code's dMin, the
// stratum's ηb and ηd under it, the width held within 3 to 6 m.
calc::Outcome Compute(const Footing& footing);

// f as the window shows it (one decimal, in the locale), or "溢出" when it
// leaves the range of a double.
QString ResultText(const calc::Outcome& outcome, const QLocale& locale = QLocale());

// The index of the footing with this number, or -1.
qsizetype IndexOf(const QList<Footing>& footings, const QString& number);

// The footings of a file or a spreadsheet, taken one line at a time: each
// made by Make, its number unique among them; every bad line kept with its
// causes, for one notice that lists them.
class Rows
{
public:
    // The lines a notice lists; it says how many more there are.
    static constexpr int kLinesListed = 20;

    explicit Rows(const QLocale& locale) : m_locale(locale) {}

    // A footing entered on the line; `causes` are those the file itself
    // gives (an attribute missing).
    void add(qint64 line, const Entered& entered, const QStringList& causes = {});
    // A line that is bad for another cause.
    void refuse(qint64 line, const QString& cause);

    bool refused() const { return !m_refused.isEmpty(); }
    const QList<Footing>& footings() const { return m_footings; }
    // The notice: the heading, how many lines are bad, and each (up to
    // kLinesListed) with its causes.
    QString notice(const QString& heading) const;

private:
    QLocale m_locale;
    QList<Footing> m_footings;
    QHash<QString, qint64> m_lineOfNumber;
    QList<std::pair<qint64, QStringList>> m_refused;
};

} // namespace schedule
