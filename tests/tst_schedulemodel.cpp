// The schedule's table, driven as a view and its menus drive it: every
// change a command on Qt's undo stack, undone and redone; a change that
// breaks a rule refused with its notice and nothing pushed; sorting that
// keeps the selection on its footing. Qt's QAbstractItemModelTester checks
// the signals of every change.
#include "ui/schedulemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using schedule::Footing;
using schedule::ScheduleModel;

namespace {

// The worked footings of the window's design (b 4.0, d 2.0 and the
// start-up fk, γ and γ0): kind 6 gives 173.4 under GB7-89 and 140.4 under
// DB21-907-96, kind 2 153.0 and 130.5.
Footing Worked(const char* number, int code, int stratum)
{
    return {QString::fromUtf8(number),
            code,
            stratum,
            QStringLiteral("120"),
            QStringLiteral("4.0"),
            QStringLiteral("2.0"),
            QStringLiteral("18"),
            QStringLiteral("20")};
}

// The table as a person reads it: each row's number and f.
QStringList Rows(const ScheduleModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, ScheduleModel::Number).data().toString() + QLatin1Char(' ') +
                    model.index(row, ScheduleModel::F).data().toString();
    return rows;
}

using Act = std::function<QString(ScheduleModel& model)>;

} // namespace

Q_DECLARE_METATYPE(Act)

class TestScheduleModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();

    void shows();
    void commandsUndoAndRedo_data();
    void commandsUndoAndRedo();
    void refused_data();
    void refused();
    void noteFollowsTheFooting_data();
    void noteFollowsTheFooting();
    void numberEditedInPlace();
    void numbersAsAPersonCounts_data();
    void numbersAsAPersonCounts();
    void sortKeepsTheSelection();
    void opening();

private:
    ScheduleModel* m_model = nullptr;
    QAbstractItemModelTester* m_tester = nullptr;
};

void TestScheduleModel::init()
{
    delete m_tester;
    delete m_model;
    m_model = new ScheduleModel(this);
    m_tester = new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
    m_model->load({QStringLiteral("某住宅楼"), {Worked("J-10", 1, 6), Worked("J-2", 2, 6), Worked("J-1", 1, 2)}});
}

void TestScheduleModel::shows()
{
    QCOMPARE(m_model->columnCount(), 10);
    QStringList headers;
    QStringList spoken;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        headers << m_model->headerData(column, Qt::Horizontal).toString();
        spoken << m_model->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
    }
    QCOMPARE(headers, (QStringList{"基础编号", "规范", "持力层", "fk(kPa)", "b(m)", "d(m)", "γ(kN/m3)", "γ0(kN/m3)",
                                   "f(kPa)", "说明"}));
    QCOMPARE(spoken, (QStringList{"基础编号", "地基承载力使用规范", "基础持力层", "标准值fk(kPa)", "基础宽度b(m)",
                                  "基础埋深d(m)", "基底以下土的重度γ(kN/m3)", "基底以上土的加权平均重度γ0(kN/m3)",
                                  "地基承载力设计值f(kPa)", "说明：取值与输入值不同之处"}));
    QStringList row;
    for (int column = 0; column < m_model->columnCount(); ++column)
        row << m_model->index(1, column).data().toString();
    QCOMPARE(row, (QStringList{"J-2", "DB21-907-96", "e(Il)<0.85粘土", "120", "4.0", "2.0", "18", "20", "140.4", ""}));
    QCOMPARE(Rows(*m_model), (QStringList{"J-10 173.4", "J-2 140.4", "J-1 153.0"}));
    QVERIFY(m_model->flags(m_model->index(0, ScheduleModel::Number)) & Qt::ItemIsEditable);
    QVERIFY(!(m_model->flags(m_model->index(0, ScheduleModel::F)) & Qt::ItemIsEditable));
}

void TestScheduleModel::commandsUndoAndRedo_data()
{
    QTest::addColumn<Act>("act");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("add at the end") << Act([](ScheduleModel& m) { return m.add(Worked("J-3", 2, 2)); })
                                    << "加入基础 J-3"
                                    << QStringList{"J-10 173.4", "J-2 140.4", "J-1 153.0", "J-3 130.5"};
    QTest::newRow("add in a row") << Act([](ScheduleModel& m) { return m.add(Worked(" J-3 ", 2, 2), 1); })
                                  << "加入基础 J-3" << QStringList{"J-10 173.4", "J-3 130.5", "J-2 140.4", "J-1 153.0"};
    QTest::newRow("replace: the row keeps its number")
        << Act([](ScheduleModel& m) { return m.replace(0, Worked("X", 2, 2)); }) << "替换基础 J-10"
        << QStringList{"J-10 130.5", "J-2 140.4", "J-1 153.0"};
    QTest::newRow("delete") << Act([](ScheduleModel& m) {
        m.remove(1);
        return QString();
    }) << "删除基础 J-2" << QStringList{"J-10 173.4", "J-1 153.0"};
    QTest::newRow("move up") << Act([](ScheduleModel& m) {
        m.move(2, 1);
        return QString();
    }) << "上移基础 J-1" << QStringList{"J-10 173.4", "J-1 153.0", "J-2 140.4"};
    QTest::newRow("move down") << Act([](ScheduleModel& m) {
        m.move(0, 1);
        return QString();
    }) << "下移基础 J-10" << QStringList{"J-2 140.4", "J-10 173.4", "J-1 153.0"};
    QTest::newRow("renumber") << Act([](ScheduleModel& m) { return m.renumber(2, QStringLiteral("J-1a")); })
                              << "把基础编号 J-1 改为 J-1a" << QStringList{"J-10 173.4", "J-2 140.4", "J-1a 153.0"};
    QTest::newRow("sort by number, as a person counts") << Act([](ScheduleModel& m) {
        m.sort(ScheduleModel::Number, Qt::AscendingOrder);
        return QString();
    }) << "按基础编号排序" << QStringList{"J-1 153.0", "J-2 140.4", "J-10 173.4"};
    QTest::newRow("sort by f, descending") << Act([](ScheduleModel& m) {
        m.sort(ScheduleModel::F, Qt::DescendingOrder);
        return QString();
    }) << "按f(kPa)排序" << QStringList{"J-10 173.4", "J-1 153.0", "J-2 140.4"};
    QTest::newRow("sort by code: stable") << Act([](ScheduleModel& m) {
        m.sort(ScheduleModel::Code, Qt::DescendingOrder);
        return QString();
    }) << "按规范排序" << QStringList{"J-2 140.4", "J-10 173.4", "J-1 153.0"};
}

void TestScheduleModel::commandsUndoAndRedo()
{
    QFETCH(Act, act);
    QFETCH(QString, undoText);
    QFETCH(QStringList, after);
    const QStringList before = Rows(*m_model);
    QUndoStack* stack = m_model->undoStack();
    QVERIFY(stack->isClean());
    QCOMPARE(act(*m_model), QString());
    QCOMPARE(Rows(*m_model), after);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), undoText);
    QVERIFY(!stack->isClean());
    stack->undo();
    QCOMPARE(Rows(*m_model), before);
    QVERIFY(stack->isClean());
    stack->redo();
    QCOMPARE(Rows(*m_model), after);
    QCOMPARE(m_model->schedule().footings.size(), after.size());
}

void TestScheduleModel::refused_data()
{
    QTest::addColumn<Act>("act");
    QTest::addColumn<QString>("notice");
    QTest::newRow("add a number already there") << Act([](ScheduleModel& m) { return m.add(Worked("J-2", 1, 1)); })
                                                << "基础编号“J-2”已在汇总表的第 2 行，同一汇总表中的基础编号不能重复。";
    QTest::newRow("add without a number") << Act([](ScheduleModel& m) { return m.add(Worked("  ", 1, 1)); })
                                          << "该基础不能加入汇总表：基础编号没有填写。";
    Footing low = Worked("J-4", 1, 1);
    low.gamma0 = QStringLiteral("8");
    QTest::newRow("add a footing the rules refuse")
        << Act([low](ScheduleModel& m) { return m.add(low); }) << "该基础不能加入汇总表：γ0为“8”：要求一个>10的数！";
    Footing shallow = Worked("J-4", 2, 1);
    shallow.d = QStringLiteral("1.0");
    QTest::newRow("replace by a footing the rules refuse")
        << Act([shallow](ScheduleModel& m) { return m.replace(0, shallow); })
        << "基础“J-10”不能替换：d为“1.0”：基础埋深应为数值且大于最小埋深！";
    QTest::newRow("renumber to another's number")
        << Act([](ScheduleModel& m) { return m.renumber(0, QStringLiteral("J-1")); })
        << "基础编号“J-1”已在汇总表的第 3 行，同一汇总表中的基础编号不能重复。";
    QTest::newRow("renumber to two lines")
        << Act([](ScheduleModel& m) { return m.renumber(0, QStringLiteral("J\t1")); })
        << "基础编号“J␉1”中有换行符、制表符或其他控制字符。";
    QTest::newRow("a project's name of two lines")
        << Act([](ScheduleModel& m) { return m.setProject(QStringLiteral("一期\n二期")); })
        << "工程名称“一期␊二期”中有换行符、制表符或其他控制字符。";
}

void TestScheduleModel::refused()
{
    QFETCH(Act, act);
    QFETCH(QString, notice);
    const schedule::Schedule before = m_model->schedule();
    QCOMPARE(act(*m_model), notice);
    QCOMPARE(m_model->undoStack()->count(), 0);
    QVERIFY(m_model->schedule() == before);
}

void TestScheduleModel::noteFollowsTheFooting_data()
{
    // The width is held within 3 to 6 m; the sheet's ground for it is the note.
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("f");
    QTest::newRow("below 3 m") << "2.0" << QStringLiteral("b<3 m，按 3 m 取值") << "168.0";
    QTest::newRow("above 6 m") << "8.0" << QStringLiteral("b>6 m，按 6 m 取值") << "184.2";
    QTest::newRow("3 m itself, as entered") << "3" << QString() << "168.0";
    QTest::newRow("within, as entered") << "4.5" << QString() << "176.1";
}

void TestScheduleModel::noteFollowsTheFooting()
{
    QFETCH(QString, width);
    QFETCH(QString, note);
    QFETCH(QString, f);
    // J-10, kind 6 under GB7-89: 120 + 0.3×18×(b−3) + 1.6×20×(2.0−0.5).
    Footing other = Worked("J-10", 1, 6);
    other.b = width;
    const QModelIndex noted = m_model->index(0, ScheduleModel::Note);
    QCOMPARE(noted.data().toString(), QString());
    QCOMPARE(m_model->replace(0, other), QString());
    QCOMPARE(noted.data().toString(), note);
    QCOMPARE(m_model->note(0), note);
    QCOMPARE(m_model->index(0, ScheduleModel::F).data().toString(), f);
    // Moved, sorted and undone, each row keeps its own.
    m_model->sort(ScheduleModel::Number);
    QCOMPARE(m_model->index(2, ScheduleModel::Note).data().toString(), note);
    QCOMPARE(m_model->index(2, ScheduleModel::F).data().toString(), f);
    m_model->move(2, 0);
    QCOMPARE(m_model->index(0, ScheduleModel::Note).data().toString(), note);
    m_model->undoStack()->undo();
    m_model->undoStack()->undo();
    m_model->undoStack()->undo();
    QCOMPARE(Rows(*m_model), (QStringList{"J-10 173.4", "J-2 140.4", "J-1 153.0"}));
    QCOMPARE(noted.data().toString(), QString());
}

void TestScheduleModel::numberEditedInPlace()
{
    // As a view's editor commits it.
    QSignalSpy refusals(m_model, &ScheduleModel::refused);
    const QModelIndex first = m_model->index(0, ScheduleModel::Number);
    QVERIFY(!m_model->setData(first, QStringLiteral("J-2")));
    QCOMPARE(refusals.size(), 1);
    QCOMPARE(refusals.first().first().toString(),
             QStringLiteral("基础编号“J-2”已在汇总表的第 2 行，同一汇总表中的基础编号不能重复。"));
    QCOMPARE(first.data().toString(), QStringLiteral("J-10"));
    QVERIFY(m_model->setData(first, QStringLiteral("J-11")));
    QCOMPARE(first.data().toString(), QStringLiteral("J-11"));
    QCOMPARE(refusals.size(), 1);
    m_model->undoStack()->undo();
    QCOMPARE(first.data().toString(), QStringLiteral("J-10"));
    // The project is changed and undone the same way.
    QSignalSpy project(m_model, &ScheduleModel::projectChanged);
    QCOMPARE(m_model->setProject(QStringLiteral("二期")), QString());
    m_model->undoStack()->undo();
    QCOMPARE(m_model->schedule().project, QStringLiteral("某住宅楼"));
    QCOMPARE(project.size(), 2);
}

void TestScheduleModel::numbersAsAPersonCounts_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("by the value of the digits")
        << QStringList{"J-10", "J-2", "J-1", "J-100", "J-9"} << QStringList{"J-1", "J-2", "J-9", "J-10", "J-100"};
    QTest::newRow("leading zeros, a letter after, case aside")
        << QStringList{"K-1", "j-02", "J-1a", "J-1", "J-001"} << QStringList{"J-001", "J-1", "J-1a", "j-02", "K-1"};
    QTest::newRow("Chinese and digits") << QStringList{"独基12", "独基3", "条基1"}
                                        << QStringList{"条基1", "独基3", "独基12"};
}

void TestScheduleModel::numbersAsAPersonCounts()
{
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, sorted);
    schedule::Schedule unsorted;
    for (const QString& number : numbers)
        unsorted.footings << Worked(number.toUtf8().constData(), 1, 1);
    m_model->load(unsorted);
    m_model->sort(ScheduleModel::Number);
    QStringList got;
    for (const Footing& footing : m_model->schedule().footings)
        got << footing.number;
    QCOMPARE(got, sorted);
}

void TestScheduleModel::sortKeepsTheSelection()
{
    QPersistentModelIndex selected = m_model->index(0, ScheduleModel::B); // J-10
    m_model->sort(ScheduleModel::Number);
    QCOMPARE(selected.row(), 2);
    QCOMPARE(m_model->index(selected.row(), ScheduleModel::Number).data().toString(), QStringLiteral("J-10"));
    m_model->undoStack()->undo();
    QCOMPARE(selected.row(), 0);
    // Sorting what is sorted already changes nothing, and pushes nothing.
    m_model->sort(ScheduleModel::Number);
    m_model->sort(ScheduleModel::Number);
    QCOMPARE(m_model->undoStack()->count(), 1);
}

void TestScheduleModel::opening()
{
    m_model->add(Worked("J-3", 1, 1));
    QVERIFY(!m_model->undoStack()->isClean());
    m_model->load({QStringLiteral("新"), {Worked("A-1", 1, 9)}});
    QCOMPARE(Rows(*m_model), QStringList{"A-1 306.0"});
    QCOMPARE(m_model->undoStack()->count(), 0);
    QVERIFY(m_model->undoStack()->isClean());
}

QTEST_GUILESS_MAIN(TestScheduleModel)
#include "tst_schedulemodel.moc"
