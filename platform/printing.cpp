#include "platform/printing.h"

#include "platform/settingsfile.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace platform {

PagePrinter* LoadPagePrinter(const QStringList& files, QString* error)
{
    // Qt's print dialog chooses the file to print into with a file dialog.
    EnsurePrivateQtSettings();
    QStringList problems;
    for (const QString& file : files) {
        // Kept loaded for the rest of the run, as Qt keeps its own plugins;
        // the loader goes with the application (the library stays).
        auto* loader = new QPluginLoader(file, QCoreApplication::instance());
        if (auto* printer = qobject_cast<PagePrinter*>(loader->instance()))
            return printer;
        problems << loader->errorString();
        delete loader;
    }
    if (error != nullptr)
        *error = problems.join(QLatin1Char('\n'));
    return nullptr;
}

} // namespace platform
