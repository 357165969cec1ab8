#include "platform/workbook.h"

#include "platform/filecontents.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QTemporaryDir>

namespace platform {

namespace {

// The workbook a plugin writes for a schedule of 100,000 footings takes
// about 4 MB; what is larger is no workbook the plugin wrote.
constexpr qint64 kLargestWorkbook = qint64(256) * 1024 * 1024;

// The writer of the first plugin that loads, kept loaded for the rest of
// the run as Qt keeps its own plugins; nullptr when none does, with what
// went wrong in `error`.
WorkbookWriter* LoadWriter(const QStringList& files, QString* error)
{
    static WorkbookWriter* loaded = nullptr;
    if (loaded != nullptr)
        return loaded;
    QStringList problems;
    for (const QString& file : files) {
        auto* loader = new QPluginLoader(file, QCoreApplication::instance());
        if (auto* writer = qobject_cast<WorkbookWriter*>(loader->instance())) {
            loaded = writer;
            return writer;
        }
        problems << loader->errorString();
        delete loader;
    }
    *error = problems.join(QLatin1Char('\n'));
    return nullptr;
}

Workbook::Made Failed(const QString& cause)
{
    return {QByteArray(), cause};
}

} // namespace

Workbook::Made Workbook::bytes(const QStringList& pluginFiles) const
{
    QString error;
    WorkbookWriter* writer = LoadWriter(pluginFiles, &error);
    if (writer == nullptr) {
        qWarning("the workbook plugin did not load: %s", qPrintable(error));
        return Failed(QStringLiteral("生成 Excel 工作簿的组件未能载入"));
    }
    // libxlsxwriter writes only to a file: it is written into a folder of
    // its own, which goes with everything in it.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return Failed(QStringLiteral("无法在临时文件夹“%1”中建立工作用的文件夹（%2）")
                          .arg(QDir::toNativeSeparators(QDir::tempPath()), scratch.errorString()));
    const QString path = scratch.filePath(QStringLiteral("workbook.xlsx"));
    if (const QString cause = writer->write(*this, path, scratch.path()); !cause.isEmpty())
        return Failed(cause);
    FileContents::Result contents = FileContents::read(path, kLargestWorkbook);
    if (!contents.read())
        return Failed(QStringLiteral("写好的工作簿未能读回：%1").arg(contents.cause(kLargestWorkbook)));
    return {std::move(contents.bytes), QString()};
}

} // namespace platform
