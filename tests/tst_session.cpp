// A long random session: a seeded sequence of user actions on the real
// window, with the invariants of the program checked after every action.
//
//   SELVORIN_SESSION_SEED=n     run that seed only (default: a fixed set)
//   SELVORIN_SESSION_ACTIONS=n  actions per seed (default 300; CI runs 7000)
#include "support/driver.h"
#include "support/expected.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <utility>

using testsupport::WindowDriver;

namespace {

const QStringList kValidateNotices = {QStringLiteral("基础宽应为数值且大于0！"),
                                      QStringLiteral("基础埋深应为数值且大于最小埋深！"),
                                      QStringLiteral("IQ=20，需要补点智慧哟！"), QStringLiteral("要求一个>10的数！")};
const char* const kValidatedBoxes[] = {"dwidth", "depth", "unitr", "unitr0"};
const char* const kTypeable[] = {"dwidth", "depth", "fk", "unitr", "unitr0", "f", "Company", "SelCode", "SelSubsoil"};
const char* const kChoices[] = {"SelCode", "SelSubsoil", "dwidth", "depth", "fk"};
const char* const kFocusable[] = {"return", "exit",  "fk",     "dwidth",  "depth",   "Picture1",
                                  "f",      "unitr", "unitr0", "SelCode", "Company", "SelSubsoil"};
const char* const kClickable[] = {"return",    "exit",    "fk",       "dwidth",  "depth",      "Picture1", "f",
                                  "unitr",     "unitr0",  "SelCode",  "Company", "SelSubsoil", "standard", "formu",
                                  "CurrFomul", "factors", "Label1_0", "altab",   "results",    "stdvalue"};
const QString kSentinel = QStringLiteral("\u2022");

class Random
{
public:
    explicit Random(quint64 seed) : m_engine(seed) {}
    int below(int n) { return static_cast<int>(m_engine() % static_cast<quint64>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N> T pick(T const (&items)[N]) { return items[below(static_cast<int>(N))]; }

    QString digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + below(10));
        return s;
    }

    // Texts that favour numbers and the boundaries of the rules, with blanks,
    // letters, full-width and CJK characters among them.
    QString text()
    {
        static const char* const boundaries[] = {"0",     "3",      "6",       "2.999", "6.001",  "0.5",   "1.5", "10",
                                                 "9.99",  "-0.1",   "-0",      "0.49",  "1.4",    "4.0",   "2.0", "120",
                                                 "1e999", "-1e999", "1.7e308", "1e308", "5e-324", "1e-400"};
        static const char* const odd[] = {
            "",     " ",      "abc", "e",  "inf", "nan",   "-inf",   "1,5",      "1.000,5", "12abc", "-5abc",
            "0x10", "1..2",   "--5", "+",  ".",   "1e",    "1e+",    "１２．５", "四米",    "十二",  "。，：",
            "１８", "\u3000", "γ0",  "ηb", "1 5", "1,000", "-1,000", "2,000.5",  "19。5",   "－５"};
        switch (below(10)) {
        case 0:
        case 1:
        case 2:
            return QString::fromUtf8(pick(boundaries));
        case 3:
        case 4: {
            QString s = chance(20) ? QStringLiteral("-") : QString();
            s += digits(1 + below(4));
            if (chance(60))
                s += QLatin1Char('.') + digits(below(4));
            if (chance(10))
                s += QStringLiteral("e") + (chance(50) ? QStringLiteral("-") : QString()) + QString::number(below(400));
            return s;
        }
        case 5:
            return QStringLiteral("  ") + digits(1 + below(3)) + QStringLiteral(".5 ");
        case 6:
        case 7:
            return QString::fromUtf8(pick(odd));
        case 8:
            return chance(10) ? digits(100 + below(900)) : QStringLiteral("1e9999");
        default:
            return digits(1 + below(2)) + QString::fromUtf8(pick(odd));
        }
    }

private:
    std::mt19937_64 m_engine;
};

// The program's rules, read here again without its code, so that a fault in
// the program's numbers or format cannot hide from this test.
namespace reading {

// What a Chinese input method types for a number stands for its ASCII form.
QString Folded(const QString& text)
{
    QString folded;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            folded += QChar(char16_t(u'0' + (u - u'０')));
        else if (u == u'＋')
            folded += QLatin1Char('+');
        else if (u == u'－')
            folded += QLatin1Char('-');
        else if (u == u'．' || u == u'。')
            folded += QLatin1Char('.');
        else
            folded += c;
    }
    return folded;
}

// A number in the plain form (sign, digits, '.', exponent) or in the C
// locale's own, with ',' between groups of three digits, and an exponent
// after them too ("1,001e+18" is 1.001e21, as the locale reads it).
const QRegularExpression kPlain(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?"));
const QRegularExpression kGrouped(QStringLiteral("^[+-]?[0-9]{1,3}(,[0-9]{3})+([.][0-9]*)?([eE][+-]?[0-9]+)?$"));

// The value of a matched number: too large is no number, too small is zero.
double Value(const QString& digits)
{
    return std::strtod(digits.toLatin1().constData(), nullptr);
}

// The number the whole text stands for, blanks around it allowed.
std::optional<double> Number(const QString& text)
{
    const QString t = Folded(text).trimmed();
    double value = 0.0;
    if (const QRegularExpressionMatch m = kPlain.match(t); m.hasMatch() && m.capturedLength() == t.size())
        value = Value(t);
    else if (kGrouped.match(t).hasMatch())
        value = Value(QString(t).remove(QLatin1Char(',')));
    else
        return std::nullopt;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The plain number at the start of the text, after blanks; 0 when none.
double Leading(const QString& text)
{
    const QString t = Folded(text);
    qsizetype start = 0;
    while (start < t.size() && t[start].isSpace())
        ++start;
    const QRegularExpressionMatch m = kPlain.match(t.mid(start));
    return m.hasMatch() ? Value(m.captured()) : 0.0;
}

// Whether leaving the box with this text is allowed.
bool Acceptable(const QString& box, const QString& text, double dMin)
{
    const std::optional<double> value = Number(text);
    if (!value)
        return false;
    if (box == QLatin1String("depth"))
        return *value >= dMin;
    if (box == QLatin1String("unitr"))
        return Leading(text) >= 0.0;
    if (box == QLatin1String("unitr0"))
        return Leading(text) >= 10.0;
    return true;
}

double HeldWidth(double b)
{
    return b < 3.0 ? 3.0 : b > 6.0 ? 6.0 : b;
}

// x with one decimal, a half going away from zero as the window shows 291.25
// as 291.3, and no minus sign on a value that rounds to zero: the exact
// decimal digits of the double, rounded by hand.
QString OneDecimal(double x)
{
    QByteArray digits(1600, '\0');
    std::snprintf(digits.data(), digits.size(), "%.1100f", std::fabs(x));
    QByteArray exact(digits.constData());
    const qsizetype point = exact.indexOf('.');
    QByteArray kept = exact.left(point + 2);
    if (exact.at(point + 2) >= '5') {
        qsizetype i = kept.size() - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '.')
                continue;
            if (kept[i] != '9') {
                ++kept[i];
                break;
            }
            kept[i] = '0';
        }
        if (i < 0)
            kept.prepend('1');
    }
    const bool zero = kept.count('0') == kept.size() - 1;
    return (std::signbit(x) && !zero ? QStringLiteral("-") : QString()) + QString::fromLatin1(kept);
}

// What the f box shows for the parameter set: the formula's operations in
// the order f is computed, f = (d − dMin)·(γ0·ηd) + ((γ·ηb)·(b − 3) + fk).
QString Shown(const calc::BearingParams& p)
{
    const double depthTerm = (p.d - p.dMin) * (p.gamma0 * p.etaD);
    const double widthAndFk = (p.gamma * p.etaB) * (p.b - 3.0) + p.fk;
    const double f = depthTerm + widthAndFk;
    return std::isfinite(f) ? OneDecimal(f) : QStringLiteral("溢出");
}

} // namespace reading

const QHash<QString, QString> kTextsAtCreation = {{QStringLiteral("dwidth"), QStringLiteral("2.0")},
                                                  {QStringLiteral("depth"), QStringLiteral("1.5")},
                                                  {QStringLiteral("unitr"), QStringLiteral("18")},
                                                  {QStringLiteral("unitr0"), QStringLiteral("20")}};

bool Same(const calc::BearingParams& a, const calc::BearingParams& b)
{
    return a.etaB == b.etaB && a.etaD == b.etaD && a.gamma == b.gamma && a.gamma0 == b.gamma0 && a.b == b.b &&
           a.d == b.d && a.dMin == b.dMin && a.fk == b.fk;
}

// What the window holds while a box holds an entry its rule refuses, that
// box aside: past the refusal nothing of it may change.
struct PastRefusal
{
    QString holder;
    QHash<QString, QString> texts;
    QHash<QString, int> selected;
    calc::BearingParams params;
};

// The state to hold the window to when the box that holds the focus holds a
// refused entry; none otherwise.
std::optional<PastRefusal> RefusedEntryStands(WindowDriver& w)
{
    const QString holder = w.focusName();
    bool validated = false;
    for (const char* box : kValidatedBoxes)
        validated = validated || holder == QLatin1String(box);
    if (!validated || reading::Acceptable(holder, testsupport::TextOf(w.control(qPrintable(holder))), w.params().dMin))
        return std::nullopt;
    PastRefusal state{holder, {}, {}, w.params()};
    for (const char* box : kTypeable) {
        if (holder != QLatin1String(box) && qstrcmp(box, "f") != 0)
            state.texts.insert(QString::fromLatin1(box), testsupport::TextOf(w.control(box)));
    }
    for (const char* box : kChoices) {
        if (holder != QLatin1String(box))
            state.selected.insert(QString::fromLatin1(box), w.box(box)->selectedIndex());
    }
    return state;
}

// What has changed past a refusal, or an empty text.
QString ChangedPast(WindowDriver& w, const PastRefusal& state)
{
    QStringList changed;
    for (auto it = state.texts.cbegin(); it != state.texts.cend(); ++it) {
        if (testsupport::TextOf(w.control(qPrintable(it.key()))) != it.value())
            changed << it.key();
    }
    for (auto it = state.selected.cbegin(); it != state.selected.cend(); ++it) {
        if (w.box(qPrintable(it.key()))->selectedIndex() != it.value())
            changed << it.key() + QStringLiteral("'s entry");
    }
    // The holder's own value may change (picks in its own list), and the
    // width be held by a calculation the refusal itself runs.
    calc::BearingParams now = w.params();
    calc::BearingParams then = state.params;
    testsupport::Field(now, state.holder) = testsupport::Field(then, state.holder);
    now.b = reading::HeldWidth(now.b);
    then.b = reading::HeldWidth(then.b);
    if (!Same(now, then))
        changed << QStringLiteral("the values in use");
    if (w.focusName() != state.holder)
        changed << QStringLiteral("the focus");
    return changed.join(QStringLiteral(", "));
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The test's own reading of numbers is the C locale's, on every system
    // (Windows has no C locale of its own).
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void session_data();
    void session();

private:
    QString act(WindowDriver& w, Random& rnd);
    void pickInPopup(WindowDriver& w, const char* name, int index);
    void checkInvariants(WindowDriver& w, const calc::BearingParams& before, const QString& fromFocus,
                         qsizetype noticesBefore, bool fTouched, const QString& action, const QString& where);
    bool m_everCalculated = false;
    // Set by an action whose later steps come past a refused entry that its
    // earlier steps put in a box: what they may not change.
    std::optional<PastRefusal> m_pastRefusal;
    QHash<QString, QString> m_leftWith;    // what each validated box held when the focus last left it
    QList<calc::BearingParams> m_atNotice; // the parameter set as each notice showed
};

void TestSession::session_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("actions");
    const int actions = qEnvironmentVariableIsSet("SELVORIN_SESSION_ACTIONS")
                            ? qEnvironmentVariableIntValue("SELVORIN_SESSION_ACTIONS")
                            : 300;
    if (qEnvironmentVariableIsSet("SELVORIN_SESSION_SEED")) {
        const quint64 seed = qEnvironmentVariable("SELVORIN_SESSION_SEED").toULongLong();
        QTest::addRow("seed %llu", seed) << seed << actions;
        return;
    }
    for (quint64 seed : {20261216ULL, 7ULL, 424242ULL})
        QTest::addRow("seed %llu", seed) << seed << actions;
    // Seeds that found the test's reader refusing what the program reads
    // (γ "72,000.55e-324", "1,005e0", "1,001e+18": grouped digits with an
    // exponent), found in sessions of 7,000, 7,000 and 50,000 actions; each
    // runs a little past the action where the reader went wrong (1,524,
    // 4,993 and 5,491).
    const std::pair<quint64, int> found[] = {{1012, 2000}, {1040, 5500}, {5000004, 6000}};
    for (const auto& [seed, needed] : found)
        QTest::addRow("seed %llu, grouped digits with an exponent", seed) << seed << std::max(actions, needed);
}

void TestSession::pickInPopup(WindowDriver& w, const char* name, int index)
{
    platform::ChoiceBox* box = w.box(name);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 6, box->height() / 2));
    QAbstractItemView* view = box->view();
    if (!view->isVisible())
        return; // the click was refused by the box that holds the focus
    testsupport::ClickEntry(box, index);
    if (view->isVisible())
        box->hidePopup();
    testsupport::ActivateAfterPopup(&w.window());
}

QString TestSession::act(WindowDriver& w, Random& rnd)
{
    QWidget* focus = QApplication::focusWidget();
    const int roll = rnd.below(122);
    if (roll < 20) {
        const char* target = rnd.pick(kTypeable);
        const QString text = rnd.text();
        w.typeInto(target, text);
        return QStringLiteral("type \"%1\" into %2").arg(text, QString::fromLatin1(target));
    }
    if (roll < 28 && focus != nullptr) {
        const QString text = rnd.text();
        // Half the time as a screen reader's bridge delivers keys.
        if (rnd.chance(50)) {
            testsupport::PostText(&w.window(), text);
            return QStringLiteral("append \"%1\", posted").arg(text);
        }
        testsupport::TypeText(focus, text);
        return QStringLiteral("append \"%1\"").arg(text);
    }
    if (roll < 32 && focus != nullptr) {
        QTest::keyClick(focus, rnd.chance(50) ? Qt::Key_Backspace : Qt::Key_Delete);
        return QStringLiteral("erase a character");
    }
    if (roll < 41) {
        const char* target = rnd.pick(kChoices);
        const int index = rnd.below(w.box(target)->count());
        pickInPopup(w, target, index);
        return QStringLiteral("pick %1 in %2 with the mouse").arg(index).arg(QString::fromLatin1(target));
    }
    if (roll < 48) {
        static const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                                          Qt::AltModifier};
        const char* target = rnd.pick(kChoices);
        w.clickInto(target);
        const int steps = 1 + rnd.below(3);
        const bool down = rnd.chance(60);
        const Qt::KeyboardModifiers modifier = down && rnd.chance(25) ? Qt::ShiftModifier : rnd.pick(modifiers);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(QApplication::focusWidget(), down ? Qt::Key_Down : Qt::Key_Up,
                            down && modifier == Qt::AltModifier ? Qt::NoModifier : modifier);
        return QStringLiteral("%1 arrow %2 x%3 (modifiers %4)")
            .arg(QString::fromLatin1(target), down ? "down" : "up")
            .arg(steps)
            .arg(int(modifier), 0, 16);
    }
    if (roll < 62) {
        const bool backward = rnd.chance(35);
        if (rnd.chance(50)) {
            testsupport::PostKey(&w.window(), backward ? Qt::Key_Backtab : Qt::Key_Tab,
                                 backward ? Qt::ShiftModifier : Qt::NoModifier);
            return backward ? QStringLiteral("Shift+Tab, posted") : QStringLiteral("Tab, posted");
        }
        testsupport::PressTab(backward);
        return backward ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
    }
    if (roll < 78) {
        const char* target = rnd.pick(kClickable);
        w.clickInto(target);
        return QStringLiteral("click %1").arg(QString::fromLatin1(target));
    }
    if (roll < 84) {
        const char* target = rnd.pick(kChoices);
        testsupport::TurnWheel(w.control(target), rnd.chance(50) ? 120 : -120);
        return QStringLiteral("wheel over %1").arg(QString::fromLatin1(target));
    }
    if (roll < 88) {
        const char* target = rnd.pick(kTypeable);
        QWidget* control = w.control(target);
        if (auto* box = qobject_cast<QComboBox*>(control))
            control = box->lineEdit();
        const QString text = rnd.text();
        testsupport::DropText(control, text);
        return QStringLiteral("drop \"%1\" into %2").arg(text, QString::fromLatin1(target));
    }
    if (roll < 91) {
        // The user works in another window and clicks or turns the wheel
        // over this one before coming back to it.
        const char* target = rnd.pick(kClickable);
        {
            testsupport::OtherWindow other;
            if (rnd.chance(50))
                w.clickInto(target);
            else
                testsupport::TurnWheel(w.control(target), rnd.chance(50) ? 120 : -120);
        }
        if (w.window().isVisible()) {
            w.window().activateWindow();
            // The next action checks that the window holds the focus again.
            if (!QTest::qWaitForWindowActive(&w.window()))
                qWarning("the window did not become active again");
        }
        return QStringLiteral("click or wheel on %1 while another window is active").arg(QString::fromLatin1(target));
    }
    if (roll < 99 && focus != nullptr) {
        static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = rnd.pick(keys);
        QTest::keyClick(focus, key);
        return QStringLiteral("key %1").arg(int(key), 0, 16);
    }
    // What an assistive technology does through the controls' accessible
    // interfaces: presses a button, sets or types into a box's text, asks
    // for the focus.
    if (roll < 102) {
        const char* target = rnd.chance(50) ? "exit" : "return";
        testsupport::PressAsAssistiveTechnology(w.control(target));
        return QStringLiteral("press %1 as an assistive technology").arg(QString::fromLatin1(target));
    }
    if (roll < 107) {
        const char* target = rnd.pick(kTypeable);
        const QString text = rnd.text();
        const int kind = rnd.below(4);
        if (kind == 0) {
            testsupport::SetTextAsAssistiveTechnology(w.control(target), text);
            return QStringLiteral("set the text of %1 to \"%2\" as an assistive technology")
                .arg(QString::fromLatin1(target), text);
        }
        if (kind == 1) {
            testsupport::InsertTextAsAssistiveTechnology(w.control(target), rnd.below(4), text);
            return QStringLiteral("insert \"%1\" into %2 as an assistive technology")
                .arg(text, QString::fromLatin1(target));
        }
        // A range of the text, which need not start at its first character.
        const int start = rnd.below(3);
        const int end = start + rnd.below(3);
        if (kind == 2) {
            testsupport::ReplaceTextAsAssistiveTechnology(w.control(target), start, end, text);
            return QStringLiteral("replace characters %1 to %2 of %3 with \"%4\" as an assistive technology")
                .arg(start)
                .arg(end)
                .arg(QString::fromLatin1(target), text);
        }
        testsupport::DeleteTextAsAssistiveTechnology(w.control(target), start, end);
        return QStringLiteral("delete characters %1 to %2 of %3 as an assistive technology")
            .arg(start)
            .arg(end)
            .arg(QString::fromLatin1(target));
    }
    if (roll < 108) {
        const char* target = rnd.pick(kFocusable);
        testsupport::RequestFocusAsAssistiveTechnology(w.control(target));
        return QStringLiteral("focus on %1 asked for by an assistive technology").arg(QString::fromLatin1(target));
    }
    if (roll < 109) {
        // The caret or a selection moved in a box, which takes the focus.
        const char* target = rnd.pick(kTypeable);
        const int start = rnd.below(3);
        if (rnd.chance(50)) {
            testsupport::MoveCaretAsAssistiveTechnology(w.control(target), start);
            return QStringLiteral("caret moved to %1 in %2 by an assistive technology")
                .arg(start)
                .arg(QString::fromLatin1(target));
        }
        testsupport::SelectAsAssistiveTechnology(w.control(target), start, start + 1 + rnd.below(2));
        return QStringLiteral("a range selected in %1 by an assistive technology").arg(QString::fromLatin1(target));
    }
    if (roll < 112) {
        // The context menu of a box, and its paste.
        const char* target = rnd.pick(kTypeable);
        const QString text = rnd.text();
        QGuiApplication::clipboard()->setText(text);
        testsupport::PickFromContextMenu(w.control(target), QStringLiteral("粘贴"));
        return QStringLiteral("paste \"%1\" into %2 from its context menu").arg(text, QString::fromLatin1(target));
    }
    if (roll < 115) {
        // Any action an assistive technology is offered on a choice box.
        const char* target = rnd.pick(kChoices);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.control(target));
        const QStringList names = iface->actionInterface()->actionNames();
        const QString& name = names.at(rnd.below(static_cast<int>(names.size())));
        testsupport::ActAsAssistiveTechnology(w.control(target), name);
        w.box(target)->hidePopup();
        testsupport::ActivateAfterPopup(&w.window());
        return QStringLiteral("%1 on %2 as an assistive technology").arg(name, QString::fromLatin1(target));
    }
    if (roll < 118) {
        // A double click, or a middle click (on X11 its release pastes the
        // primary selection), as the window system delivers them.
        const char* target = rnd.pick(kClickable);
        QWidget* control = w.control(target);
        const QPoint pos = control->mapTo(&w.window(), QPoint(4, control->height() / 2));
        if (rnd.chance(50)) {
            QTest::mouseDClick(w.window().windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
            return QStringLiteral("double click %1").arg(QString::fromLatin1(target));
        }
        const QString text = rnd.text();
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(w.window().windowHandle(), Qt::MiddleButton, Qt::NoModifier, pos);
        return QStringLiteral("middle click %1, the selection holding \"%2\"").arg(QString::fromLatin1(target), text);
    }
    if (roll < 121) {
        // A list or a context menu is open when an assistive technology
        // edits another box; then the keys or the menu's paste come. What
        // follows the opening runs once the popup shows, inside the event
        // loop of a menu that has one of its own.
        const bool list = rnd.chance(50);
        const char* opened = list ? rnd.pick(kChoices) : rnd.pick(kTypeable);
        const char* edited = rnd.pick(kTypeable);
        const QString text = rnd.text();
        const QString pasted = rnd.text();
        bool done = false;
        QTimer::singleShot(0, &w.window(), [&] {
            testsupport::SetTextAsAssistiveTechnology(w.control(edited), text);
            testsupport::ActivateAfterPopup(&w.window());
            m_pastRefusal = RefusedEntryStands(w);
            if (list) {
                for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
                    QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &w.window();
                    QTest::keyClick(to->windowHandle(), key);
                }
            } else if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QGuiApplication::clipboard()->setText(pasted);
                for (QAction* action : menu->actions()) {
                    if (action->text().startsWith(QStringLiteral("粘贴")) && action->isEnabled())
                        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                }
            }
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            done = true;
        });
        if (list) {
            platform::ChoiceBox* box = w.box(opened);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 6, box->height() / 2));
        } else {
            QWidget* control = w.control(opened);
            if (auto* box = qobject_cast<QComboBox*>(control))
                control = box->lineEdit();
            QTest::mouseClick(w.window().windowHandle(), Qt::RightButton, Qt::NoModifier,
                              control->mapTo(&w.window(), control->rect().center()));
        }
        if (!QTest::qWaitFor([&done] { return done; }))
            qWarning("the steps after the popup did not run");
        testsupport::ActivateAfterPopup(&w.window());
        return QStringLiteral("%1 of %2 open, \"%3\" set into %4 as an assistive technology, then %5")
            .arg(list ? "list" : "menu", QString::fromLatin1(opened), text, QString::fromLatin1(edited),
                 list ? "Down and Return" : "its paste");
    }
    w.window().windowHandle()->close();
    return QStringLiteral("close box");
}

void TestSession::checkInvariants(WindowDriver& w, const calc::BearingParams& before, const QString& fromFocus,
                                  qsizetype noticesBefore, bool fTouched, const QString& action, const QString& where)
{
    const calc::BearingParams& p = w.params();
    const QString shown = w.result();
    const bool calculated = !fTouched && shown != kSentinel;
    m_everCalculated = m_everCalculated || calculated;

    if (calculated) {
        QVERIFY2(p.b >= 3.0 && p.b <= 6.0, qPrintable(where + QStringLiteral(": b %1").arg(p.b)));
        QVERIFY2(shown == reading::Shown(p),
                 qPrintable(where + QStringLiteral(": f shows %1, not %2").arg(shown, reading::Shown(p))));
    } else if (!fTouched) {
        QVERIFY2(Same(p, before), qPrintable(where + QStringLiteral(": parameters changed without a recalculation")));
    }
    if (m_everCalculated)
        QVERIFY2(p.b >= 3.0 && p.b <= 6.0, qPrintable(where));

    // Refusals: the field keeps its value and the focus stays in the box.
    // The field is read when the notice shows: later steps of the same
    // action (arrow keys on the box) may store a new value.
    const QStringList notices = w.notices().texts.mid(noticesBefore);
    for (qsizetype i = 0; i < notices.size(); ++i) {
        const QString& notice = notices.at(i);
        const int box = kValidateNotices.indexOf(notice);
        QVERIFY2(box >= 0, qPrintable(where + QStringLiteral(": unexpected notice ") + notice));
        const QString name = QString::fromLatin1(kValidatedBoxes[box]);
        // A popup opened on another box moves the focus there first: that
        // box is checked when the focus moves on.
        const QString opened = action.section(QLatin1Char(' '), 2, 2);
        const bool popupOpened =
            action.startsWith(QLatin1String("list of ")) || action.startsWith(QLatin1String("menu of "));
        QVERIFY2(name == fromFocus || (popupOpened && name == opened),
                 qPrintable(where + QStringLiteral(": notice of ") + name));
        // The width as held: a refusal of the width box calculates, which
        // holds the start-up width before a second refusal in one action.
        const calc::BearingParams& atNotice = m_atNotice.at(noticesBefore + i);
        const auto kept = [&name](const calc::BearingParams& p) {
            const double value = testsupport::Field(p, name);
            return name == QLatin1String("dwidth") ? reading::HeldWidth(value) : value;
        };
        QVERIFY2(kept(atNotice) == kept(before),
                 qPrintable(where + QStringLiteral(": refused entry changed %1 from %2 to %3")
                                        .arg(name)
                                        .arg(testsupport::Field(before, name), 0, 'g', 17)
                                        .arg(testsupport::Field(atNotice, name), 0, 'g', 17)));
        QVERIFY2(w.focusName() == name, qPrintable(where + QStringLiteral(": focus left a refused box")));
    }

    // An accepted leave stored what the box shows.
    const bool closed = action.startsWith(QLatin1String("close"));
    const bool left = w.focusName() != fromFocus && !closed;
    for (const char* validated : kValidatedBoxes) {
        if (!left || notices.size() > 0 || fromFocus != QLatin1String(validated))
            continue;
        const QString text = testsupport::TextOf(w.control(validated));
        const std::optional<double> value = reading::Number(text);
        QVERIFY2(value, qPrintable(where + QStringLiteral(": left with a non-number")));
        const double expected = fromFocus == QLatin1String("dwidth") ? reading::HeldWidth(*value) : *value;
        QVERIFY2(testsupport::Field(p, fromFocus) == expected,
                 qPrintable(where + QStringLiteral(": accepted value not stored: \"%1\" but %2 in use")
                                        .arg(text)
                                        .arg(testsupport::Field(p, fromFocus), 0, 'g', 17)));
    }

    // The coefficients shown agree with the values in use, and with the
    // table when a code and a stratum are both selected.
    const QString etaB = w.label("altab")->text();
    const QString etaD = w.label("altad")->text();
    QVERIFY2(etaB.toDouble() == p.etaB, qPrintable(where + QStringLiteral(": ηb ") + etaB));
    QVERIFY2(etaD.toDouble() == p.etaD, qPrintable(where + QStringLiteral(": ηd ") + etaD));
    const int code = w.box("SelCode")->selectedIndex();
    const int kind = w.box("SelSubsoil")->selectedIndex();
    if (code >= 0 && kind >= 0) {
        const expected::Coefficients& want = expected::kStrata[kind][code];
        QVERIFY2(etaB == QLatin1String(want.etaB) && etaD == QLatin1String(want.etaD),
                 qPrintable(where + QStringLiteral(": coefficients of another stratum")));
    } else if (kind < 0 && code >= 0 && w.box("SelSubsoil")->text() == QStringLiteral("选择基础持力层")) {
        QVERIFY2(etaB == QLatin1String("0.0") && etaD == QLatin1String("1.0"),
                 qPrintable(where + QStringLiteral(": not reset")));
    }
    const bool deep = w.label("CurrFomul")->text().endsWith(QLatin1String("(d-1.5)"));
    QVERIFY2(p.dMin == (deep ? 1.5 : 0.5), qPrintable(where + QStringLiteral(": dMin and formula disagree")));

    // No box that has lost the focus since it was last validated holds a
    // refused entry: when the focus leaves a validated box, its text passes
    // the box's rule, and it stays as it was until the box has the focus
    // again. This holds also when the action ended the program (exit or
    // return, however pressed): only the close box ends it whatever stands.
    // And the value in use is the one its box shows; fk's always.
    if (closed)
        return;
    for (const char* validated : kValidatedBoxes) {
        const QString name = QString::fromLatin1(validated);
        if (w.focusName() == name)
            continue;
        const QString text = testsupport::TextOf(w.control(validated));
        if (fromFocus == name) {
            QVERIFY2(reading::Acceptable(name, text, before.dMin),
                     qPrintable(where + QStringLiteral(": left %1 holding the refused \"%2\"").arg(name, text)));
            m_leftWith.insert(name, text);
        } else {
            QVERIFY2(text == m_leftWith.value(name),
                     qPrintable(where + QStringLiteral(": %1 changed to \"%2\" without the focus").arg(name, text)));
        }
        const double shownValue = reading::Number(text).value_or(std::nan(""));
        const bool width = name == QLatin1String("dwidth");
        QVERIFY2((width ? reading::HeldWidth(testsupport::Field(p, name)) : testsupport::Field(p, name)) ==
                     (width ? reading::HeldWidth(shownValue) : shownValue),
                 qPrintable(where + QStringLiteral(": %1 shows \"%2\" but %3 is in use")
                                        .arg(name, text)
                                        .arg(testsupport::Field(p, name), 0, 'g', 17)));
    }
    const QString fkText = testsupport::TextOf(w.control("fk"));
    QVERIFY2(
        p.fk == reading::Number(fkText).value_or(0.0),
        qPrintable(where + QStringLiteral(": fk shows \"%1\" but %2 is in use").arg(fkText).arg(p.fk, 0, 'g', 17)));
}

void TestSession::session()
{
    QFETCH(quint64, seed);
    QFETCH(int, actions);
    Random rnd(seed);
    auto driver = std::make_unique<WindowDriver>();
    // return ends the program at once: the event loop would return.
    bool ended = false;
    QObject::connect(qobject_cast<QAbstractButton*>(driver->control("return")), &QAbstractButton::clicked,
                     [&ended] { ended = true; });
    m_everCalculated = false;
    m_leftWith = kTextsAtCreation;
    int runs = 1;
    int refusals = 0;
    int recalculations = 0;
    QStringList recent;
    // The session opens on a state whose f is 182.95 in decimals: in the
    // formula's order of operations the double lands just above the half and
    // shows 183.0, in any other grouping of the sums or the products just
    // below it, 182.9.
    const auto type = [](const char* box, const char* text) {
        return [box, text](WindowDriver& w) { w.typeInto(box, QString::fromLatin1(text)); };
    };
    const auto tab = [](WindowDriver&) { testsupport::PressTab(); };
    const QList<QPair<QString, std::function<void(WindowDriver&)>>> prelude = {
        {QStringLiteral("pick DB21-907-96"), [](WindowDriver& w) { w.pickWithMouse("SelCode", 1); }},
        {QStringLiteral("pick kind 6"), [](WindowDriver& w) { w.pickWithMouse("SelSubsoil", 5); }},
        {QStringLiteral("type γ 27.5"), type("unitr", "27.5")},
        {QStringLiteral("Tab"), tab},
        {QStringLiteral("type γ0 15.8"), type("unitr0", "15.8")},
        {QStringLiteral("Tab"), tab},
        {QStringLiteral("type b 4.6"), type("dwidth", "4.6")},
        {QStringLiteral("Tab"), tab},
        {QStringLiteral("type d 4.0"), type("depth", "4.0")},
        {QStringLiteral("Tab"), tab},
        {QStringLiteral("type fk 110.5"), type("fk", "110.5")},
    };
    actions += static_cast<int>(prelude.size());
    for (int i = 0; i < actions; ++i) {
        if (!driver->window().isVisible() || ended) {
            // exit, return or the close box ended the run: the user starts
            // the program again. return asked the event loop to end; a loop
            // run here takes that request, as the program's own would.
            if (ended) {
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
                QApplication::exec();
            }
            driver.reset();
            driver = std::make_unique<WindowDriver>();
            ended = false;
            QObject::connect(qobject_cast<QAbstractButton*>(driver->control("return")), &QAbstractButton::clicked,
                             [&ended] { ended = true; });
            m_everCalculated = false;
            m_leftWith = kTextsAtCreation;
            ++runs;
        }
        WindowDriver& w = *driver;
        if (!w.notices().onNotice) {
            m_atNotice.clear();
            w.notices().onNotice = [this, &w] { m_atNotice.append(w.params()); };
        }
        QVERIFY2(QApplication::focusWidget() != nullptr, qPrintable(recent.join(QStringLiteral(" | "))));
        const calc::BearingParams before = w.params();
        const QString fromFocus = w.focusName();
        const qsizetype noticesBefore = w.notices().texts.size();
        const std::optional<PastRefusal> refusedAtStart = RefusedEntryStands(w);
        m_pastRefusal.reset();
        w.edit("f")->setText(kSentinel);

        QString action;
        if (i < prelude.size()) {
            action = prelude.at(i).first;
            prelude.at(i).second(w);
        } else {
            action = act(w, rnd);
        }
        recent.append(action);
        if (recent.size() > 8)
            recent.removeFirst();
        const bool fTouched = fromFocus == QLatin1String("f") || w.focusName() == QLatin1String("f");
        const QString where = QStringLiteral("seed %1, action %2 (%3); last actions: %4")
                                  .arg(seed)
                                  .arg(i)
                                  .arg(action, recent.join(QStringLiteral(" | ")));
        checkInvariants(w, before, fromFocus, noticesBefore, fTouched, action, where);
        if (QTest::currentTestFailed())
            return;
        // Past a refused entry nothing acts: all but its box stays as it was.
        for (const std::optional<PastRefusal>& state : {refusedAtStart, m_pastRefusal}) {
            if (state && w.window().isVisible() && !action.startsWith(QLatin1String("close"))) {
                const QString changed = ChangedPast(w, *state);
                QVERIFY2(changed.isEmpty(),
                         qPrintable(
                             where +
                             QStringLiteral(": past the refused entry of %1 changed: %2").arg(state->holder, changed)));
            }
        }
        if (i == prelude.size() - 1)
            QCOMPARE(w.result(), QStringLiteral("183.0"));
        refusals += static_cast<int>(w.notices().texts.size() - noticesBefore);
        recalculations += w.result() != kSentinel ? 1 : 0;
    }
    qInfo("seed %llu: %d actions in %d runs of the program, %d refusals, %d with a recalculation", seed, actions, runs,
          refusals, recalculations);
}

SELVORIN_TEST_MAIN(TestSession)
#include "tst_session.moc"
