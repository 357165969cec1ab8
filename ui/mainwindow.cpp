#include "ui/mainwindow.h"

#include "calc/codes.h"
#include "ui/layout.h"
#include "ui/working.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QWidget* CreateControl(const layout::Control& row, QWidget* parent)
{
    const QString text = Text(row.text);
    switch (row.kind) {
    case layout::Kind::Picture:
        return new platform::PictureBox(parent);
    case layout::Kind::Label: {
        auto* label = new QLabel(text, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case layout::Kind::Choice: {
        auto* box = new platform::ChoiceBox(parent);
        box->setText(text);
        return box;
    }
    case layout::Kind::Frame:
        return new QGroupBox(text, parent);
    case layout::Kind::TextBox:
    case layout::Kind::Result: {
        QLineEdit* box =
            row.kind == layout::Kind::Result ? new platform::ResultBox(text, parent) : new QLineEdit(text, parent);
        // No box has a length limit (Qt's would cut a paste at 32,767 characters).
        box->setMaxLength(std::numeric_limits<int>::max());
        return box;
    }
    case layout::Kind::Button:
        return new platform::CommandButton(text, parent);
    }
    return nullptr;
}

// The control of the window with this name and kind. A name or a kind that
// the layout table does not give is a mistake in the program: it stops at
// start-up, with the name.
template <typename T> T* Find(const QWidget* window, const char* name)
{
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("the window has no control %s of the kind asked for", name);
    return control;
}

// A dress that the layout table gives to a control it does not fit is a
// mistake in the program: it stops at start-up, with the name.
QLineEdit* AsBox(QWidget* widget)
{
    auto* box = qobject_cast<QLineEdit*>(widget);
    if (box == nullptr)
        qFatal("the control %s is dressed as a box but is none", qPrintable(widget->objectName()));
    return box;
}

void Dress(QWidget* widget, layout::Dress dress)
{
    switch (dress) {
    case layout::Dress::Plain:
        break;
    case layout::Dress::RightAligned:
        AsBox(widget)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case layout::Dress::LookAlike: {
        QLineEdit* box = AsBox(widget);
        box->setFrame(false);
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, palette.color(layout::kScrollBarColour));
        box->setPalette(palette);
        break;
    }
    case layout::Dress::Picture: {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, palette.color(layout::kButtonShadowColour));
        widget->setPalette(palette);
        break;
    }
    }
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(Text(layout::kWindowTitle));
    // The format is named: probing the file for it costs more than reading it.
    // The doubled rendering serves screens and panels that show it larger.
    QIcon icon(QPixmap(QStringLiteral(":/icon.png"), "PNG"));
    icon.addPixmap(QPixmap(QStringLiteral(":/icon-64.png"), "PNG"));
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(layout::kClientWidth / layout::kTwipsPerPixel, layout::kClientHeight / layout::kTwipsPerPixel);

    createControls();
    orderTabs();
    fillLists();
    findControls();
    describeControls();
    Picture1->loadPicture(QStringLiteral(":/daffodils.bmp"));
    bindHandlers();
}

void MainWindow::createControls()
{
    for (int i = 0; i < layout::kControlCount; ++i) {
        const layout::Control& row = layout::kControls[i];
        QWidget* parent = row.parent ? Find<QWidget>(this, row.parent) : this;
        QWidget* widget = CreateControl(row, parent);
        widget->setObjectName(Text(row.name));
        widget->setGeometry(layout::PixelRect(row));
        Dress(widget, row.dress);
    }
    // Boxes lie on top of the labels they overlap.
    for (int i = 0; i < layout::kControlCount; ++i) {
        QWidget* control = Find<QWidget>(this, layout::kControls[i].name);
        if (qobject_cast<QLabel*>(control) == nullptr)
            control->raise();
    }
}

void MainWindow::orderTabs()
{
    std::vector<std::pair<int, QWidget*>> order;
    for (int i = 0; i < layout::kControlCount; ++i) {
        QWidget* control = Find<QWidget>(this, layout::kControls[i].name);
        if (control->focusPolicy() & Qt::TabFocus)
            order.emplace_back(layout::kControls[i].tabIndex, control);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1].second, order[i].second);
    // When shown, the focus goes to the first control of the tab order.
    if (!order.empty())
        order.front().second->setFocus(Qt::OtherFocusReason);
}

void MainWindow::fillLists()
{
    for (int i = 0; i < layout::kListEntryCount; ++i) {
        const layout::ListEntry& entry = layout::kListEntries[i];
        Find<platform::ChoiceBox>(this, entry.box)->addEntry(Text(entry.text), entry.itemData);
    }
}

void MainWindow::findControls()
{
    Picture1 = Find<platform::PictureBox>(this, "Picture1");
    SelCode = Find<platform::ChoiceBox>(this, "SelCode");
    CurrFomul = Find<QLabel>(this, "CurrFomul");
    return_ = Find<platform::CommandButton>(this, "return");
    exit = Find<platform::CommandButton>(this, "exit");
    SelSubsoil = Find<platform::ChoiceBox>(this, "SelSubsoil");
    dwidth = Find<platform::ChoiceBox>(this, "dwidth");
    unitr = Find<QLineEdit>(this, "unitr");
    altab = Find<QLabel>(this, "altab");
    altad = Find<QLabel>(this, "altad");
    depth = Find<platform::ChoiceBox>(this, "depth");
    unitr0 = Find<QLineEdit>(this, "unitr0");
    fk = Find<platform::ChoiceBox>(this, "fk");
    f = Find<platform::ResultBox>(this, "f");
}

void MainWindow::describeControls()
{
    for (int i = 0; i < layout::kAnnouncementCount; ++i) {
        const layout::Announcement& a = layout::kAnnouncements[i];
        QWidget* control = Find<QWidget>(this, a.control);
        if (a.name != nullptr)
            control->setAccessibleName(Text(a.name));
        if (a.label != nullptr)
            Find<QLabel>(this, a.label)->setBuddy(control);
    }
}

void MainWindow::bindHandlers()
{
    f->setExplainer([this] { return working(); }, QStringLiteral("复制计算过程"));
    // The working also speaks of what the boxes show.
    const QLineEdit* shown[] = {dwidth->lineEdit(),  depth->lineEdit(),     fk->lineEdit(), unitr, unitr0, f,
                                SelCode->lineEdit(), SelSubsoil->lineEdit()};
    for (const QLineEdit* box : shown)
        connect(box, &QLineEdit::textChanged, f, &platform::ResultBox::explanationChanged);
    connect(SelCode, &platform::ChoiceBox::click, this, &MainWindow::SelCodeClick);
    connect(SelSubsoil, &platform::ChoiceBox::click, this, &MainWindow::SelSubsoilClick);
    connect(dwidth, &platform::ChoiceBox::click, this, &MainWindow::dwidthClick);
    connect(depth, &platform::ChoiceBox::click, this, &MainWindow::depthClick);
    connect(fk, &platform::ChoiceBox::change, this, &MainWindow::fkChange);
    connect(fk, &platform::ChoiceBox::click, this, &MainWindow::fkClick);
    platform::OnValidate(dwidth, [this](bool& cancel) { dwidthValidate(cancel); });
    platform::OnValidate(depth, [this](bool& cancel) { depthValidate(cancel); });
    platform::OnValidate(unitr, [this](bool& cancel) { unitrValidate(cancel); });
    platform::OnValidate(unitr0, [this](bool& cancel) { unitr0Validate(cancel); });
    connect(exit, &QPushButton::clicked, this, &MainWindow::exitClick);
    connect(return_, &QPushButton::clicked, this, &MainWindow::returnClick);
}

void MainWindow::Load()
{
    if (SelCode->selectedIndex() == -1)
        SelCode->setSelectedIndex(0);
    if (SelSubsoil->selectedIndex() == -1)
        SelSubsoil->setSelectedIndex(0);
    altab->setText(QStringLiteral("0.0"));
    altad->setText(QStringLiteral("1.0"));
    m_params = calc::StartupParams();
    m_records = {};
    record(m_records.b, calc::Origin::Startup, dwidth->text());
    record(m_records.d, calc::Origin::Startup, depth->text());
    record(m_records.fk, calc::Origin::Startup, fk->text());
    record(m_records.gamma, calc::Origin::Startup, unitr->text());
    record(m_records.gamma0, calc::Origin::Startup, unitr0->text());
    // 140.0 is what the calculation gives for the defaults; the working
    // explains it from a copy of them, whose width is held there while the
    // parameter set keeps 2.0 until its first calculation.
    calc::BearingParams startup = m_params;
    m_outcome = calc::Compute(startup, m_records);
    m_shownResult = platform::FormatOneDecimal(140.0);
    f->showResult(m_shownResult);
}

void MainWindow::record(calc::Record& record, calc::Origin origin, const QString& text)
{
    record = {origin, text.toStdString(), false};
    f->explanationChanged();
}

QString MainWindow::working() const
{
    working::Shown shown;
    if (SelCode->selectedIndex() >= 0)
        shown.code = SelCode->text();
    if (SelSubsoil->selectedIndex() >= 0)
        shown.stratum = SelSubsoil->text();
    shown.etaB = altab->text();
    shown.etaD = altad->text();
    shown.width = dwidth->text();
    shown.depth = depth->text();
    shown.fk = fk->text();
    shown.gamma = unitr->text();
    shown.gamma0 = unitr0->text();
    shown.result = f->text();
    return working::Text(m_outcome, m_shownResult, m_records, shown);
}

void MainWindow::Calculate()
{
    m_outcome = calc::Compute(m_params, m_records);
    m_shownResult =
        std::isfinite(m_outcome.terms.f) ? platform::FormatOneDecimal(m_outcome.terms.f) : QStringLiteral("溢出");
    f->showResult(m_shownResult);
}

void MainWindow::SelCodeClick()
{
    if (const calc::CodeInfo* code = calc::FindCode(SelCode->selectedData())) {
        CurrFomul->setText(Text(code->formula));
        m_params.dMin = code->dMin;
    } else {
        platform::ShowNotice(QStringLiteral("请选择一种规范！"));
    }
    // d stays as it is under the new code, below its dMin too.
    m_records.dBelowDMinSinceCodeChange = m_params.d < m_params.dMin;
    altab->setText(Text(calc::kResetCoefficients.etaB.text));
    altad->setText(Text(calc::kResetCoefficients.etaD.text));
    m_params.etaB = calc::kResetCoefficients.etaB.value;
    m_params.etaD = calc::kResetCoefficients.etaD.value;
    SelSubsoil->setText(QStringLiteral("选择基础持力层"));
    Calculate();
}

void MainWindow::SelSubsoilClick()
{
    const int code = SelCode->selectedData();
    if (calc::FindCode(code) != nullptr) {
        if (const calc::StratumCoefficients* kind = calc::FindStratum(SelSubsoil->selectedData(), code)) {
            altab->setText(Text(kind->etaB.text));
            altad->setText(Text(kind->etaD.text));
            m_params.etaB = kind->etaB.value;
            m_params.etaD = kind->etaD.value;
        } else {
            platform::ShowNotice(QStringLiteral("请选择基础持力层！"));
        }
    }
    Calculate();
}

void MainWindow::dwidthClick()
{
    m_params.b = platform::ToNumber(dwidth->text());
    record(m_records.b, calc::Origin::Picked, dwidth->text());
    Calculate();
}

void MainWindow::dwidthValidate(bool& cancel)
{
    const std::optional<double> width = platform::NumericValue(dwidth->text());
    if (!width) {
        cancel = true;
        record(m_records.b, calc::Origin::Refused, dwidth->text());
        platform::ShowNotice(QStringLiteral("基础宽应为数值且大于0！"));
    } else {
        m_params.b = *width;
        record(m_records.b, calc::Origin::Accepted, dwidth->text());
    }
    Calculate();
}

void MainWindow::depthClick()
{
    m_params.d = platform::ToNumber(depth->text());
    record(m_records.d, calc::Origin::Picked, depth->text());
    m_records.dBelowDMinSinceCodeChange = false;
    if (m_params.d < m_params.dMin) {
        m_params.d = m_params.dMin;
        m_records.d.adjusted = true;
    }
    Calculate();
}

void MainWindow::depthValidate(bool& cancel)
{
    const std::optional<double> d = platform::NumericValue(depth->text());
    if (!d || *d < m_params.dMin) {
        cancel = true;
        record(m_records.d, calc::Origin::Refused, depth->text());
        platform::ShowNotice(QStringLiteral("基础埋深应为数值且大于最小埋深！"));
    } else {
        m_params.d = *d;
        record(m_records.d, calc::Origin::Accepted, depth->text());
        m_records.dBelowDMinSinceCodeChange = false;
    }
    Calculate();
}

void MainWindow::fkChange()
{
    const std::optional<double> value = platform::NumericValue(fk->text());
    m_params.fk = value.value_or(0.0);
    record(m_records.fk, value ? calc::Origin::Accepted : calc::Origin::NotANumber, fk->text());
    Calculate();
}

void MainWindow::fkClick()
{
    m_params.fk = platform::ToNumber(fk->text());
    record(m_records.fk, calc::Origin::Picked, fk->text());
    Calculate();
}

void MainWindow::unitrValidate(bool& cancel)
{
    validateUnitWeight(unitr, 0.0, QStringLiteral("IQ=20，需要补点智慧哟！"), m_params.gamma, m_records.gamma, cancel);
}

void MainWindow::unitr0Validate(bool& cancel)
{
    validateUnitWeight(unitr0, 10.0, QStringLiteral("要求一个>10的数！"), m_params.gamma0, m_records.gamma0, cancel);
}

// The bound is tested on the leading number of the text and on the value
// stored, the whole text's: where a locale reads more of the text than the
// leading number ("-0,5" under de_DE is -0.5), the value too must obey it.
void MainWindow::validateUnitWeight(const QLineEdit* box, double bound, const QString& notice, double& field,
                                    calc::Record& fieldRecord, bool& cancel)
{
    const std::optional<double> value = platform::NumberNotBelow(box->text(), bound);
    if (!value) {
        cancel = true;
        record(fieldRecord, calc::Origin::Refused, box->text());
        platform::ShowNotice(notice);
        return;
    }
    field = *value;
    record(fieldRecord, calc::Origin::Accepted, box->text());
    Calculate();
}

void MainWindow::exitClick()
{
    Unload();
}

void MainWindow::returnClick()
{
    platform::EndProgram();
}
