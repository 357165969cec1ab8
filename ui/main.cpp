#include "ui/mainwindow.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    MainWindow window;
    return platform::Run(window);
}
