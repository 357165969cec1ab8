// What the desktop and a screen reader see of the program: the accessible
// name and role of every control that takes the focus, the value of the
// result, the icon and the desktop file name.
#include "support/driver.h"

#include <QAccessible>
#include <QComboBox>

using testsupport::WindowDriver;

class TestDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accessibleControls_data();
    void accessibleControls();
    void resultValue();
    void iconAndDesktopName();
};

void TestDesktop::accessibleControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("label");
    const auto row = [](const char* control, const char* name, QAccessible::Role role, const char* label) {
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(name) << int(role)
                               << QString::fromUtf8(label);
    };
    // Every control of the tab order.
    row("return", "返回", QAccessible::Button, "");
    row("exit", "退出", QAccessible::Button, "");
    row("fk", "地基承载力标准值 fk（kPa）", QAccessible::ComboBox, "标准值fk(kPa):");
    row("dwidth", "基础宽度 b（m）", QAccessible::ComboBox, "b(m)");
    row("depth", "基础埋深 d（m）", QAccessible::ComboBox, "d(m)");
    row("Picture1", "装饰图片：水仙花", QAccessible::Graphic, "");
    row("f", "地基承载力设计值 f（kPa）", QAccessible::EditableText, "地基承载力设计值f(kPa):");
    row("unitr", "基底以下土的重度 γ（kN/m3）", QAccessible::EditableText, "γ(kN/m3)");
    row("unitr0", "基底以上土的加权平均重度 γ0（kN/m3）", QAccessible::EditableText, "γ0(kN/m3)");
    row("SelCode", "地基承载力使用规范", QAccessible::ComboBox, "地基承载力使用规范：");
    row("Company", "制作者", QAccessible::EditableText, "");
    row("SelSubsoil", "基础持力层", QAccessible::ComboBox, "");
}

void TestDesktop::accessibleControls()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, label);
    WindowDriver w;
    QWidget* widget = w.control(control.toLatin1().constData());
    QVERIFY(widget->focusPolicy() & Qt::TabFocus);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface != nullptr);
    QCOMPARE(int(iface->role()), role);
    // On Linux Qt names a combo box by its text and leaves its naming to the
    // label relation; every control also carries its name as description.
    if (role == QAccessible::ComboBox)
        QCOMPARE(iface->text(QAccessible::Name), qobject_cast<QComboBox*>(widget)->currentText());
    else
        QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), name);
    QVERIFY(!iface->state().invisible);
    // The caption of its row on the window labels it.
    QStringList labels;
    for (const auto& relation : iface->relations(QAccessible::Label))
        labels << relation.first->text(QAccessible::Name);
    labels.removeDuplicates();
    // Inside the frame, the frame's title labels the box as well.
    if (widget->parentWidget()->objectName() == QLatin1String("factors"))
        QVERIFY(labels.removeOne(QStringLiteral("地基承载力参数")));
    if (label.isEmpty())
        QVERIFY2(labels.isEmpty(), qPrintable(labels.join(QLatin1Char('|'))));
    else
        QVERIFY2(labels == QStringList{label}, qPrintable(labels.join(QLatin1Char('|'))));
}

void TestDesktop::resultValue()
{
    WindowDriver w;
    QAccessibleInterface* f = QAccessible::queryAccessibleInterface(w.control("f"));
    QCOMPARE(f->text(QAccessible::Value), QStringLiteral("140.0"));
    w.pickWithMouse("SelSubsoil", 5);
    QCOMPARE(w.result(), QStringLiteral("152.0"));
    QCOMPARE(f->text(QAccessible::Value), QStringLiteral("152.0"));
}

void TestDesktop::iconAndDesktopName()
{
    WindowDriver w;
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.selvorin.Selvorin"));
    for (const QIcon& icon : {w.window().windowIcon(), QApplication::windowIcon()}) {
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(64, 64)));
    }
    // The doubled icon is the same drawing: every pixel of the 32 x 32 icon
    // stands as a 2 x 2 block in it.
    const QImage small = w.window().windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage large = QImage(QStringLiteral(":/icon-64.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(large.size(), QSize(64, 64));
    QCOMPARE(large.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation), small);
}

SELVORIN_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
