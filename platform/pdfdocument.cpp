#include "platform/pdfdocument.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

// Where Qt writes the catalog and the information at the start of the
// document: within its first bytes, before any page.
constexpr qsizetype kHead = qsizetype(64) * 1024;

// Passes what Qt's writer writes on to the device, counting the bytes, and
// keeps what the update needs to read: the start of the document, and its
// end from the moment it is asked to (the page tree and the trailer, which
// Qt writes last). A write the device does not take whole ends it: Qt's
// writer does not look at what a write returns.
class Recorder : public QIODevice
{
public:
    explicit Recorder(QIODevice* device) : m_device(device) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    void recordTheEnd() { m_recording = true; }
    bool failed() const { return m_failed; }
    qint64 count() const { return m_count; }
    const QByteArray& head() const { return m_head; }
    const QByteArray& end() const { return m_end; }

protected:
    qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed || m_device->write(data, size) != size) {
            m_failed = true;
            return -1;
        }
        if (m_head.size() < kHead)
            m_head.append(data, std::min<qint64>(size, kHead - m_head.size()));
        if (m_recording)
            m_end.append(data, size);
        m_count += size;
        return size;
    }

private:
    QIODevice* m_device;
    bool m_failed = false;
    bool m_recording = false;
    qint64 m_count = 0;
    QByteArray m_head;
    QByteArray m_end;
};

// A text string of a PDF: UTF-16BE with its byte order mark, in hex.
QByteArray PdfText(const QString& text)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

QString Latin1(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

// What the trailer of Qt's document says: how many objects it has, its
// catalog ("3 0") and where its cross-reference section begins.
struct Trailer
{
    int size = 0;
    QByteArray root;
    QByteArray startXref;
};

std::optional<Trailer> TrailerOf(const QByteArray& end)
{
    const qsizetype trailer = end.lastIndexOf("trailer");
    if (trailer < 0 || end.lastIndexOf("startxref") < trailer)
        return std::nullopt;
    const QString tail = Latin1(end.mid(trailer));
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(tail);
    const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R")).match(tail);
    const QRegularExpressionMatch start = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(tail);
    if (!size.hasMatch() || !root.hasMatch() || !start.hasMatch())
        return std::nullopt;
    return Trailer{size.captured(1).toInt(), root.captured(1).toLatin1(), start.captured(1).toLatin1()};
}

// The inside of the dictionary of the object ("3 0"), where it is written
// in the text; empty where it is not.
QByteArray DictionaryOf(const QByteArray& text, const QByteArray& object)
{
    const QRegularExpression pattern(
        QStringLiteral("(?:^|\\n)%1 obj\\s*<<(.*?)>>\\s*endobj").arg(QRegularExpression::escape(Latin1(object))),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(Latin1(text)).captured(1).toLatin1();
}

// The page objects ("7 0") of the catalog's page tree, in order, as Qt
// writes it at the end of the document: one /Pages node whose /Kids are the
// pages. Empty where the tree is not of that form.
QList<QByteArray> PageObjects(const QByteArray& catalog, const QByteArray& end)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("/Pages\\s+(\\d+\\s+\\d+)\\s+R")).match(Latin1(catalog));
    if (!pages.hasMatch())
        return {};
    // Only what follows the last stream: the fonts before it hold any bytes.
    const QByteArray tree =
        DictionaryOf(end.mid(std::max<qsizetype>(0, end.lastIndexOf("endstream"))), pages.captured(1).toLatin1());
    const QRegularExpressionMatch kids =
        QRegularExpression(QStringLiteral("^\\s*/Type\\s*/Pages\\s*/Kids\\s*\\[([^\\]]*)\\]")).match(Latin1(tree));
    QList<QByteArray> objects;
    QRegularExpressionMatchIterator each =
        QRegularExpression(QStringLiteral("(\\d+\\s+\\d+)\\s+R")).globalMatch(kids.captured(1));
    while (each.hasNext())
        objects << each.next().captured(1).toLatin1();
    return objects;
}

// The objects of an update, numbered on from the document's last one, each
// with its offset for the cross-reference section.
class Update
{
public:
    Update(qint64 documentSize, int firstObject) : m_documentSize(documentSize), m_first(firstObject) {}

    int next() const { return m_first + int(m_offsets.size()); }
    void add(const QByteArray& dictionary)
    {
        const int object = next();
        m_offsets << m_documentSize + m_bytes.size();
        m_bytes += QByteArray::number(object) + " 0 obj\n" + dictionary + "\nendobj\n";
    }
    // The cross-reference section and the trailer, after the objects.
    QByteArray finished(const QByteArray& trailer)
    {
        const qint64 xref = m_documentSize + m_bytes.size();
        m_bytes += "xref\n" + QByteArray::number(m_first) + ' ' + QByteArray::number(m_offsets.size()) + '\n';
        for (const qint64 offset : std::as_const(m_offsets))
            m_bytes += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        m_bytes += "trailer\n<<\n/Size " + QByteArray::number(next()) + '\n' + trailer + ">>\nstartxref\n" +
                   QByteArray::number(xref) + "\n%%EOF\n";
        return m_bytes;
    }

private:
    qint64 m_documentSize;
    int m_first;
    QList<qint64> m_offsets;
    QByteArray m_bytes;
};

QByteArray Reference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// The outline's objects: its root, then one item a bookmark, each going to
// the top of its page.
void AddOutline(Update& update, const QList<PdfDocument::Bookmark>& bookmarks, const QList<QByteArray>& pages)
{
    const int root = update.next();
    const int first = root + 1;
    const int last = root + int(bookmarks.size());
    const QByteArray top = QByteArray::number(QPageSize(QPageSize::A4).sizePoints().height());
    update.add("<<\n/Type /Outlines\n/First " + Reference(first) + "\n/Last " + Reference(last) + "\n/Count " +
               QByteArray::number(bookmarks.size()) + "\n>>");
    for (qsizetype i = 0; i < bookmarks.size(); ++i) {
        const int item = first + int(i);
        QByteArray entry = "<<\n/Title " + PdfText(bookmarks.at(i).title) + "\n/Parent " + Reference(root) + '\n';
        if (item > first)
            entry += "/Prev " + Reference(item - 1) + '\n';
        if (item < last)
            entry += "/Next " + Reference(item + 1) + '\n';
        entry += "/Dest [" + pages.at(bookmarks.at(i).page) + " R /XYZ 0 " + top + " null]\n>>";
        update.add(entry);
    }
}

// What Qt 6.4's QPdfWriter writes in the document's information is only
// the title and the creator, and it offers no outline: both are added as an
// incremental update (a new information dictionary, the outline and a new
// catalog that names it, a cross-reference section for them alone, and a
// trailer that points to them and to the previous one), which every reader
// applies over what Qt wrote. Empty when Qt's document is not one whose
// trailer this can read; the outline is left out where its page tree is not
// one this can read.
QByteArray UpdateOf(const Recorder& written, const QList<std::pair<const char*, QString>>& fields,
                    const QList<PdfDocument::Bookmark>& bookmarks)
{
    const std::optional<Trailer> trailer = TrailerOf(written.end());
    if (!trailer)
        return QByteArray();
    const QString head = Latin1(written.head());
    const QRegularExpressionMatch created =
        QRegularExpression(QStringLiteral("/CreationDate\\s*(\\([^)]*\\))")).match(head);
    const QByteArray separator = written.end().endsWith('\n') ? QByteArray() : QByteArray("\n");
    Update update(written.count() + separator.size(), trailer->size);

    const int information = update.next();
    QByteArray dictionary = "<<\n";
    for (const auto& [key, value] : fields)
        dictionary += QByteArray("/") + key + ' ' + PdfText(value) + '\n';
    if (created.hasMatch())
        dictionary += "/CreationDate " + created.captured(1).toLatin1() + '\n';
    update.add(dictionary + ">>");

    QByteArray root = trailer->root + " R";
    const QByteArray catalog = DictionaryOf(written.head(), trailer->root);
    const QList<QByteArray> pages = PageObjects(catalog, written.end());
    const bool outline = !bookmarks.isEmpty() && !catalog.contains("/Outlines") && !catalog.contains("/PageMode") &&
                         std::all_of(bookmarks.begin(), bookmarks.end(), [&pages](const PdfDocument::Bookmark& b) {
                             return b.page >= 0 && b.page < pages.size();
                         });
    if (outline) {
        const int outlines = update.next();
        AddOutline(update, bookmarks, pages);
        root = Reference(update.next());
        update.add("<<" + catalog + "/Outlines " + Reference(outlines) + "\n/PageMode /UseOutlines\n>>");
    }
    return separator + update.finished("/Root " + root + "\n/Info " + Reference(information) + "\n/Prev " +
                                       trailer->startXref + '\n');
}

// The same fields in the metadata that readers take from XMP (Dublin Core).
QByteArray Xmp(const PdfDocument::Information& information)
{
    const QString xmp = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt></dc:description>\n"
        "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
        "<pdf:Producer>%4</pdf:Producer>\n"
        "</rdf:Description></rdf:RDF></x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>");
    return xmp
        .arg(information.title.toHtmlEscaped(), information.author.toHtmlEscaped(), information.subject.toHtmlEscaped(),
             information.creator.toHtmlEscaped())
        .toUtf8();
}

} // namespace

PdfDocument::PdfDocument(Information information, int dpi) : m_information(std::move(information)), m_dpi(dpi) {}

PdfDocument::Outcome PdfDocument::write(QIODevice* device, int pages, const PagePainter& paint) const
{
    Recorder recorder(device);
    QPdfWriter writer(&recorder);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(m_dpi);
    writer.setTitle(m_information.title);
    writer.setCreator(m_information.creator);
    writer.setDocumentXmpMetadata(Xmp(m_information));
    QPainter painter;
    if (!painter.begin(&writer))
        return Outcome::Failed;
    const QRectF paper(QPointF(0, 0), writer.pageLayout().fullRectPixels(m_dpi).size());
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !writer.newPage())
            return Outcome::Failed;
        if (recorder.failed())
            return Outcome::Failed;
        if (!paint(painter, paper, m_dpi, page))
            return Outcome::Cancelled;
    }
    recorder.recordTheEnd();
    if (!painter.end() || recorder.failed())
        return Outcome::Failed;
    const QByteArray update = UpdateOf(recorder,
                                       {{"Title", m_information.title},
                                        {"Author", m_information.author},
                                        {"Subject", m_information.subject},
                                        {"Creator", m_information.creator},
                                        {"Producer", QStringLiteral("Qt ") + QString::fromLatin1(qVersion())}},
                                       m_bookmarks);
    if (update.isEmpty() || device->write(update) != update.size())
        return Outcome::Failed;
    return Outcome::Written;
}

} // namespace platform
