// Entering the width, the depth, fk, γ and γ0: what is accepted and stored,
// what is refused with which notice, and what a refusal keeps.
#include "support/driver.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QHash>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

using testsupport::WindowDriver;

namespace {

const QString kWidthNotice = QStringLiteral("基础宽应为数值且大于0！");
const QString kDepthNotice = QStringLiteral("基础埋深应为数值且大于最小埋深！");
const QString kUnitrNotice = QStringLiteral("IQ=20，需要补点智慧哟！");
const QString kUnitr0Notice = QStringLiteral("要求一个>10的数！");

// Kind 9 under the chosen code, so that both the width and the depth count.
void ChooseKind9(WindowDriver& w, int code)
{
    w.box("SelCode")->setSelectedIndex(code - 1);
    w.box("SelSubsoil")->setSelectedIndex(8);
}

void Leave(WindowDriver& w, const QString& how)
{
    if (how == QLatin1String("Tab"))
        testsupport::PressTab();
    else
        QTest::mouseClick(w.control("exit"), Qt::LeftButton);
}

// What reaches the controls of the window other than the one that holds the
// focus: the focus, the end of a click (a release, a double click, a context
// menu), a drop. Past a refusal, nothing does, not even for a moment.
class Arrivals : public QObject
{
public:
    Arrivals(QWidget* window, QWidget* holder)
    {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (control != holder && !holder->isAncestorOf(control) && control->window() == window)
                control->installEventFilter(this);
        }
    }

    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        static const QHash<QEvent::Type, QString> kinds = {
            {QEvent::FocusIn, QStringLiteral("focus-in")},
            {QEvent::MouseButtonRelease, QStringLiteral("release")},
            {QEvent::MouseButtonDblClick, QStringLiteral("double click")},
            {QEvent::ContextMenu, QStringLiteral("context menu")},
            {QEvent::Drop, QStringLiteral("drop")}};
        if (kinds.contains(event->type())) {
            QObject* control = watched;
            while (control->objectName().isEmpty() && control->parent() != nullptr)
                control = control->parent();
            seen << control->objectName() + QLatin1Char(' ') + kinds.value(event->type());
        }
        return false;
    }
};

// A key as the window system delivers it: to the open popup, if any, which
// holds the keyboard, or else to the active window.
void KeyToTheActiveWindow(Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
        target = QApplication::activeWindow();
    QVERIFY(target != nullptr && target->windowHandle() != nullptr);
    QTest::keyClick(target->windowHandle(), key);
}

const char* const kChoiceBoxes[] = {"SelCode", "SelSubsoil", "fk", "dwidth", "depth"};

} // namespace

class TestEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void refusedTowardsEveryControl();
    void everyPathValidates_data();
    void everyPathValidates();
    void realNoticeGivesTheFocusBack();
    void assistiveTechnologyEditsAreEntries_data();
    void assistiveTechnologyEditsAreEntries();
    void pasteWithoutALengthLimit();
    void textTooLongForANumberIsRefusedWhole_data();
    void textTooLongForANumberIsRefusedWhole();
    void limitCountsCharacters_data();
    void limitCountsCharacters();
    void refusedDragLeavesItsSource_data();
    void refusedDragLeavesItsSource();
    void inputMethodJudgedByWhatItLeaves_data();
    void inputMethodJudgedByWhatItLeaves();

    void widthFromTheList_data();
    void widthFromTheList();
    void depthFromTheListUnderDB();
    void depthBelowDMinAfterACodeChange();
    void fkFollowsEveryKeystroke();
    void fkFromTheList();
    void fkFromAnInputMethod();
    void largeResultShowsFromItsStart();
    void refusedEntryBlocksTheButtonsNotTheCloseBox();
    void overflowShowsAndRecovers();
    void userLocales_data();
    void userLocales();
    void bothReadingsObeyTheRule_data();
    void bothReadingsObeyTheRule();
    void leadingNumberBeyondTheRangeUnderACommaLocale();
    void completeSession();
};

void TestEntry::accepted_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored"); // after the recalculation, which holds the width
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("f");

    // With kind 9 chosen and the start-up values: under GB7-89
    // f = 120 + 3·γ·(b − 3) + 4.4·γ0·(d − 0.5), under DB21-907-96
    // f = 120 + 3·γ·(b − 3) + 4.0·γ0·(d − 1.5), worked out by hand.
    struct Row
    {
        const char* tag;
        const char* box;
        int code;
        const char* text;
        double stored;
        const char* f;
    };
    const Row rows[] = {
        {"width between", "dwidth", 1, "4.5", 4.5, "289.0"},
        {"width 3", "dwidth", 1, "3", 3.0, "208.0"},
        {"width 6", "dwidth", 1, "6.0", 6.0, "370.0"},
        {"width zero held to 3", "dwidth", 1, "0", 3.0, "208.0"},
        {"width negative held to 3", "dwidth", 1, "-2", 3.0, "208.0"},
        {"width 2.999 held to 3", "dwidth", 1, "2.999", 3.0, "208.0"},
        {"width 6.001 held to 6", "dwidth", 1, "6.001", 6.0, "370.0"},
        {"width 8 held to 6", "dwidth", 1, "8.0", 6.0, "370.0"},
        {"width with blanks around", "dwidth", 1, "  5.0 ", 5.0, "316.0"},
        {"width with exponent", "dwidth", 1, "4.5e0", 4.5, "289.0"},
        {"depth equal to dMin under GB7-89", "depth", 1, "0.5", 0.5, "120.0"},
        {"depth equal to dMin under DB21-907-96", "depth", 2, "1.5", 1.5, "120.0"},
        {"depth above dMin", "depth", 1, "2.0", 2.0, "252.0"},
        {"depth with blanks around", "depth", 2, " 3.5 ", 3.5, "280.0"},
        {"depth with exponent", "depth", 1, "1e1", 10.0, "956.0"},
        {"gamma zero", "unitr", 1, "0", 0.0, "208.0"},
        {"gamma decimal", "unitr", 1, "18.5", 18.5, "208.0"},
        {"gamma with blanks around", "unitr", 1, " 19 ", 19.0, "208.0"},
        {"gamma with exponent", "unitr", 1, "2.5e1", 25.0, "208.0"},
        {"gamma0 exactly 10", "unitr0", 1, "10", 10.0, "164.0"},
        {"gamma0 above 10", "unitr0", 1, "10.5", 10.5, "166.2"},
        {"gamma0 with blanks around", "unitr0", 2, " 20 ", 20.0, "120.0"},
        // Typed with a Chinese input method.
        {"width full-width", "dwidth", 1, "４．５", 4.5, "289.0"},
        {"depth full-width", "depth", 2, "２", 2.0, "160.0"},
        {"gamma full-width", "unitr", 1, "１９", 19.0, "208.0"},
        {"gamma ideographic full stop", "unitr", 1, "19。5", 19.5, "208.0"},
        {"gamma0 full-width", "unitr0", 1, "２５", 25.0, "230.0"},
        {"gamma0 full-width, the bound itself", "unitr0", 1, "１０", 10.0, "164.0"},
    };
    for (const Row& r : rows) {
        for (const char* leave : {"Tab", "mouse on exit"}) {
            QTest::addRow("%s, %s", r.tag, leave) << QString::fromLatin1(r.box) << r.code << QString::fromUtf8(r.text)
                                                  << r.stored << QString::fromLatin1(leave) << QString::fromLatin1(r.f);
        }
    }
}

void TestEntry::accepted()
{
    QFETCH(QString, box);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(QString, leave);
    QFETCH(QString, f);
    WindowDriver w;
    ChooseKind9(w, code);

    w.typeInto(box.toLatin1().constData(), text);
    Leave(w, leave);

    QVERIFY(w.notices().texts.isEmpty());
    QCOMPARE(testsupport::Field(w.params(), box), stored);
    QVERIFY(w.focusName() != box);
    QCOMPARE(w.result(), f);
    QCOMPARE(testsupport::TextOf(w.control(box.toLatin1().constData())), text); // the box keeps what was typed
    if (leave != QLatin1String("Tab"))
        QVERIFY(!w.window().isVisible()); // the press went through: exit unloaded the window
}

void TestEntry::refused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("leave");

    struct Row
    {
        const char* tag;
        const char* box;
        int code;
        const char* text;
    };
    const Row rows[] = {
        {"width empty", "dwidth", 1, ""},
        {"width blanks", "dwidth", 1, "   "},
        {"width letters", "dwidth", 1, "abc"},
        {"width comma in the C locale", "dwidth", 1, "4,5"},
        {"width full-width comma", "dwidth", 1, "４，５"},
        {"width Chinese", "dwidth", 1, "四米"},
        {"width inf", "dwidth", 1, "inf"},
        {"width huge exponent", "dwidth", 1, "1e999"},
        {"depth empty", "depth", 1, ""},
        {"depth letters", "depth", 1, "deep"},
        {"depth below dMin under GB7-89", "depth", 1, "0.49"},
        {"depth below dMin under DB21-907-96", "depth", 2, "1.4"},
        {"depth negative", "depth", 1, "-1"},
        {"depth huge exponent", "depth", 1, "1e999"},
        {"gamma negative", "unitr", 1, "-0.1"},
        {"gamma empty", "unitr", 1, ""},
        {"gamma letters", "unitr", 1, "abc"},
        {"gamma number then letters", "unitr", 1, "12abc"},
        {"gamma huge exponent", "unitr", 1, "1e999"},
        {"gamma huge negative exponent", "unitr", 1, "-1e999"},
        {"gamma full-width minus", "unitr", 1, "－５"},
        {"gamma minus sign", "unitr", 1, "−5"},
        {"gamma small minus", "unitr", 1, "﹣5"},
        {"gamma0 minus sign", "unitr0", 1, "−20"},
        {"gamma full-width, then letters", "unitr", 1, "１９ｋＮ"},
        {"gamma0 9.99", "unitr0", 1, "9.99"},
        {"gamma0 zero", "unitr0", 1, "0"},
        {"gamma0 empty", "unitr0", 1, ""},
        {"gamma0 letters", "unitr0", 1, "twenty"},
        {"gamma0 number then letters", "unitr0", 1, "15x"},
        {"gamma0 huge exponent", "unitr0", 1, "1e999"},
        {"gamma0 full-width below 10", "unitr0", 1, "９．９"},
        // A number with grouping reads as a thousand, but the bound is tested
        // on its leading number, 1.
        {"gamma0 with grouping leads with 1", "unitr0", 1, "1,000"},
        {"gamma with grouping, negative lead", "unitr", 1, "-1,000"},
    };
    const auto noticeOf = [](const char* box) {
        const QString b = QString::fromLatin1(box);
        if (b == QLatin1String("dwidth"))
            return kWidthNotice;
        if (b == QLatin1String("depth"))
            return kDepthNotice;
        return b == QLatin1String("unitr") ? kUnitrNotice : kUnitr0Notice;
    };
    for (const Row& r : rows) {
        for (const char* leave : {"Tab", "mouse on exit"}) {
            QTest::addRow("%s, %s", r.tag, leave) << QString::fromLatin1(r.box) << r.code << QString::fromUtf8(r.text)
                                                  << noticeOf(r.box) << QString::fromLatin1(leave);
        }
    }
}

void TestEntry::refused()
{
    QFETCH(QString, box);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, notice);
    QFETCH(QString, leave);
    WindowDriver w;
    ChooseKind9(w, code);
    const QByteArray name = box.toLatin1();
    w.typeInto(name.constData(), text);
    w.edit("f")->setText(QStringLiteral("stale"));

    Leave(w, leave);

    QCOMPARE(w.notices().texts, QStringList{notice});
    QCOMPARE(w.notices().titles, QStringList{QStringLiteral("提示")});
    QCOMPARE(w.focusName(), box);
    QVERIFY(w.window().isVisible()); // exit did not click
    // The field keeps its start-up value: b 2.0 held to 3 by the first
    // calculation, d 1.5, γ 18, γ0 20.
    const QHash<QString, double> startup = {{"dwidth", 3.0}, {"depth", 1.5}, {"unitr", 18.0}, {"unitr0", 20.0}};
    QCOMPARE(testsupport::Field(w.params(), box), startup.value(box));
    QCOMPARE(testsupport::TextOf(w.control(name.constData())), text);
    // The width and depth boxes recalculate on refusal too, from the unchanged
    // values (kind 9: 208.0 under GB7-89, 120.0 under DB21-907-96); γ and γ0
    // do not.
    const bool recalculates = box == QLatin1String("dwidth") || box == QLatin1String("depth");
    const QString unchanged = code == 1 ? QStringLiteral("208.0") : QStringLiteral("120.0");
    QCOMPARE(w.result(), recalculates ? unchanged : QStringLiteral("stale"));

    // Leaving again refuses again.
    testsupport::PressTab();
    QCOMPARE(w.notices().texts.size(), 2);
    QCOMPARE(w.focusName(), box);
}

void TestEntry::refusedTowardsEveryControl()
{
    WindowDriver w;
    w.typeInto("dwidth", QStringLiteral("wide"));
    int expectedNotices = 0;
    for (const char* target :
         {"return", "exit", "Picture1", "f", "Company", "SelCode", "SelSubsoil", "depth", "fk", "unitr", "unitr0"}) {
        w.clickInto(target);
        ++expectedNotices;
        QCOMPARE(w.notices().texts.size(), expectedNotices);
        QVERIFY2(w.focusName() == QLatin1String("dwidth"), target);
    }
    testsupport::PressTab(true);
    QCOMPARE(w.notices().texts.size(), expectedNotices + 1);
    QVERIFY(w.window().isVisible());
    // Clicks on labels and the frame move no focus and raise nothing.
    for (const char* target : {"standard", "CurrFomul", "factors", "Label1_4", "altab", "results"})
        QTest::mouseClick(w.control(target), Qt::LeftButton);
    QCOMPARE(w.notices().texts.size(), expectedNotices + 1);
}

void TestEntry::everyPathValidates_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("gamma");
    // Ways out of the γ box, each delivered as it arrives; the wheel and the
    // drag move nothing by themselves.
    // Ways to act on another control without leaving the box first: an
    // assistive technology's press or edit, a context menu.
    for (const char* path : {"Tab",
                             "Tab posted by a screen reader",
                             "Shift+Tab posted by a screen reader",
                             "click on exit",
                             "click on exit, window inactive",
                             "wheel over SelCode, window inactive, then click on exit",
                             "wheel over SelSubsoil, then Tab",
                             "drop 30 into unitr0",
                             "drop 30 into unitr0, window inactive",
                             "drop 30 into fk",
                             "focus request of an assistive technology on unitr0",
                             "press on exit by an assistive technology",
                             "press on return by an assistive technology",
                             "text of unitr0 set by an assistive technology",
                             "text of depth set by an assistive technology",
                             "text of fk set by an assistive technology",
                             "text inserted into fk by an assistive technology",
                             "characters 1 to 2 of fk replaced by an assistive technology",
                             "characters 1 to 2 of fk deleted by an assistive technology",
                             "caret moved in fk by an assistive technology",
                             "characters 1 to 2 of fk selected by an assistive technology",
                             "text of SelCode set by an assistive technology, then a stratum picked",
                             "paste into unitr0 from its menu",
                             "paste into fk from its menu",
                             "paste into SelSubsoil from its menu",
                             "middle click on unitr0, the primary selection holding 30",
                             "double click on unitr0",
                             "list of SelCode open, then γ set by an assistive technology, Down, Return and Tab",
                             "menu of fk open, then γ set by an assistive technology, its paste and Tab"}) {
        QTest::addRow("%s, refused", path) << QString::fromUtf8(path) << "-5";
        QTest::addRow("%s, accepted", path) << QString::fromUtf8(path) << "25";
    }
    // Every action an assistive technology is offered on each choice box.
    for (const char* box : kChoiceBoxes) {
        for (const QString& action :
             {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction(),
              QAccessibleActionInterface::setFocusAction()}) {
            const QString path = QStringLiteral("action %1 on %2 by an assistive technology").arg(action, box);
            QTest::addRow("%s, refused", qPrintable(path)) << path << "-5";
            QTest::addRow("%s, accepted", qPrintable(path)) << path << "25";
        }
    }
}

void TestEntry::everyPathValidates()
{
    QFETCH(QString, path);
    QFETCH(QString, gamma);
    const bool refused = gamma.startsWith(QLatin1Char('-'));
    WindowDriver w;
    auto* exitButton = qobject_cast<QAbstractButton*>(w.control("exit"));
    auto* returnButton = qobject_cast<QAbstractButton*>(w.control("return"));
    QLineEdit* fkText = w.box("fk")->lineEdit();
    const int fkCaret = fkText->cursorPosition();
    QSignalSpy exits(exitButton, &QAbstractButton::clicked);
    QSignalSpy returns(returnButton, &QAbstractButton::clicked);
    if (path.startsWith(QLatin1String("middle click")) && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("the platform has no primary selection (the X11 run of this test has one)");
    if (path.startsWith(QLatin1String("list of")) || path.startsWith(QLatin1String("menu of"))) {
        // A popup of another control is open when an assistive technology
        // puts the entry into γ, which takes the focus.
        if (path.startsWith(QLatin1String("list of"))) {
            QTest::mouseClick(w.box("SelCode"), Qt::LeftButton, Qt::NoModifier,
                              QPoint(w.box("SelCode")->width() - 6, w.box("SelCode")->height() / 2));
            QTRY_VERIFY(w.box("SelCode")->view()->isVisible());
        } else {
            QLineEdit* fkText = w.box("fk")->lineEdit();
            QTest::mouseClick(w.window().windowHandle(), Qt::RightButton, Qt::NoModifier,
                              fkText->mapTo(&w.window(), fkText->rect().center()));
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        }
        testsupport::SetTextAsAssistiveTechnology(w.control("unitr"), gamma);
        QCOMPARE(w.focusName(), QStringLiteral("unitr"));
        testsupport::ActivateAfterPopup(&w.window());
    } else {
        w.typeInto("unitr", gamma);
    }
    Arrivals arrivals(&w.window(), w.control("unitr"));
    std::unique_ptr<testsupport::OtherWindow> other;
    if (path.contains(QLatin1String("window inactive"))) {
        other = std::make_unique<testsupport::OtherWindow>();
        QVERIFY(!w.window().isActiveWindow());
    }

    if (path.startsWith(QLatin1String("wheel over"))) {
        const char* box = path.contains(QLatin1String("SelCode")) ? "SelCode" : "SelSubsoil";
        testsupport::TurnWheel(w.control(box), -120);
        QCOMPARE(w.box(box)->selectedIndex(), 0);
        QVERIFY(w.notices().texts.isEmpty());
    }
    if (path == QLatin1String("Tab") || path.endsWith(QLatin1String("then Tab"))) {
        testsupport::PressTab();
    } else if (path == QLatin1String("Tab posted by a screen reader")) {
        testsupport::PostKey(&w.window(), Qt::Key_Tab);
    } else if (path == QLatin1String("Shift+Tab posted by a screen reader")) {
        testsupport::PostKey(&w.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (path.contains(QLatin1String("click on exit"))) {
        QTest::mouseClick(w.control("exit"), Qt::LeftButton);
    } else if (path.startsWith(QLatin1String("drop 30 into unitr0"))) {
        testsupport::DropText(w.control("unitr0"), QStringLiteral("30"));
    } else if (path == QLatin1String("drop 30 into fk")) {
        testsupport::DropText(w.box("fk")->lineEdit(), QStringLiteral("30"));
    } else if (path.startsWith(QLatin1String("focus request"))) {
        testsupport::RequestFocusAsAssistiveTechnology(w.control("unitr0"));
    } else if (path.startsWith(QLatin1String("press on exit"))) {
        testsupport::PressAsAssistiveTechnology(exitButton);
    } else if (path.startsWith(QLatin1String("press on return"))) {
        // return ends the event loop at once; a refusal ends it here, when
        // the notice shows.
        w.notices().onNotice = [] { QCoreApplication::exit(7); };
        QTimer::singleShot(0, returnButton, [returnButton] { testsupport::PressAsAssistiveTechnology(returnButton); });
        QCOMPARE(QApplication::exec(), refused ? 7 : 0);
    } else if (path == QLatin1String("text of unitr0 set by an assistive technology")) {
        testsupport::SetTextAsAssistiveTechnology(w.control("unitr0"), QStringLiteral("5"));
    } else if (path == QLatin1String("text of depth set by an assistive technology")) {
        testsupport::SetTextAsAssistiveTechnology(w.control("depth"), QStringLiteral("3.5"));
    } else if (path == QLatin1String("text of fk set by an assistive technology")) {
        testsupport::SetTextAsAssistiveTechnology(w.control("fk"), QStringLiteral("500"));
    } else if (path == QLatin1String("text inserted into fk by an assistive technology")) {
        testsupport::InsertTextAsAssistiveTechnology(w.control("fk"), 3, QStringLiteral("0"));
    } else if (path.startsWith(QLatin1String("characters 1 to 2 of fk replaced"))) {
        testsupport::ReplaceTextAsAssistiveTechnology(w.control("fk"), 1, 2, QStringLiteral("5"));
    } else if (path.startsWith(QLatin1String("characters 1 to 2 of fk deleted"))) {
        testsupport::DeleteTextAsAssistiveTechnology(w.control("fk"), 1, 2);
    } else if (path.startsWith(QLatin1String("caret moved in fk"))) {
        testsupport::MoveCaretAsAssistiveTechnology(w.control("fk"), 1);
    } else if (path.startsWith(QLatin1String("characters 1 to 2 of fk selected"))) {
        testsupport::SelectAsAssistiveTechnology(w.control("fk"), 1, 2);
    } else if (path.startsWith(QLatin1String("text of SelCode"))) {
        testsupport::SetTextAsAssistiveTechnology(w.control("SelCode"),
                                                  QStringLiteral("《沈阳城区地基规范》DB21-907-96"));
        if (!refused) // a pick would be refused too, with a second notice
            w.pickWithMouse("SelSubsoil", 8);
    } else if (path.startsWith(QLatin1String("paste into"))) {
        const bool intoFk = path.contains(QLatin1String("fk"));
        QGuiApplication::clipboard()->setText(intoFk ? QStringLiteral("9") : QStringLiteral("e-1"));
        const char* target = intoFk ? "fk" : path.contains(QLatin1String("SelSubsoil")) ? "SelSubsoil" : "unitr0";
        QCOMPARE(testsupport::PickFromContextMenu(w.control(target), QStringLiteral("粘贴")), !refused);
    } else if (path.startsWith(QLatin1String("middle click"))) {
        // On X11 the middle button's release pastes the primary selection.
        QGuiApplication::clipboard()->setText(QStringLiteral("30"), QClipboard::Selection);
        QLineEdit* target = w.edit("unitr0");
        QTest::mouseClick(w.window().windowHandle(), Qt::MiddleButton, Qt::NoModifier,
                          target->mapTo(&w.window(), target->rect().center()));
        QCOMPARE(target->text().contains(QLatin1String("30")), !refused);
    } else if (path == QLatin1String("double click on unitr0")) {
        QLineEdit* target = w.edit("unitr0");
        QTest::mouseDClick(w.window().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           target->mapTo(&w.window(), target->rect().center()));
        QCOMPARE(target->hasSelectedText(), !refused); // a double click selects a word
    } else if (path.startsWith(QLatin1String("list of"))) {
        // Keys go to the list if it is still open: they would pick the next code.
        KeyToTheActiveWindow(Qt::Key_Down);
        KeyToTheActiveWindow(Qt::Key_Return);
        QVERIFY(!w.box("SelCode")->view()->isVisible());
        testsupport::PressTab();
    } else if (path.startsWith(QLatin1String("menu of"))) {
        QGuiApplication::clipboard()->setText(QStringLiteral("9"));
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(QStringLiteral("粘贴")))
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            }
        }
        testsupport::ActivateAfterPopup(&w.window());
        testsupport::PressTab();
    } else if (path.startsWith(QLatin1String("action "))) {
        const QStringList words = path.split(QLatin1Char(' '));
        auto* box = qobject_cast<QComboBox*>(w.control(words.at(3).toLatin1().constData()));
        testsupport::ActAsAssistiveTechnology(box, words.at(1));
        const bool opens = words.at(1) != QAccessibleActionInterface::setFocusAction();
        QCOMPARE(box->view()->isVisible(), opens && !refused);
        if (!refused)
            QCOMPARE(w.focusName(), box->objectName());
        box->hidePopup();
        testsupport::ActivateAfterPopup(&w.window());
    }
    QCoreApplication::sendPostedEvents();

    QCOMPARE(w.edit("unitr")->text(), gamma);
    if (!other && w.window().isVisible())
        QVERIFY2(QApplication::activeWindow() == &w.window(), "the window lost its activation");
    // No button is left drawn pressed, and none was clicked past a refusal.
    QVERIFY(!exitButton->isDown());
    QVERIFY(!returnButton->isDown());
    if (refused) {
        // A drag past the refused entry is refused as it enters, and nothing
        // acts: the drop never comes, and with it no notice.
        QCOMPARE(w.notices().texts, path.startsWith(QLatin1String("drop")) ? QStringList() : QStringList{kUnitrNotice});
        QCOMPARE(w.window().focusWidget(), w.control("unitr"));
        QVERIFY2(arrivals.seen.isEmpty(), qPrintable(arrivals.seen.join(QStringLiteral(", "))));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(w.window().isVisible());
        QCOMPARE(exits.count() + returns.count(), 0);
        QCOMPARE(w.params().gamma, 18.0);
        QCOMPARE(w.edit("unitr0")->text(), QStringLiteral("20"));
        QCOMPARE(w.box("fk")->text(), QStringLiteral("120"));
        // Nothing acted in fk: neither its caret nor its selection moved.
        QCOMPARE(fkText->cursorPosition(), fkCaret);
        QVERIFY(!fkText->hasSelectedText());
        QCOMPARE(w.box("depth")->text(), QStringLiteral("1.5"));
        QCOMPARE(w.box("SelCode")->selectedIndex(), 0);
        QCOMPARE(w.box("SelSubsoil")->selectedIndex(), 0);
        QCOMPARE(w.result(), QStringLiteral("140.0"));
        return;
    }
    QVERIFY(w.notices().texts.isEmpty());
    QVERIFY(w.window().focusWidget() != w.control("unitr"));
    QCOMPARE(w.params().gamma, 25.0);
    QCOMPARE(exits.count(), path.contains(QLatin1String("on exit")) ? 1 : 0);
    QCOMPARE(returns.count(), path.contains(QLatin1String("on return")) ? 1 : 0);
    QCOMPARE(w.window().isVisible(), !path.contains(QLatin1String("on exit")));
    // What acted on a box is an entry into it, as typing is: fk follows it
    // at once; the other boxes wait to be left.
    if (path == QLatin1String("drop 30 into fk"))
        QCOMPARE(w.result(), QStringLiteral("%1.0").arg(w.box("fk")->text().toInt() + 20));
    if (path == QLatin1String("text of fk set by an assistive technology"))
        QCOMPARE(w.result(), QStringLiteral("520.0"));
    if (path == QLatin1String("text inserted into fk by an assistive technology"))
        QCOMPARE(w.result(), QStringLiteral("1220.0"));
    if (path.startsWith(QLatin1String("characters 1 to 2 of fk replaced"))) {
        QCOMPARE(w.box("fk")->text(), QStringLiteral("150"));
        QCOMPARE(w.result(), QStringLiteral("170.0"));
    }
    if (path.startsWith(QLatin1String("characters 1 to 2 of fk deleted"))) {
        QCOMPARE(w.box("fk")->text(), QStringLiteral("10"));
        QCOMPARE(w.result(), QStringLiteral("30.0"));
    }
    if (path.startsWith(QLatin1String("caret moved in fk"))) {
        QCOMPARE(w.focusName(), QStringLiteral("fk"));
        QCOMPARE(fkText->cursorPosition(), 1);
    }
    if (path.startsWith(QLatin1String("characters 1 to 2 of fk selected"))) {
        QCOMPARE(w.focusName(), QStringLiteral("fk"));
        QCOMPARE(fkText->selectedText(), QStringLiteral("2"));
    }
    if (path == QLatin1String("paste into fk from its menu")) {
        QCOMPARE(w.box("fk")->text(), QStringLiteral("1209"));
        QCOMPARE(w.result(), QStringLiteral("1229.0"));
    }
    if (path == QLatin1String("paste into unitr0 from its menu"))
        QCOMPARE(w.edit("unitr0")->text(), QStringLiteral("20e-1"));
    if (path == QLatin1String("text of unitr0 set by an assistive technology"))
        QCOMPARE(w.edit("unitr0")->text(), QStringLiteral("5"));
    if (path == QLatin1String("text of depth set by an assistive technology")) {
        QCOMPARE(w.box("depth")->text(), QStringLiteral("3.5"));
        QCOMPARE(w.result(), QStringLiteral("140.0"));
    }
    if (path.startsWith(QLatin1String("text of SelCode"))) {
        // The text put into the code box selects no code: the stratum pick
        // looks nothing up.
        QCOMPARE(w.box("SelCode")->selectedIndex(), -1);
        QCOMPARE(w.label("altab")->text(), QStringLiteral("0.0"));
        QCOMPARE(w.label("altad")->text(), QStringLiteral("1.0"));
        QVERIFY(w.notices().texts.isEmpty());
    } else {
        QCOMPARE(w.box("SelCode")->selectedIndex(), 0);
    }
}

void TestEntry::realNoticeGivesTheFocusBack()
{
    WindowDriver w;
    platform::SetNoticePresenter(nullptr); // the real message box, this time
    w.typeInto("unitr", QStringLiteral("-5"));
    testsupport::RealNoticeAnswer answer;
    testsupport::PressTab();
    QCOMPARE(answer.title, QStringLiteral("提示"));
    QCOMPARE(answer.text, kUnitrNotice);
    QTRY_COMPARE(w.focusName(), QStringLiteral("unitr"));
    QTRY_COMPARE(QApplication::activeWindow(), &w.window());
    QCOMPARE(w.params().gamma, 18.0);
    // Typing goes on in the box.
    testsupport::Retype(w.control("unitr"), QStringLiteral("17"));
    testsupport::PressTab();
    QCOMPARE(w.focusName(), QStringLiteral("unitr0"));
    QCOMPARE(w.params().gamma, 17.0);
    platform::SetNoticePresenter(&w.notices());
}

void TestEntry::assistiveTechnologyEditsAreEntries_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("insert"); // typed in at the end rather than set whole
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("f");
    // From start-up, with the focus on return. An edit moves the focus into
    // its box, and the box is checked when it is left, as after typing.
    QTest::newRow("fk set, f follows at once") << "fk"
                                               << "500" << false << ""
                                               << ""
                                               << "520.0";
    QTest::newRow("fk typed in, f follows at once") << "fk"
                                                    << "0" << true << ""
                                                    << ""
                                                    << "1220.0";
    QTest::newRow("depth set, then Tab") << "depth"
                                         << "3.5" << false << "Tab"
                                         << ""
                                         << "180.0";
    QTest::newRow("width set, then Tab") << "dwidth"
                                         << "8" << false << "Tab"
                                         << ""
                                         << "140.0";
    QTest::newRow("γ set negative, then exit pressed by the assistive technology")
        << "unitr"
        << "-5" << false << "press exit" << QString(kUnitrNotice) << "140.0";
    QTest::newRow("γ0 set below 10, then exit pressed by the assistive technology")
        << "unitr0"
        << "5" << false << "press exit" << QString(kUnitr0Notice) << "140.0";
    QTest::newRow("γ0 set to 30, then Tab") << "unitr0"
                                            << "30" << false << "Tab"
                                            << ""
                                            << "150.0";
    QTest::newRow("depth set below dMin, then Tab") << "depth"
                                                    << "0.4" << false << "Tab" << QString(kDepthNotice) << "140.0";
}

void TestEntry::assistiveTechnologyEditsAreEntries()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, insert);
    QFETCH(QString, then);
    QFETCH(QString, notice);
    QFETCH(QString, f);
    WindowDriver w;
    QCOMPARE(w.focusName(), QStringLiteral("return"));
    QWidget* control = w.control(box.toLatin1().constData());
    const QString before = testsupport::TextOf(control);
    if (insert)
        testsupport::InsertTextAsAssistiveTechnology(control, static_cast<int>(before.size()), text);
    else
        testsupport::SetTextAsAssistiveTechnology(control, text);
    QCOMPARE(testsupport::TextOf(control), insert ? before + text : text);
    QCOMPARE(w.focusName(), box);
    if (then == QLatin1String("Tab"))
        testsupport::PressTab();
    else if (then == QLatin1String("press exit"))
        testsupport::PressAsAssistiveTechnology(w.control("exit"));
    QCOMPARE(w.notices().texts, notice.isEmpty() ? QStringList() : QStringList{notice});
    if (!then.isEmpty())
        QCOMPARE(w.focusName() == box, !notice.isEmpty()); // a refused entry keeps the focus
    QVERIFY(w.window().isVisible());
    QCOMPARE(w.result(), f);
}

void TestEntry::pasteWithoutALengthLimit()
{
    // 10, written with 40,000 digits: longer than Qt's default limit of
    // 32,767 characters.
    const QString text = QStringLiteral("1") + QString(39999, QLatin1Char('0')) + QStringLiteral("e-39998");
    WindowDriver w;
    w.clickInto("unitr0");
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w.control("unitr0"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.control("unitr0"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit("unitr0")->text().size(), text.size());
    testsupport::PressTab();
    QVERIFY(w.notices().texts.isEmpty());
    QCOMPARE(w.params().gamma0, 10.0);
    w.clickInto("fk");
    QTest::keyClick(w.control("fk"), Qt::Key_End);
    QTest::keyClick(w.control("fk"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.box("fk")->text().size(), 3 + text.size());
}

void TestEntry::textTooLongForANumberIsRefusedWhole_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("length"); // of the text put in, besides what the box holds
    QTest::addColumn<bool>("refused");
    QTest::newRow("fk: pasted with Ctrl+V") << "fk"
                                            << "paste" << 200000 << true;
    QTest::newRow("fk: pasted, a character too many") << "fk"
                                                      << "paste" << platform::kLongestEntry - 2 << true;
    QTest::newRow("fk: pasted, as long as a box takes") << "fk"
                                                        << "paste" << platform::kLongestEntry - 3 << false;
    QTest::newRow("unitr: dropped") << "unitr"
                                    << "drop" << 150000 << true;
    QTest::newRow("fk: committed by an input method") << "fk"
                                                      << "input method" << 120000 << true;
    QTest::newRow("SelSubsoil: committed by an input method") << "SelSubsoil"
                                                              << "input method" << 120000 << true;
    QTest::newRow("unitr0: inserted by an assistive technology") << "unitr0"
                                                                 << "assistive" << 1000000 << true;
    QTest::newRow("fk: a range replaced by an assistive technology") << "fk"
                                                                     << "assistive range" << 100000 << true;
    QTest::newRow("f: pasted") << "f"
                               << "paste" << 200000 << true;
    QTest::newRow("SelSubsoil: pasted with Shift+Insert") << "SelSubsoil"
                                                          << "Shift+Insert" << 200000 << true;
    QTest::newRow("fk: pasted from its context menu") << "fk"
                                                      << "menu" << 200000 << true;
    QTest::newRow("unitr: pasted from its context menu") << "unitr"
                                                         << "menu" << 200000 << true;
    QTest::newRow("f: pasted from its context menu") << "f"
                                                     << "menu" << 200000 << true;
    QTest::newRow("unitr0: middle click, the primary selection holding it") << "unitr0"
                                                                            << "middle click" << 200000 << true;
}

void TestEntry::textTooLongForANumberIsRefusedWhole()
{
    QFETCH(QString, box);
    QFETCH(QString, how);
    QFETCH(int, length);
    QFETCH(bool, refused);
    WindowDriver w;
    const QByteArray name = box.toLatin1();
    QWidget* control = w.control(name.constData());
    QLineEdit* edit = qobject_cast<QComboBox*>(control) ? qobject_cast<QComboBox*>(control)->lineEdit()
                                                        : qobject_cast<QLineEdit*>(control);
    if (how == QLatin1String("middle click") && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("the platform has no primary selection (the X11 run of this test has one)");
    const QString before = edit->text();
    const QString text(length, QLatin1Char('7'));
    // Qt's line edit reports a text it cut to its limit and took back: the
    // length is checked before Qt takes any of it in.
    QSignalSpy takenAndUndone(edit, &QLineEdit::inputRejected);
    if (how == QLatin1String("assistive")) {
        testsupport::InsertTextAsAssistiveTechnology(control, static_cast<int>(before.size()), text);
    } else if (how == QLatin1String("assistive range")) {
        testsupport::ReplaceTextAsAssistiveTechnology(control, 1, 2, text);
    } else if (how == QLatin1String("menu")) {
        QGuiApplication::clipboard()->setText(text);
        QVERIFY(testsupport::PickFromContextMenu(control, QStringLiteral("粘贴")));
    } else if (how == QLatin1String("middle click")) {
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(w.window().windowHandle(), Qt::MiddleButton, Qt::NoModifier,
                          edit->mapTo(&w.window(), edit->rect().center()));
    } else {
        w.clickInto(name.constData());
        QTest::keyClick(edit, Qt::Key_End);
        if (how == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (how == QLatin1String("Shift+Insert")) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
        } else if (how == QLatin1String("drop")) {
            testsupport::DropText(edit, text);
        } else {
            // To the focus object, as an input method sends it: a combo box
            // hands it to its text part itself.
            testsupport::CommitFromInputMethod(qobject_cast<QWidget*>(QGuiApplication::focusObject()), text);
        }
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(takenAndUndone.count(), 0);
    if (refused) {
        // Nothing is cut: the box keeps what it held. A drag is refused as
        // it enters, before any drop, which would have been told.
        QCOMPARE(w.notices().texts, how == QLatin1String("drop")
                                        ? QStringList()
                                        : QStringList{QStringLiteral("输入的内容超过十万个字符，未被接受！")});
        QCOMPARE(edit->text(), before);
        QCOMPARE(w.result(), QStringLiteral("140.0"));
        QCOMPARE(w.params().fk, 120.0);
    } else {
        QVERIFY(w.notices().texts.isEmpty());
        QCOMPARE(edit->text().size(), platform::kLongestEntry);
        // A number far beyond the range of a double is no number: fk counts as 0.
        QCOMPARE(w.result(), QStringLiteral("20.0"));
    }
}

void TestEntry::limitCountsCharacters_data()
{
    // Characters beyond the basic plane are one each, as the notice counts
    // them; a text holding U+0000 is refused whole, however it comes.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notice"); // empty: taken
    const QString emoji = QStringLiteral("🏗");
    const QString tooLong = QStringLiteral("输入的内容超过十万个字符，未被接受！");
    const QString nul = QStringLiteral("输入的内容中含有空字符（U+0000），未被接受！");
    QTest::newRow("100,000 emoji pasted") << "paste" << emoji.repeated(100000) << QString();
    QTest::newRow("100,001 emoji pasted") << "paste" << emoji.repeated(100001) << tooLong;
    QTest::newRow("50,001 emoji committed by an input method") << "input method" << emoji.repeated(50001) << QString();
    QTest::newRow("U+0000 pasted") << "paste" << QStringLiteral("12") + QChar(0) + QStringLiteral("5") << nul;
    QTest::newRow("U+0000 from the context menu")
        << "menu" << QStringLiteral("12") + QChar(0) + QStringLiteral("5") << nul;
    QTest::newRow("U+0000 committed by an input method") << "input method" << QStringLiteral("12") + QChar(0) << nul;
    QTest::newRow("U+0000 set by an assistive technology") << "assistive" << QChar(0) + QStringLiteral("125") << nul;
}

void TestEntry::limitCountsCharacters()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, notice);
    WindowDriver w;
    QLineEdit* edit = w.box("fk")->lineEdit();
    w.clickInto("fk");
    // Over the box's text; an input method's composing takes the place of a
    // selection at once, so it comes after the text, at the caret.
    QTest::keyClick(edit, how == QLatin1String("input method") ? Qt::Key_End : Qt::Key_A,
                    how == QLatin1String("input method") ? Qt::NoModifier : Qt::ControlModifier);
    const QString kept = how == QLatin1String("input method") ? QStringLiteral("120") : QString();
    if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("menu")) {
        QGuiApplication::clipboard()->setText(text);
        QVERIFY(testsupport::PickFromContextMenu(w.control("fk"), QStringLiteral("粘贴")));
    } else if (how == QLatin1String("input method")) {
        testsupport::CommitFromInputMethod(qobject_cast<QWidget*>(QGuiApplication::focusObject()), text);
    } else {
        testsupport::SetTextAsAssistiveTechnology(w.control("fk"), text);
    }
    QCoreApplication::sendPostedEvents();
    if (notice.isEmpty()) {
        QVERIFY(w.notices().texts.isEmpty());
        QCOMPARE(edit->text(), kept + text);
        return;
    }
    QCOMPARE(w.notices().texts, QStringList{notice});
    QCOMPARE(edit->text(), QStringLiteral("120"));
    QCOMPARE(w.result(), QStringLiteral("140.0"));
}

namespace {

// A program's editor that a text is dragged from: when the drag ends in a
// move, it deletes the text, as editors do.
struct DragSource
{
    QString text;
    void ended(Qt::DropAction action)
    {
        if (action == Qt::MoveAction)
            text.clear();
    }
};

} // namespace

void TestEntry::refusedDragLeavesItsSource_data()
{
    QTest::addColumn<QString>("gamma");  // typed into γ first, which keeps the focus
    QTest::addColumn<QString>("target"); // the box the text is dragged onto
    QTest::addColumn<int>("length");     // of the dragged text, '3's
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("notices");
    const QStringList none;
    const QStringList tooLong{QStringLiteral("输入的内容超过十万个字符，未被接受！")};
    // The source proposes a move; a taken drop moves, and the source deletes.
    QTest::newRow("20 characters onto γ0") << "25"
                                           << "unitr0" << 20 << true << none;
    QTest::newRow("100,001 characters onto γ0") << "25"
                                                << "unitr0" << 100001 << false << none;
    QTest::newRow("100,001 characters onto fk") << "25"
                                                << "fk" << 100001 << false << none;
    QTest::newRow("20 characters onto γ0 past a refused γ") << "-5"
                                                            << "unitr0" << 20 << false << none;
    QTest::newRow("20 characters onto fk past a refused γ") << "-5"
                                                            << "fk" << 20 << false << none;
    QTest::newRow("20 characters onto the refused γ itself") << "-5"
                                                             << "unitr" << 20 << true << none;
    // Qt's widgets take no drop where they refused its drag: nothing comes
    // of the drop (nor is the drop told: the drag showed it refused).
}

void TestEntry::refusedDragLeavesItsSource()
{
    QFETCH(QString, gamma);
    QFETCH(QString, target);
    QFETCH(int, length);
    QFETCH(bool, taken);
    QFETCH(QStringList, notices);
    WindowDriver w;
    w.typeInto("unitr", gamma);
    QWidget* control = w.control(target.toLatin1().constData());
    QLineEdit* box = qobject_cast<QComboBox*>(control) ? qobject_cast<QComboBox*>(control)->lineEdit()
                                                       : qobject_cast<QLineEdit*>(control);
    const QString before = box->text();
    DragSource source{QString(length, QLatin1Char('3'))};
    const testsupport::DragOutcome outcome = testsupport::DragText(box, source.text, Qt::ShiftModifier);
    QCoreApplication::sendPostedEvents();
    // What the source is told: on X11, the action of the last move; on
    // Windows, the drop's, which comes only where the move was taken.
    source.ended(outcome.moveAction);
    QCOMPARE(outcome.dropped, taken);
    QCOMPARE(outcome.dropAction, taken ? Qt::MoveAction : Qt::IgnoreAction);
    QCOMPARE(outcome.moveTaken, taken);
    QCOMPARE(source.text.isEmpty(), taken);
    QCOMPARE(w.notices().texts, notices);
    QCOMPARE(box->text().contains(QString(length, QLatin1Char('3'))), taken);
    if (!taken) {
        QCOMPARE(box->text(), before);
        QCOMPARE(w.focusName(), gamma == QLatin1String("-5") ? QStringLiteral("unitr") : w.focusName());
    }
}

void TestEntry::inputMethodJudgedByWhatItLeaves_data()
{
    // fk holds 100,000 characters, the caret at their end; the input method
    // sends one event.
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replacementStart"); // relative to the caret
    QTest::addColumn<int>("replacementLength");
    QTest::addColumn<int>("preedit"); // characters composed
    QTest::addColumn<bool>("taken");
    QTest::newRow("5 characters in place of the 5 before the caret") << "12345" << -5 << 5 << 0 << true;
    QTest::newRow("5 characters in place of 4") << "12345" << -4 << 4 << 0 << false;
    QTest::newRow("one character more") << "1" << 0 << 0 << 0 << false;
    QTest::newRow("a pre-edit of one character") << "" << 0 << 0 << 1 << false;
    QTest::newRow("a pre-edit of 10 million characters") << "" << 0 << 0 << 10000000 << false;
    QTest::newRow("a pre-edit of 3 in place of 3 committed") << "" << -3 << 3 << 3 << true;
}

void TestEntry::inputMethodJudgedByWhatItLeaves()
{
    QFETCH(QString, commit);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(int, preedit);
    QFETCH(bool, taken);
    WindowDriver w;
    QLineEdit* edit = w.box("fk")->lineEdit();
    w.clickInto("fk");
    const QString full(platform::kLongestEntry, QLatin1Char('7'));
    QGuiApplication::clipboard()->setText(full);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), full);
    QTest::keyClick(edit, Qt::Key_End);
    QInputMethodEvent event(QString(preedit, QChar(u'沈')), {});
    event.setCommitString(commit, replacementStart, replacementLength);
    // To the focus object, as an input method sends it.
    QApplication::sendEvent(QGuiApplication::focusObject(), &event);
    QCoreApplication::sendPostedEvents();
    if (taken) {
        QVERIFY(w.notices().texts.isEmpty());
        QCOMPARE(edit->text(), full.left(full.size() + replacementStart) + commit);
        return;
    }
    QCOMPARE(w.notices().texts, QStringList{QStringLiteral("输入的内容超过十万个字符，未被接受！")});
    QCOMPARE(edit->text(), full);
}

void TestEntry::widthFromTheList_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("f"); // kind 9 under GB7-89: 120 + 54·(b − 3) + 88
    QTest::newRow("1.0 held to 3") << 0 << 3.0 << "208.0";
    QTest::newRow("2.5 held to 3") << 3 << 3.0 << "208.0";
    QTest::newRow("4.0") << 5 << 4.0 << "262.0";
    QTest::newRow("6.0") << 7 << 6.0 << "370.0";
}

void TestEntry::widthFromTheList()
{
    QFETCH(int, index);
    QFETCH(double, b);
    QFETCH(QString, f);
    WindowDriver w;
    ChooseKind9(w, 1);
    w.pickWithMouse("dwidth", index);
    QCOMPARE(w.params().b, b);
    QCOMPARE(w.result(), f);
    testsupport::PressTab();
    QCOMPARE(w.focusName(), QStringLiteral("depth"));
    QVERIFY(w.notices().texts.isEmpty());
}

void TestEntry::depthFromTheListUnderDB()
{
    WindowDriver w;
    ChooseKind9(w, 2);
    w.pickWithMouse("depth", 0); // "1.0", below dMin 1.5
    QCOMPARE(w.box("depth")->text(), QStringLiteral("1.0"));
    QCOMPARE(w.params().d, 1.5);
    QVERIFY(w.notices().texts.isEmpty());
    QCOMPARE(w.result(), QStringLiteral("120.0"));

    testsupport::PressTab();
    QCOMPARE(w.notices().texts, QStringList{kDepthNotice});
    QCOMPARE(w.focusName(), QStringLiteral("depth"));
    QTest::mouseClick(w.control("exit"), Qt::LeftButton);
    QCOMPARE(w.notices().texts.size(), 2);
    QCOMPARE(w.focusName(), QStringLiteral("depth"));

    w.pickWithArrows("depth", 2); // "2.0"
    QCOMPARE(w.params().d, 2.0);
    testsupport::PressTab();
    QCOMPARE(w.notices().texts.size(), 2);
    QCOMPARE(w.focusName(), QStringLiteral("Picture1"));
    QCOMPARE(w.result(), QStringLiteral("160.0")); // 120 + 4.0·20·(2.0 − 1.5)
}

void TestEntry::depthBelowDMinAfterACodeChange()
{
    WindowDriver w;
    w.pickWithMouse("depth", 0); // "1.0" under GB7-89
    QCOMPARE(w.params().d, 1.0);
    w.pickWithMouse("SelCode", 1);
    QCOMPARE(w.params().d, 1.0);
    QCOMPARE(w.params().dMin, 1.5);
    QCOMPARE(w.result(), QStringLiteral("110.0"));
    QVERIFY(w.notices().texts.isEmpty());
}

void TestEntry::fkFollowsEveryKeystroke()
{
    WindowDriver w;
    ChooseKind9(w, 1);
    w.clickInto("fk");
    QTest::keyClick(w.control("fk"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.control("fk"), Qt::Key_Delete);
    QCOMPARE(w.params().fk, 0.0);
    QCOMPARE(w.result(), QStringLiteral("88.0")); // 0 + 4.4·20·(1.5 − 0.5)

    // fk + 88 after each keystroke of "250.5".
    const QString typed = QStringLiteral("250.5");
    const QStringList shown = {QStringLiteral("90.0"), QStringLiteral("113.0"), QStringLiteral("338.0"),
                               QStringLiteral("338.0"), QStringLiteral("338.5")};
    for (int i = 0; i < typed.size(); ++i) {
        testsupport::TypeText(w.control("fk"), typed.mid(i, 1));
        QCOMPARE(w.result(), shown.at(i));
    }
    QTest::keyClick(w.control("fk"), Qt::Key_Backspace);
    QTest::keyClick(w.control("fk"), Qt::Key_Backspace);
    QCOMPARE(w.params().fk, 250.0);

    // Letters give fk 0, with no notice, and the box can be left.
    testsupport::TypeText(w.control("fk"), QStringLiteral("千帕"));
    QCOMPARE(w.params().fk, 0.0);
    testsupport::PressTab();
    QCOMPARE(w.focusName(), QStringLiteral("dwidth"));
    QVERIFY(w.notices().texts.isEmpty());
}

void TestEntry::fkFromAnInputMethod()
{
    WindowDriver w;
    ChooseKind9(w, 1);
    w.clickInto("fk");
    QTest::keyClick(w.control("fk"), Qt::Key_A, Qt::ControlModifier);
    testsupport::CommitFromInputMethod(w.control("fk"), QStringLiteral("１８０"));
    QCOMPARE(w.box("fk")->text(), QStringLiteral("１８０")); // the box keeps what was typed
    QCOMPARE(w.params().fk, 180.0);
    QCOMPARE(w.result(), QStringLiteral("268.0")); // 180 + 4.4·20·(1.5 − 0.5)
    QVERIFY(w.notices().texts.isEmpty());
}

void TestEntry::largeResultShowsFromItsStart()
{
    // A result wider than its box is cut at its end, never at its front:
    // 10,020.0 and 20,020.0 look different in the box.
    WindowDriver w;
    QImage shown[2];
    for (int i = 0; i < 2; ++i) {
        w.typeInto("fk", i == 0 ? QStringLiteral("10000") : QStringLiteral("20000"));
        QVERIFY(w.edit("f")->fontMetrics().horizontalAdvance(w.result()) > w.edit("f")->width());
        QCOMPARE(w.edit("f")->cursorPosition(), 0);
        shown[i] = w.edit("f")->grab().toImage();
    }
    QCOMPARE(w.result(), QStringLiteral("20020.0"));
    QVERIFY(shown[0] != shown[1]);
}

void TestEntry::fkFromTheList()
{
    WindowDriver w;
    w.pickWithMouse("fk", 4); // "120" right after start-up
    QCOMPARE(w.result(), QStringLiteral("140.0"));
    QCOMPARE(w.params().b, 3.0);
    w.pickWithArrows("fk", 12);
    QCOMPARE(w.params().fk, 500.0);
    QCOMPARE(w.result(), QStringLiteral("520.0"));
}

void TestEntry::refusedEntryBlocksTheButtonsNotTheCloseBox()
{
    WindowDriver w;
    w.typeInto("unitr", QStringLiteral("-3"));
    QTest::mouseClick(w.control("exit"), Qt::LeftButton);
    QVERIFY(w.window().isVisible());

    // return must not end the program: the event loop goes on until the watchdog.
    QTimer::singleShot(0, &w.window(), [&] { QTest::mouseClick(w.control("return"), Qt::LeftButton); });
    QTimer::singleShot(300, &w.window(), [] { QCoreApplication::exit(7); });
    QCOMPARE(QApplication::exec(), 7);
    QCOMPARE(w.notices().texts, (QStringList{kUnitrNotice, kUnitrNotice}));
    QCOMPARE(w.focusName(), QStringLiteral("unitr"));

    w.window().windowHandle()->close();
    QTRY_VERIFY(!w.window().isVisible());
    QCOMPARE(w.notices().texts.size(), 2);
}

void TestEntry::overflowShowsAndRecovers()
{
    WindowDriver w;
    w.typeInto("fk", QStringLiteral("1.7e308"));
    const QString huge = w.result(); // 1.7e308 + 20, all 309 digits and one decimal
    QVERIFY2(huge.size() == 311 && huge.startsWith(QLatin1String("1699999")) && huge.endsWith(QLatin1String(".0")),
             qPrintable(huge));
    w.typeInto("unitr0", QStringLiteral("1e308"));
    testsupport::PressTab();
    QCOMPARE(w.params().gamma0, 1e308);
    QCOMPARE(w.result(), QStringLiteral("溢出"));
    QVERIFY(w.notices().texts.isEmpty());
    w.typeInto("unitr0", QStringLiteral("20"));
    testsupport::PressTab();
    QCOMPARE(w.params().fk, 1.7e308);
    QCOMPARE(w.result(), huge);
    w.typeInto("fk", QStringLiteral("-120"));
    QCOMPARE(w.result(), QStringLiteral("-100.0"));
}

void TestEntry::userLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("width"); // 4.5 as the locale writes it
    QTest::addColumn<QStringList>("shown");
    // Kind 9 under GB7-89: 208.0; then b 4.5, d 1.5, γ 18.5:
    // 120 + 3·18.5·1.5 + 4.4·20·1.0 = 291.25; then fk 1000: 1171.25.
    QTest::newRow("C") << "C"
                       << "4.5" << QStringList{"208.0", "291.3", "1171.3"};
    QTest::newRow("zh_CN") << "zh_CN"
                           << "4.5" << QStringList{"208.0", "291.3", "1,171.3"};
    QTest::newRow("de_DE") << "de_DE"
                           << "4,5" << QStringList{"208,0", "291,3", "1.171,3"};
}

void TestEntry::userLocales()
{
    QFETCH(QString, locale);
    QFETCH(QString, width);
    QFETCH(QStringList, shown);
    QLocale::setDefault(QLocale(locale));
    WindowDriver w;
    ChooseKind9(w, 1);
    QCOMPARE(w.result(), shown.at(0));
    w.typeInto("dwidth", width);
    testsupport::PressTab();
    QCOMPARE(w.params().b, 4.5);
    w.pickWithMouse("depth", 1); // the preset "1.5" means 1.5 in every locale
    QCOMPARE(w.params().d, 1.5);
    w.typeInto("unitr", QStringLiteral("18.5")); // the plain form is read in every locale
    testsupport::PressTab();
    QCOMPARE(w.params().gamma, 18.5);
    QCOMPARE(w.result(), shown.at(1));
    w.typeInto("fk", QStringLiteral("1000"));
    QCOMPARE(w.result(), shown.at(2));
    QVERIFY(w.notices().texts.isEmpty());
}

void TestEntry::bothReadingsObeyTheRule_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored"); // the start-up value when refused
    QTest::addColumn<bool>("accepted");
    // Under de_DE a text may read as one number to the locale and as
    // another, shorter one as the number it begins with: both must obey the
    // box's rule.
    QTest::newRow("de_DE: γ -0,5 leads with -0") << "de_DE"
                                                 << "unitr"
                                                 << "-0,5" << 18.0 << false;
    QTest::newRow("de_DE: γ0 10,0e-5 leads with 10") << "de_DE"
                                                     << "unitr0"
                                                     << "10,0e-5" << 20.0 << false;
    QTest::newRow("de_DE: γ0 10,5") << "de_DE"
                                    << "unitr0"
                                    << "10,5" << 10.5 << true;
    QTest::newRow("de_DE: γ 0,5") << "de_DE"
                                  << "unitr"
                                  << "0,5" << 0.5 << true;
    QTest::newRow("de_DE: γ 1.000 is a thousand") << "de_DE"
                                                  << "unitr"
                                                  << "1.000" << 1000.0 << true;
    QTest::newRow("de_DE: γ -0 is zero") << "de_DE"
                                         << "unitr"
                                         << "-0" << 0.0 << true;
    QTest::newRow("zh_CN: γ0 12.5") << "zh_CN"
                                    << "unitr0"
                                    << "12.5" << 12.5 << true;
    QTest::newRow("zh_CN: γ minus sign") << "zh_CN"
                                         << "unitr"
                                         << "−0.5" << 18.0 << false;
}

void TestEntry::bothReadingsObeyTheRule()
{
    QFETCH(QString, locale);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(bool, accepted);
    QLocale::setDefault(QLocale(locale));
    WindowDriver w;
    w.typeInto(box.toLatin1().constData(), text);
    testsupport::PressTab();
    QCOMPARE(w.notices().texts.size(), accepted ? 0 : 1);
    QCOMPARE(testsupport::Field(w.params(), box), stored);
}

void TestEntry::leadingNumberBeyondTheRangeUnderACommaLocale()
{
    // Found by fuzzing. γ's bound is tested on the leading number, here beyond
    // the range of a double, and the value stored is the whole text's, which
    // de_DE reads as 4e305: accepted, as the rule says, and no crash.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    WindowDriver w;
    const QString text = QStringLiteral("4") + QString(311, QLatin1Char('0')) + QStringLiteral(",5e-6");
    w.typeInto("unitr", text);
    testsupport::PressTab();
    QVERIFY(w.notices().texts.isEmpty());
    QVERIFY(qFuzzyCompare(w.params().gamma, 4e305));
    w.typeInto("unitr", QStringLiteral("-") + text);
    testsupport::PressTab();
    QCOMPARE(w.notices().texts, QStringList{kUnitrNotice});
    QVERIFY(qFuzzyCompare(w.params().gamma, 4e305));
}

void TestEntry::completeSession()
{
    WindowDriver w;
    w.pickWithMouse("SelCode", 1);
    w.pickWithArrows("SelSubsoil", 5);
    w.typeInto("fk", QStringLiteral("180"));
    w.typeInto("dwidth", QStringLiteral("4.2"));
    testsupport::PressTab();
    w.typeInto("depth", QStringLiteral("2.6"));
    testsupport::PressTab();
    w.typeInto("unitr", QStringLiteral("19.2"));
    testsupport::PressTab();
    w.typeInto("unitr0", QStringLiteral("18.5"));
    testsupport::PressTab();
    QVERIFY(w.notices().texts.isEmpty());

    // Kind 6 under DB21-907-96 (ηb 0.3, ηd 1.5):
    // 1.1·27.75 + (5.76·1.2 + 180) = 217.437, shown as 217.4
    QCOMPARE(w.result(), QStringLiteral("217.4"));
    QCOMPARE(w.params().b, 4.2);
    QCOMPARE(w.params().d, 2.6);
}

SELVORIN_TEST_MAIN(TestEntry)
#include "tst_entry.moc"
