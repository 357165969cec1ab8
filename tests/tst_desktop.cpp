// What the desktop and a screen reader see of the program: the accessible
// name and role of every control that takes the focus, the value of the
// result, the icon and the desktop file name.
#include "support/driver.h"

#include <QAccessible>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <algorithm>
#include <memory>

using testsupport::WindowDriver;

namespace {

// The captions on the window that label the control, apart from the title of
// the frame it stands in.
QStringList Labels(QAccessibleInterface* iface)
{
    QStringList labels;
    for (const auto& relation : iface->relations(QAccessible::Label))
        labels << relation.first->text(QAccessible::Name);
    labels.removeDuplicates();
    labels.removeOne(QStringLiteral("地基承载力参数"));
    return labels;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accessibleControls_data();
    void accessibleControls();
    void valueLabels_data();
    void valueLabels();
    void windowIsAFrame();
    void resultValue();
    void qtWordsAreChinese_data();
    void qtWordsAreChinese();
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
    // Named by what the control means, also a combo box (not by its text);
    // the value is what it shows; nothing is read twice.
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(iface->text(QAccessible::Description) != name);
    if (role == QAccessible::ComboBox || role == QAccessible::EditableText)
        QCOMPARE(iface->text(QAccessible::Value), testsupport::TextOf(widget));
    QVERIFY(!iface->state().invisible);
    QCOMPARE(Labels(iface), label.isEmpty() ? QStringList() : QStringList{label});
}

void TestDesktop::valueLabels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("altab") << "altab"
                           << "0.0"
                           << "ηb:";
    QTest::newRow("altad") << "altad"
                           << "1.0"
                           << "ηd:";
    QTest::newRow("CurrFomul") << "CurrFomul"
                               << "f=fk+ηbγ(b-3)+ηdγ0(d-0.5)"
                               << "Selvorin公式： ";
}

void TestDesktop::valueLabels()
{
    // A label that shows a value is read together with its caption.
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, label);
    WindowDriver w;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.control(control.toLatin1().constData()));
    QCOMPARE(iface->text(QAccessible::Name), value);
    QCOMPARE(Labels(iface), QStringList{label});
}

void TestDesktop::windowIsAFrame()
{
    WindowDriver w;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&w.window());
    QCOMPARE(int(iface->role()), int(QAccessible::Window));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Selvorin"));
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

void TestDesktop::qtWordsAreChinese_data()
{
    QTest::addColumn<QString>("box");
    for (const char* box : {"unitr", "f", "Company", "fk", "SelCode"})
        QTest::newRow(box) << QString::fromLatin1(box);
}

void TestDesktop::qtWordsAreChinese()
{
    // The context menu that a right click opens in every box reads Undo,
    // Copy, Paste ... in Qt's Chinese words.
    QFETCH(QString, box);
    WindowDriver w;
    QWidget* control = w.control(box.toLatin1().constData());
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        edit = combo->lineEdit();
    QVERIFY(edit != nullptr);
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList words;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            words << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    QCOMPARE(words.size(), 7);
    for (const QString& word : std::as_const(words)) {
        const bool chinese = std::any_of(word.cbegin(), word.cend(),
                                         [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
        QVERIFY2(chinese, qPrintable(words.join(QLatin1Char('|'))));
    }
    QVERIFY(words.contains(QStringLiteral("复制(&C)")));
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
    // The Windows executable carries the same drawing as its icon resource,
    // at every size Windows asks for: first 16 colours at 4 bits per pixel,
    // transparent where the drawing is; then 16 and 24 drawn on their own
    // grids, 48 as the 24 doubled, 64 and 256 as the 32 doubled and
    // eightfold. The Qt built for the Windows zip has no .ico reader (the
    // program loads no .ico file); the run on Linux compares the drawing.
    if (!QImageReader::supportedImageFormats().contains("ico"))
        QSKIP("this Qt reads no .ico files");
    const QString ico = QFINDTESTDATA("../assets/icon.ico");
    QImageReader reader(ico);
    QCOMPARE(reader.imageCount(), 6);
    QList<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        images << reader.read().convertToFormat(QImage::Format_ARGB32);
    }
    QList<int> sizes;
    for (const QImage& image : images)
        sizes << image.width();
    QCOMPARE(sizes, (QList<int>{32, 16, 24, 48, 64, 256}));
    QCOMPARE(images.at(0), small);
    const auto times = [](const QImage& image, int k) {
        return image.scaled(image.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    QCOMPARE(images.at(3), times(images.at(2), 2));
    QCOMPARE(images.at(4), times(small, 2));
    QCOMPARE(images.at(5), times(small, 8));
    // The small drawings are as crisp as the 32: every pixel opaque or
    // transparent, in the 32's colours; the hard hat's yellow on top.
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            colours << small.pixel(x, y);
    }
    for (const QImage& image : {images.at(1), images.at(2)}) {
        bool hat = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY(qAlpha(pixel) == 0 || (qAlpha(pixel) == 255 && colours.contains(pixel)));
                hat = hat || (y < image.height() / 3 && pixel == small.pixel(16, 4));
            }
        }
        QVERIFY(hat);
    }
}

SELVORIN_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
