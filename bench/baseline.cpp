// A bare Qt program with the same kinds and number of widgets as the window,
// with the same texts, places and font, shown centred and ended at its first
// paint: none of the program's logic, images or handlers.
#include "bench/barewindow.h"
#include "bench/firstpaint.h"

#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::UseTheProgramsFont();
    QWidget window;
    bench::BuildBareWindow(window);

    bench::FirstPaint firstPaint(&window);
    QRect frame = window.frameGeometry();
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.move(frame.topLeft());
    window.show();
    return QApplication::exec();
}
