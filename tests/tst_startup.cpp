// The window as it comes up: every control in its place with its text, the
// state after the Load step, the tab order, and the three ways out.
#include "support/driver.h"
#include "ui/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

using platform::ChoiceBox;

namespace {

// Looks a control up by its object name at any depth below the window, so a control inside the
// factors group is found as easily as a direct child. A wrong name and a wrong type both give a
// null pointer from findChild, and qFatal then stops the whole run, so callers use the result
// without a null check.
template <typename T> T* Find(QWidget* window, const char* name)
{
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr)
        qFatal("no control %s of the expected kind", name);
    return widget;
}

// Answers a run of the event loop that no test action ends.
struct Watchdog
{
    QTimer timer;
    explicit Watchdog(int ms)
    {
        timer.setSingleShot(true);
        // The timer is also the context object, so the connection goes away with it and a watchdog
        // that has left scope cannot end a later event loop.
        QObject::connect(&timer, &QTimer::timeout, &timer, [] { QCoreApplication::exit(99); });
        timer.start(ms);
    }
};

} // namespace

// Qt Test runs the private slots in declaration order and wraps init() and cleanup() around each
// test function, and around each data row where a matching _data slot exists. A test therefore
// starts with a new window that has not been shown. That matters because showing it runs the Load
// step: lists() reads the state before that step, while the tests of the start-up values show the
// window first.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void window();
    void lists();
    void endState_data();
    void endState();
    void endStateWithTheCodeAlreadySelected();
    void tabCycle();
    void numbersUnderTheCLocale();
    void render();
    void notice();

    void waysOut_data();
    void waysOut();

private:
    // While this object exists, tests read the notices from it; notice() drops it to get the real
    // message box.
    std::unique_ptr<testsupport::NoticeRecorder> m_notices;
    std::unique_ptr<MainWindow> m_window;
    // A default-constructed QLocale takes the default in force when the test object is built,
    // which is before endState() changes it.
    const QLocale m_systemLocale; // as the application set it up
};

// The recorder is made before the window and cleanup() releases them in reverse, so notices are
// being recorded for the window's whole life. The window is built but deliberately not shown here.
void TestStartup::init()
{
    m_notices = std::make_unique<testsupport::NoticeRecorder>();
    m_window = std::make_unique<MainWindow>();
}

// Runs after a failed test as well, so a row of endState() that stops halfway under de_DE does not
// leave its decimal comma to the tests that follow. Resetting a pointer that a test has already
// emptied does nothing.
void TestStartup::cleanup()
{
    m_window.reset();
    m_notices.reset();
    QLocale::setDefault(m_systemLocale);
}

// Each rectangle is relative to the parent named in its row, not to the window. For example, fk at
// (96, 88) inside factors, which itself sits at (56, 56), appears at (152, 144) in the window. The
// texts are those after the Load step, since controls() shows the window before it compares.
void TestStartup::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("text");
    // Places and sizes of the window in twips, divided by 15 by hand.
    const auto row = [](const char* name, const char* parent, QRect r, const char* text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << r << QString::fromUtf8(text);
    };
    row("Picture1", "MainWindow", QRect(0, 0, 49, 169), "");
    row("standard", "MainWindow", QRect(56, 8, 121, 17), "地基承载力使用规范：");
    row("SelCode", "MainWindow", QRect(184, 8, 265, 20), "《建筑地基基础设计规范GB7-89》");
    row("formu", "MainWindow", QRect(56, 32, 121, 17), "Selvorin公式： ");
    row("CurrFomul", "MainWindow", QRect(184, 32, 209, 17), "f=fk+ηbγ(b-3)+ηdγ0(d-0.5)");
    row("factors", "MainWindow", QRect(56, 56, 393, 113), "地基承载力参数");
    // The null text is a placeholder: controls() checks this box for being non-empty and does not
    // compare its text.
    row("Company", "MainWindow", QRect(8, 181, 313, 12), nullptr);
    row("return", "MainWindow", QRect(328, 176, 57, 25), "返回");
    row("exit", "MainWindow", QRect(392, 176, 57, 25), "退出");
    row("SelSubsoil", "factors", QRect(8, 24, 193, 20), "淤泥和淤泥质土fk<50kPa");
    row("Label1_4", "factors", QRect(208, 24, 25, 17), "b(m)");
    row("dwidth", "factors", QRect(240, 24, 49, 20), "2.0");
    row("Label1_2", "factors", QRect(296, 24, 57, 17), "γ(kN/m3)");
    row("unitr", "factors", QRect(352, 24, 33, 18), "18");
    row("Label1_0", "factors", QRect(16, 56, 25, 17), "ηb:");
    row("altab", "factors", QRect(48, 56, 33, 17), "0.0");
    row("Label1_1", "factors", QRect(96, 56, 25, 17), "ηd:");
    row("altad", "factors", QRect(136, 56, 33, 17), "1.0");
    row("Label1_5", "factors", QRect(208, 56, 25, 17), "d(m)");
    row("depth", "factors", QRect(240, 56, 49, 20), "1.5");
    row("Label1_3", "factors", QRect(288, 56, 65, 17), "γ0(kN/m3)");
    row("unitr0", "factors", QRect(352, 56, 33, 18), "20");
    row("stdvalue", "factors", QRect(8, 88, 89, 17), "标准值fk(kPa):");
    row("fk", "factors", QRect(96, 88, 65, 20), "120");
    row("results", "factors", QRect(184, 88, 145, 17), "地基承载力设计值f(kPa):");
    // 140.0 follows from the other rows: 120 + 0.0·18·(2.0-3) + 1.0·20·(1.5-0.5) = 140. Changing a
    // start-up value in the window means working this row out again, along with the results
    // expected in endState() and endStateWithTheCodeAlreadySelected().
    row("f", "factors", QRect(336, 88, 41, 20), "140.0");
}

void TestStartup::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, pixels);
    QFETCH(QString, text);
    m_window->show();
    // The window has to be on screen first: isVisible() is false for a child of a hidden window,
    // and the expected texts exist only after the Load step.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Searches as a plain QWidget because the rows mix labels, boxes, buttons and a group;
    // TextOf() then reads the text of whichever kind it is.
    auto* control = m_window->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), pixels);
    QVERIFY(control->isVisible());
    QVERIFY(control->isEnabled());
    if (name == QLatin1String("Company"))
        QVERIFY(!testsupport::TextOf(control).isEmpty());
    else
        QCOMPARE(testsupport::TextOf(control), text);
}

void TestStartup::window()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Selvorin"));
    // Equal size, minimum and maximum mean that the user cannot resize the window, which the fixed
    // pixel positions in controls_data() rely on.
    QCOMPARE(m_window->size(), QSize(452, 202));
    QCOMPARE(m_window->minimumSize(), QSize(452, 202));
    QCOMPARE(m_window->maximumSize(), QSize(452, 202));
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!m_window->windowIcon().isNull());
    // An icon may return a smaller pixmap than requested but not a larger one, so this shows that
    // a full 32-pixel image is available. The device-independent size keeps the check valid on
    // scaled screens.
    QCOMPARE(m_window->windowIcon().pixmap(32, 32).deviceIndependentSize(), QSizeF(32, 32));

    // The picture's top-left part, at its own size, clipped by the box.
    auto* picture = Find<platform::PictureBox>(m_window.get(), "Picture1");
    const QImage whole(QStringLiteral(":/daffodils.bmp"));
    QCOMPARE(whole.size(), QSize(531, 325));
    const QImage shown = picture->grab().toImage();
    // grab() returns physical pixels, so its image matches the 49 by 169 crop only at a ratio of
    // 1; render() covers the scaled cases. Both sides are converted to one format because QImage
    // equality takes the format into account.
    if (shown.devicePixelRatio() == 1)
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 whole.copy(QRect(QPoint(0, 0), picture->size())).convertToFormat(QImage::Format_RGB32));
    QVERIFY(picture->focusPolicy() & Qt::TabFocus);

    // Look-alike labels: no border, on the scroll-bar colour; editable.
    for (const char* name : {"f", "Company"}) {
        auto* box = Find<QLineEdit>(m_window.get(), name);
        QVERIFY(!box->hasFrame());
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->palette().color(QPalette::Base), m_window->palette().color(QPalette::Button));
    }
    // The mask removes the vertical alignment bits, which would otherwise make the comparison
    // fail.
    QCOMPARE(Find<QLineEdit>(m_window.get(), "unitr")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Find<QLineEdit>(m_window.get(), "unitr0")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    for (const char* name : {"return", "exit"}) {
        auto* button = Find<QPushButton>(m_window.get(), name);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // Every caption fits its label: nothing is clipped.
    for (QLabel* label : m_window->findChildren<QLabel*>()) {
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->width(), qPrintable(label->objectName() + QStringLiteral(" needs %1").arg(needed)));
        QVERIFY(label->fontMetrics().height() <= label->height());
    }
    // QFontInfo reports the font actually matched, whereas QFont would only repeat what was
    // requested.
    QCOMPARE(QFontInfo(m_window->font()).pixelSize(), 12);
    // Boxes lie over the labels they overlap.
    auto* depth = Find<QWidget>(m_window.get(), "depth");
    // Probes the one pixel column that the two controls share. The depth box spans x = 240 to 288
    // and Label1_3 begins at x = 288, so the point (288, 65) lies in both. childAt() returns the
    // topmost child there, so creating or raising the label after the box would break this.
    QCOMPARE(depth->parentWidget()->childAt(depth->geometry().right(), depth->geometry().center().y()), depth);
}

// Works on the window as init() left it, without showing it, because the Load step would replace
// the empty selections and texts checked at the end.
void TestStartup::lists()
{
    // Flattens a list into "text=data" pairs joined by bars, so one comparison covers the number
    // of entries, their order, their texts and their data. The subsoil and code entries carry
    // numbers counted from 1, while the numeric lists carry 0 throughout.
    const auto entries = [this](const char* name) {
        auto* box = Find<ChoiceBox>(m_window.get(), name);
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << QStringLiteral("%1=%2").arg(box->itemText(i)).arg(box->entryData(i));
        return texts.join(QLatin1Char('|'));
    };
    QCOMPARE(entries("SelCode"), QStringLiteral("《建筑地基基础设计规范GB7-89》=1|《沈阳城区地基规范》DB21-907-96=2"));
    QCOMPARE(
        entries("SelSubsoil"),
        QStringLiteral("淤泥和淤泥质土fk<50kPa=1|淤泥和淤泥质土fk≥50kPa=2|人工填土，e(Il)≥0.85粘土=3|红粘土 aw>0.8=4|"
                       "红粘土 aw≤0.8=5|e(Il)<0.85粘土=6|e<0.85,Sr≤0.5粉土=7|粉砂、细砂(不含很湿、饱和)=8|"
                       "中砂、粗砂、砾砂和碎石土=9"));
    QCOMPARE(entries("dwidth"), QStringLiteral("1.0=0|1.5=0|2.0=0|2.5=0|3.0=0|4.0=0|5.0=0|6.0=0"));
    QCOMPARE(entries("depth"), QStringLiteral("1.0=0|1.5=0|2.0=0|2.5=0|3.0=0|3.5=0"));
    QCOMPARE(entries("fk"),
             QStringLiteral("80=0|100=0|105=0|110=0|120=0|140=0|160=0|180=0|200=0|240=0|300=0|400=0|500=0"));
    // Before the Load step no entry is selected and each box shows its text at creation.
    for (const char* name : {"SelCode", "SelSubsoil", "dwidth", "depth", "fk"})
        QCOMPARE(Find<ChoiceBox>(m_window.get(), name)->selectedIndex(), -1);
    QCOMPARE(Find<ChoiceBox>(m_window.get(), "SelSubsoil")->text(), QStringLiteral("选择基础持力层"));
    QCOMPARE(Find<QLabel>(m_window.get(), "altab")->text(), QString());
    QCOMPARE(m_window->params().fk, 0.0);
}

// Only the computed result varies with the locale. The list texts and coefficients that endState()
// checks keep their decimal point in all three rows, de_DE included.
void TestStartup::endState_data()
{
    // The start-up result is written in the user's locale too.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("f");
    QTest::newRow("C") << "C"
                       << "140.0";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "140.0";
    QTest::newRow("de_DE") << "de_DE"
                           << "140,0";
}

void TestStartup::endState()
{
    QFETCH(QString, locale);
    QFETCH(QString, f);
    QLocale::setDefault(QLocale(locale));
    // The window from init() was built under the previous default locale, so it is replaced by one
    // created after the row's locale is in force.
    m_window = std::make_unique<MainWindow>();
    m_window->showCentred();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget* w = m_window.get();
    QCOMPARE(Find<ChoiceBox>(w, "SelCode")->selectedIndex(), 0);
    QCOMPARE(Find<ChoiceBox>(w, "SelCode")->text(), QStringLiteral("《建筑地基基础设计规范GB7-89》"));
    QCOMPARE(Find<ChoiceBox>(w, "SelSubsoil")->selectedIndex(), 0);
    QCOMPARE(Find<ChoiceBox>(w, "SelSubsoil")->text(), QStringLiteral("淤泥和淤泥质土fk<50kPa"));
    QCOMPARE(Find<QLabel>(w, "CurrFomul")->text(), QStringLiteral("f=fk+ηbγ(b-3)+ηdγ0(d-0.5)"));
    QCOMPARE(Find<QLabel>(w, "altab")->text(), QStringLiteral("0.0"));
    QCOMPARE(Find<QLabel>(w, "altad")->text(), QStringLiteral("1.0"));
    QCOMPARE(Find<QLineEdit>(w, "f")->text(), f);
    QCOMPARE(Find<ChoiceBox>(w, "dwidth")->text(), QStringLiteral("2.0"));
    QCOMPARE(Find<ChoiceBox>(w, "depth")->text(), QStringLiteral("1.5"));
    QCOMPARE(Find<ChoiceBox>(w, "fk")->text(), QStringLiteral("120"));
    QCOMPARE(Find<QLineEdit>(w, "unitr")->text(), QStringLiteral("18"));
    QCOMPARE(Find<QLineEdit>(w, "unitr0")->text(), QStringLiteral("20"));
    // The numeric parameters are checked apart from the texts, because a box can show the right
    // text while the value behind it was never taken over. dMin is the 0.5 subtracted from d in
    // the displayed formula.
    const calc::BearingParams& p = m_window->params();
    QCOMPARE(p.etaB, 0.0);
    QCOMPARE(p.etaD, 1.0);
    QCOMPARE(p.gamma, 18.0);
    QCOMPARE(p.gamma0, 20.0);
    QCOMPARE(p.b, 2.0);
    QCOMPARE(p.d, 1.5);
    QCOMPARE(p.dMin, 0.5);
    QCOMPARE(p.fk, 120.0);
    // waysOut() depends on this focus: its Space and Enter rows send the key to whatever has the
    // focus.
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(w, "return"));
    QVERIFY(m_notices->texts.isEmpty());
    // Centred on the screen, to within the frame that the window system adds
    // once the window is shown.
    const QRect screen = m_window->screen()->availableGeometry();
    const QMargins frame = m_window->windowHandle()->frameMargins();
    const QPoint offset = m_window->frameGeometry().center() - screen.center();
    // The allowance is the frame's thickness on both sides plus one pixel for the integer rounding
    // of the two centres. With a frame 1 pixel wide at left and right, an offset of up to 3
    // passes.
    QVERIFY2(qAbs(offset.x()) <= frame.left() + frame.right() + 1, qPrintable(QString::number(offset.x())));
    QVERIFY2(qAbs(offset.y()) <= frame.top() + frame.bottom() + 1, qPrintable(QString::number(offset.y())));
}

// Covers the path where the first code is chosen before the Load step runs. The rest of the
// start-up state must still be filled in, even though selecting index 0 would then change nothing.
void TestStartup::endStateWithTheCodeAlreadySelected()
{
    auto* code = Find<ChoiceBox>(m_window.get(), "SelCode");
    int codeClicks = 0;
    QObject::connect(code, &ChoiceBox::click, code, [&] { ++codeClicks; });
    // This is the single click expected below, so the counter has to be connected before it.
    code->setSelectedIndex(0);
    // Showing the window runs its Load step.
    m_window->show();
    QCOMPARE(codeClicks, 1); // the Load step did not select again
    QCOMPARE(code->selectedIndex(), 0);
    QCOMPARE(Find<ChoiceBox>(m_window.get(), "SelSubsoil")->selectedIndex(), 0);
    QCOMPARE(Find<QLabel>(m_window.get(), "CurrFomul")->text(), QStringLiteral("f=fk+ηbγ(b-3)+ηdγ0(d-0.5)"));
    QCOMPARE(Find<QLineEdit>(m_window.get(), "f")->text(), QStringLiteral("140.0"));
    QCOMPARE(m_window->params().dMin, 0.5);
    QCOMPARE(m_window->params().fk, 120.0);
}

void TestStartup::tabCycle()
{
    m_window->showCentred();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The list holds twelve controls and repeats "return" at the end, so the forward loop also
    // proves that the cycle closes. The order does not follow the positions on screen.
    const QStringList order = {QStringLiteral("return"),  QStringLiteral("exit"),    QStringLiteral("fk"),
                               QStringLiteral("dwidth"),  QStringLiteral("depth"),   QStringLiteral("Picture1"),
                               QStringLiteral("f"),       QStringLiteral("unitr"),   QStringLiteral("unitr0"),
                               QStringLiteral("SelCode"), QStringLiteral("Company"), QStringLiteral("SelSubsoil"),
                               QStringLiteral("return")};
    QCOMPARE(QApplication::focusWidget()->objectName(), order.front());
    for (int i = 1; i < order.size(); ++i) {
        testsupport::PressTab();
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
    }
    // The forward loop ends on the last entry, index 12, so the first step back has to land on
    // index 11, SelSubsoil; the loop then runs down to "return" at index 0.
    for (int i = order.size() - 2; i >= 0; --i) {
        testsupport::PressTab(true);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
    }
}

void TestStartup::numbersUnderTheCLocale()
{
    // Run with LANG=C.UTF-8: the C locale writes numbers without grouping.
    // (Windows has no C locale.)
    if (QLocale::system().name() != QLatin1String("C"))
        QSKIP("the system locale is not C");
    // The driver supplies its own window and recorder, so m_window stays unused here.
    testsupport::WindowDriver w;
    w.typeInto("fk", QStringLiteral("1000"));
    // With the start-up values the formula gives 1000 + 0.0·18·(2.0-3) + 1.0·20·(1.5-0.5) = 1020.
    // A locale that groups digits would put a separator after the 1, which is why this test is
    // skipped outside the C locale.
    QCOMPARE(w.result(), QStringLiteral("1020.0"));
    QVERIFY(w.notices().texts.isEmpty());
}

void TestStartup::render()
{
    m_window->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Run once as it is and with QT_SCALE_FACTOR 1.25, 1.5 and 2.
    const qreal ratio = m_window->devicePixelRatioF();
    const QString name = ratio == 1 ? QStringLiteral("window.png") : QStringLiteral("window@%1x.png").arg(ratio);
    const QString path = testsupport::RenderToPng(m_window.get(), name);
    QVERIFY(!path.isEmpty());
    const QImage image(path);
    // Sizes are rounded to whole pixels: at a ratio of 1.25, 452 by 202 becomes 565 by 252.5 and
    // is expected as 565 by 253.
    QCOMPARE(image.size(), (QSizeF(452, 202) * ratio).toSize());
    // The picture strip shows the picture's top-left part, not its back
    // colour: pixel for pixel from the rendering made for a ratio of 1 or 2,
    // and at any other ratio the doubled rendering scaled smoothly, never the
    // single one enlarged (which looks blocky).
    const QImage strip = image.copy(QRect(QPoint(0, 0), (QSizeF(49, 169) * ratio).toSize()));
    const QImage single = QImage(QStringLiteral(":/daffodils.bmp")).copy(0, 0, 49, 169);
    const QImage doubled = QImage(QStringLiteral(":/daffodils@2x.bmp")).copy(0, 0, 98, 338);
    if (ratio == 1 || ratio == 2) {
        // The reference is converted to the format the PNG was loaded in, since images of
        // different formats may compare unequal even when their colours agree.
        QCOMPARE(strip, (ratio == 1 ? single : doubled).convertToFormat(strip.format()));
    } else {
        // Scales the source to the strip's size and returns the mean colour difference per pixel,
        // summed over red, green and blue. Channel differences of 2, 3 and 1 count as 6, and the
        // range is 0 (identical) to 765.
        const auto distance = [&strip](const QImage& source, Qt::TransformationMode mode) {
            const QImage scaled =
                source.convertToFormat(QImage::Format_RGB32).scaled(strip.size(), Qt::IgnoreAspectRatio, mode);
            qint64 sum = 0;
            for (int y = 0; y < strip.height(); ++y) {
                for (int x = 0; x < strip.width(); ++x) {
                    const QRgb a = strip.pixel(x, y);
                    const QRgb b = scaled.pixel(x, y);
                    sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
                }
            }
            return double(sum) / (strip.width() * strip.height());
        };
        const double sharp = distance(doubled, Qt::SmoothTransformation);
        const double blocky = distance(single, Qt::FastTransformation);
        qInfo("strip at %g: %.2f from the doubled picture scaled smoothly, %.2f from the single one enlarged", ratio,
              sharp, blocky);
        // Compares two distances rather than asking for equality, because painting on screen and
        // QImage scaling need not interpolate alike. The strip must be more than twice as close to
        // the smooth version: against a blocky distance of 10, a sharp one of 4.9 passes and 5
        // fails.
        QVERIFY(sharp < blocky / 2);
    }
    // The window keeps its layout in logical pixels.
    QCOMPARE(m_window->size(), QSize(452, 202));
    QCOMPARE(m_window->findChild<QWidget*>(QStringLiteral("f"))->geometry(), QRect(336, 88, 41, 20));
    qInfo("window rendered to %s", qPrintable(path));
}

// Checks the real message box from end to end: a negative weight is typed, leaving the field
// raises the notice, and the focus comes back to the field afterwards.
void TestStartup::notice()
{
    // As Windows' theme does when the application is made: message boxes get
    // a font of their own. The program's set-up comes after it.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 20), "QMessageBox");
    ui::SetUpApplication(*qApp);
    m_notices.reset(); // the real message box
    m_window->showCentred();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* gamma = Find<QLineEdit>(m_window.get(), "unitr");
    gamma->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(gamma->hasFocus());
    // Selecting the start-up text 18 first makes the typed -5 replace it instead of being inserted
    // into it.
    gamma->selectAll();
    testsupport::TypeText(gamma, QStringLiteral("-5"));
    // Must exist before the Tab key that raises the notice, so that it is there to capture and
    // answer the box.
    testsupport::RealNoticeAnswer answer;
    QTest::keyClick(gamma, Qt::Key_Tab);
    QTRY_VERIFY(!answer.text.isEmpty());
    QCOMPARE(answer.text, QStringLiteral("IQ=20，需要补点智慧哟！"));
    // The notice speaks in the window's font, whatever fonts the platform
    // gives message boxes and buttons.
    for (const QFont& font : {answer.textFont, answer.buttonFont}) {
        // Family and size are compared separately, so other font attributes, such as weight, are
        // left free to differ.
        QCOMPARE(font.families(), m_window->font().families());
        QCOMPARE(font.pointSizeF(), m_window->font().pointSizeF());
    }
    // Retried because the focus may return only after further events have been handled.
    QTRY_VERIFY(gamma->hasFocus());
    const QString path = QDir(testsupport::ArtifactsDir()).filePath(QStringLiteral("notice.png"));
    QVERIFY(answer.picture.save(path));
    qInfo("notice rendered to %s", qPrintable(path));
}

// "how" selects the action in waysOut(), and "unloads" tells whether the window must be hidden
// once the loop has ended.
void TestStartup::waysOut_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("unloads"); // exit and the close box unload; return ends the program at once
    QTest::newRow("exit") << "exit" << true;
    QTest::newRow("close box") << "close box" << true;
    QTest::newRow("return, mouse") << "mouse" << false;
    QTest::newRow("return, Space on the focus after start-up") << "space" << false;
    QTest::newRow("return, Enter on the focus after start-up") << "enter" << false;
}

// Performs one way out inside a real event loop and checks three things: the exit code, whether
// the window is still visible, and, for "return", that no event queued earlier was still
// delivered.
void TestStartup::waysOut()
{
    QFETCH(QString, how);
    QFETCH(bool, unloads);
    m_window->showCentred();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    Watchdog watchdog(5000);
    bool laterEventRan = false;
    // The action is deferred until exec() is running, because a request to quit has no effect on a
    // loop that has not started. Capturing locals by reference works since exec() keeps this
    // function on the stack.
    QTimer::singleShot(0, m_window.get(), [&] {
        // Queued behind the action: must not run once the program has ended.
        QMetaObject::invokeMethod(
            m_window.get(), [&] { laterEventRan = true; }, Qt::QueuedConnection);
        if (how == QLatin1String("exit"))
            QTest::mouseClick(Find<QPushButton>(m_window.get(), "exit"), Qt::LeftButton);
        else if (how == QLatin1String("close box"))
            m_window->windowHandle()->close();
        else if (how == QLatin1String("mouse"))
            QTest::mouseClick(Find<QPushButton>(m_window.get(), "return"), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(),
                            how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
    });
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(m_window->isVisible(), !unloads);
    if (!unloads)
        QVERIFY(!laterEventRan);
}

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// its meta-object code has to be compiled into this same unit.
SELVORIN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
