// How the working and the sheet write numbers, f, the lines' "=" or "≈",
// the rounding line and the subscripts: called directly, with no window, as
// a calculator's formatting is tested. Every expected text is written out.
#include "ui/numberform.h"

#include <QTest>

namespace {

// A calculation of the window's, from the values in use; b is held as the
// window holds it.
calc::Outcome Calculation(double etaB, double etaD, double gamma, double gamma0, double b, double d, double dMin,
                          double fk)
{
    calc::BearingParams p{etaB, etaD, gamma, gamma0, b, d, dMin, fk};
    return calc::Compute(p);
}

QStringList Subscripted(const QString& text)
{
    QStringList parts;
    for (const auto& [start, length] : numberform::Subscripts(text))
        parts << text.mid(start, length);
    return parts;
}

} // namespace

Q_DECLARE_METATYPE(calc::Outcome)

class TestNumberForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void number_data();
    void number();
    void neverGrouped_data();
    void neverGrouped();
    void term_data();
    void term();
    void result_data();
    void result();
    void roundedLines_data();
    void roundedLines();
    void roundingLine_data();
    void roundingLine();
    void subscripts_data();
    void subscripts();
};

void TestNumberForm::number_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("written");
    QTest::newRow("an entry") << 120.0 << "120";
    QTest::newRow("a coefficient") << 0.15 << "0.15";
    QTest::newRow("a product's last bits dropped") << 0.3 * 18 << "5.4";
    QTest::newRow("negative") << -22.5 << "-22.5";
    QTest::newRow("twelve significant digits") << 1234.56789012345 << "1234.56789012";
    QTest::newRow("twelve digits before the point, whole") << 999999999999.0 << "999999999999";
    QTest::newRow("thirteen digits, short") << 1e12 << "1×10¹²";
    QTest::newRow("thirteen digits, twelve of them") << 1234567890123.4 << "1.23456789012×10¹²";
    QTest::newRow("0.0001, whole") << 0.0001 << "0.0001";
    QTest::newRow("below 0.0001, short") << 0.00009 << "9×10⁻⁵";
    QTest::newRow("the largest entries") << 1e308 << "1×10³⁰⁸";
    QTest::newRow("small") << 1.5e-7 << "1.5×10⁻⁷";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("beyond the range") << qInf() << "超出范围";
}

void TestNumberForm::number()
{
    QFETCH(double, x);
    QFETCH(QString, written);
    QCOMPARE(numberform::Number(x, QLocale::c()), written);
}

void TestNumberForm::neverGrouped_data()
{
    // The locale's point and sign, never its grouping.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("f");
    QTest::newRow("zh_CN") << "zh_CN" << 1253.7 << "1253.7"
                           << "1253.7";
    QTest::newRow("de_DE") << "de_DE" << 1253.7 << "1253,7"
                           << "1253,7";
    QTest::newRow("en_US, millions") << "en_US" << 1234567.5 << "1234567.5"
                                     << "1234567.5";
    QTest::newRow("de_DE, short") << "de_DE" << 1.5e20 << "1,5×10²⁰"
                                  << "1,5×10²⁰";
}

void TestNumberForm::neverGrouped()
{
    QFETCH(QString, locale);
    QFETCH(double, x);
    QFETCH(QString, written);
    QFETCH(QString, f);
    QCOMPARE(numberform::Number(x, QLocale(locale)), written);
    QCOMPARE(numberform::Result(x, QLocale(locale)), f);
}

void TestNumberForm::term_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("written");
    QTest::newRow("added") << 5.4 << "+ 5.4";
    QTest::newRow("taken away") << -22.5 << "− 22.5";
    QTest::newRow("zero") << 0.0 << "+ 0";
    QTest::newRow("beyond the range") << qInf() << "+ 超出范围";
}

void TestNumberForm::term()
{
    QFETCH(double, x);
    QFETCH(QString, written);
    QCOMPARE(numberform::Term(x, QLocale::c()), written);
}

void TestNumberForm::result_data()
{
    QTest::addColumn<double>("f");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("oneDecimal");
    QTest::newRow("start-up") << 140.0 << "140.0" << true;
    QTest::newRow("1000 or more, not grouped") << 1284.0 << "1284.0" << true;
    QTest::newRow("negative") << -10.0 << "-10.0" << true;
    QTest::newRow("rounding to zero") << -0.04 << "0.0" << true;
    QTest::newRow("twelve significant digits") << 12345678901.2 << "12345678901.2" << true;
    QTest::newRow("thirteen, as any number") << 123456789012.3 << "123456789012" << false;
    QTest::newRow("fk 1e300") << 1e300 << "1×10³⁰⁰" << false;
}

void TestNumberForm::result()
{
    QFETCH(double, f);
    QFETCH(QString, written);
    QFETCH(bool, oneDecimal);
    QCOMPARE(numberform::Result(f, QLocale::c()), written);
    QCOMPARE(numberform::WrittenToOneDecimal(f), oneDecimal);
}

void TestNumberForm::roundedLines_data()
{
    QTest::addColumn<calc::Outcome>("outcome");
    QTest::addColumn<bool>("values");
    QTest::addColumn<bool>("terms");
    QTest::addColumn<bool>("result");
    QTest::newRow("start-up") << Calculation(0.0, 1.0, 18, 20, 2.0, 1.5, 0.5, 120) << false << false << false;
    // 0.3·18 is 5.3999999999999995 in binary, 5.4 as written and by hand.
    QTest::newRow("253.4, exact by hand") << Calculation(0.3, 1.6, 18, 20, 4, 2, 0.5, 200) << false << false << false;
    QTest::newRow("γ of thirteen digits")
        << Calculation(0.3, 1.6, 18.1234567890123, 20, 4, 2, 0.5, 200) << true << true << false;
    // 4.4·17.77·(12.3456789 − 0.5) = 926.1899418332: thirteen digits,
    // written to twelve.
    QTest::newRow("a term of thirteen digits")
        << Calculation(3.0, 4.4, 18, 17.77, 3, 12.3456789, 0.5, 120) << false << true << false;
    // 1e300 + 0 + 20: f written 1×10³⁰⁰ is rounded.
    QTest::newRow("fk 1e300") << Calculation(0.0, 1.0, 18, 20, 2.0, 1.5, 0.5, 1e300) << false << false << true;
    // 1e300 + 0 + 0: exactly 1×10³⁰⁰.
    QTest::newRow("fk 1e300 alone") << Calculation(0.0, 1.0, 18, 20, 2.0, 0.5, 0.5, 1e300) << false << false << false;
}

void TestNumberForm::roundedLines()
{
    QFETCH(calc::Outcome, outcome);
    QFETCH(bool, values);
    QFETCH(bool, terms);
    QFETCH(bool, result);
    const numberform::Rounded rounded = numberform::RoundedLines(outcome);
    QCOMPARE(rounded.values, values);
    QCOMPARE(rounded.terms, terms);
    QCOMPARE(rounded.result, result);
}

void TestNumberForm::roundingLine_data()
{
    QTest::addColumn<calc::Outcome>("outcome");
    QTest::addColumn<QString>("line");
    // Kind 5 under GB7-89, b 4, d 0.5, γ 19, fk 100: 100 + 2.85 + 0 = 102.85
    // by hand, a half, which rounds up; f is the double nearest 102.85, a
    // hair below it, and rounds down.
    QTest::newRow("102.85, f a hair below")
        << Calculation(0.15, 1.4, 19, 20, 4, 0.5, 0.5, 100)
        << "上式各项之和为 102.85，恰在 102.8 与 102.9 的正中；计算中各数保留约十六位有效数字，"
           "f 的计算值为 102.849999999999994…，略小于 102.85，四舍五入取 f = 102.8 kPa";
    QTest::newRow("-102.85, f a hair above")
        << Calculation(0.0, 1.0, 18, 20, 2.0, 0.5, 0.5, -102.85)
        << "上式各项之和为 -102.85，恰在 -102.9 与 -102.8 的正中；计算中各数保留约十六位有效数字，"
           "f 的计算值为 -102.849999999999994…，略大于 -102.85，四舍五入取 f = -102.8 kPa";
    // Kind 9 under DB21-907-96, b 3.3, d 2.7, γ 17.8, γ0 17.7, fk 181.07:
    // 181.07 + 16.02 + 84.96 = 282.05; the eight operations give 282.04999….
    QTest::newRow("282.05, f a hair below")
        << Calculation(3.0, 4.0, 17.8, 17.7, 3.3, 2.7, 1.5, 181.07)
        << "上式各项之和为 282.05，恰在 282.0 与 282.1 的正中；计算中各数保留约十六位有效数字，"
           "f 的计算值为 282.04999999999995…，略小于 282.05，四舍五入取 f = 282.0 kPa";
    // 335.825 rounds to 335.8 by hand as f does: no half of one decimal.
    QTest::newRow("335.825, three decimals") << Calculation(0.0, 1.0, 18, 20, 2.0, 0.5, 0.5, 335.825) << "";
    // 100000000 + 0.3499: f to twelve digits would be 100000000.350, but
    // the terms add up to 100000000.3499, which rounds as f does.
    QTest::newRow("above 1e8, four decimals in a term")
        << Calculation(0.5, 2.2, 0.6998, 20, 4, 0.5, 0.5, 100000000) << "";
    // 100000000 + 0.35 + 0: a half, and f a hair below it.
    QTest::newRow("above 1e8, a half")
        << Calculation(0.5, 2.2, 0.7, 20, 4, 0.5, 0.5, 100000000)
        << "上式各项之和为 100000000.35，恰在 100000000.3 与 100000000.4 的正中；计算中各数保留约十六位有效数字，"
           "f 的计算值为 100000000.349999994…，略小于 100000000.35，四舍五入取 f = 100000000.3 kPa";
    // 1000000000 + 0.349999995 + 0 by hand rounds down, a hair below the
    // half and not on it; f is the double 1000000000.35000002…, which rounds
    // up.
    QTest::newRow("above 1e8, a hair below the half")
        << Calculation(0.5, 2.2, 0.69999999, 20, 4, 0.5, 0.5, 1000000000)
        << "上式各项之和为 1000000000.349999995，四舍五入为 1000000000.3；计算中各数保留约十六位有效数字，"
           "f 的计算值为 1000000000.35000002…，略大于 1000000000.349999995，四舍五入取 f = 1000000000.4 kPa";
    QTest::newRow("start-up") << Calculation(0.0, 1.0, 18, 20, 2.0, 1.5, 0.5, 120) << "";
    QTest::newRow("f beyond twelve digits") << Calculation(0.0, 1.0, 18, 20, 2.0, 1.5, 0.5, 1e300) << "";
    QTest::newRow("overflow") << Calculation(3.0, 4.4, 18, 1e308, 2.0, 1.5, 0.5, 120) << "";
}

void TestNumberForm::roundingLine()
{
    QFETCH(calc::Outcome, outcome);
    QFETCH(QString, line);
    QCOMPARE(numberform::RoundingLine(outcome, QLocale::c()).replace(QChar(0x00A0), QLatin1Char(' ')), line);
}

void TestNumberForm::subscripts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("subscripted");
    QTest::newRow("γ0") << "γ0 = 20 kN/m³" << QStringList{"0"};
    QTest::newRow("ηb") << "ηb = 0.3" << QStringList{"b"};
    QTest::newRow("ηd") << "ηd = 1.6" << QStringList{"d"};
    QTest::newRow("dMin") << "dMin = 0.5 m" << QStringList{"Min"};
    QTest::newRow("fk") << "fk = 120 kPa" << QStringList{"k"};
    QTest::newRow("the formula") << "f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)" << QStringList{"k", "b", "d", "0", "Min"};
    QTest::newRow("the strata's symbols") << "红粘土，αw≤0.8；e 或 IL≥0.85；Sr≤0.5" << QStringList{"w", "L", "r"};
    QTest::newRow("a letter after ηb") << "ηbx" << QStringList();
    QTest::newRow("a letter before fk") << "xfk" << QStringList();
    QTest::newRow("a letter after dMin") << "dMinimum" << QStringList();
    QTest::newRow("a word with Sr") << "Srinagar" << QStringList();
    QTest::newRow("the unit") << "120 kPa" << QStringList();
}

void TestNumberForm::subscripts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, subscripted);
    QCOMPARE(Subscripted(text), subscripted);
}

QTEST_APPLESS_MAIN(TestNumberForm)
#include "tst_numberform.moc"
