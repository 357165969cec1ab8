// The working of the result that the f box explains on demand: read from the
// live window's tooltip after a user's steps, copied from its context menu,
// and rendered. Screen readers read it as the box's description, which Qt
// keeps only while an assistive technology is active: the screen reader test
// reads it through the real bridge.
#include "support/driver.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolTip>
#include <functional>

using testsupport::WindowDriver;

namespace {

using Steps = std::function<void(WindowDriver&)>;

// d accepted under GB7-89, then DB21-907-96 picked: d stays (as entered, in
// use) below the new dMin 1.5.
const QString kDepthKept =
    QStringLiteral("d 基础埋深：输入值 %1，取值 %2 m（d 小于 DB21-907-96 的最小埋深 1.5 m，深度修正项为负）");

// The mark of a working nobody can sign, before its reasons.
const QString kUnfit = QStringLiteral("本计算书的输入未完整确定，不得作为设计依据：");

void Enter(WindowDriver& w, const char* box, const char* text)
{
    w.typeInto(box, QString::fromUtf8(text));
    testsupport::PressTab();
}

// What hovering over the f box shows.
QString Tooltip(WindowDriver& w)
{
    QWidget* f = w.control("f");
    const QPoint pos = f->rect().center();
    QHelpEvent help(QEvent::ToolTip, pos, f->mapToGlobal(pos));
    QApplication::sendEvent(f, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

const QString kHint = QStringLiteral("右键菜单可复制计算过程，或导出、打印计算书。");

// The working the tooltip shows, above its hint.
QString Working(WindowDriver& w)
{
    const QString tip = Tooltip(w);
    if (!tip.endsWith(QStringLiteral("\n\n") + kHint))
        qWarning("the tooltip does not end with the hint");
    // The unit stays with its number by a no-break space, read as a blank.
    return tip.section(QStringLiteral("\n\n"), 0, 0).replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestWorking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Numbers in the working are in the locale's form: the C locale's here.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanup()
    {
        QToolTip::hideText();
        QLocale::setDefault(QLocale::c());
    }

    void workedExamples_data();
    void workedExamples();
    void numbersInTheLocalesForm_data();
    void numbersInTheLocalesForm();
    void mismatches_data();
    void mismatches();
    void overflowNamesTheOperation();
    void copiedFromTheContextMenu();
    void renderToLookAt();
};

void TestWorking::workedExamples_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("lines");
    const QString formula = QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)");
    const QString gb = QStringLiteral("规范：《建筑地基基础设计规范》GBJ 7-89");
    const QString superseded = QStringLiteral("注：GBJ 7-89 已由 GB 50007-2002 代替，现行为 GB 50007-2011。"
                                              "本计算书按 GBJ 7-89 的规定计算，使用前请确认工程应遵循的规范。");
    const QString db = QStringLiteral("规范：《沈阳城区地基规范》DB21-907-96");
    const QString oneDecimal = QStringLiteral("注：f 取一位小数，四舍五入。");
    const QString b2 = QStringLiteral("b 基础宽度：输入值 2.0，取值 3 m（b<3 m，按 3 m 取值）");

    QTest::newRow("253.4") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelSubsoil", 5);
        Enter(w, "dwidth", "4");
        w.pickWithMouse("depth", 2);
        w.typeInto("fk", QStringLiteral("200"));
    }) << "253.4"
                           << QStringList{gb,
                                          superseded,
                                          QStringLiteral("基础持力层：e 及 IL 均<0.85 的粘土"),
                                          QStringLiteral(
                                              "承载力修正系数：按规范表取 ηb = 0.3，ηd = 1.6；最小埋深 dMin = 0.5 m"),
                                          formula,
                                          QStringLiteral("  = 200 + 0.3×18×(4−3) + 1.6×20×(2−0.5)"),
                                          QStringLiteral("  = 200 + 5.4 + 48"),
                                          QStringLiteral("  = 253.4 kPa"),
                                          oneDecimal};
    QTest::newRow("251.5") << Steps([](WindowDriver& w) {
        Enter(w, "dwidth", "8");
        w.pickWithMouse("depth", 0); // 1.0 under GB7-89, kept when the code changes
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("SelSubsoil", 7);
        Enter(w, "unitr", "19");
        Enter(w, "unitr0", "18");
        w.typeInto("fk", QStringLiteral("160"));
    }) << "251.5"
                           << QStringList{kUnfit + QStringLiteral("d = 1 m 小于 DB21-907-96 的最小埋深 1.5 m"),
                                          db,
                                          QStringLiteral("基础持力层：粉砂、细砂（不含很湿、饱和）"),
                                          QStringLiteral(
                                              "承载力修正系数：按规范表取 ηb = 2.0，ηd = 2.5；最小埋深 dMin = 1.5 m"),
                                          QStringLiteral("b 基础宽度：输入值 8，取值 6 m（b>6 m，按 6 m 取值）"),
                                          kDepthKept.arg(QStringLiteral("1.0"), QStringLiteral("1")),
                                          formula,
                                          QStringLiteral("  = 160 + 2×19×(6−3) + 2.5×18×(1−1.5)"),
                                          QStringLiteral("  = 160 + 114 − 22.5"),
                                          QStringLiteral("  = 251.5 kPa"),
                                          oneDecimal};
    QTest::newRow("-10.0") << Steps([](WindowDriver& w) {
        Enter(w, "dwidth", "3");
        Enter(w, "depth", "0.5"); // dMin under GB7-89, kept when the code changes
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("SelSubsoil", 0);
        w.typeInto("fk", QStringLiteral("10"));
    }) << "-10.0"
                           << QStringList{kUnfit + QStringLiteral("d = 0.5 m 小于 DB21-907-96 的最小埋深 1.5 m"),
                                          db,
                                          QStringLiteral("基础持力层：淤泥和淤泥质土，fk<50 kPa"),
                                          QStringLiteral(
                                              "承载力修正系数：按规范表取 ηb = 0.0，ηd = 1.0；最小埋深 dMin = 1.5 m"),
                                          kDepthKept.arg(QStringLiteral("0.5"), QStringLiteral("0.5")),
                                          formula,
                                          QStringLiteral("  = 10 + 0×18×(3−3) + 1×20×(0.5−1.5)"),
                                          QStringLiteral("  = 10 + 0 − 20"),
                                          QStringLiteral("  = -10.0 kPa"),
                                          oneDecimal};
    QTest::newRow("208.0") << Steps([](WindowDriver& w) { w.pickWithMouse("SelSubsoil", 8); }) << "208.0"
                           << QStringList{gb,
                                          superseded,
                                          QStringLiteral("基础持力层：中砂、粗砂、砾砂和碎石土"),
                                          QStringLiteral(
                                              "承载力修正系数：按规范表取 ηb = 3.0，ηd = 4.4；最小埋深 dMin = 0.5 m"),
                                          b2,
                                          formula,
                                          QStringLiteral("  = 120 + 3×18×(3−3) + 4.4×20×(1.5−0.5)"),
                                          QStringLiteral("  = 120 + 0 + 88"),
                                          QStringLiteral("  = 208.0 kPa"),
                                          oneDecimal};
    // Where the terms as written add up, by hand, to a number that rounds the
    // other way, the working says so, with f before rounding to the digit
    // that tells.
    QTest::newRow("102.8: the double nearest 102.85 lies below it")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 4); // ηb 0.15, ηd 1.4
               Enter(w, "dwidth", "4");
               Enter(w, "depth", "0.5");
               Enter(w, "unitr", "19");
               w.typeInto("fk", QStringLiteral("100"));
           })
        << "102.8"
        << QStringList{
               gb,
               superseded,
               QStringLiteral("基础持力层：红粘土，αw≤0.8"),
               QStringLiteral("承载力修正系数：按规范表取 ηb = 0.15，ηd = 1.4；最小埋深 dMin = 0.5 m"),
               formula,
               QStringLiteral("  = 100 + 0.15×19×(4−3) + 1.4×20×(0.5−0.5)"),
               QStringLiteral("  = 100 + 2.85 + 0"),
               QStringLiteral("  = 102.8 kPa"),
               QStringLiteral("上式各项之和为 102.85，恰在 102.8 与 102.9 的正中；计算中各数保留约十六位有效数字，"
                              "f 的计算值为 102.849999999999994…，略小于 102.85，四舍五入取 f = 102.8 kPa。"),
               oneDecimal};
    QTest::newRow("-102.8: the double nearest -102.85 lies above it")
        << Steps([](WindowDriver& w) {
               Enter(w, "depth", "0.5");
               w.typeInto("fk", QStringLiteral("-102.85"));
           })
        << "-102.8"
        << QStringList{
               gb,
               superseded,
               QStringLiteral("基础持力层：淤泥和淤泥质土，fk<50 kPa"),
               QStringLiteral("承载力修正系数：按规范表取 ηb = 0.0，ηd = 1.0；最小埋深 dMin = 0.5 m"),
               b2,
               formula,
               QStringLiteral("  = -102.85 + 0×18×(3−3) + 1×20×(0.5−0.5)"),
               QStringLiteral("  = -102.85 + 0 + 0"),
               QStringLiteral("  = -102.8 kPa"),
               QStringLiteral("上式各项之和为 -102.85，恰在 -102.9 与 -102.8 的正中；计算中各数保留约十六位有效数字，"
                              "f 的计算值为 -102.849999999999994…，略大于 -102.85，四舍五入取 f = -102.8 kPa。"),
               oneDecimal};
    QTest::newRow("282.0: the eight operations give 282.04999…")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelCode", 1);
               w.pickWithMouse("SelSubsoil", 8); // ηb 3.0, ηd 4.0
               Enter(w, "dwidth", "3.3");
               Enter(w, "depth", "2.7");
               Enter(w, "unitr", "17.8");
               Enter(w, "unitr0", "17.7");
               w.typeInto("fk", QStringLiteral("181.07"));
           })
        << "282.0"
        << QStringList{
               db,
               QStringLiteral("基础持力层：中砂、粗砂、砾砂和碎石土"),
               QStringLiteral("承载力修正系数：按规范表取 ηb = 3.0，ηd = 4.0；最小埋深 dMin = 1.5 m"),
               formula,
               QStringLiteral("  = 181.07 + 3×17.8×(3.3−3) + 4×17.7×(2.7−1.5)"),
               QStringLiteral("  = 181.07 + 16.02 + 84.96"),
               QStringLiteral("  = 282.0 kPa"),
               QStringLiteral("上式各项之和为 282.05，恰在 282.0 与 282.1 的正中；计算中各数保留约十六位有效数字，"
                              "f 的计算值为 282.04999999999995…，略小于 282.05，四舍五入取 f = 282.0 kPa。"),
               oneDecimal};
    QTest::newRow("120.0 under DB21-907-96, no stratum chosen")
        << Steps([](WindowDriver& w) { w.pickWithMouse("SelCode", 1); }) << "120.0"
        << QStringList{
               kUnfit + QStringLiteral("未选定持力层"),
               db,
               QStringLiteral("基础持力层：未选定"),
               QStringLiteral("承载力修正系数：未选定持力层，按 ηb = 0.0、ηd = 1.0 计算；最小埋深 dMin = 1.5 m"),
               b2,
               formula,
               QStringLiteral("  = 120 + 0×18×(3−3) + 1×20×(1.5−1.5)"),
               QStringLiteral("  = 120 + 0 + 0"),
               QStringLiteral("  = 120.0 kPa"),
               oneDecimal};
    // f of thirteen digits and more in the same short form as every number,
    // "≈" where it rounds: 1e300 + 0 + 20.
    QTest::newRow("fk 1e300")
        << Steps([](WindowDriver& w) { w.typeInto("fk", QStringLiteral("1e300")); })
        << "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704"
           "443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799"
           "945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160.0"
        << QStringList{gb,
                       superseded,
                       QStringLiteral("基础持力层：淤泥和淤泥质土，fk<50 kPa"),
                       QStringLiteral("承载力修正系数：按规范表取 ηb = 0.0，ηd = 1.0；最小埋深 dMin = 0.5 m"),
                       QStringLiteral("注：所选持力层为“淤泥和淤泥质土，fk<50 kPa”，而 fk 取 1×10³⁰⁰ kPa，两者不符，"
                                      "请核对持力层的选择与 fk 的取值。"),
                       b2,
                       formula,
                       QStringLiteral("  = 1×10³⁰⁰ + 0×18×(3−3) + 1×20×(1.5−0.5)"),
                       QStringLiteral("  = 1×10³⁰⁰ + 0 + 20"),
                       QStringLiteral("  ≈ 1×10³⁰⁰ kPa"),
                       QStringLiteral("注：“≈”表示该行数值已舍入为十二位有效数字。")};
}

void TestWorking::workedExamples()
{
    QFETCH(Steps, steps);
    QFETCH(QString, shown);
    QFETCH(QStringList, lines);
    WindowDriver w;
    steps(w);
    QVERIFY(w.notices().texts.isEmpty());
    QCOMPARE(w.result(), shown);
    QCOMPARE(Working(w).split(QLatin1Char('\n')), lines);
}

void TestWorking::numbersInTheLocalesForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("lines");
    // Kind 6 under GB7-89, b 4, d 2.0, γ 19, fk 1200:
    // 1200 + 0.3·19·(4 − 3) + 1.6·20·(2 − 0.5) = 1200 + 5.7 + 48 = 1253.7.
    // The f box in the locale's form, its grouping included; the working in
    // the locale's point, never grouped.
    const QString formula = QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)");
    QTest::newRow("de_DE") << "de_DE"
                           << "1.253,7"
                           << QStringList{formula, QStringLiteral("  = 1200 + 0,3×19×(4−3) + 1,6×20×(2−0,5)"),
                                          QStringLiteral("  = 1200 + 5,7 + 48"), QStringLiteral("  = 1253,7 kPa")};
    QTest::newRow("zh_CN") << "zh_CN"
                           << "1,253.7"
                           << QStringList{formula, QStringLiteral("  = 1200 + 0.3×19×(4−3) + 1.6×20×(2−0.5)"),
                                          QStringLiteral("  = 1200 + 5.7 + 48"), QStringLiteral("  = 1253.7 kPa")};
}

void TestWorking::numbersInTheLocalesForm()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    QFETCH(QStringList, lines);
    QLocale::setDefault(QLocale(locale));
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 5);
    Enter(w, "dwidth", "4");
    w.pickWithMouse("depth", 2);
    Enter(w, "unitr", "19");
    w.typeInto("fk", QStringLiteral("1200"));
    QCOMPARE(w.result(), shown);
    const QStringList working = Working(w).split(QLatin1Char('\n'));
    QCOMPARE(working.mid(working.indexOf(lines.constFirst()), lines.size()), lines);
}

void TestWorking::mismatches_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("unfit"); // the mark's line; none where one can sign
    QTest::newRow("width held to 6") << Steps([](WindowDriver& w) { Enter(w, "dwidth", "7"); })
                                     << "b 基础宽度：输入值 7，取值 6 m（b>6 m，按 6 m 取值）"
                                     << "";
    QTest::newRow("depth raised to dMin by a pick") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("SelSubsoil", 0);
        w.pickWithMouse("depth", 0);
    }) << "d 基础埋深：输入值 1.0，取值 1.5 m（小于最小埋深 dMin = 1.5 m，按 dMin 取值）"
                                                    << "";
    QTest::newRow("depth typed below dMin and refused") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("SelSubsoil", 0);
        Enter(w, "depth", "1.0");
    }) << "d 基础埋深：输入值 1.0，取值 1.5 m（输入值未通过检查，仍取上次的有效值）"
                                                        << kUnfit + "d 的输入值未通过检查";
    QTest::newRow("depth kept below dMin by a change of code")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("depth", 0); // 1.0 under GB7-89
               w.pickWithMouse("SelCode", 1);
           })
        << kDepthKept.arg(QStringLiteral("1.0"), QStringLiteral("1"))
        << kUnfit + "未选定持力层；d = 1 m 小于 DB21-907-96 的最小埋深 1.5 m";
    // The depth entered again after the change of code: the note goes.
    QTest::newRow("a valid d typed after the change of code") << Steps([](WindowDriver& w) {
        w.pickWithMouse("depth", 0);
        w.pickWithMouse("SelCode", 1);
        Enter(w, "depth", "2.0");
    }) << "  = 120 + 0×18×(3−3) + 1×20×(2−1.5)" << kUnfit + "未选定持力层";
    QTest::newRow("a valid d picked after the change of code") << Steps([](WindowDriver& w) {
        w.pickWithMouse("depth", 0);
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("SelSubsoil", 0);
        w.pickWithMouse("depth", 3);
    }) << "  = 120 + 0×18×(3−3) + 1×20×(2.5−1.5)"
                                                               << "";
    QTest::newRow("gamma refused") << Steps([](WindowDriver& w) {
        Enter(w, "unitr", "abc");
    }) << "γ 基底以下土的重度：输入值 abc，取值 18 kN/m³（输入值未通过检查，仍取上次的有效值）"
                                   << kUnfit + "γ 的输入值未通过检查";
    QTest::newRow("gamma0 not yet checked")
        << Steps([](WindowDriver& w) { w.typeInto("unitr0", QStringLiteral("25")); })
        << "γ0 基底以上土的加权平均重度：输入值 25，取值 20 kN/m³（输入值尚未检查，仍取上次的有效值）"
        << kUnfit + "γ0 的输入值尚未检查";
    QTest::newRow("depth refused") << Steps([](WindowDriver& w) { Enter(w, "depth", "0.3"); })
                                   << "d 基础埋深：输入值 0.3，取值 1.5 m（输入值未通过检查，仍取上次的有效值）"
                                   << kUnfit + "d 的输入值未通过检查";
    QTest::newRow("fk not a number") << Steps([](WindowDriver& w) { w.typeInto("fk", QStringLiteral("abc")); })
                                     << "fk 地基承载力标准值：输入值 abc，取值 0 kPa（不是数值，按 0 取值）"
                                     << kUnfit + "fk 的输入值不是数值，按 0 计";
    QTest::newRow("fk empty") << Steps([](WindowDriver& w) { w.typeInto("fk", QString()); })
                              << "fk 地基承载力标准值：输入值 （空），取值 0 kPa（未输入，按 0 取值）"
                              << kUnfit + "fk 未输入，按 0 计";
    QTest::newRow("no code: its box typed over")
        << Steps([](WindowDriver& w) { w.typeInto("SelCode", QStringLiteral("GB")); }) << "规范：未选定"
        << kUnfit + "未选定规范";
    QTest::newRow("f typed over") << Steps([](WindowDriver& w) { w.typeInto("f", QStringLiteral("999")); })
                                  << "注：窗口中 f 框内的文字已被改写，与本计算的结果不同。"
                                  << "";
}

void TestWorking::mismatches()
{
    QFETCH(Steps, steps);
    QFETCH(QString, line);
    QFETCH(QString, unfit);
    WindowDriver w;
    steps(w);
    const QStringList working = Working(w).split(QLatin1Char('\n'));
    QVERIFY2(working.contains(line), qPrintable(Working(w)));
    const QStringList marks = working.filter(kUnfit);
    QCOMPARE(marks, unfit.isEmpty() ? QStringList() : QStringList{unfit});
}

void TestWorking::overflowNamesTheOperation()
{
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 8); // ηd 4.4
    Enter(w, "unitr0", "1e308");
    QCOMPARE(w.result(), QStringLiteral("溢出"));
    const QStringList lines = Working(w).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), kUnfit + QStringLiteral("计算溢出，f 无法算出"));
    // A number of hundreds of digits in its short exact form.
    const QStringList worked{QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)"),
                             QStringLiteral("  = 120 + 3×18×(3−3) + 4.4×1×10³⁰⁸×(1.5−0.5)"),
                             QStringLiteral("  = 120 + 0 + 超出范围"),
                             QStringLiteral("ηd×γ0 超出计算的数值范围（约 ±1.8×10³⁰⁸），f 无法算出。")};
    QCOMPARE(lines.mid(lines.indexOf(worked.constFirst())), worked);
}

void TestWorking::copiedFromTheContextMenu()
{
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 8);
    QGuiApplication::clipboard()->clear();
    QStringList entries;
    // The menu runs its own loop: pick the entry as a user would once it shows.
    QTimer::singleShot(0, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("复制计算过程"))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        }
    });
    QWidget* f = w.control("f");
    QContextMenuEvent event(QContextMenuEvent::Mouse, f->rect().center(), f->mapToGlobal(f->rect().center()));
    QApplication::sendEvent(f, &event);
    QVERIFY(Tooltip(w).endsWith(QStringLiteral("\n\n") + kHint));
    // Qt's standard entries stay, and ours come last: the copy, then the
    // sheet, then the schedule.
    QCOMPARE(entries.size(), 12);
    QVERIFY(entries.contains(QStringLiteral("复制(&C)")));
    QCOMPARE(entries.mid(7), (QStringList{QStringLiteral("复制计算过程"), QStringLiteral("导出计算书（PDF）…"),
                                          QStringLiteral("打印计算书…"), QStringLiteral("加入基础汇总表…"),
                                          QStringLiteral("基础汇总表…")}));
    const QString plain = QGuiApplication::clipboard()->text().replace(QChar(0x00A0), QLatin1Char(' '));
    QCOMPARE(plain, Working(w));
    QVERIFY(plain.contains(QStringLiteral("\n  = 120 + 0 + 88\n  = 208.0 kPa")));
    // For a calculation book: the same as a table a word processor pastes,
    // each input with what was typed, the value in use with its unit, and
    // why; the formula with its subscripts; f.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied->hasHtml());
    QTextDocument document;
    document.setHtml(copied->html());
    QTextTable* table = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if ((table = qobject_cast<QTextTable*>(frame)) != nullptr)
            break;
    }
    QVERIFY(table != nullptr);
    const auto row = [table](int r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cells << cursor.selectedText().replace(QChar(0x00A0), QLatin1Char(' '));
        }
        return cells;
    };
    QCOMPARE(table->rows(), 6);
    QCOMPARE(row(0), (QStringList{"参数", "输入值", "取值", "依据"}));
    QCOMPARE(row(1), (QStringList{"fk 地基承载力标准值", "120", "120 kPa", "按输入值"}));
    QCOMPARE(row(2), (QStringList{"b 基础宽度", "2.0", "3 m", "b<3 m，按 3 m 取值"}));
    QCOMPARE(row(5), (QStringList{"γ0 基底以上土的加权平均重度", "20", "20 kN/m³", "按输入值"}));
    const QString text = document.toPlainText().replace(QChar(0x00A0), QLatin1Char(' '));
    QVERIFY2(text.contains(QStringLiteral("规范：《建筑地基基础设计规范》GBJ 7-89")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("= 120 + 3×18×(3−3) + 4.4×20×(1.5−0.5)")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("地基承载力设计值 f = 208.0 kPa")), qPrintable(text));
    QVERIFY(copied->html().contains(QStringLiteral("γ<sub>0</sub>")));
    // To paste into a word processor and look at.
    QFile html(QDir(testsupport::ArtifactsDir()).filePath(QStringLiteral("working-copied.html")));
    QVERIFY(html.open(QIODevice::WriteOnly) && html.write(copied->html().toUtf8()) > 0);
}

// The window with the working's tooltip, rendered for a person to look at.
void TestWorking::renderToLookAt()
{
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 6);
    Enter(w, "dwidth", "7");
    Enter(w, "unitr", "19");
    w.typeInto("fk", QStringLiteral("180"));
    QVERIFY(!Tooltip(w).isEmpty());
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            tip = top;
    }
    if (tip == nullptr)
        QFAIL("no tooltip is shown");
    // The window and the tooltip over it, where the screen shows them.
    const QRect window(w.window().mapToGlobal(QPoint()), w.window().size());
    const QRect area = window.united(tip->geometry()).adjusted(-8, -8, 8, 8);
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    {
        QPainter painter(&image);
        painter.drawPixmap(window.topLeft() - area.topLeft(), w.window().grab());
        painter.drawPixmap(tip->pos() - area.topLeft(), tip->grab());
    }
    const QString path = QDir(testsupport::ArtifactsDir()).filePath(QStringLiteral("window-working.png"));
    QVERIFY(image.save(path));
    qInfo("rendered to %s", qPrintable(path));
}

SELVORIN_TEST_MAIN(TestWorking)
#include "tst_working.moc"
