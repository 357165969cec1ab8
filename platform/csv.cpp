#include "platform/csv.h"

#include <array>

namespace platform {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kApostrophe = QLatin1Char('\'');

// What a spreadsheet reads as the start of a formula, and the apostrophe
// that marks a guarded text.
bool StartsAFormula(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
           c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

bool IsLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

QChar Csv::separatorOf(QStringView text, QStringView header)
{
    qsizetype start = header.isEmpty() ? -1 : text.indexOf(header);
    if (start < 0)
        start = 0;
    while (start > 0 && !IsLineEnd(text[start - 1]))
        --start;
    const std::array<QChar, 3> candidates = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    std::array<int, 3> counts = {0, 0, 0};
    bool quoted = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == kQuote) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (IsLineEnd(c))
            break;
        for (std::size_t k = 0; k < candidates.size(); ++k)
            counts[k] += c == candidates[k] ? 1 : 0;
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        if (counts[k] > counts[best])
            best = k;
    }
    return candidates[best];
}

Csv::Parsed Csv::parse(QStringView text, QChar separator)
{
    Parsed parsed;
    qsizetype line = 1;
    Record record{line, {}};
    QString field;
    bool quoted = false;       // inside a quoted field
    qsizetype quoteLine = 0;   // where the open quote began
    bool fieldStarted = false; // the record has a field begun on this line
    const qsizetype n = text.size();
    const auto endRecord = [&]() {
        record.fields << field;
        field.clear();
        parsed.records << record;
        record = Record{line, {}};
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == kQuote) {
                if (i + 1 < n && text[i + 1] == kQuote) {
                    field += kQuote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n') ||
                    (c == QLatin1Char('\r') && !(i + 1 < n && text[i + 1] == QLatin1Char('\n'))))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == kQuote && field.isEmpty()) {
            // A quote opens a quoted field only at its start; elsewhere it
            // is a character of the field, as spreadsheets take it.
            quoted = true;
            quoteLine = line;
            fieldStarted = true;
        } else if (c == separator) {
            record.fields << field;
            field.clear();
            fieldStarted = true;
        } else if (IsLineEnd(c)) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        parsed.unclosedQuoteLine = quoteLine;
    // The last record, when the text does not end with a line end.
    if (fieldStarted || !field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return parsed;
}

QString Csv::guarded(const QString& text)
{
    if (!text.isEmpty() && (StartsAFormula(text[0]) || text[0] == kApostrophe))
        return kApostrophe + text;
    return text;
}

QString Csv::unguarded(const QString& cell)
{
    if (cell.size() >= 2 && cell[0] == kApostrophe && (StartsAFormula(cell[1]) || cell[1] == kApostrophe))
        return cell.mid(1);
    return cell;
}

QString Csv::line(const QStringList& fields, const QList<bool>& texts, QChar separator)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        const QString field = i < texts.size() && !texts[i] ? fields[i] : guarded(fields[i]);
        const bool needsQuotes = field.contains(separator) || field.contains(kQuote) ||
                                 field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                                 (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
        if (needsQuotes) {
            QString quoted = field;
            quoted.replace(kQuote, QStringLiteral("\"\""));
            line += kQuote + quoted + kQuote;
        } else {
            line += field;
        }
    }
    return line;
}

} // namespace platform
