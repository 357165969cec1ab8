#include "ui/footingsheet.h"

#include "calc/codes.h"
#include "ui/lists.h"
#include "ui/record.h"

#include <QCoreApplication>

namespace schedule {

namespace {

// The list entry with this item data, as its box shows it when picked.
template <std::size_t N> QString EntryText(const lists::Item (&items)[N], int itemData)
{
    for (const lists::Item& item : items) {
        if (item.itemData == itemData)
            return QString::fromUtf8(item.text);
    }
    return QString();
}

ui::Noted Accepted(const QString& text)
{
    return {ui::Why::Shown, text, false};
}

} // namespace

working::Working WorkingOf(const Footing& footing, const QString& project, const QLocale& locale)
{
    const calc::Outcome outcome = Compute(footing);
    const QString result = ResultText(outcome, locale);
    ui::Record record;
    record.b = Accepted(footing.b);
    record.d = Accepted(footing.d);
    record.fk = Accepted(footing.fk);
    record.gamma = Accepted(footing.gamma);
    record.gamma0 = Accepted(footing.gamma0);
    record.note(outcome);

    working::Shown shown;
    shown.code = footing.code;
    shown.codeEntry = EntryText(lists::kCodes, footing.code);
    shown.stratum = footing.stratum;
    shown.stratumEntry = EntryText(lists::kStrata, footing.stratum);
    const calc::CodeInfo* code = calc::FindCode(footing.code);
    const calc::StratumCoefficients* coefficients =
        code != nullptr ? calc::FindStratum(footing.stratum, code->code) : nullptr;
    const calc::StratumCoefficients& captions = coefficients != nullptr ? *coefficients : calc::ResetCoefficients();
    shown.etaB = QString::fromUtf8(captions.etaB.text);
    shown.etaD = QString::fromUtf8(captions.etaD.text);
    shown.width = footing.b;
    shown.depth = footing.d;
    shown.fk = footing.fk;
    shown.gamma = footing.gamma;
    shown.gamma0 = footing.gamma0;
    shown.result = result;
    return working::Set(outcome, result, record, shown, working::Project{project, footing.number}, locale);
}

sheet::Sheet SheetOf(const Footing& footing, const QString& project, const QDateTime& when, const QString& program,
                     const QLocale& locale)
{
    sheet::Sheet made;
    made.working = WorkingOf(footing, project, locale);
    made.when = when;
    made.program = program;
    return made;
}

QString Note(const Footing& footing, const QLocale& locale)
{
    QStringList grounds;
    for (const working::Row& row : WorkingOf(footing, QString(), locale).rows) {
        if (!working::InUseAsEntered(row))
            grounds << row.basis;
    }
    return grounds.join(QStringLiteral("；"));
}

QString ProgramName()
{
    return QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
}

} // namespace schedule
