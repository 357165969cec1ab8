// The rules of the five entry boxes, as the window and the footing schedule
// both apply them: what each accepts, with the value, and what each refuses,
// with the notice the window shows; and the plain text a schedule keeps of
// an accepted number.
#include "ui/rules.h"

#include <QtTest>
#include <functional>

namespace {

using Rule = std::function<rules::Checked(const QString& text, const QLocale& locale)>;

// The rules by the box they belong to; the depth under the code's dMin.
Rule RuleOf(const QString& box)
{
    if (box == QLatin1String("dwidth"))
        return [](const QString& text, const QLocale& locale) { return rules::Width(text, locale); };
    if (box == QLatin1String("depth GB7-89"))
        return [](const QString& text, const QLocale& locale) { return rules::Depth(text, 0.5, locale); };
    if (box == QLatin1String("depth DB21-907-96"))
        return [](const QString& text, const QLocale& locale) { return rules::Depth(text, 1.5, locale); };
    if (box == QLatin1String("fk"))
        return [](const QString& text, const QLocale& locale) { return rules::Fk(text, locale); };
    if (box == QLatin1String("unitr"))
        return [](const QString& text, const QLocale& locale) { return rules::Gamma(text, locale); };
    return [](const QString& text, const QLocale& locale) { return rules::Gamma0(text, locale); };
}

QLocale LocaleNamed(const QString& name)
{
    return name == QLatin1String("file") ? rules::FileLocale() : QLocale(name);
}

} // namespace

class TestRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void plainText_data();
    void plainText();
};

void TestRules::accepted_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("width from the list") << "dwidth"
                                         << "zh_CN"
                                         << "2.0" << 2.0;
    QTest::newRow("width zero") << "dwidth"
                                << "zh_CN"
                                << "0" << 0.0;
    QTest::newRow("width negative") << "dwidth"
                                    << "zh_CN"
                                    << "-5" << -5.0;
    QTest::newRow("width full-width") << "dwidth"
                                      << "zh_CN"
                                      << "４．５" << 4.5;
    QTest::newRow("width with blanks around") << "dwidth"
                                              << "zh_CN"
                                              << " 8 " << 8.0;
    QTest::newRow("width de_DE comma") << "dwidth"
                                       << "de_DE"
                                       << "2,5" << 2.5;
    QTest::newRow("width plain under de_DE") << "dwidth"
                                             << "de_DE"
                                             << "1.5" << 1.5;
    QTest::newRow("width grouped under de_DE: the locale wins") << "dwidth"
                                                                << "de_DE"
                                                                << "1.000" << 1000.0;
    QTest::newRow("width in a file: 1.000 is one") << "dwidth"
                                                   << "file"
                                                   << "1.000" << 1.0;
    QTest::newRow("depth equal to dMin under GB7-89") << "depth GB7-89"
                                                      << "zh_CN"
                                                      << "0.5" << 0.5;
    QTest::newRow("depth equal to dMin under DB21-907-96") << "depth DB21-907-96"
                                                           << "zh_CN"
                                                           << "1.5" << 1.5;
    QTest::newRow("depth 1.0 under GB7-89") << "depth GB7-89"
                                            << "zh_CN"
                                            << "1.0" << 1.0;
    QTest::newRow("fk negative") << "fk"
                                 << "zh_CN"
                                 << "-20" << -20.0;
    QTest::newRow("fk large") << "fk"
                              << "zh_CN"
                              << "1e300" << 1e300;
    QTest::newRow("γ zero") << "unitr"
                            << "zh_CN"
                            << "0" << 0.0;
    QTest::newRow("γ 18.5") << "unitr"
                            << "zh_CN"
                            << "18.5" << 18.5;
    QTest::newRow("γ0 ten itself") << "unitr0"
                                   << "zh_CN"
                                   << "10" << 10.0;
    QTest::newRow("γ0 ideographic point") << "unitr0"
                                          << "zh_CN"
                                          << "19。5" << 19.5;
    QTest::newRow("γ0 de_DE comma") << "unitr0"
                                    << "de_DE"
                                    << "10,5" << 10.5;
}

void TestRules::accepted()
{
    QFETCH(QString, box);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    const rules::Checked checked = RuleOf(box)(text, LocaleNamed(locale));
    QVERIFY(checked.accepted());
    QCOMPARE(*checked.value, value);
    QCOMPARE(checked.notice, QString());
}

void TestRules::refused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notice");
    const QString width = QStringLiteral("基础宽应为数值且大于0！");
    const QString depth = QStringLiteral("基础埋深应为数值且大于最小埋深！");
    const QString gamma = QStringLiteral("IQ=20，需要补点智慧哟！");
    const QString gamma0 = QStringLiteral("要求一个>10的数！");
    QTest::newRow("width letters") << "dwidth"
                                   << "zh_CN"
                                   << "abc" << width;
    QTest::newRow("width empty") << "dwidth"
                                 << "zh_CN"
                                 << "" << width;
    QTest::newRow("width a number and more") << "dwidth"
                                             << "zh_CN"
                                             << "2m" << width;
    QTest::newRow("width grouped in a file") << "dwidth"
                                             << "file"
                                             << "2,500" << width;
    QTest::newRow("width comma decimal in a file") << "dwidth"
                                                   << "file"
                                                   << "2,5" << width;
    QTest::newRow("depth below dMin under DB21-907-96") << "depth DB21-907-96"
                                                        << "zh_CN"
                                                        << "1.0" << depth;
    QTest::newRow("depth just below dMin under GB7-89") << "depth GB7-89"
                                                        << "zh_CN"
                                                        << "0.49" << depth;
    QTest::newRow("depth letters") << "depth GB7-89"
                                   << "zh_CN"
                                   << "deep" << depth;
    QTest::newRow("fk letters") << "fk"
                                << "zh_CN"
                                << "12abc" << QStringLiteral("标准值fk应为数值！");
    QTest::newRow("fk empty") << "fk"
                              << "zh_CN"
                              << "" << QStringLiteral("标准值fk应为数值！");
    QTest::newRow("γ negative") << "unitr"
                                << "zh_CN"
                                << "-1" << gamma;
    QTest::newRow("γ letters") << "unitr"
                               << "zh_CN"
                               << "abc" << gamma;
    QTest::newRow("γ de_DE: -0,5 below 0 by its value") << "unitr"
                                                        << "de_DE"
                                                        << "-0,5" << gamma;
    QTest::newRow("γ0 below 10") << "unitr0"
                                 << "zh_CN"
                                 << "9.99" << gamma0;
    QTest::newRow("γ0 empty") << "unitr0"
                              << "zh_CN"
                              << "" << gamma0;
    QTest::newRow("γ0 de_DE: 9,5") << "unitr0"
                                   << "de_DE"
                                   << "9,5" << gamma0;
    QTest::newRow("γ0 beyond the range of a double") << "unitr0"
                                                     << "zh_CN"
                                                     << "1e999" << gamma0;
}

void TestRules::refused()
{
    QFETCH(QString, box);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, notice);
    const rules::Checked checked = RuleOf(box)(text, LocaleNamed(locale));
    QVERIFY(!checked.accepted());
    QCOMPARE(checked.notice, notice);
}

void TestRules::plainText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("plain, kept as typed") << "zh_CN"
                                          << "2.0"
                                          << "2.0";
    QTest::newRow("blanks around go") << "zh_CN"
                                      << " 120 "
                                      << "120";
    QTest::newRow("a sign and an exponent kept") << "zh_CN"
                                                 << "+1e3"
                                                 << "+1e3";
    QTest::newRow("full-width digits") << "zh_CN"
                                       << "１８"
                                       << "18";
    QTest::newRow("full-width point") << "zh_CN"
                                      << "１９．５"
                                      << "19.5";
    QTest::newRow("ideographic point") << "zh_CN"
                                       << "19。5"
                                       << "19.5";
    QTest::newRow("de_DE comma") << "de_DE"
                                 << "2,5"
                                 << "2.5";
    QTest::newRow("de_DE grouping: the value the window read") << "de_DE"
                                                               << "1.000"
                                                               << "1000";
    QTest::newRow("minus sign U+2212") << "zh_CN"
                                       << "−3"
                                       << "-3";
    QTest::newRow("a value too large for digits alone") << "de_DE"
                                                        << "1e+20"
                                                        << "1e+20";
    QTest::newRow("a huge value in de_DE form") << "de_DE"
                                                << "1,5e20"
                                                << "1.5e+20";
}

void TestRules::plainText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const rules::Checked checked = rules::Width(text, QLocale(locale));
    QVERIFY(checked.accepted());
    QCOMPARE(rules::PlainText(text, *checked.value), plain);
    // The plain text means the same in a file, in every locale.
    QCOMPARE(*rules::Width(plain, rules::FileLocale()).value, *checked.value);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
