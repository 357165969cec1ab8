// Picking a design code and a bearing stratum: the formula, the coefficients
// shown and applied, the reset of the stratum choice, and the two notices.
#include "support/driver.h"
#include "support/expected.h"

using testsupport::WindowDriver;

namespace {

const QString kPrompt = QStringLiteral("选择基础持力层");
const QString kChooseCode = QStringLiteral("请选择一种规范！");
const QString kChooseStratum = QStringLiteral("请选择基础持力层！");
// The two formulas differ just in the number taken from d, which has to match the dMin checked
// beside them: 0.5 for code 1, 1.5 for code 2.
const QString kFormula05 = QStringLiteral("f=fk+ηbγ(b-3)+ηdγ0(d-0.5)");
const QString kFormula15 = QStringLiteral("f=fk+ηbγ(b-3)+ηdγ0(d-1.5)");

} // namespace

// Each test builds its own WindowDriver and so begins with the start-up parameters. The tests act
// on the window's controls by name, then compare what the labels show, what params() holds and
// which notices were recorded.
class TestChoices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stratumUnderCode_data();
    void stratumUnderCode();
    void withWidthAndDepth_data();
    void withWidthAndDepth();
    void codePickResets_data();
    void codePickResets();
    void codeTypedOver();
    void stratumTypedOver();
    void typingIntoTheChoiceBoxesRunsNothing();
    void render();
};

void TestChoices::stratumUnderCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("etaBText");
    QTest::addColumn<QString>("etaDText");
    QTest::addColumn<double>("etaB");
    QTest::addColumn<double>("etaD");
    QTest::addColumn<QString>("f");

    // The whole table is checked without the window (tst_calc); these cells
    // prove that the window looks up the cell of the code and the kind
    // picked: the first kind, a two-decimal ηb, the ηd that differ between
    // the codes, the last kind under both. f with the start-up parameters:
    // under GB7-89 120 + 20·ηd, under DB21-907-96 d − dMin is 0 and f is fk.
    struct Cell
    {
        // Code and kind count from 1, as in the tables; the entries in the boxes count from 0,
        // hence the "− 1" at each pick.
        int code;
        int kind;
        const char* f;
    };
    // The result reveals the ηd applied: 142.0 is 120 + 20·1.1 and 208.0 is 120 + 20·4.4. ηb
    // leaves no trace in f here, because the width is held to 3, so it is checked through its
    // label and parameter.
    for (const Cell& cell : {Cell{1, 1, "140.0"}, Cell{2, 2, "120.0"}, Cell{1, 2, "142.0"}, Cell{1, 5, "148.0"},
                             Cell{2, 6, "120.0"}, Cell{1, 9, "208.0"}, Cell{2, 9, "120.0"}}) {
        const expected::Coefficients& c = expected::kStrata[cell.kind - 1][cell.code - 1];
        QTest::addRow("%s, kind %d", cell.code == 1 ? "GB7-89" : "DB21-907-96", cell.kind)
            << cell.code << cell.kind << QString::fromLatin1(c.etaB) << QString::fromLatin1(c.etaD)
            << QByteArray(c.etaB).toDouble() << QByteArray(c.etaD).toDouble() << QString::fromLatin1(cell.f);
    }
}

void TestChoices::stratumUnderCode()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(QString, etaBText);
    QFETCH(QString, etaDText);
    QFETCH(double, etaB);
    QFETCH(double, etaD);
    QFETCH(QString, f);
    WindowDriver w;
    // Half the picks by mouse in the popup, half by arrow keys.
    const bool byMouse = (kind + code) % 2 == 0;
    // The code is picked one way and the stratum below the other way, so each row uses both the
    // mouse and the arrow keys.
    if (byMouse)
        w.pickWithMouse("SelCode", code - 1);
    else
        w.pickWithArrows("SelCode", code - 1);
    QCOMPARE(w.box("SelCode")->selectedIndex(), code - 1);
    QCOMPARE(w.label("CurrFomul")->text(), code == 1 ? kFormula05 : kFormula15);
    QCOMPARE(w.params().dMin, code == 1 ? 0.5 : 1.5);

    if (byMouse)
        w.pickWithArrows("SelSubsoil", kind - 1);
    else
        w.pickWithMouse("SelSubsoil", kind - 1);
    QCOMPARE(w.box("SelSubsoil")->selectedIndex(), kind - 1);
    // The label must show the table's own text, while the parameter takes the number that this
    // text writes.
    QCOMPARE(w.label("altab")->text(), etaBText);
    QCOMPARE(w.label("altad")->text(), etaDText);
    QCOMPARE(w.params().etaB, etaB);
    QCOMPARE(w.params().etaD, etaD);
    QCOMPARE(w.params().b, 3.0); // held by the recalculation
    QCOMPARE(w.result(), f);
    QVERIFY(w.notices().texts.isEmpty());
}

// Width and depth now differ from the start-up values, so both coefficients count. Kind 6 under
// GB7-89 has ηb 0.3 and ηd 1.6: 18·0.3·(4 − 3) = 5.4, 20·1.6·(2 − 0.5) = 48, and with fk 120 the
// result is 173.4.
void TestChoices::withWidthAndDepth_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("f");
    QTest::newRow("kind 6 under GB7-89") << 1 << 6 << "173.4";
    QTest::newRow("kind 6 under DB21-907-96") << 2 << 6 << "140.4";
    QTest::newRow("kind 2 under GB7-89") << 1 << 2 << "153.0";
    QTest::newRow("kind 2 under DB21-907-96") << 2 << 2 << "130.5";
}

void TestChoices::withWidthAndDepth()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(QString, f);
    WindowDriver w;
    // The code has to come before the stratum: a code pick puts ηb and ηd back to 0.0 and 1.0 and
    // clears the stratum.
    w.pickWithMouse("SelCode", code - 1);
    w.pickWithMouse("dwidth", 5); // "4.0"
    w.pickWithMouse("depth", 2);  // "2.0"
    w.pickWithArrows("SelSubsoil", kind - 1);
    // 4.0 lies between the width limits and 2.0 above both values of dMin, so neither pick is
    // adjusted.
    QCOMPARE(w.params().b, 4.0);
    QCOMPARE(w.params().d, 2.0);
    QCOMPARE(w.result(), f);
    QVERIFY(w.notices().texts.isEmpty());
}

// After the reset ηd is 1.0 and d is 1.5, so f is 120 + 20·(1.5 − 0.5) = 140 under GB7-89 and 120
// + 20·0 = 120 under DB21-907-96, whichever code came first.
void TestChoices::codePickResets_data()
{
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("secondCode");
    QTest::addColumn<QString>("f");
    QTest::newRow("GB7-89 then DB21-907-96") << 1 << 2 << "120.0";
    QTest::newRow("GB7-89 again") << 1 << 1 << "140.0";
    QTest::newRow("DB21-907-96 then GB7-89") << 2 << 1 << "140.0";
    QTest::newRow("DB21-907-96 again") << 2 << 2 << "120.0";
}

void TestChoices::codePickResets()
{
    QFETCH(int, firstCode);
    QFETCH(int, secondCode);
    QFETCH(QString, f);
    WindowDriver w;
    w.pickWithMouse("SelCode", firstCode - 1);
    // Kind 9 has an ηd of 4.4 or 4.0, far from the 1.0 of the reset, so a reset that did not
    // happen would show.
    w.pickWithMouse("SelSubsoil", 8);
    QCOMPARE(w.label("altad")->text(), firstCode == 1 ? QStringLiteral("4.4") : QStringLiteral("4.0"));

    w.pickWithArrows("SelCode", secondCode - 1);
    // Picking the same code again must still run the resets, which is what the two "again" rows
    // are for.
    if (firstCode == secondCode) // the arrows cannot pick the entry already selected
        w.pickWithMouse("SelCode", secondCode - 1);
    QCOMPARE(w.label("CurrFomul")->text(), secondCode == 1 ? kFormula05 : kFormula15);
    QCOMPARE(w.label("altab")->text(), QStringLiteral("0.0"));
    QCOMPARE(w.label("altad")->text(), QStringLiteral("1.0"));
    QCOMPARE(w.params().etaB, 0.0);
    QCOMPARE(w.params().etaD, 1.0);
    QCOMPARE(w.params().dMin, secondCode == 1 ? 0.5 : 1.5);
    // The box's text and its selected index are separate: the prompt is shown while no entry is
    // selected.
    QCOMPARE(w.box("SelSubsoil")->text(), kPrompt);
    QCOMPARE(w.box("SelSubsoil")->selectedIndex(), -1);
    QCOMPARE(w.params().d, 1.5);
    QCOMPARE(w.result(), f);
    QVERIFY(w.notices().texts.isEmpty());
}

// Typing into the code box takes away its selection but leaves the formula, dMin and coefficients
// in force. The test then follows what a stratum pick and a code click do in that state.
void TestChoices::codeTypedOver()
{
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 8);
    w.typeInto("SelCode", QStringLiteral("GB"));
    QCOMPARE(w.box("SelCode")->selectedIndex(), -1);

    // Picking a stratum now changes no label or coefficient, only recomputes f.
    w.edit("f")->setText(QStringLiteral("stale"));
    // Entry 4 is kind 5, which under GB7-89 would give 148.0. The 208.0 below shows that kind 9's
    // ηd of 4.4 was kept and that the marker text was replaced by a new calculation.
    w.pickWithMouse("SelSubsoil", 4);
    QCOMPARE(w.label("altab")->text(), QStringLiteral("3.0"));
    QCOMPARE(w.label("altad")->text(), QStringLiteral("4.4"));
    QCOMPARE(w.params().etaB, 3.0);
    QCOMPARE(w.params().etaD, 4.4);
    QCOMPARE(w.result(), QStringLiteral("208.0"));
    QVERIFY(w.notices().texts.isEmpty());

    // A code handling with no code selected: the notice first, then the resets;
    // the formula and dMin stay. Only the program can raise it here, since a
    // user's pick always selects an entry.
    QString labelAtNotice;
    // Reads the label at the moment of the notice. Finding 4.4 there and 1.0 afterwards proves
    // that the notice comes before the reset.
    w.notices().onNotice = [&] { labelAtNotice = w.label("altad")->text(); };
    // Emitting the signal runs the connected handler before the next line, so the checks need no
    // waiting.
    Q_EMIT w.box("SelCode")->click();
    QCOMPARE(w.notices().texts, QStringList{kChooseCode});
    QCOMPARE(w.notices().titles, QStringList{QStringLiteral("提示")});
    QCOMPARE(labelAtNotice, QStringLiteral("4.4"));
    QCOMPARE(w.label("CurrFomul")->text(), kFormula05);
    QCOMPARE(w.params().dMin, 0.5);
    QCOMPARE(w.label("altab")->text(), QStringLiteral("0.0"));
    QCOMPARE(w.label("altad")->text(), QStringLiteral("1.0"));
    QCOMPARE(w.params().etaD, 1.0);
    QCOMPARE(w.box("SelSubsoil")->text(), kPrompt);
    QCOMPARE(w.box("SelCode")->text(), QStringLiteral("GB"));
    // The reset ηd is used at once: 120 + 20·1.0·(1.5 − 0.5) = 140.
    QCOMPARE(w.result(), QStringLiteral("140.0"));
}

// A stratum click with no entry selected gives a notice as the code box does, but resets nothing:
// the last coefficients stay and f is calculated again from them.
void TestChoices::stratumTypedOver()
{
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 5);
    QCOMPARE(w.label("altad")->text(), QStringLiteral("1.6"));
    w.typeInto("SelSubsoil", QStringLiteral("粘土"));
    QCOMPARE(w.box("SelSubsoil")->selectedIndex(), -1);
    QVERIFY(w.notices().texts.isEmpty());

    w.edit("f")->setText(QStringLiteral("stale"));
    Q_EMIT w.box("SelSubsoil")->click();
    QCOMPARE(w.notices().texts, QStringList{kChooseStratum});
    QCOMPARE(w.notices().titles, QStringList{QStringLiteral("提示")});
    QCOMPARE(w.label("altab")->text(), QStringLiteral("0.3"));
    QCOMPARE(w.label("altad")->text(), QStringLiteral("1.6"));
    QCOMPARE(w.params().etaB, 0.3);
    QCOMPARE(w.params().etaD, 1.6);
    // Kind 6's ηd of 1.6 is still in use: 120 + 20·1.6 = 152, and its ηb of 0.3 adds nothing at
    // the held width of 3.
    QCOMPARE(w.result(), QStringLiteral("152.0"));
}

void TestChoices::typingIntoTheChoiceBoxesRunsNothing()
{
    WindowDriver w;
    // A marker that any recalculation would overwrite.
    w.edit("f")->setText(QStringLiteral("untouched"));
    w.typeInto("SelCode", QStringLiteral("《沈阳城区地基规范》DB21-907-96"));
    QTest::keyClick(w.box("SelCode"), Qt::Key_Return);
    w.typeInto("SelSubsoil", QStringLiteral("中砂、粗砂、砾砂和碎石土"));
    QTest::keyClick(w.box("SelSubsoil"), Qt::Key_Return);
    // The click on another control covers leaving the box as well as typing and Return. A code
    // taken from the typed text would have set dMin to 1.5.
    w.clickInto("return");
    QCOMPARE(w.result(), QStringLiteral("untouched"));
    QCOMPARE(w.params().dMin, 0.5);
    QCOMPARE(w.params().etaD, 1.0);
    QCOMPARE(w.box("SelCode")->selectedIndex(), -1);
    QCOMPARE(w.box("SelSubsoil")->selectedIndex(), -1);
    QVERIFY(w.notices().texts.isEmpty());
}

void TestChoices::render()
{
    // Picking a stratum repaints the coefficients, the result and the box,
    // and nothing else of the window.
    WindowDriver w;
    // Taken before the pick, since the regions of this image are the reference for both loops
    // below.
    const QImage before = w.window().grab().toImage();
    w.pickWithMouse("SelSubsoil", 8);
    QCOMPARE(w.label("altab")->text(), QStringLiteral("3.0"));
    QCOMPARE(w.label("altad")->text(), QStringLiteral("4.4"));
    QCOMPARE(w.result(), QStringLiteral("208.0"));
    const QImage after = w.window().grab().toImage();
    // Cuts one control out of an image of the whole window. mapTo gives its place in window
    // coordinates, so controls nested in a frame are found too, and both images are cut at the
    // same rectangle.
    const auto region = [&w](const QImage& image, const char* name) {
        QWidget* control = w.control(name);
        return image.copy(QRect(control->mapTo(&w.window(), QPoint()), control->size()));
    };
    // The name passed as the message tells which control failed.
    for (const char* changed : {"altab", "altad", "f", "SelSubsoil"})
        QVERIFY2(region(before, changed) != region(after, changed), changed);
    // The formula label is among these because a stratum pick leaves the code alone, and the fk
    // box because the pick changes no input.
    for (const char* kept : {"Picture1", "standard", "CurrFomul", "Label1_0", "Label1_1", "results", "fk", "unitr"})
        QVERIFY2(region(before, kept) == region(after, kept), kept);
    const QString path = testsupport::RenderToPng(&w.window(), QStringLiteral("window-kind9.png"));
    // An empty path counts as a failed rendering; otherwise the path is logged so that the picture
    // can be looked at.
    QVERIFY(!path.isEmpty());
    qInfo("rendered to %s", qPrintable(path));
}

SELVORIN_TEST_MAIN(TestChoices)
#include "tst_choices.moc"
