// A Qt plugin that reads the window of a Selvorin binary it did not build:
// the package test loads it into the installed program through Qt's own
// plugin mechanism (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=selvorinprobe),
// so the program under test is the packaged one, unchanged.
//
// Once the window is shown it writes to the file in SELVORIN_PROBE_OUT one
// line per fact ("key<TAB>value"), saves the window as SELVORIN_PROBE_OUT.png
// and ends the program.
#include "support/textof.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGenericPlugin>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

void Report(QWidget& window)
{
    const QString path = qEnvironmentVariable("SELVORIN_PROBE_OUT");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("probe: cannot write %s", qPrintable(path));
    QTextStream out(&file);
    out << "title\t" << window.windowTitle() << '\n';
    out << "size\t" << window.width() << 'x' << window.height() << '\n';
    out << "font\t" << QFontInfo(window.font()).family() << '\n';
    // Qt's own words, as the notice's button shows them.
    out << "OK\t" << QCoreApplication::translate("QPlatformTheme", "OK") << '\n';
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty() && child->isVisible())
            out << "text " << child->objectName() << '\t' << testsupport::TextOf(child) << '\n';
    }
    window.grab().save(path + QStringLiteral(".png"));
}

class Probe : public QObject
{
public:
    Probe()
    {
        // The program builds and shows its window before its event loop
        // runs; the first turns of the loop find it shown.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

private:
    void look()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("MainWindow") && window->isVisible()) {
                m_timer.stop();
                Report(*window);
                QCoreApplication::exit(0);
                return;
            }
        }
    }

    QTimer m_timer;
};

} // namespace

class ProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString& /*key*/, const QString& /*parameters*/) override { return new Probe; }
};

#include "probe.moc"
