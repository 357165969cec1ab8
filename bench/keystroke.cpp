// Keystrokes for callgrind: `bench_keystroke ours|bare [count]` types into the
// fk box of the program's window or of the baseline window. Run it with
// --toggle-collect='TypeKeystrokes*' to count the instructions of the typing
// alone, set-up excluded; scripts/bench divides them by the count.
#include "bench/barewindow.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>

// One keystroke per step, typing "5" and erasing it in turn.
extern "C" __attribute__((noinline)) void TypeKeystrokes(QWidget* box, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i % 2)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Backspace, QString(), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_5, QStringLiteral("5"), Qt::NoModifier);
    }
}

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    ui::SetUpApplication(app);
    const bool ours = argc > 1 && std::strcmp(argv[1], "ours") == 0;
    const int count = argc > 2 ? std::atoi(argv[2]) : 2000;

    std::unique_ptr<QWidget> window;
    if (ours) {
        auto* main = new MainWindow;
        window.reset(main);
        main->showCentred();
    } else {
        bench::UseTheProgramsFont();
        window = std::make_unique<QWidget>();
        bench::BuildBareWindow(*window);
        window->findChild<QComboBox*>(QStringLiteral("fk"))->setCompleter(nullptr);
        window->show();
    }
    QCoreApplication::processEvents();
    auto* fk = window->findChild<QWidget*>(QStringLiteral("fk"));
    fk->setFocus();
    // A first round warms the caches that the first keystrokes fill.
    TypeKeystrokes(fk, 20);
    TypeKeystrokes(fk, count);
    return 0;
}
