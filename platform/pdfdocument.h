#pragma once

#include "platform/printing.h"

#include <QIODevice>
#include <QList>
#include <QString>

namespace platform {

// A PDF of A4 pages in portrait, painted one after another onto Qt's PDF
// writer and streamed to a device as each page is done, so that a document
// of a thousand pages is never held in memory; then completed, in an
// incremental update appended to the same stream, with what Qt 6.4's
// QPdfWriter cannot write: the document information that readers show
// (title, author, subject, creator; Qt writes only the title and the
// creator) and an outline (bookmarks) of the pages. The same fields go into
// the document's XMP metadata.
class PdfDocument
{
public:
    struct Information
    {
        QString title;
        QString author;
        QString subject;
        QString creator; // the program that made the document
    };

    struct Bookmark
    {
        QString title;
        int page = 0; // from 0
    };

    enum class Outcome {
        Written,
        Cancelled, // the painter stopped the document
        Failed,    // the device did not take every byte, or Qt's PDF was not one this can complete
    };

    PdfDocument(Information information, int dpi);

    // The outline, in the order a reader lists it; none by default.
    void setBookmarks(const QList<Bookmark>& bookmarks) { m_bookmarks = bookmarks; }

    // Paints the pages onto the device, which is open for writing, each page
    // as soon as the one before is written out. Stops at the first page the
    // painter declines (Cancelled) or the device refuses (Failed); what was
    // written then is left to the device's owner to discard.
    Outcome write(QIODevice* device, int pages, const PagePainter& paint) const;

private:
    Information m_information;
    int m_dpi;
    QList<Bookmark> m_bookmarks;
};

} // namespace platform
