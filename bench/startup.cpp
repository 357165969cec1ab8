// The program's start-up as main performs it, ended at the first paint of
// its window.
#include "bench/firstpaint.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    ui::SetUpApplication(app);
    MainWindow window;
    bench::FirstPaint firstPaint(&window);
    return platform::Run(window);
}
