// A footing of a schedule is set out exactly as the window sets out the same
// entries typed and picked by a user: the same working, word for word, and so
// the same notes in the schedule and the same sheet in a calculation book.
#include "support/driver.h"
#include "ui/footingsheet.h"

using schedule::Footing;
using testsupport::WindowDriver;

Q_DECLARE_METATYPE(Footing)

class TestFootingSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void asTheWindowSetsItOut_data();
    void asTheWindowSetsItOut();
};

void TestFootingSheet::asTheWindowSetsItOut_data()
{
    QTest::addColumn<Footing>("footing");
    QTest::addColumn<QString>("result");
    const auto footing = [](int code, int stratum, const char* b, const char* d) {
        return Footing{QStringLiteral("J-1"),
                       code,
                       stratum,
                       QStringLiteral("120"),
                       QString::fromLatin1(b),
                       QString::fromLatin1(d),
                       QStringLiteral("18"),
                       QStringLiteral("20")};
    };
    // The design's worked examples: b 4.0 and d 2.0 with the start-up fk, γ
    // and γ0.
    QTest::newRow("GB7-89, kind 6") << footing(1, 6, "4.0", "2.0") << QStringLiteral("173.4");
    QTest::newRow("DB21-907-96, kind 6") << footing(2, 6, "4.0", "2.0") << QStringLiteral("140.4");
    QTest::newRow("GB7-89, kind 2") << footing(1, 2, "4.0", "2.0") << QStringLiteral("153.0");
    QTest::newRow("DB21-907-96, kind 2") << footing(2, 2, "4.0", "2.0") << QStringLiteral("130.5");
    // The start-up entries with the ninth kind: the width held at 3 m.
    QTest::newRow("GB7-89, kind 9, the width held") << footing(1, 9, "2.0", "1.5") << QStringLiteral("208.0");
    QTest::newRow("DB21-907-96, kind 9, d at dMin") << footing(2, 9, "2.0", "1.5") << QStringLiteral("120.0");
}

void TestFootingSheet::asTheWindowSetsItOut()
{
    QFETCH(Footing, footing);
    QFETCH(QString, result);
    WindowDriver w;
    w.pickWithMouse("SelCode", footing.code - 1);
    w.pickWithMouse("SelSubsoil", footing.stratum - 1);
    w.typeInto("fk", footing.fk);
    w.typeInto("dwidth", footing.b);
    w.typeInto("depth", footing.d);
    w.typeInto("unitr", footing.gamma);
    w.typeInto("unitr0", footing.gamma0);
    w.clickInto("f");
    QCOMPARE(w.notices().texts, QStringList());
    QCOMPARE(w.result(), result);

    // The window names no project until a sheet is asked for.
    working::Working working = schedule::WorkingOf(footing, QStringLiteral("沈北新区住宅楼"));
    QCOMPARE(working.project.name, QStringLiteral("沈北新区住宅楼"));
    QCOMPARE(working.project.footing, QStringLiteral("J-1"));
    working.project = {};
    const QString windows = qobject_cast<platform::ResultBox*>(w.control("f"))->explanation();
    QCOMPARE(working::Text(working), windows);
    QVERIFY(windows.contains(result));
}

SELVORIN_TEST_MAIN(TestFootingSheet)
#include "tst_footingsheet.moc"
