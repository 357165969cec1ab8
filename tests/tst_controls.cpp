// The platform's controls and the validation on focus change, on small
// windows of their own.
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using platform::ChoiceBox;
using testsupport::NoticeRecorder;

namespace {

// A window with a guarded box whose Validate refuses on demand.
struct GateWindow
{
    QWidget window;
    QLineEdit* guarded = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    platform::CommandButton* button = new platform::CommandButton(QStringLiteral("OK"), &window);
    // A box that the wheel gives the focus to, as Qt gives it to spin boxes
    // and sliders: none of the program's window does.
    QLineEdit* wheeled = new QLineEdit(&window);
    ChoiceBox* choice = new ChoiceBox(&window);
    QLabel* label = new QLabel(QStringLiteral("label"), &window);
    bool refuse = false;
    int validates = 0;
    QString focusDuringValidate;

    GateWindow()
    {
        auto* column = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(guarded), static_cast<QWidget*>(other), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(choice), static_cast<QWidget*>(wheeled), static_cast<QWidget*>(label)})
            column->addWidget(w);
        wheeled->setObjectName(QStringLiteral("wheeled"));
        wheeled->setFocusPolicy(Qt::WheelFocus);
        guarded->setObjectName(QStringLiteral("guarded"));
        other->setObjectName(QStringLiteral("other"));
        button->setObjectName(QStringLiteral("button"));
        choice->setObjectName(QStringLiteral("choice"));
        choice->addEntry(QStringLiteral("a"), 1);
        choice->addEntry(QStringLiteral("b"), 2);
        platform::OnValidate(guarded, [this](bool& cancel) {
            ++validates;
            // The window's own idea of its focus: also right while it is inactive.
            focusDuringValidate = window.focusWidget() ? window.focusWidget()->objectName() : QString();
            cancel = refuse;
            if (refuse)
                platform::ShowNotice(QStringLiteral("refused"));
        });
    }

    bool showWithFocusInGuardedBox()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        guarded->setFocus();
        return guarded->hasFocus();
    }
};

ChoiceBox* NewChoiceBox(QWidget* parent)
{
    auto* box = new ChoiceBox(parent);
    box->setText(QStringLiteral("prompt"));
    box->addEntry(QStringLiteral("100"), 10);
    box->addEntry(QStringLiteral("120"), 20);
    box->addEntry(QStringLiteral("140"), 30);
    return box;
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choiceBoxStartsWithItsTextAndNoEntry();
    void choiceBoxSelectedIndexFromTheProgram();
    void choiceBoxTextFromTheProgram();
    void choiceBoxTyping();
    void choiceBoxUserPicks_data();
    void choiceBoxUserPicks();
    void choiceBoxEnterAndLeavingPickNothing();
    void choiceBoxThroughQComboBox();

    void undoHistoryOutlivesLeavingTheBox();
    void pictureBoxShowsTheTopLeftPart();
    void commandButtonKeys_data();
    void commandButtonKeys();

    void gate_data();
    void gate();
    void gateIgnoresWhatMovesNoFocus_data();
    void gateIgnoresWhatMovesNoFocus();
    void closingRaisesNoValidate();
    void refusalInsideAnotherEventsDelivery();
    void nothingActsWhileAHandlerRuns_data();
    void nothingActsWhileAHandlerRuns();

    void realNotice();
};

void TestControls::choiceBoxStartsWithItsTextAndNoEntry()
{
    QWidget window;
    ChoiceBox* box = NewChoiceBox(&window);
    QCOMPARE(box->text(), QStringLiteral("prompt"));
    QCOMPARE(box->selectedIndex(), -1);
    QCOMPARE(box->selectedData(), 0);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->entryData(2), 30);
    QCOMPARE(box->entryData(3), 0);
    QCOMPARE(box->entryData(-1), 0);
    QVERIFY(box->completer() == nullptr);
}

void TestControls::choiceBoxSelectedIndexFromTheProgram()
{
    QWidget window;
    ChoiceBox* box = NewChoiceBox(&window);
    int clicks = 0;
    int changes = 0;
    QString textAtClick;
    int indexAtClick = -2;
    QObject::connect(box, &ChoiceBox::click, box, [&] {
        ++clicks;
        textAtClick = box->text();
        indexAtClick = box->selectedIndex();
    });
    QObject::connect(box, &ChoiceBox::change, box, [&] { ++changes; });

    // Qt's own current index is already 0 here: the box must still show the entry.
    box->setSelectedIndex(0);
    QCOMPARE(clicks, 1); // raised at once, before setSelectedIndex returned
    QCOMPARE(indexAtClick, 0);
    QCOMPARE(textAtClick, QStringLiteral("100"));
    QCOMPARE(box->selectedData(), 10);

    box->setSelectedIndex(0); // the same index again still raises Click
    QCOMPARE(clicks, 2);
    box->setSelectedIndex(2);
    QCOMPARE(clicks, 3);
    QCOMPARE(box->text(), QStringLiteral("140"));
    QCOMPARE(changes, 0);

    box->setSelectedIndex(7); // no such entry: nothing happens
    QCOMPARE(clicks, 3);
    QCOMPARE(box->selectedIndex(), 2);
}

void TestControls::choiceBoxTextFromTheProgram()
{
    QWidget window;
    ChoiceBox* box = NewChoiceBox(&window);
    QSignalSpy clicks(box, &ChoiceBox::click);
    QSignalSpy changes(box, &ChoiceBox::change);
    box->setSelectedIndex(1);
    box->setText(QStringLiteral("选择基础持力层"));
    QCOMPARE(box->selectedIndex(), -1);
    QCOMPARE(box->text(), QStringLiteral("选择基础持力层"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(clicks.count(), 1);

    // Even the text of an entry leaves no entry selected.
    box->setText(QStringLiteral("140"));
    QCOMPARE(box->selectedIndex(), -1);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(clicks.count(), 1);
}

void TestControls::choiceBoxTyping()
{
    QWidget window;
    ChoiceBox* box = NewChoiceBox(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setSelectedIndex(1);
    QSignalSpy clicks(box, &ChoiceBox::click);
    QSignalSpy changes(box, &ChoiceBox::change);

    testsupport::Retype(box, QStringLiteral("1"));
    QCOMPARE(box->text(), QStringLiteral("1")); // no inline completion to "100"
    QCOMPARE(box->selectedIndex(), -1);
    testsupport::TypeText(box, QStringLiteral("4０"));
    QCOMPARE(box->text(), QStringLiteral("14０"));
    QCOMPARE(changes.count(), 3); // select-all typing replaces: one change per keystroke
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(box->count(), 3);
}

void TestControls::choiceBoxUserPicks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("pickedIndex");
    QTest::newRow("mouse in the popup") << "mouse" << -1 << 2;
    QTest::newRow("keyboard in the popup (Alt+Down, Down, Enter)") << "popup-keys" << -1 << 1;
    // Every key form steps from the box's own selected index, never from
    // Qt's hidden one: with no entry selected each picks the first entry.
    const struct
    {
        const char* key;
        Qt::Key code;
        Qt::KeyboardModifiers modifiers;
        int delta;
    } keys[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, +1},
        {"Up", Qt::Key_Up, Qt::NoModifier, -1},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, +1},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, -1},
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier, -1},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, +1},
        {"Shift+PageUp", Qt::Key_PageUp, Qt::ShiftModifier, -1},
        {"keypad Down", Qt::Key_Down, Qt::KeypadModifier, +1},
    };
    for (const auto& k : keys) {
        const QString how = QStringLiteral("key %1 %2").arg(int(k.code)).arg(int(k.modifiers));
        QTest::addRow("%s with no entry selected", k.key) << how << -1 << 0;
        QTest::addRow("%s", k.key) << how << 1 << 1 + k.delta;
    }
    QTest::newRow("wheel towards the user") << "wheel-down" << 0 << 1;
    QTest::newRow("wheel away from the user") << "wheel-up" << 1 << 0;
    QTest::newRow("wheel with no entry selected") << "wheel-up" << -1 << 0;
}

void TestControls::choiceBoxUserPicks()
{
    QFETCH(QString, how);
    QFETCH(int, startIndex);
    QFETCH(int, pickedIndex);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    ChoiceBox* box = NewChoiceBox(&window);
    column->addWidget(box);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    if (startIndex >= 0)
        box->setSelectedIndex(startIndex);
    else
        box->setText(QStringLiteral("prompt")); // as a code change clears the stratum

    QString textAtClick;
    int clicks = 0;
    QObject::connect(box, &ChoiceBox::click, box, [&] {
        ++clicks;
        textAtClick = box->text();
    });
    QSignalSpy changes(box, &ChoiceBox::change);

    if (how == QLatin1String("mouse")) {
        testsupport::PickWithMouse(box, pickedIndex);
    } else if (how == QLatin1String("popup-keys")) {
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(box->view()->isVisible());
        box->view()->setCurrentIndex(box->model()->index(0, 0));
        QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
    } else if (how.startsWith(QLatin1String("key "))) {
        const QStringList parts = how.split(QLatin1Char(' '));
        QTest::keyClick(box, Qt::Key(parts.at(1).toInt()), Qt::KeyboardModifiers(parts.at(2).toInt()));
    } else {
        testsupport::TurnWheel(box, how == QLatin1String("wheel-down") ? -120 : 120);
    }
    QCOMPARE(clicks, 1);
    QCOMPARE(box->selectedIndex(), pickedIndex);
    QCOMPARE(box->text(), box->itemText(pickedIndex));
    QCOMPARE(textAtClick, box->itemText(pickedIndex));
    QCOMPARE(changes.count(), 0);
}

void TestControls::choiceBoxEnterAndLeavingPickNothing()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    ChoiceBox* box = NewChoiceBox(&window);
    auto* next = new QLineEdit(&window);
    column->addWidget(box);
    column->addWidget(next);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QSignalSpy clicks(box, &ChoiceBox::click);

    testsupport::Retype(box, QStringLiteral("120"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(box->selectedIndex(), -1);
    QCOMPARE(box->count(), 3); // nothing inserted
    testsupport::PressTab();
    QTRY_VERIFY(next->hasFocus());
    QCOMPARE(box->selectedIndex(), -1);
    QCOMPARE(box->text(), QStringLiteral("120"));
    QCOMPARE(clicks.count(), 0);

    // Arrows at the end of the list change nothing.
    box->setFocus();
    box->setSelectedIndex(2);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(clicks.count(), 1);
}

void TestControls::choiceBoxThroughQComboBox()
{
    // Whatever holds the box as a QComboBox and calls Qt's own methods keeps
    // its selected index, Click and Change in step with what it shows.
    QWidget window;
    ChoiceBox* box = NewChoiceBox(&window);
    QComboBox* plain = box;
    QSignalSpy clicks(box, &ChoiceBox::click);
    QSignalSpy changes(box, &ChoiceBox::change);

    plain->setCurrentIndex(2);
    QCOMPARE(box->selectedIndex(), 2);
    QCOMPARE(box->selectedData(), 30);
    QCOMPARE(box->text(), QStringLiteral("140"));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(changes.count(), 0);

    plain->setEditText(QStringLiteral("7"));
    QCOMPARE(box->selectedIndex(), -1);
    QCOMPARE(changes.count(), 1);
    // Qt's setCurrentIndex of the entry already current shows it again,
    // and the box has it selected (Qt reports no change of index: no Click).
    plain->setCurrentIndex(2);
    QCOMPARE(box->text(), QStringLiteral("140"));
    QCOMPARE(box->selectedIndex(), 2);

    plain->setCurrentIndex(0);
    QCOMPARE(box->selectedIndex(), 0);
    QCOMPARE(clicks.count(), 2);
    plain->clearEditText();
    QCOMPARE(box->selectedIndex(), -1);
    plain->setCurrentText(QStringLiteral("选择基础持力层"));
    QCOMPARE(box->selectedIndex(), -1);
    QCOMPARE(box->text(), QStringLiteral("选择基础持力层"));
    QCOMPARE(changes.count(), 3);

    // Entries added through Qt change no selection and no text.
    plain->addItem(QStringLiteral("160"), 40);
    QCOMPARE(box->entryData(3), 40);
    QCOMPARE(box->selectedIndex(), -1);
    QCOMPARE(box->text(), QStringLiteral("选择基础持力层"));
    QCOMPARE(clicks.count(), 2);
}

void TestControls::undoHistoryOutlivesLeavingTheBox()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* text = new QLineEdit(QStringLiteral("18"), &window);
    ChoiceBox* choice = NewChoiceBox(&window);
    column->addWidget(text);
    column->addWidget(choice);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy changes(choice, &ChoiceBox::change);

    text->setFocus();
    QTest::keyClick(text, Qt::Key_End);
    QTest::keyClicks(text, QStringLiteral("5"));
    testsupport::PressTab();
    QVERIFY(choice->hasFocus());
    QTest::keyClicks(choice, QStringLiteral("9"));
    QCOMPARE(changes.count(), 1);

    // Back in each box, Ctrl+Z undoes what was typed there before.
    testsupport::PressTab(true);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->text(), QStringLiteral("18"));
    testsupport::PressTab();
    QTest::keyClick(choice, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(choice->text(), QStringLiteral("prompt"));
    QCOMPARE(changes.count(), 2); // the undo is a change of the text part
    QCOMPARE(choice->selectedIndex(), -1);
}

void TestControls::pictureBoxShowsTheTopLeftPart()
{
    // What the box paints is the picture's top-left part at its own size.
    platform::PictureBox box;
    box.resize(49, 169);
    box.setPicture(QStringLiteral(":/daffodils.bmp"));
    const QImage whole(QStringLiteral(":/daffodils.bmp"));
    QCOMPARE(whole.size(), QSize(531, 325));
    QCOMPARE(box.grab().toImage().convertToFormat(QImage::Format_RGB32),
             whole.copy(0, 0, 49, 169).convertToFormat(QImage::Format_RGB32));
}

void TestControls::commandButtonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
}

void TestControls::commandButtonKeys()
{
    QFETCH(int, key);
    QFETCH(bool, pressed);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new platform::CommandButton(QStringLiteral("返回"), &window);
    auto* edit = new QLineEdit(&window);
    column->addWidget(button);
    column->addWidget(edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(clicked.count(), pressed ? 1 : 0);
    // With the focus in a box, no key presses the button.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(clicked.count(), pressed ? 1 : 0);
}

void TestControls::gate_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refuse");
    // Each way a user, an assistive technology or the window system moves the
    // focus out of the guarded box, delivered the way it arrives.
    for (const char* path :
         {"click on button", "click into box", "click on choice", "Tab", "Shift+Tab", "Tab posted by a screen reader",
          "Shift+Tab posted by a screen reader", "focus request of an assistive technology",
          "click on button, window inactive", "click into box, window inactive", "drop into box",
          "drop into box, window inactive", "drop into choice", "wheel over a box the wheel focuses",
          "context menu without a press"}) {
        QTest::addRow("%s, refused", path) << QString::fromLatin1(path) << true;
        QTest::addRow("%s, accepted", path) << QString::fromLatin1(path) << false;
    }
}

void TestControls::gate()
{
    QFETCH(QString, path);
    QFETCH(bool, refuse);
    NoticeRecorder notices;
    GateWindow w;
    w.refuse = refuse;
    QVERIFY(w.showWithFocusInGuardedBox());
    QSignalSpy clicked(w.button, &QPushButton::clicked);
    QSignalSpy picked(w.choice, &ChoiceBox::click);
    std::unique_ptr<testsupport::OtherWindow> other;
    if (path.endsWith(QLatin1String("window inactive"))) {
        other = std::make_unique<testsupport::OtherWindow>();
        QVERIFY(other->isActive());
        QVERIFY(!w.window.isActiveWindow());
    }

    QWidget* expected = nullptr;
    bool dropped = false;
    QStringList menus; // the popups that opened
    if (path.startsWith(QLatin1String("click on button"))) {
        QTest::mouseClick(w.button, Qt::LeftButton);
        expected = w.button;
    } else if (path.startsWith(QLatin1String("click into box"))) {
        QTest::mouseClick(w.other, Qt::LeftButton);
        expected = w.other;
    } else if (path == QLatin1String("click on choice")) {
        QTest::mouseClick(w.choice, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        expected = w.choice;
    } else if (path == QLatin1String("Tab")) {
        testsupport::PressTab();
        expected = w.other;
    } else if (path == QLatin1String("Shift+Tab")) {
        QWidget::setTabOrder(w.label, w.guarded);
        testsupport::PressTab(true);
        expected = w.choice; // the chain wraps around from the first box
    } else if (path == QLatin1String("Tab posted by a screen reader")) {
        testsupport::PostKey(&w.window, Qt::Key_Tab);
        expected = w.other;
    } else if (path == QLatin1String("Shift+Tab posted by a screen reader")) {
        testsupport::PostKey(&w.window, Qt::Key_Backtab, Qt::ShiftModifier);
        expected = w.choice;
    } else if (path == QLatin1String("focus request of an assistive technology")) {
        testsupport::RequestFocusAsAssistiveTechnology(w.other);
        expected = w.other;
    } else if (path.startsWith(QLatin1String("drop into box"))) {
        dropped = testsupport::DropText(w.other, QStringLiteral("30"));
        expected = w.other;
    } else if (path == QLatin1String("drop into choice")) {
        dropped = testsupport::DropText(w.choice->lineEdit(), QStringLiteral("30"));
        expected = w.choice;
    } else if (path == QLatin1String("wheel over a box the wheel focuses")) {
        testsupport::TurnWheel(w.wheeled, -120);
        expected = w.wheeled;
    } else if (path == QLatin1String("context menu without a press")) {
        // As a platform that sends the menu's event alone (a long touch, a
        // pen's button) delivers it; the box's menu, if it opens, is closed.
        const QPoint pos = w.other->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, w.other->mapToGlobal(pos));
        QApplication::sendEvent(w.other, &menu);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menus << QString::fromLatin1(popup->metaObject()->className());
            popup->close();
        }
        expected = w.other;
    }

    QCOMPARE(w.validates, 1);
    QCOMPARE(w.focusDuringValidate, QStringLiteral("guarded")); // before the focus moved
    const bool drop = path.startsWith(QLatin1String("drop"));
    if (refuse) {
        QCOMPARE(w.window.focusWidget(), w.guarded);
        if (!other)
            QVERIFY(w.guarded->hasFocus());
        QCOMPARE(notices.texts, QStringList{QStringLiteral("refused")});
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(picked.count(), 0);
        QCOMPARE(w.choice->selectedIndex(), -1);
        QVERIFY(!dropped);
        QCOMPARE(w.other->text(), QString());
        QCOMPARE(w.choice->text(), QString());
        QCOMPARE(menus, QStringList());
    } else {
        QVERIFY2(w.window.focusWidget() == expected, qPrintable(w.window.focusWidget()->objectName()));
        QVERIFY(notices.texts.isEmpty());
        QCOMPARE(clicked.count(), path.startsWith(QLatin1String("click on button")) ? 1 : 0);
        QCOMPARE(picked.count(), 0);
        QCOMPARE(dropped, drop);
        if (drop)
            QVERIFY((drop && expected == w.choice ? w.choice->text() : w.other->text()).contains(QStringLiteral("30")));
        QCOMPARE(menus,
                 path.startsWith(QLatin1String("context menu")) ? QStringList{QStringLiteral("QMenu")} : QStringList());
    }
    // Nothing is left to settle: the next event loop turns change nothing.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w.validates, 1);
}

void TestControls::gateIgnoresWhatMovesNoFocus_data()
{
    QTest::addColumn<bool>("inactive");
    QTest::newRow("window active") << false;
    QTest::newRow("window inactive") << true;
}

void TestControls::gateIgnoresWhatMovesNoFocus()
{
    QFETCH(bool, inactive);
    NoticeRecorder notices;
    GateWindow w;
    w.refuse = true;
    QVERIFY(w.showWithFocusInGuardedBox());
    QSignalSpy picked(w.choice, &ChoiceBox::click);
    std::unique_ptr<testsupport::OtherWindow> other;
    if (inactive)
        other = std::make_unique<testsupport::OtherWindow>();

    QTest::mouseClick(w.label, Qt::LeftButton);   // labels take no focus
    QTest::mouseClick(w.guarded, Qt::LeftButton); // a click into the box itself
    if (!inactive)
        QTest::keyClicks(w.guarded, QStringLiteral("abc"));
    // A wheel over a list that does not hold the focus neither picks nor
    // takes the focus.
    testsupport::TurnWheel(w.choice, -120);
    testsupport::TurnWheel(w.choice->lineEdit(), 120);
    // A drag that passes over another box without a drop.
    QMimeData data;
    data.setText(QStringLiteral("30"));
    QDragEnterEvent enter(w.other->rect().center(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.other, &enter);
    QDragLeaveEvent leave;
    QApplication::sendEvent(w.other, &leave);
    QCoreApplication::sendPostedEvents();

    QCOMPARE(w.validates, 0);
    QCOMPARE(w.window.focusWidget(), w.guarded);
    QCOMPARE(picked.count(), 0);
    QCOMPARE(w.choice->selectedIndex(), -1);
    QCOMPARE(w.other->text(), QString());
    QVERIFY(notices.texts.isEmpty());
}

void TestControls::closingRaisesNoValidate()
{
    NoticeRecorder notices;
    GateWindow w;
    w.refuse = true;
    QVERIFY(w.showWithFocusInGuardedBox());
    w.window.windowHandle()->close(); // what the close box of the title bar does
    QTRY_VERIFY(!w.window.isVisible());
    QCOMPARE(w.validates, 0);
    QVERIFY(notices.texts.isEmpty());
}

void TestControls::refusalInsideAnotherEventsDelivery()
{
    // A driver that sends its input from inside the delivery of another
    // event (a timer's here, as a nested event loop would) sees a refusal
    // at once: the focus never left the box, and the next act is checked as
    // any other.
    NoticeRecorder notices;
    GateWindow w;
    w.refuse = true;
    QVERIFY(w.showWithFocusInGuardedBox());
    QSignalSpy clicked(w.button, &QPushButton::clicked);
    QStringList seen;
    QTimer::singleShot(0, &w.window, [&] {
        QTest::mouseClick(w.button, Qt::LeftButton);
        seen << w.window.focusWidget()->objectName();
        w.refuse = false;
        QTest::mouseClick(w.button, Qt::LeftButton);
        seen << w.window.focusWidget()->objectName();
    });
    QTRY_COMPARE(seen, (QStringList{QStringLiteral("guarded"), QStringLiteral("button")}));
    QCOMPARE(notices.texts.size(), 1);
    QCOMPARE(w.validates, 2);
    QCOMPARE(clicked.count(), 1);
}

void TestControls::nothingActsWhileAHandlerRuns_data()
{
    QTest::addColumn<QString>("act");
    for (const char* act : {"click on button", "Tab", "drop into box", "focus request of an assistive technology",
                            "press by an assistive technology"})
        QTest::newRow(act) << QString::fromLatin1(act);
}

void TestControls::nothingActsWhileAHandlerRuns()
{
    // While the guarded box's handler runs (here, while its notice is read),
    // whatever tries to act in its window is dropped: the handler is not
    // asked again, and no other control acts.
    QFETCH(QString, act);
    NoticeRecorder notices;
    GateWindow w;
    w.refuse = true;
    QVERIFY(w.showWithFocusInGuardedBox());
    QSignalSpy clicked(w.button, &QPushButton::clicked);
    bool dropped = false;
    notices.onNotice = [&] {
        // Once: a gate that let the act through would ask the handler again,
        // and its notice would act again.
        if (notices.texts.size() > 1)
            return;
        if (act == QLatin1String("click on button"))
            QTest::mouseClick(w.button, Qt::LeftButton);
        else if (act == QLatin1String("Tab"))
            testsupport::PressTab();
        else if (act == QLatin1String("drop into box"))
            dropped = testsupport::DropText(w.other, QStringLiteral("30"));
        else if (act == QLatin1String("focus request of an assistive technology"))
            testsupport::RequestFocusAsAssistiveTechnology(w.other);
        else
            testsupport::PressAsAssistiveTechnology(w.button);
    };
    QTest::mouseClick(w.other, Qt::LeftButton); // leaving the box: its handler refuses
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w.validates, 1);
    QCOMPARE(notices.texts, QStringList{QStringLiteral("refused")});
    QCOMPARE(w.window.focusWidget(), w.guarded);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!dropped);
    QCOMPARE(w.other->text(), QString());
}

void TestControls::realNotice()
{
    GateWindow w;
    QVERIFY(w.showWithFocusInGuardedBox());
    testsupport::RealNoticeAnswer answer;
    platform::ShowNotice(QStringLiteral("要求一个>10的数！"));
    QCOMPARE(answer.title, QStringLiteral("提示"));
    QCOMPARE(answer.text, QStringLiteral("要求一个>10的数！"));
    QCOMPARE(answer.icon, int(QMessageBox::NoIcon));
    QCOMPARE(answer.buttons, 1);
    QCOMPARE(answer.buttonText, QStringLiteral("确定")); // Qt's own word, in Chinese too
    QTRY_VERIFY(w.guarded->hasFocus());
    QTRY_COMPARE(QApplication::activeWindow(), &w.window);
}

SELVORIN_TEST_MAIN(TestControls)
#include "tst_controls.moc"
