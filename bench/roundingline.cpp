// Random entries for the rounding line of the working, to be checked by
// bench/roundingline_check.py against Python's decimal module: for each
// entry, the three terms as the working writes them, f as the f box shows
// it, and whether the working says that f rounds the other way than the
// written terms add up (1) or not (0), tab-separated.
//
//   bench_roundingline ordinary 1200000 [seed] | python3 bench/roundingline_check.py
//   bench_roundingline large 300000 [seed] | python3 bench/roundingline_check.py
//
// "ordinary": entries as an engineer types them (fk 50 to 500 kPa, b 0.5
// to 8 m, d 0.5 to 5 m, γ and γ0 10 to 22 kN/m³, up to two decimals, any
// code and stratum). "large": fk from 10^8 to 10^10 kPa and γ with four
// decimals, where twelve significant digits of f cannot hold every decimal
// of its terms.
#include "calc/bearing.h"
#include "calc/codes.h"
#include "platform/numeric.h"
#include "ui/numberform.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// A number with `decimals` digits after the point, between low and high, as
// typed and as read.
double Entry(std::mt19937_64& random, double low, double high, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    std::uniform_int_distribution<long long> units(static_cast<long long>(low * scale),
                                                   static_cast<long long>(high * scale));
    const QString typed = QString::number(static_cast<double>(units(random)) / scale, 'f', decimals);
    return platform::ToNumber(typed, QLocale::c());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ordinary|large count [seed]\n", argv[0]);
        return 2;
    }
    const bool large = std::strcmp(argv[1], "large") == 0;
    const long count = std::atol(argv[2]);
    std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    std::uniform_int_distribution<int> codes(1, 2);
    std::uniform_int_distribution<int> kinds(1, 9);
    std::uniform_int_distribution<int> decimals(0, 2);
    const QLocale c = QLocale::c();
    for (long i = 0; i < count; ++i) {
        const calc::CodeInfo& code = *calc::FindCode(codes(random));
        const calc::StratumCoefficients& kind = *calc::FindStratum(kinds(random), code.code);
        calc::BearingParams p;
        p.etaB = kind.etaB.value;
        p.etaD = kind.etaD.value;
        p.dMin = code.dMin;
        p.b = Entry(random, 0.5, 8, decimals(random));
        p.d = Entry(random, code.dMin, 5, decimals(random));
        p.gamma0 = Entry(random, 10, 22, decimals(random));
        if (large) {
            p.fk = Entry(random, 1e8, 1e10, decimals(random));
            p.gamma = Entry(random, 10, 22, 4);
        } else {
            p.fk = Entry(random, 50, 500, decimals(random));
            p.gamma = Entry(random, 10, 22, decimals(random));
        }
        const calc::Outcome outcome = calc::Compute(p);
        const QString line = numberform::RoundingLine(outcome, c);
        std::printf("%s\t%s\t%s\t%s\t%d\n", qPrintable(numberform::Number(p.fk, c)),
                    qPrintable(numberform::Term(outcome.terms.widthTerm, c)),
                    qPrintable(numberform::Term(outcome.terms.depthTerm, c)),
                    qPrintable(platform::FormatOneDecimal(outcome.terms.f, c)), line.isEmpty() ? 0 : 1);
    }
    return 0;
}
