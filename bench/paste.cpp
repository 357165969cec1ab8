// A huge paste into fk: `bench_paste MB [box]` puts a text of that many
// million digits on the clipboard, pastes it into the box (fk by default)
// with Ctrl+V as a user does, and runs the event loop until the window has
// painted what follows. Prints the time the window was held up, the resident
// memory before, the peak, and what the box holds afterwards.
#include "ui/mainwindow.h"
#include "ui/program.h"

#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// A line of /proc/self/status, in KiB.
long StatusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Lets the peak of resident memory start again from here (Linux 4.0 and later).
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    ui::SetUpApplication(app);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 1.0;
    const QString name = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("fk");
    MainWindow window;
    platform::SetNoticePresenter(nullptr);
    window.showCentred();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the window was not exposed\n");

    QWidget* control = window.findChild<QWidget*>(name);
    QLineEdit* box = qobject_cast<QComboBox*>(control) ? qobject_cast<QComboBox*>(control)->lineEdit()
                                                       : qobject_cast<QLineEdit*>(control);
    const QString text(static_cast<qsizetype>(megabytes * 1e6), QLatin1Char('7'));
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QCoreApplication::processEvents();
    // Any notice the paste raises is answered at once.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &answer, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    answer.start(0);

    const long before = StatusKiB("VmRSS:");
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    window.repaint();
    QCoreApplication::processEvents();
    const qint64 ms = timer.elapsed();
    std::printf("paste_mb=%g box=%s ms=%lld rss_before_kib=%ld peak_kib=%ld rss_after_kib=%ld box_chars=%lld f=%s\n",
                megabytes, qPrintable(name), static_cast<long long>(ms), before, StatusKiB("VmHWM:"),
                StatusKiB("VmRSS:"), static_cast<long long>(box->text().size()),
                qPrintable(window.findChild<QLineEdit*>(QStringLiteral("f"))->text().left(20)));
    return 0;
}
