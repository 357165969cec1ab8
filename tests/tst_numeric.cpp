// Numeric texts: the test, the conversion and the leading number in the
// locales that matter to users, and the one-decimal format.
#include "platform/numeric.h"

#include <QtTest>
#include <clocale>
#include <cmath>
#include <limits>

using platform::FormatOneDecimal;
using platform::IsNumericText;
using platform::LeadingNumber;
using platform::ToNumber;

class TestNumeric : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void acceptedTexts_data();
    void acceptedTexts();
    void refusedTexts_data();
    void refusedTexts();
    void defaultLocaleIsTheWindowsLocale();

    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberIgnoresTheProcessLocale();
    void leadingNumberOfAnyText();
    void leadingNumberBeyondTheRangeOfANumberInRange();

    void numberNotBelow_data();
    void numberNotBelow();

    void formatOneDecimal_data();
    void formatOneDecimal();
};

void TestNumeric::acceptedTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    for (const char* name : {"C", "zh_CN", "de_DE"}) {
        const QString l = QString::fromLatin1(name);
        auto row = [&](const char* tag, const QString& text, double value) {
            QTest::addRow("%s: %s", name, tag) << l << text << value;
        };
        // The preset entries and the texts at creation are plain numbers.
        row("preset 1.5", QStringLiteral("1.5"), 1.5);
        row("preset 2.0", QStringLiteral("2.0"), 2.0);
        row("preset 120", QStringLiteral("120"), 120.0);
        row("integer", QStringLiteral("18"), 18.0);
        row("blanks around", QStringLiteral("  4.5 "), 4.5);
        row("tab and full-width blank around", QStringLiteral("\t3.5\u3000"), 3.5);
        row("exponent", QStringLiteral("1.5e2"), 150.0);
        row("exponent with sign", QStringLiteral("25E-1"), 2.5);
        row("plus sign", QStringLiteral("+2.5"), 2.5);
        row("minus sign", QStringLiteral("-0.1"), -0.1);
        row("no integer digits", QStringLiteral(".5"), 0.5);
        row("no fraction digits", QStringLiteral("5."), 5.0);
        row("zero", QStringLiteral("0"), 0.0);
        row("largest double", QStringLiteral("1.7976931348623157e308"), std::numeric_limits<double>::max());
        row("too small reads as zero", QStringLiteral("1e-400"), 0.0);
        row("many digits", QString(400, QLatin1Char('9')).prepend(QStringLiteral("0.")), 1.0);
        // As a Chinese input method types them.
        row("full-width digits", QStringLiteral("１９"), 19.0);
        row("full-width point", QStringLiteral("１９．５"), 19.5);
        row("ideographic full stop as the point", QStringLiteral("19。5"), 19.5);
        row("full-width minus", QStringLiteral("－２．５"), -2.5);
        row("full-width plus", QStringLiteral("＋１８"), 18.0);
        row("full-width and ASCII mixed", QStringLiteral("1８0"), 180.0);
        row("full-width with exponent", QStringLiteral("２e２"), 200.0);
        row("full-width with full-width blank around", QStringLiteral("\u3000２５\u3000"), 25.0);
        // Other minus signs: the mathematical one and the small one.
        row("minus sign", QStringLiteral("−2.5"), -2.5);
        row("small minus", QStringLiteral("﹣2.5"), -2.5);
    }
    // The locale's own form.
    QTest::newRow("C: grouping") << "C" << QStringLiteral("1,000") << 1000.0;
    // Grouped digits with an exponent, as the locale reads them: what the
    // random session met.
    for (const char* name : {"C", "zh_CN"}) {
        const QString l = QString::fromLatin1(name);
        QTest::addRow("%s: grouping with an exponent", name) << l << QStringLiteral("1,005e0") << 1005.0;
        QTest::addRow("%s: grouping with a signed exponent", name) << l << QStringLiteral("1,001e+18") << 1.001e21;
        QTest::addRow("%s: grouping and a point with an exponent, too small for a normal double", name)
            << l << QStringLiteral("72,000.55e-324") << 7.200055e-320;
    }
    QTest::newRow("zh_CN: grouping") << "zh_CN" << QStringLiteral("1,234.5") << 1234.5;
    QTest::newRow("de_DE: decimal comma") << "de_DE" << QStringLiteral("1,5") << 1.5;
    QTest::newRow("de_DE: grouping wins over a plain point") << "de_DE" << QStringLiteral("1.000") << 1000.0;
    QTest::newRow("de_DE: grouping and comma") << "de_DE" << QStringLiteral("1.000,5") << 1000.5;
    QTest::newRow("de_DE: negative with comma") << "de_DE" << QStringLiteral("-2,25") << -2.25;
    QTest::newRow("de_DE: plain point and two decimals") << "de_DE" << QStringLiteral("12.50") << 12.5;
    QTest::newRow("zh_CN: full-width digits with grouping") << "zh_CN" << QStringLiteral("１,０００") << 1000.0;
    QTest::newRow("de_DE: full-width digits with decimal comma") << "de_DE" << QStringLiteral("１,５") << 1.5;
    QTest::newRow("de_DE: full stop as the point of a plain number") << "de_DE" << QStringLiteral("19。5") << 19.5;
}

void TestNumeric::acceptedTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    const QLocale loc(locale);
    QVERIFY(IsNumericText(text, loc));
    QCOMPARE(ToNumber(text, loc), value);
}

void TestNumeric::refusedTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    for (const char* name : {"C", "zh_CN", "de_DE"}) {
        const QString l = QString::fromLatin1(name);
        auto row = [&](const char* tag, const QString& text) { QTest::addRow("%s: %s", name, tag) << l << text; };
        row("empty", QString());
        row("blanks only", QStringLiteral("   "));
        row("letters", QStringLiteral("abc"));
        row("number then letters", QStringLiteral("12abc"));
        row("inf", QStringLiteral("inf"));
        row("-inf", QStringLiteral("-inf"));
        row("nan", QStringLiteral("nan"));
        row("Infinity", QStringLiteral("Infinity"));
        row("beyond the range", QStringLiteral("1e999"));
        row("beyond the range, negative", QStringLiteral("-2e308"));
        row("a thousand digits", QString(1000, QLatin1Char('9')));
        row("lone point", QStringLiteral("."));
        row("lone sign", QStringLiteral("-"));
        row("exponent without digits", QStringLiteral("1e"));
        row("blank inside", QStringLiteral("1 5"));
        row("two points", QStringLiteral("1.2.3"));
        row("hexadecimal", QStringLiteral("0x10"));
        row("Chinese numerals", QStringLiteral("十二"));
        row("full-width comma as the point", QStringLiteral("１，５"));
        row("full-width letters", QStringLiteral("１ｅ２"));
        row("two full stops", QStringLiteral("1。2。3"));
        row("full-width sign alone", QStringLiteral("－"));
    }
    QTest::newRow("C: comma is no decimal point") << "C" << QStringLiteral("1,5");
    QTest::newRow("zh_CN: comma is no decimal point") << "zh_CN" << QStringLiteral("1,5");
    QTest::newRow("de_DE: comma and point mixed up") << "de_DE" << QStringLiteral("1,000.5");
}

void TestNumeric::refusedTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    const QLocale loc(locale);
    QVERIFY(!IsNumericText(text, loc));
    QCOMPARE(ToNumber(text, loc), 0.0);
}

void TestNumeric::defaultLocaleIsTheWindowsLocale()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QVERIFY(IsNumericText(QStringLiteral("2,5")));
    QCOMPARE(ToNumber(QStringLiteral("2,5")), 2.5);
    QCOMPARE(FormatOneDecimal(2.5), QStringLiteral("2,5"));
    QLocale::setDefault(QLocale::c());
    QVERIFY(!IsNumericText(QStringLiteral("2,5")));
    QCOMPARE(FormatOneDecimal(2.5), QStringLiteral("2.5"));
}

void TestNumeric::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("plain") << QStringLiteral("18") << 18.0;
    QTest::newRow("decimal") << QStringLiteral("1.5") << 1.5;
    QTest::newRow("leading blanks") << QStringLiteral("   -2.5") << -2.5;
    QTest::newRow("trailing letters") << QStringLiteral("12abc") << 12.0;
    QTest::newRow("trailing blanks and text") << QStringLiteral("7 kN") << 7.0;
    QTest::newRow("comma ends it") << QStringLiteral("1,5") << 1.0;
    QTest::newRow("exponent") << QStringLiteral("1.5e1x") << 15.0;
    QTest::newRow("e without digits") << QStringLiteral("3e") << 3.0;
    QTest::newRow("e with sign, no digits") << QStringLiteral("3e-") << 3.0;
    QTest::newRow("no integer digits") << QStringLiteral("-.5") << -0.5;
    QTest::newRow("plus sign") << QStringLiteral("+4") << 4.0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("lone point") << QStringLiteral(".") << 0.0;
    QTest::newRow("lone sign") << QStringLiteral("-") << 0.0;
    QTest::newRow("full-width digits") << QStringLiteral("２５") << 25.0;
    QTest::newRow("full-width minus") << QStringLiteral("－５") << -5.0;
    QTest::newRow("minus sign") << QStringLiteral("−5") << -5.0;
    QTest::newRow("small minus") << QStringLiteral("﹣5") << -5.0;
    QTest::newRow("full stop as the point") << QStringLiteral("１９。５kN") << 19.5;
    QTest::newRow("full-width point, then letters") << QStringLiteral("．５米") << 0.5;
    QTest::newRow("inf is no number") << QStringLiteral("inf") << 0.0;
    QTest::newRow("beyond the range") << QStringLiteral("1e999") << inf;
    QTest::newRow("beyond the range, negative") << QStringLiteral("-1e999") << -inf;
    QTest::newRow("huge exponent") << QStringLiteral("9e99999999999999999999999") << inf;
    QTest::newRow("tiny exponent") << QStringLiteral("9e-99999999999999999999999") << 0.0;
    QTest::newRow("tiny by leading zeros")
        << QString(500, QLatin1Char('0')).prepend(QStringLiteral("0.")) + QStringLiteral("1") << 0.0;
    QTest::newRow("huge by many digits") << QString(400, QLatin1Char('9')) << inf;
}

void TestNumeric::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LeadingNumber(text), value);
}

void TestNumeric::leadingNumberIgnoresTheProcessLocale()
{
    // Both the process's C library and Qt's default locale read a comma as the
    // decimal point; the leading number still does not.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        QSKIP("the de_DE.UTF-8 locale is not installed (scripts/test installs it)");
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const double point = LeadingNumber(QStringLiteral("1.5"));
    const double comma = LeadingNumber(QStringLiteral("1,5"));
    std::setlocale(LC_NUMERIC, saved.constData());
    QCOMPARE(point, 1.5);
    QCOMPARE(comma, 1.0);
}

void TestNumeric::leadingNumberOfAnyText()
{
    // Lone surrogates, control characters and odd scripts: never a crash, and
    // a finite number or the refusal of an infinity.
    const QString texts[] = {QString(QChar(0xD800)), QString(QChar(0)) + QStringLiteral("5"),
                             QStringLiteral("٣٫٥"),  QStringLiteral("-e5"),
                             QStringLiteral("--5"),  QStringLiteral("5e+"),
                             QStringLiteral(".e1"),  QStringLiteral("1..2")};
    for (const QString& text : texts) {
        const double value = LeadingNumber(text);
        QVERIFY2(std::isfinite(value), qPrintable(text));
    }
    QCOMPARE(LeadingNumber(QStringLiteral("1..2")), 1.0);
    QCOMPARE(LeadingNumber(QStringLiteral("--5")), 0.0);
}

void TestNumeric::leadingNumberBeyondTheRangeOfANumberInRange()
{
    // Found by fuzzing: under a comma locale the digits before the comma may
    // be too many for a double while the exponent brings the number back.
    const QString text = QStringLiteral("4") + QString(311, QLatin1Char('0')) + QStringLiteral(",5e-6");
    QCOMPARE(LeadingNumber(text), std::numeric_limits<double>::infinity());
    const QLocale german(QStringLiteral("de_DE"));
    QVERIFY(IsNumericText(text, german));
    QVERIFY(qFuzzyCompare(ToNumber(text, german), 4e305));
    // A '.' locale reads the comma as grouping, which these digits break.
    QVERIFY(!IsNumericText(text, QLocale::c()));
    QVERIFY(!IsNumericText(text, QLocale(QStringLiteral("zh_CN"))));
}

void TestNumeric::numberNotBelow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("bound");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::newRow("C: above") << "C" << QStringLiteral("12") << 10.0 << true << 12.0;
    QTest::newRow("C: the bound itself") << "C" << QStringLiteral("10") << 10.0 << true << 10.0;
    QTest::newRow("C: below") << "C" << QStringLiteral("9.99") << 10.0 << false << 0.0;
    QTest::newRow("C: no number") << "C" << QStringLiteral("abc") << 0.0 << false << 0.0;
    QTest::newRow("C: zero against zero") << "C" << QStringLiteral("0") << 0.0 << true << 0.0;
    QTest::newRow("C: minus zero against zero") << "C" << QStringLiteral("-0") << 0.0 << true << 0.0;
    QTest::newRow("C: grouping leads with 1") << "C" << QStringLiteral("1,000") << 10.0 << false << 0.0;
    QTest::newRow("C: minus sign") << "C" << QStringLiteral("−5") << 0.0 << false << 0.0;
    // The locale's reading and the leading number disagree: both must obey.
    QTest::newRow("de_DE: value below, lead not") << "de_DE" << QStringLiteral("-0,5") << 0.0 << false << 0.0;
    QTest::newRow("de_DE: value below 10, lead 10") << "de_DE" << QStringLiteral("10,0e-5") << 10.0 << false << 0.0;
    QTest::newRow("de_DE: lead below 10, value not") << "de_DE" << QStringLiteral("1.000") << 10.0 << false << 0.0;
    QTest::newRow("de_DE: both above") << "de_DE" << QStringLiteral("10,5") << 10.0 << true << 10.5;
}

void TestNumeric::numberNotBelow()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, bound);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    const std::optional<double> number = platform::NumberNotBelow(text, bound, QLocale(locale));
    QCOMPARE(number.has_value(), accepted);
    if (accepted)
        QCOMPARE(*number, value);
}

void TestNumeric::formatOneDecimal_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("C: 140") << "C" << 140.0 << QStringLiteral("140.0");
    QTest::newRow("C: 0.5") << "C" << 0.5 << QStringLiteral("0.5");
    QTest::newRow("C: rounds down") << "C" << 253.44 << QStringLiteral("253.4");
    // Rounding, not truncation: the second decimal carries into the first,
    // and on into the whole number.
    QTest::newRow("C: rounds up") << "C" << 253.46 << QStringLiteral("253.5");
    QTest::newRow("C: carries into the units") << "C" << 0.96 << QStringLiteral("1.0");
    QTest::newRow("C: carries into the hundreds") << "C" << 99.96 << QStringLiteral("100.0");
    QTest::newRow("C: negative rounds away from zero") << "C" << -9.96 << QStringLiteral("-10.0");
    // A half that the double holds exactly goes away from zero: 291.25 is a
    // worked result of the window (b 4.5, γ 18.5 over kind 9), shown 291.3.
    QTest::newRow("C: exact half") << "C" << 291.25 << QStringLiteral("291.3");
    QTest::newRow("C: exact half, small") << "C" << 0.25 << QStringLiteral("0.3");
    QTest::newRow("C: exact negative half") << "C" << -0.25 << QStringLiteral("-0.3");
    // 0.35 and 0.15 are held just below the half, 0.05 just above it.
    QTest::newRow("C: just below a half") << "C" << 0.35 << QStringLiteral("0.3");
    QTest::newRow("C: just below a half, 0.15") << "C" << 0.15 << QStringLiteral("0.1");
    QTest::newRow("C: just above a half") << "C" << 0.05 << QStringLiteral("0.1");
    QTest::newRow("C: negative") << "C" << -10.0 << QStringLiteral("-10.0");
    QTest::newRow("C: negative that rounds to zero") << "C" << -0.04 << QStringLiteral("0.0");
    QTest::newRow("C: negative zero") << "C" << -0.0 << QStringLiteral("0.0");
    QTest::newRow("C: no grouping") << "C" << 1234567.0 << QStringLiteral("1234567.0");
    QTest::newRow("zh_CN: 140") << "zh_CN" << 140.0 << QStringLiteral("140.0");
    QTest::newRow("zh_CN: grouping") << "zh_CN" << 1234.5 << QStringLiteral("1,234.5");
    QTest::newRow("zh_CN: negative") << "zh_CN" << -10.0 << QStringLiteral("-10.0");
    QTest::newRow("de_DE: 140") << "de_DE" << 140.0 << QStringLiteral("140,0");
    QTest::newRow("de_DE: 0.5") << "de_DE" << 0.5 << QStringLiteral("0,5");
    QTest::newRow("de_DE: grouping") << "de_DE" << 1234.5 << QStringLiteral("1.234,5");
    QTest::newRow("de_DE: negative") << "de_DE" << -10.0 << QStringLiteral("-10,0");
}

void TestNumeric::formatOneDecimal()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatOneDecimal(value, QLocale(locale)), text);
}

QTEST_GUILESS_MAIN(TestNumeric)
#include "tst_numeric.moc"
