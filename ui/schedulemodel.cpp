#include "ui/schedulemodel.h"

#include "platform/numeric.h"
#include "ui/footingsheet.h"
#include "ui/rules.h"

#include <QHash>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>

namespace schedule {

namespace {

// A change and its undoing, with the words the undo entry shows.
class Change : public QUndoCommand
{
public:
    Change(const QString& text, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(text), m_redo(std::move(redo)), m_undo(std::move(undo))
    {
    }
    void redo() override { m_redo(); }
    void undo() override { m_undo(); }

private:
    std::function<void()> m_redo;
    std::function<void()> m_undo;
};

struct Heading
{
    const char* shown;      // the header
    const char* accessible; // what a screen reader says of the column
};
const Heading kHeadings[ScheduleModel::ColumnCount] = {
    {"基础编号", "基础编号"},
    {"规范", "地基承载力使用规范"},
    {"持力层", "基础持力层"},
    {"fk(kPa)", "标准值fk(kPa)"},
    {"b(m)", "基础宽度b(m)"},
    {"d(m)", "基础埋深d(m)"},
    {"γ(kN/m3)", "基底以下土的重度γ(kN/m3)"},
    {"γ0(kN/m3)", "基底以上土的加权平均重度γ0(kN/m3)"},
    {"f(kPa)", "地基承载力设计值f(kPa)"},
    {"说明", "说明：取值与输入值不同之处"},
};

QString Quoted(const QString& number)
{
    return QStringLiteral("“%1”").arg(number);
}

// Footing numbers in the order a person counts them: a run of digits by its
// value (J-2 before J-10), the rest by its characters, case aside. Our own:
// QCollator's numeric mode depends on ICU or the system, and is ignored in
// the C locale.
int CompareNumbers(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            // By value: without leading zeros, the longer run is the larger.
            QStringView runA = QStringView(a).mid(startA, i - startA);
            QStringView runB = QStringView(b).mid(startB, j - startB);
            while (runA.size() > 1 && runA.front().digitValue() == 0)
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front().digitValue() == 0)
                runB = runB.mid(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            for (qsizetype k = 0; k < runA.size(); ++k) {
                if (runA[k].digitValue() != runB[k].digitValue())
                    return runA[k].digitValue() < runB[k].digitValue() ? -1 : 1;
            }
            continue;
        }
        const int order = QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive);
        if (order != 0)
            return order;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return a.compare(b);
}

// Causes as one sentence of a notice.
QString Sentence(const QStringList& causes)
{
    const QString joined = causes.join(QStringLiteral("；"));
    return joined.endsWith(QStringLiteral("！")) ? joined : joined + QStringLiteral("。");
}

double ValueOf(const QString& plain)
{
    return platform::NumericValue(plain, rules::FileLocale()).value_or(0.0);
}

} // namespace

ScheduleModel::ScheduleModel(QObject* parent) : QAbstractTableModel(parent) {}

ScheduleModel::Computed ScheduleModel::ComputedOf(const Footing& footing)
{
    const calc::Outcome outcome = Compute(footing);
    const double f = outcome.terms.f;
    return {std::isfinite(f) ? f : HUGE_VAL, ResultText(outcome), QString(), false};
}

const QString& ScheduleModel::note(int row) const
{
    // Made when first shown: the footing's whole working is made for it,
    // which for a long table costs more than all the rest of opening it.
    Computed& computed = m_computed[row];
    if (!computed.noteMade) {
        computed.note = schedule::Note(m_schedule.footings.at(row));
        computed.noteMade = true;
    }
    return computed.note;
}

void ScheduleModel::load(const Schedule& schedule)
{
    beginResetModel();
    m_schedule = schedule;
    m_computed.clear();
    m_computed.reserve(m_schedule.footings.size());
    for (const Footing& footing : std::as_const(m_schedule.footings))
        m_computed.append(ComputedOf(footing));
    endResetModel();
    m_undoStack.clear();
    m_undoStack.setClean();
    Q_EMIT projectChanged(m_schedule.project);
}

QString ScheduleModel::numberRefusal(const QString& number, int row) const
{
    if (const QString cause = NumberCause(number); !cause.isEmpty())
        return Sentence({cause});
    const qsizetype other = IndexOf(m_schedule.footings, number);
    if (other >= 0 && other != row)
        return QStringLiteral("基础编号%1已在汇总表的第 %2 行，同一汇总表中的基础编号不能重复。")
            .arg(Quoted(number), QString::number(other + 1));
    return QString();
}

QString ScheduleModel::add(const Footing& footing, int row)
{
    const Made made = Make(EnteredOf(footing), rules::FileLocale());
    if (!made.footing)
        return QStringLiteral("该基础不能加入汇总表：%1").arg(Sentence(made.causes));
    if (QString refusal = numberRefusal(made.footing->number, -1); !refusal.isEmpty())
        return refusal;
    const int at = row < 0 || row > rowCount() ? rowCount() : row;
    const Footing added = *made.footing;
    m_undoStack.push(new Change(
        QStringLiteral("加入基础 %1").arg(added.number), [this, at, added] { insertAt(at, added); },
        [this, at] { removeAt(at); }));
    return QString();
}

QString ScheduleModel::replace(int row, const Footing& footing)
{
    Footing values = footing;
    values.number = m_schedule.footings.at(row).number;
    const Made made = Make(EnteredOf(values), rules::FileLocale());
    if (!made.footing)
        return QStringLiteral("基础%1不能替换：%2").arg(Quoted(values.number), Sentence(made.causes));
    const Footing before = m_schedule.footings.at(row);
    const Footing after = *made.footing;
    if (after == before)
        return QString();
    m_undoStack.push(new Change(
        QStringLiteral("替换基础 %1").arg(before.number), [this, row, after] { setAt(row, after); },
        [this, row, before] { setAt(row, before); }));
    return QString();
}

void ScheduleModel::remove(int row)
{
    const Footing removed = m_schedule.footings.at(row);
    m_undoStack.push(new Change(
        QStringLiteral("删除基础 %1").arg(removed.number), [this, row] { removeAt(row); },
        [this, row, removed] { insertAt(row, removed); }));
}

void ScheduleModel::move(int row, int to)
{
    if (row == to || row < 0 || to < 0 || row >= rowCount() || to >= rowCount())
        return;
    const QString number = m_schedule.footings.at(row).number;
    const QString text = to < row ? QStringLiteral("上移基础 %1") : QStringLiteral("下移基础 %1");
    m_undoStack.push(new Change(
        text.arg(number), [this, row, to] { moveAt(row, to); }, [this, row, to] { moveAt(to, row); }));
}

QString ScheduleModel::renumber(int row, const QString& number)
{
    const QString trimmed = number.trimmed();
    const QString before = m_schedule.footings.at(row).number;
    if (trimmed == before)
        return QString();
    if (QString refusal = numberRefusal(trimmed, row); !refusal.isEmpty())
        return refusal;
    const auto setNumber = [this, row](const QString& to) {
        Footing footing = m_schedule.footings.at(row);
        footing.number = to;
        setAt(row, footing);
    };
    m_undoStack.push(new Change(
        QStringLiteral("把基础编号 %1 改为 %2").arg(before, trimmed), [setNumber, trimmed] { setNumber(trimmed); },
        [setNumber, before] { setNumber(before); }));
    return QString();
}

QString ScheduleModel::setProject(const QString& project)
{
    const QString trimmed = project.trimmed();
    if (const QString cause = ProjectCause(trimmed); !cause.isEmpty())
        return Sentence({cause});
    const QString before = m_schedule.project;
    if (trimmed == before)
        return QString();
    m_undoStack.push(new Change(
        QStringLiteral("修改工程名称"), [this, trimmed] { changeProject(trimmed); },
        [this, before] { changeProject(before); }));
    return QString();
}

void ScheduleModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    const QList<Footing>& footings = m_schedule.footings;
    // The keys once each, not once a comparison.
    QList<double> values(footings.size());
    for (qsizetype i = 0; i < footings.size(); ++i) {
        const Footing& footing = footings[i];
        switch (column) {
        case Code:
            values[i] = footing.code;
            break;
        case Stratum:
            values[i] = footing.stratum;
            break;
        case Fk:
            values[i] = ValueOf(footing.fk);
            break;
        case B:
            values[i] = ValueOf(footing.b);
            break;
        case D:
            values[i] = ValueOf(footing.d);
            break;
        case Gamma:
            values[i] = ValueOf(footing.gamma);
            break;
        case Gamma0:
            values[i] = ValueOf(footing.gamma0);
            break;
        case F:
            values[i] = m_computed[i].f;
            break;
        default:
            break;
        }
    }
    const auto less = [&](qsizetype a, qsizetype b) {
        if (column == Number)
            return CompareNumbers(footings[a].number, footings[b].number) < 0;
        if (column == Note)
            return note(int(a)) < note(int(b));
        return values[a] < values[b];
    };
    QList<qsizetype> rows(footings.size());
    std::iota(rows.begin(), rows.end(), 0);
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) { return less(b, a); });
    QList<Footing> sorted;
    sorted.reserve(footings.size());
    for (const qsizetype i : rows)
        sorted.append(footings[i]);
    if (sorted == footings)
        return;
    const QList<Footing> before = footings;
    m_undoStack.push(new Change(
        QStringLiteral("按%1排序").arg(QString::fromUtf8(kHeadings[column].shown)), [this, sorted] { reorder(sorted); },
        [this, before] { reorder(before); }));
}

void ScheduleModel::insertAt(int row, const Footing& footing)
{
    beginInsertRows(QModelIndex(), row, row);
    m_schedule.footings.insert(row, footing);
    m_computed.insert(row, ComputedOf(footing));
    endInsertRows();
}

void ScheduleModel::removeAt(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_schedule.footings.removeAt(row);
    m_computed.removeAt(row);
    endRemoveRows();
}

void ScheduleModel::setAt(int row, const Footing& footing)
{
    // A new number alone changes nothing the table makes of the footing.
    Footing renumbered = m_schedule.footings[row];
    renumbered.number = footing.number;
    if (renumbered != footing)
        m_computed[row] = ComputedOf(footing);
    m_schedule.footings[row] = footing;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ScheduleModel::moveAt(int row, int to)
{
    // Qt counts the destination before the move: one further down when
    // moving down.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), to > row ? to + 1 : to);
    m_schedule.footings.move(row, to);
    m_computed.move(row, to);
    endMoveRows();
}

// The same footings in another order: the views keep their selection and
// current row on the footings, which the unique numbers tell apart.
void ScheduleModel::reorder(const QList<Footing>& footings)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QHash<QString, int> rowOf;
    for (int row = 0; row < footings.size(); ++row)
        rowOf.insert(footings[row].number, row);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(rowOf.value(m_schedule.footings.at(index.row()).number), index.column()));
    QList<Computed> computed(footings.size());
    for (qsizetype row = 0; row < m_computed.size(); ++row)
        computed[rowOf.value(m_schedule.footings.at(row).number)] = std::move(m_computed[row]);
    m_computed = std::move(computed);
    m_schedule.footings = footings;
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ScheduleModel::changeProject(const QString& project)
{
    m_schedule.project = project;
    Q_EMIT projectChanged(project);
}

int ScheduleModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_schedule.footings.size());
}

int ScheduleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Footing& footing = m_schedule.footings.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Fk && index.column() <= F ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Number:
        return footing.number;
    case Code:
        return CodeName(footing.code);
    case Stratum:
        return StratumName(footing.stratum);
    case Fk:
        return footing.fk;
    case B:
        return footing.b;
    case D:
        return footing.d;
    case Gamma:
        return footing.gamma;
    case Gamma0:
        return footing.gamma0;
    case F:
        return m_computed.at(index.row()).fText;
    case Note:
        return note(index.row());
    default:
        return {};
    }
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeadings[section].shown);
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return QString::fromUtf8(kHeadings[section].accessible);
    // A first click on a header sorts ascending.
    if (role == Qt::InitialSortOrderRole)
        return Qt::AscendingOrder;
    return {};
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Number)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ScheduleModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != Number)
        return false;
    const QString refusal = renumber(index.row(), value.toString());
    if (refusal.isEmpty())
        return true;
    Q_EMIT refused(refusal);
    return false;
}

} // namespace schedule
