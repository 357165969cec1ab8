/*
 * Sets up the application first, so that the window is made with its font.
 */
#include "ui/mainwindow.h"
#include "ui/program.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    ui::SetUpApplication(app);
    MainWindow window;
    return platform::Run(window);
}
