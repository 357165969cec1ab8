#include "ui/schedulefile.h"

#include "platform/filecontents.h"
#include "platform/wholefile.h"
#include "ui/rules.h"

#include <QDir>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <iterator>

namespace schedule {

namespace {

const QString kRoot = QStringLiteral("selvorin-schedule");
const QString kFooting = QStringLiteral("footing");
const QString kVersion = QStringLiteral("version");
const QString kProject = QStringLiteral("project");

// The attributes of a footing, in the order they are written.
struct Attribute
{
    const char* name;
    QString Entered::*field;
};
const Attribute kAttributes[] = {
    {"number", &Entered::number}, {"code", &Entered::code},     {"stratum", &Entered::stratum},
    {"fk", &Entered::fk},         {"b", &Entered::b},           {"d", &Entered::d},
    {"gamma", &Entered::gamma},   {"gamma0", &Entered::gamma0},
};

Opened Refused(const QString& notice)
{
    return {std::nullopt, notice};
}

QString CannotOpen(const QString& name)
{
    return QStringLiteral("基础汇总表%1未能打开").arg(name);
}

QString NotASchedule(const QString& name)
{
    return QStringLiteral("%1：它不是基础汇总表（本程序保存的 .%2 文件）。")
        .arg(CannotOpen(name), QLatin1String(kFileSuffix));
}

// Reads the root element's version and project; the notice when the file
// cannot be read as this version.
std::optional<QString> ReadRoot(const QXmlStreamReader& xml, const QString& name, Rows& rows, QString& project)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!attributes.hasAttribute(kVersion))
        return NotASchedule(name);
    bool whole = false;
    const QString versionText = attributes.value(kVersion).toString();
    const int version = versionText.toInt(&whole);
    if (!whole || version < 1)
        return QStringLiteral("%1：第 %2 行的格式版本“%3”无法识别，文件可能已损坏。")
            .arg(CannotOpen(name), QString::number(xml.lineNumber()), versionText.left(24));
    if (version > kFileVersion)
        return QStringLiteral("%1：它由较新版本的 Selvorin 保存（格式版本 %2），本程序只能打开格式版本 %3 "
                              "及以前的基础汇总表。请先更新本程序。")
            .arg(CannotOpen(name), QString::number(version), QString::number(kFileVersion));
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name() != kVersion && attribute.name() != kProject)
            rows.refuse(xml.lineNumber(), QStringLiteral("未知的属性 %1").arg(attribute.name().toString()));
    }
    if (!attributes.hasAttribute(kProject)) {
        rows.refuse(xml.lineNumber(), QStringLiteral("缺少属性 project（工程名称）"));
    } else {
        project = attributes.value(kProject).toString();
        if (const QString cause = ProjectCause(project); !cause.isEmpty())
            rows.refuse(xml.lineNumber(), cause);
    }
    return std::nullopt;
}

void ReadFooting(const QXmlStreamReader& xml, Rows& rows)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    Entered entered;
    QStringList causes;
    for (const Attribute& attribute : kAttributes) {
        const QLatin1String name(attribute.name);
        if (attributes.hasAttribute(name))
            entered.*attribute.field = attributes.value(name).toString();
        else
            causes << QStringLiteral("缺少属性 %1").arg(name);
    }
    for (const QXmlStreamAttribute& attribute : attributes) {
        const bool known = std::any_of(std::begin(kAttributes), std::end(kAttributes),
                                       [&](const Attribute& a) { return attribute.name() == QLatin1String(a.name); });
        if (!known)
            causes << QStringLiteral("未知的属性 %1").arg(attribute.name().toString());
    }
    if (!causes.isEmpty()) {
        // The rules speak only of what is there.
        for (const QString& cause : causes)
            rows.refuse(xml.lineNumber(), cause);
        return;
    }
    rows.add(xml.lineNumber(), entered);
}

} // namespace

QString QuotedPath(const QString& path)
{
    return QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path));
}

QByteArray FileBytes(const Schedule& schedule)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(kVersion, QString::number(kFileVersion));
    xml.writeAttribute(kProject, schedule.project);
    for (const Footing& footing : schedule.footings) {
        xml.writeEmptyElement(kFooting);
        const Entered entered = EnteredOf(footing);
        for (const Attribute& attribute : kAttributes)
            xml.writeAttribute(QLatin1String(attribute.name), entered.*attribute.field);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

Opened FromFileBytes(const QByteArray& bytes, const QString& name)
{
    if (bytes.trimmed().isEmpty())
        return Refused(QStringLiteral("%1：文件是空的，不是基础汇总表。").arg(CannotOpen(name)));
    // Checked as UTF-8 first: the reader would follow an encoding that the
    // file declares, and take any bytes for some encoding.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Refused(
            QStringLiteral("%1：它不是 UTF-8 编码的文本，不是本程序保存的基础汇总表。").arg(CannotOpen(name)));

    QXmlStreamReader xml(text);
    Rows rows(rules::FileLocale());
    Schedule schedule;
    bool rootSeen = false;
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                if (xml.name() != kRoot)
                    return Refused(NotASchedule(name));
                rootSeen = true;
                if (const std::optional<QString> notice = ReadRoot(xml, name, rows, schedule.project))
                    return Refused(*notice);
            } else if (depth == 2 && xml.name() == kFooting) {
                ReadFooting(xml, rows);
            } else {
                rows.refuse(xml.lineNumber(), QStringLiteral("未知的元素 <%1>").arg(xml.name().toString()));
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                rows.refuse(xml.lineNumber(), QStringLiteral("多余的文字“%1”").arg(xml.text().left(24).toString()));
            break;
        case QXmlStreamReader::DTD:
            // No document type: none is needed, and its entities are not read.
            return Refused(rootSeen ? QStringLiteral("%1：第 %2 行有文档类型声明，文件可能已损坏。")
                                          .arg(CannotOpen(name), QString::number(xml.lineNumber()))
                                    : NotASchedule(name));
        default:
            break;
        }
    }
    if (xml.hasError()) {
        if (!rootSeen)
            return Refused(NotASchedule(name));
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return Refused(QStringLiteral("%1：文件不完整，在第 %2 行中断（可能没有保存完，或被截短了）。")
                               .arg(CannotOpen(name), QString::number(xml.lineNumber())));
        return Refused(QStringLiteral("%1：第 %2 行不是格式正确的 XML，文件可能已损坏。")
                           .arg(CannotOpen(name), QString::number(xml.lineNumber())));
    }
    if (!rootSeen)
        return Refused(NotASchedule(name));
    if (rows.refused())
        return Refused(rows.notice(CannotOpen(name)));
    schedule.footings = rows.footings();
    return {schedule, QString()};
}

Opened ReadFile(const QString& path)
{
    const platform::FileContents::Result contents = platform::FileContents::read(path, kLargestFile);
    if (!contents.read())
        return Refused(QStringLiteral("%1：%2。").arg(CannotOpen(QuotedPath(path)), contents.cause(kLargestFile)));
    return FromFileBytes(contents.bytes, QuotedPath(path));
}

QString WriteFile(const QString& path, const Schedule& schedule)
{
    return SaveNotice(QStringLiteral("基础汇总表"), path, platform::WholeFile::write(path, FileBytes(schedule)));
}

QString SaveNotice(const QString& what, const QString& path, const platform::WholeFile::Result& result)
{
    if (result.written())
        return QString();
    QString kept;
    if (result.failure == platform::WholeFile::Failure::NotARegularFile)
        kept = QStringLiteral("它没有被改动。");
    else if (result.targetExisted)
        kept = QStringLiteral("该处原有的同名文件没有改动。");
    else
        kept = QStringLiteral("没有留下不完整的文件。");
    return QStringLiteral("%1未能保存到%2：%3。%4").arg(what, QuotedPath(path), result.cause(), kept);
}

} // namespace schedule
