// The formula, the held width and the tables of codes and strata, without a
// window: the expected values are the worked numbers of the program's rules.
#include "calc/bearing.h"
#include "calc/codes.h"
#include "support/expected.h"

#include <QtTest>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using calc::BearingParams;

// Lets a whole parameter set sit in one column of a data table, so that designValue and
// firstOutOfRange can fetch it by its type. The macro has to stay outside any namespace.
Q_DECLARE_METATYPE(calc::BearingParams)

namespace {

// Eight doubles in a row: the compiler takes swapped arguments without a word, so keep to ηb, ηd,
// γ, γ0, b, d, dMin, fk. The width is stored as given; the rows that call Evaluate directly pass
// one from 3 to 6.
BearingParams Params(double etaB, double etaD, double gamma, double gamma0, double b, double d, double dMin, double fk)
{
    BearingParams p;
    p.etaB = etaB;
    p.etaD = etaD;
    p.gamma = gamma;
    p.gamma0 = gamma0;
    p.b = b;
    p.d = d;
    p.dMin = dMin;
    p.fk = fk;
    return p;
}

// Exact equality of two doubles, down to the last bit. QCOMPARE allows doubles a small relative
// difference and would hide a change in rounding. Unlike ==, this also tells 0.0 from -0.0.
bool SameBits(double a, double b)
{
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    // Copying the bytes is the defined way to read a double's bits; reading through a cast pointer
    // would break the aliasing rules.
    std::memcpy(&x, &a, sizeof a);
    std::memcpy(&y, &b, sizeof b);
    return x == y;
}

} // namespace

class TestCalc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void heldWidth_data();
    void heldWidth();
    void designValue_data();
    void designValue();
    void firstOutOfRange_data();
    void firstOutOfRange();
    void designValueKeepsTheOrderOfOperations();
    void designValueLeavesTheRange();
    void startupParams();
    void computeHoldsTheWidthAndSaysSo_data();
    void computeHoldsTheWidthAndSaysSo();
    void pickedDepthIsRaisedToDMin_data();
    void pickedDepthIsRaisedToDMin();
    void codes();
    void strata_data();
    void strata();
    void outsideTheTables();
    void fkOutsideTheStratumsName_data();
    void fkOutsideTheStratumsName();
};

// Rows lie on, just beside and far from both limits. 2.999 and 6.001 are much further from 3 and 6
// than the tolerance of QCOMPARE, so a width passed through unheld would fail.
void TestCalc::heldWidth_data()
{
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("held");
    QTest::newRow("start-up 2.0") << 2.0 << 3.0;
    QTest::newRow("just below 3") << 2.999 << 3.0;
    QTest::newRow("zero") << 0.0 << 3.0;
    QTest::newRow("negative") << -5.0 << 3.0;
    QTest::newRow("exactly 3") << 3.0 << 3.0;
    QTest::newRow("between") << 4.5 << 4.5;
    QTest::newRow("exactly 6") << 6.0 << 6.0;
    QTest::newRow("just above 6") << 6.001 << 6.0;
    QTest::newRow("huge") << 1e300 << 6.0;
}

void TestCalc::heldWidth()
{
    QFETCH(double, b);
    QFETCH(double, held);
    QCOMPARE(calc::HeldWidth(b), held);
}

// The clay row, step by step: 18·0.3 = 5.4, times 4 − 3 gives a width term of 5.4; 20·1.6 = 32,
// times 2 − 0.5 gives a depth term of 48; 48 + (5.4 + 200) = 253.4.
void TestCalc::designValue_data()
{
    QTest::addColumn<BearingParams>("params");
    QTest::addColumn<double>("widthTerm");
    QTest::addColumn<double>("depthTerm");
    QTest::addColumn<double>("f");
    QTest::newRow("start-up, width held") << Params(0.0, 1.0, 18.0, 20.0, 3.0, 1.5, 0.5, 120.0) << 0.0 << 20.0 << 140.0;
    QTest::newRow("clay, b 4, d 2") << Params(0.3, 1.6, 18.0, 20.0, 4.0, 2.0, 0.5, 200.0) << 5.4 << 48.0 << 253.4;
    // Evaluate does not raise d to dMin: (1.0 − 1.5)·(18·2.5) = −22.5 is taken off, so f is 114 +
    // 160 − 22.5 = 251.5.
    QTest::newRow("depth below dMin, width 6")
        << Params(2.0, 2.5, 19.0, 18.0, 6.0, 1.0, 1.5, 160.0) << 114.0 << -22.5 << 251.5;
    // A negative f is returned as it is, not cut off at zero: (0.5 − 1.5)·20 + 10 = −10.
    QTest::newRow("negative result") << Params(0.0, 1.0, 18.0, 20.0, 3.0, 0.5, 1.5, 10.0) << 0.0 << -20.0 << -10.0;
    QTest::newRow("etaB 0 ignores width") << Params(0.0, 1.0, 18.0, 20.0, 6.0, 1.5, 0.5, 120.0) << 0.0 << 20.0 << 140.0;
    // At the lower width limit b − 3 is 0, so even an ηb of 3.0 adds nothing, and f is 120 +
    // 1.0·(20·4.4) = 208.
    QTest::newRow("kind 9 under GB7-89") << Params(3.0, 4.4, 18.0, 20.0, 3.0, 1.5, 0.5, 120.0) << 0.0 << 88.0 << 208.0;
}

void TestCalc::designValue()
{
    QFETCH(BearingParams, params);
    QFETCH(double, widthTerm);
    QFETCH(double, depthTerm);
    QFETCH(double, f);
    const double value = calc::Evaluate(params).f;
    // Coefficients such as 0.3 have no exact double, so the decimal result is compared within
    // 1e-9. A failure prints 17 digits, enough to identify the double.
    QVERIFY2(std::abs(value - f) < 1e-9, qPrintable(QString::number(value, 'g', 17)));
    // The terms that the working shows, and the same f.
    const calc::Terms terms = calc::Evaluate(params);
    // An absolute tolerance, because several rows expect a term of 0.0, where a relative one
    // leaves no room.
    QVERIFY(std::abs(terms.widthTerm - widthTerm) < 1e-9);
    QVERIFY(std::abs(terms.depthTerm - depthTerm) < 1e-9);
    // Two evaluations of the same set must agree exactly, not just closely.
    QVERIFY(SameBits(terms.f, value));
    QCOMPARE(calc::FirstOutOfRange(terms), calc::Operation::None);
}

// Each row pushes one operation past the largest double, about 1.8e308, while the operations
// before it stay finite. In the last row the depth term is 1e308 and width term plus fk is
// 1.7e308, both finite; their sum of 2.7e308 is not.
void TestCalc::firstOutOfRange_data()
{
    QTest::addColumn<BearingParams>("params");
    QTest::addColumn<int>("operation");
    const double big = 1e308;
    // 1e308·4.4 overflows at once. The depth term and the sum are then infinite too, so the row
    // also proves that the earliest operation is the one named.
    QTest::newRow("γ0·ηd") << Params(3.0, 4.4, 18.0, big, 3.0, 1.5, 0.5, 120.0) << int(calc::Operation::DepthFactor);
    QTest::newRow("times d − dMin") << Params(0.0, 1.0, 18.0, big, 3.0, 10.0, 0.5, 120.0)
                                    << int(calc::Operation::DepthTerm);
    QTest::newRow("γ·ηb") << Params(3.0, 1.0, big, 20.0, 4.0, 1.5, 0.5, 120.0) << int(calc::Operation::WidthFactor);
    QTest::newRow("times b − 3") << Params(1.0, 1.0, big, 20.0, 6.0, 1.5, 0.5, 120.0)
                                 << int(calc::Operation::WidthTerm);
    QTest::newRow("plus fk") << Params(1.0, 1.0, big, 20.0, 4.0, 1.5, 0.5, big) << int(calc::Operation::WithoutDepth);
    QTest::newRow("the sum") << Params(0.0, 1.0, 18.0, big, 3.0, 1.5, 0.5, 1.7e308) << int(calc::Operation::Sum);
}

void TestCalc::firstOutOfRange()
{
    QFETCH(BearingParams, params);
    QFETCH(int, operation);
    const calc::Terms terms = calc::Evaluate(params);
    // An overflow on the way has to reach f, as infinity carries through the later steps.
    QVERIFY(!std::isfinite(terms.f));
    QCOMPARE(int(calc::FirstOutOfRange(terms)), operation);
}

void TestCalc::designValueKeepsTheOrderOfOperations()
{
    // f = (d − dMin)·(γ0·ηd) + ((γ·ηb)·(b − 3) + fk), each operation rounded
    // in that order: the depth term is added last, to the sum of the width
    // term and fk. With these inputs adding both terms first and fk last
    // rounds to another double. (volatile keeps the compiler from fusing.)
    const BearingParams p = Params(0.15, 1.4, 17.3, 16.9, 3.3, 1.7, 0.5, 0.1);
    volatile double widthTerm = (p.gamma * p.etaB) * (p.b - 3.0);
    volatile double depthTerm = (p.d - p.dMin) * (p.gamma0 * p.etaD);
    volatile double ruleOrder = depthTerm + (widthTerm + p.fk);
    volatile double otherGrouping = p.fk + (widthTerm + depthTerm);
    const double value = calc::Evaluate(p).f;
    // Compared by bits, since the two groupings differ by rounding alone and QCOMPARE would accept
    // either.
    QVERIFY(SameBits(value, ruleOrder));
    // Guards the test itself: with inputs for which both groupings round alike, the check above
    // would pass for either order.
    QVERIFY2(!SameBits(value, otherGrouping), "inputs no longer tell the two groupings apart");
}

void TestCalc::designValueLeavesTheRange()
{
    const double big = std::numeric_limits<double>::max();
    QVERIFY(!std::isfinite(calc::Evaluate(Params(0.0, 1.0, 18.0, big, 3.0, 1e10, 0.5, 120.0)).f));
    // At the top of the range a small term is lost in the rounding, and f
    // stays the largest double; a second large term takes it beyond.
    QCOMPARE(calc::Evaluate(Params(0.0, 1.0, 18.0, 20.0, 3.0, 1.5, 0.5, big)).f, big);
    QCOMPARE(calc::Evaluate(Params(0.0, 1.0, 18.0, big, 3.0, 1.5, 0.5, big)).f,
             std::numeric_limits<double>::infinity());
    // The depth term is exactly big, since 1.5 − 0.5 is 1, and it cancels an fk of −big without
    // any rounding.
    QCOMPARE(calc::Evaluate(Params(0.0, 1.0, 18.0, big, 3.0, 1.5, 0.5, -big)).f, 0.0);
    // +inf from the width term and -inf from the depth term give NaN.
    QVERIFY(std::isnan(calc::Evaluate(Params(3.0, 1.0, big, big, 6.0, -big, 0.5, 0.0)).f));
}

// The start-up width lies below the lower limit, so it is held here by hand before Evaluate;
// Compute does both in one call.
void TestCalc::startupParams()
{
    BearingParams p = calc::StartupParams();
    QCOMPARE(p.b, 2.0);
    p.b = calc::HeldWidth(p.b);
    QCOMPARE(calc::Evaluate(p).f, 140.0);
}

// The depth term is −22.5 in all rows. A width of 8 gives 38·3 + 160 − 22.5 = 251.5, where the
// unheld width would give 327.5; a width of 4.5 gives 38·1.5 + 160 − 22.5 = 194.5.
void TestCalc::computeHoldsTheWidthAndSaysSo_data()
{
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("held");
    QTest::addColumn<double>("f"); // ηb 2.0, ηd 2.5, γ 19, γ0 18, d 1.0, dMin 1.5, fk 160
    QTest::newRow("8 held to 6") << 8.0 << 6.0 << true << 251.5;
    QTest::newRow("2 held to 3") << 2.0 << 3.0 << true << 137.5;
    QTest::newRow("4.5 used as it is") << 4.5 << 4.5 << false << 194.5;
}

void TestCalc::computeHoldsTheWidthAndSaysSo()
{
    QFETCH(double, b);
    QFETCH(double, width);
    QFETCH(bool, held);
    QFETCH(double, f);
    BearingParams p = Params(2.0, 2.5, 19.0, 18.0, b, 1.0, 1.5, 160.0);
    // Compute changes the set it is given, so p has to be a variable that the checks below can
    // read again.
    const calc::Outcome outcome = calc::Compute(p);
    QCOMPARE(p.b, width); // the held width stays in the parameter set
    QCOMPARE(outcome.used.b, width);
    QCOMPARE(outcome.widthHeld, held);
    QVERIFY(std::abs(outcome.terms.f - f) < 1e-9);
    QCOMPARE(outcome.outOfRange, calc::Operation::None);
    // Once held, the width is what it is: a second calculation holds nothing.
    QVERIFY(!calc::Compute(p).widthHeld);
}

// A depth equal to dMin does not count as raised. Raising 1.0 to 1.5 brings d − dMin up to 0, so a
// picked depth gives no negative depth term.
void TestCalc::pickedDepthIsRaisedToDMin_data()
{
    QTest::addColumn<double>("picked");
    QTest::addColumn<double>("dMin");
    QTest::addColumn<double>("d");
    QTest::addColumn<bool>("raised");
    QTest::newRow("1.0 under DB21-907-96 becomes 1.5") << 1.0 << 1.5 << 1.5 << true;
    QTest::newRow("1.5 under DB21-907-96, equal to dMin") << 1.5 << 1.5 << 1.5 << false;
    QTest::newRow("1.0 under GB7-89") << 1.0 << 0.5 << 1.0 << false;
}

void TestCalc::pickedDepthIsRaisedToDMin()
{
    QFETCH(double, picked);
    QFETCH(double, dMin);
    QFETCH(double, d);
    QFETCH(bool, raised);
    const calc::PickedDepth depth = calc::PickDepth(picked, dMin);
    QCOMPARE(depth.value, d);
    QCOMPARE(depth.raised, raised);
}

void TestCalc::codes()
{
    for (const expected::Code& want : expected::kCodes) {
        const calc::CodeInfo* code = calc::FindCode(want.itemData);
        // QVERIFY leaves the function when it fails, so a missing code is never dereferenced
        // below.
        QVERIFY(code != nullptr);
        QCOMPARE(int(code->code), want.itemData);
        QCOMPARE(QString::fromUtf8(code->formula), QString::fromUtf8(want.formula));
        QCOMPARE(code->dMin, want.dMin);
    }
}

void TestCalc::strata_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    for (int kind = 1; kind <= 9; ++kind) {
        for (int code = 1; code <= 2; ++code)
            QTest::addRow("kind %d under code %d", kind, code) << kind << code;
    }
}

void TestCalc::strata()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    // Kinds and codes count from 1, the expected table from 0: kind 9 under code 2 is
    // kStrata[8][1].
    const expected::Coefficients& expected = expected::kStrata[kind - 1][code - 1];
    const calc::StratumCoefficients* found = calc::FindStratum(kind, calc::DesignCode(code));
    QVERIFY(found != nullptr);
    QCOMPARE(QString::fromLatin1(found->etaB.text), QString::fromLatin1(expected.etaB));
    QCOMPARE(QString::fromLatin1(found->etaD.text), QString::fromLatin1(expected.etaD));
    // The value is the double nearest to the number its text writes.
    QCOMPARE(found->etaB.value, QByteArray(expected.etaB).toDouble());
    QCOMPARE(found->etaD.value, QByteArray(expected.etaD).toDouble());
}

void TestCalc::outsideTheTables()
{
    // The numbers next to the valid range on both sides, and a negative one, must give a null
    // pointer and not a neighbouring entry.
    for (int code : {0, 3, -1})
        QVERIFY(calc::FindCode(code) == nullptr);
    for (int kind : {0, 10, -1})
        QVERIFY(calc::FindStratum(kind, calc::DesignCode::GB7_89) == nullptr);
    // A change of code resets to the coefficients of kind 1.
    const calc::StratumCoefficients& reset = calc::ResetCoefficients();
    // Text and value are separate fields, so both are checked.
    QCOMPARE(QString::fromLatin1(reset.etaB.text), QStringLiteral("0.0"));
    QCOMPARE(QString::fromLatin1(reset.etaD.text), QStringLiteral("1.0"));
    QCOMPARE(reset.etaB.value, 0.0);
    QCOMPARE(reset.etaD.value, 1.0);
}

void TestCalc::fkOutsideTheStratumsName_data()
{
    // Kind 1 is named for fk below 50 kPa, kind 2 for 50 kPa or more; the
    // other names state no fk.
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("fk");
    QTest::addColumn<bool>("outside");
    // The bound itself and the double just below it: a bound moved by any
    // amount, either way, or a comparison loosened at 50, changes a row.
    const double justBelow = std::nextafter(50.0, 0.0);
    QTest::newRow("kind 1, fk 49.9") << 1 << 49.9 << false;
    QTest::newRow("kind 1, fk just below 50") << 1 << justBelow << false;
    QTest::newRow("kind 1, fk 50") << 1 << 50.0 << true;
    QTest::newRow("kind 1, fk 120") << 1 << 120.0 << true;
    QTest::newRow("kind 2, fk 49.9") << 2 << 49.9 << true;
    QTest::newRow("kind 2, fk just below 50") << 2 << justBelow << true;
    QTest::newRow("kind 2, fk 50") << 2 << 50.0 << false;
    QTest::newRow("kind 3, fk 49.9") << 3 << 49.9 << false;
    QTest::newRow("kind 3, fk 50") << 3 << 50.0 << false;
    QTest::newRow("kind 9, fk 10") << 9 << 10.0 << false;
    QTest::newRow("no stratum, fk 10") << 0 << 10.0 << false;
}

void TestCalc::fkOutsideTheStratumsName()
{
    QFETCH(int, kind);
    QFETCH(double, fk);
    QFETCH(bool, outside);
    QCOMPARE(calc::FkOutsideStratum(kind, fk), outside);
}

// Makes a main without an application object, which is enough because nothing here needs a window
// or an event loop.
QTEST_APPLESS_MAIN(TestCalc)
#include "tst_calc.moc"
