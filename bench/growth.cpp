// Resident memory over a long session: 100,000 keystrokes and picks in the
// fk and width boxes, moving between them with Tab and Shift+Tab as a user
// does, with the event loop run between them as a user's pauses would.
#include "bench/firstpaint.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <cstdio>

namespace {

QWidget* g_window = nullptr;

void Key(Qt::Key key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, g_window->focusWidget(), key, text, modifiers);
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    ui::SetUpApplication(app);
    MainWindow window;
    g_window = &window;
    window.showCentred();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, 2000))
        std::fprintf(stderr, "the window is not active: keys go to its focus widget all the same\n");
    window.findChild<QComboBox*>(QStringLiteral("fk"))->setFocus();

    const int total = argc > 1 ? std::atoi(argv[1]) : 100000;
    long afterFirstThousand = 0;
    for (int i = 1; i <= total; ++i) {
        // A round of ten: six keystrokes in fk, Tab to the width box, an
        // entry picked there with an arrow key, Shift+Tab back.
        switch (i % 10) {
        case 1:
        case 3:
        case 5:
            Key(Qt::Key_7, QStringLiteral("7"));
            break;
        case 2:
        case 4:
        case 6:
            Key(Qt::Key_Backspace);
            break;
        case 7:
            Key(Qt::Key_Tab);
            break;
        case 8:
            Key((i / 10) % 2 ? Qt::Key_Down : Qt::Key_Up);
            break;
        case 9:
            Key(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
            break;
        default:
            Key(Qt::Key_8, QStringLiteral("8"));
            Key(Qt::Key_Backspace);
            break;
        }
        if (i % 100 == 0)
            QCoreApplication::processEvents();
        if (i == 1000)
            afterFirstThousand = bench::ResidentKiB();
    }
    QCoreApplication::processEvents();
    const long atEnd = bench::ResidentKiB();
    std::printf("actions=%d rss_after_1000_kib=%ld rss_at_end_kib=%ld focus=%s\n", total, afterFirstThousand, atEnd,
                qPrintable(window.focusWidget()->objectName()));
    return 0;
}
