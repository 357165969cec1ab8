#include "ui/program.h"

#include "ui/dialogfont.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

namespace ui {

void SetUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Selvorin"));
    QApplication::setApplicationVersion(QStringLiteral(SELVORIN_VERSION));
    // The window system matches the window to the installed desktop entry.
    QApplication::setDesktopFileName(QStringLiteral("org.selvorin.Selvorin"));
    // The format is named: probing the file for it costs more than reading it.
    // The doubled rendering serves screens and panels that show it larger.
    QIcon icon(QPixmap(QStringLiteral(":/icon.png"), "PNG"));
    icon.addPixmap(QPixmap(QStringLiteral(":/icon-64.png"), "PNG"));
    QApplication::setWindowIcon(icon);

    // The Windows package brings the window's font along: the layout is made
    // for its metrics, and Windows does not have it.
    const QString bundledFont = QApplication::applicationDirPath() + QStringLiteral("/fonts/wqy-microhei.ttc");
    if (QFile::exists(bundledFont))
        QFontDatabase::addApplicationFont(bundledFont);
    // The notice speaks in the window's font too: Windows' theme gives
    // message boxes a font of their own, as Qt's font of their class.
    QApplication::setFont(DialogFont());
    QApplication::setFont(DialogFont(), "QMessageBox");

    // The window is Chinese whatever the locale, and so are Qt's own words in
    // it: the notice's button, the context menu of the boxes.
    auto* qtWords = new QTranslator(&app);
    if (qtWords->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtWords);
    else
        qWarning("Qt's Chinese translation (qtbase_zh_CN.qm) was not found");
}

} // namespace ui
