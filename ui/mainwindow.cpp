#include "ui/mainwindow.h"

#include "calc/codes.h"
#include "ui/footingsheet.h"
#include "ui/lists.h"
#include "ui/rules.h"
#include "ui/schedulewindow.h"
#include "ui/sheetactions.h"
#include "ui/working.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>

#include <cmath>

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The look-alike labels and the picture strip stand on system colours, which
// a form cannot name: the palette roles nearest to them.
void OnSystemColour(QWidget* control, QPalette::ColorRole role, QPalette::ColorRole systemColour)
{
    QPalette palette = control->palette();
    palette.setColor(role, palette.color(systemColour));
    control->setPalette(palette);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : platform::Form(parent)
{
    setupUi(this);
    // A member cannot be named after a C++ keyword; the control keeps its name.
    return_->setObjectName(QStringLiteral("return"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    OnSystemColour(f, QPalette::Base, QPalette::Button);        // the scroll-bar colour
    OnSystemColour(Company, QPalette::Base, QPalette::Button);  // the scroll-bar colour
    OnSystemColour(Picture1, QPalette::Window, QPalette::Dark); // the button-shadow colour
    Picture1->setPicture(QStringLiteral(":/daffodils.bmp"));
    for (QLineEdit* box : {unitr, unitr0, static_cast<QLineEdit*>(f), Company})
        platform::EntryLimit::apply(box);
    // The entries of the lists with their item data, which a form cannot hold.
    for (const lists::Item& item : lists::kCodes)
        SelCode->addEntry(Text(item.text), item.itemData);
    for (const lists::Item& item : lists::kStrata)
        SelSubsoil->addEntry(Text(item.text), item.itemData);
    for (const char* width : lists::kWidths)
        dwidth->addEntry(Text(width), 0);
    for (const char* d : lists::kDepths)
        depth->addEntry(Text(d), 0);
    for (const char* value : lists::kFk)
        fk->addEntry(Text(value), 0);
    m_stratumPrompt = SelSubsoil->text();
    // When shown, the focus goes to the first control of the tab order.
    return_->setFocus(Qt::OtherFocusReason);

    f->setExplainer([this] { return working::Text(working()); }, QStringLiteral("复制计算过程"),
                    [this] { return working::Html(working()); });
    f->addMenuEntry(QStringLiteral("导出计算书（PDF）…"), [this] { exportSheet(); });
    f->addMenuEntry(QStringLiteral("打印计算书…"), [this] { printSheet(); });
    f->addMenuEntry(QStringLiteral("加入基础汇总表…"), [this] { addToSchedule(); });
    f->addMenuEntry(QStringLiteral("基础汇总表…"), [this] { scheduleWindow()->showRaised(); });
    f->setTooltipHint(QStringLiteral("右键菜单可复制计算过程，或导出、打印计算书。"));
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
    platform::OnValidate(
        dwidth, [this](bool& cancel) { dwidthValidate(cancel); },
        [this] { return rules::Width(dwidth->text()).accepted(); });
    platform::OnValidate(
        depth, [this](bool& cancel) { depthValidate(cancel); },
        [this] { return rules::Depth(depth->text(), m_params.dMin).accepted(); });
    platform::OnValidate(
        unitr, [this](bool& cancel) { unitrValidate(cancel); },
        [this] { return rules::Gamma(unitr->text()).accepted(); });
    platform::OnValidate(
        unitr0, [this](bool& cancel) { unitr0Validate(cancel); },
        [this] { return rules::Gamma0(unitr0->text()).accepted(); });
    connect(exit, &QPushButton::clicked, this, &MainWindow::exitClick);
    connect(return_, &QPushButton::clicked, this, &MainWindow::returnClick);
}

MainWindow::~MainWindow()
{
    delete m_schedule;
}

void MainWindow::Load()
{
    if (SelCode->selectedIndex() == -1)
        SelCode->setSelectedIndex(0);
    if (SelSubsoil->selectedIndex() == -1)
        SelSubsoil->setSelectedIndex(0);
    const calc::StratumCoefficients& reset = calc::ResetCoefficients();
    altab->setText(Text(reset.etaB.text));
    altad->setText(Text(reset.etaD.text));
    m_params = calc::StartupParams();
    m_record = {};
    note(m_record.b, ui::Why::Shown, dwidth->text());
    note(m_record.d, ui::Why::Shown, depth->text());
    note(m_record.fk, ui::Why::Shown, fk->text());
    note(m_record.gamma, ui::Why::Shown, unitr->text());
    note(m_record.gamma0, ui::Why::Shown, unitr0->text());
    // 140.0 is what the calculation gives for the defaults. The working
    // explains it from that calculation, made on a copy: the parameter set
    // keeps the width 2.0 until its own first calculation holds it.
    calc::BearingParams startup = m_params;
    m_outcome = calc::Compute(startup);
    m_shownResult = platform::FormatOneDecimal(140.0);
    f->showResult(m_shownResult);
}

void MainWindow::note(ui::Noted& noted, ui::Why why, const QString& text)
{
    noted = {why, text, false};
}

working::Working MainWindow::working() const
{
    working::Shown shown;
    if (SelCode->selectedIndex() >= 0) {
        shown.code = SelCode->selectedData();
        shown.codeEntry = SelCode->text();
    }
    if (SelSubsoil->selectedIndex() >= 0) {
        shown.stratum = SelSubsoil->selectedData();
        shown.stratumEntry = SelSubsoil->text();
    }
    shown.etaB = altab->text();
    shown.etaD = altad->text();
    shown.width = dwidth->text();
    shown.depth = depth->text();
    shown.fk = fk->text();
    shown.gamma = unitr->text();
    shown.gamma0 = unitr0->text();
    shown.result = f->text();
    return working::Set(m_outcome, m_shownResult, m_record, shown, m_project);
}

sheet::Sheet MainWindow::makeSheet() const
{
    sheet::Sheet made;
    made.working = working();
    made.when = QDateTime::currentDateTime();
    made.program = schedule::ProgramName();
    return made;
}

void MainWindow::exportSheet()
{
    if (const std::optional<sheet::Project> project = sheet::AskProject(this)) {
        m_project = *project;
        f->explanationChanged();
        sheet::Export(this, makeSheet());
    }
}

// The print plugin lies beside the program, or where it is installed.
void MainWindow::printSheet()
{
    if (const std::optional<sheet::Project> project = sheet::AskProject(this)) {
        m_project = *project;
        f->explanationChanged();
        const QDir folder(QCoreApplication::applicationDirPath());
        sheet::Print(this, makeSheet(),
                     {folder.filePath(QStringLiteral(SELVORIN_PRINT_PLUGIN)),
                      folder.filePath(QStringLiteral(SELVORIN_PRINT_PLUGIN_INSTALLED))});
    }
}

schedule::ScheduleWindow* MainWindow::scheduleWindow()
{
    if (!m_schedule) {
        m_schedule = new schedule::ScheduleWindow(
            {[this] { return footing(); }, [this](const schedule::Footing& footing, int row,
                                                  const QString& project) { return takeBack(footing, row, project); }});
    }
    return m_schedule;
}

void MainWindow::addToSchedule()
{
    if (const std::optional<sheet::Project> added = scheduleWindow()->add(this)) {
        m_project = *added;
        f->explanationChanged();
    }
}

bool MainWindow::scheduleClosed()
{
    return !m_schedule || m_schedule->close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!scheduleClosed()) {
        event->ignore();
        return;
    }
    platform::Form::closeEvent(event);
}

schedule::Current MainWindow::footing() const
{
    schedule::Current current;
    if (SelCode->selectedIndex() >= 0)
        current.entered.code = QString::number(SelCode->selectedData());
    if (SelSubsoil->selectedIndex() >= 0)
        current.entered.stratum = QString::number(SelSubsoil->selectedData());
    current.entered.fk = fk->text();
    current.entered.b = dwidth->text();
    current.entered.d = depth->text();
    current.entered.gamma = unitr->text();
    current.entered.gamma0 = unitr0->text();
    current.unfit = working().unfit;
    return current;
}

namespace {

// A value of a footing as the boxes read it in the user's locale: its plain
// text, or, where the locale reads that text as another number ("1.000" is
// 1000 under de_DE), the value as the locale writes it.
QString AsTheBoxesRead(const QString& plain)
{
    const std::optional<double> value = platform::NumericValue(plain, rules::FileLocale());
    if (!value || platform::NumericValue(plain) == value)
        return plain;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString written = locale.toString(*value, 'g', QLocale::FloatingPointShortest);
    return platform::NumericValue(written) == value ? written : plain;
}

// A code's or stratum's name, or its number where it names none.
QString OrNumber(const QString& name, int number)
{
    return name.isEmpty() ? QString::number(number) : name;
}

} // namespace

bool MainWindow::takeBack(const schedule::Footing& footing, int row, const QString& project)
{
    const calc::CodeInfo* code = calc::FindCode(footing.code);
    const int codeIndex = SelCode->findData(footing.code);
    const int stratumIndex = SelSubsoil->findData(footing.stratum);
    const QString b = AsTheBoxesRead(footing.b);
    const QString d = AsTheBoxesRead(footing.d);
    const QString fkText = AsTheBoxesRead(footing.fk);
    const QString gamma = AsTheBoxesRead(footing.gamma);
    const QString gamma0 = AsTheBoxesRead(footing.gamma0);
    // Each value by its box's rule, in the order of the table's columns; the
    // first that is refused is told.
    struct Checked
    {
        const char* box;
        QString text;
        QString notice;
    };
    const Checked checks[] = {
        {"地基承载力使用规范", OrNumber(schedule::CodeName(footing.code), footing.code),
         code != nullptr && codeIndex >= 0 ? QString() : QStringLiteral("请选择一种规范！")},
        {"基础持力层", OrNumber(schedule::StratumName(footing.stratum), footing.stratum),
         code != nullptr && calc::FindStratum(footing.stratum, code->code) != nullptr && stratumIndex >= 0
             ? QString()
             : QStringLiteral("请选择基础持力层！")},
        {"标准值 fk", fkText, rules::Fk(fkText).notice},
        {"基础宽度 b", b, rules::Width(b).notice},
        {"基础埋深 d", d, code != nullptr ? rules::Depth(d, code->dMin).notice : QString()},
        {"基底以下土的重度 γ", gamma, rules::Gamma(gamma).notice},
        {"基底以上土的加权平均重度 γ0", gamma0, rules::Gamma0(gamma0).notice},
    };
    for (const Checked& check : checks) {
        if (!check.notice.isEmpty()) {
            platform::ShowNotice(
                QStringLiteral("第 %1 行（%2）的%3 “%4” 不能取回：%5")
                    .arg(QString::number(row + 1), footing.number, Text(check.box), check.text, check.notice));
            return false;
        }
    }
    const bool taken = platform::ActOnWindow(this, [&] {
        SelCode->setSelectedIndex(codeIndex);
        SelSubsoil->setSelectedIndex(stratumIndex);
        bool cancel = false;
        dwidth->setText(b);
        dwidthValidate(cancel);
        depth->setText(d);
        depthValidate(cancel);
        fk->setText(fkText); // its Change runs
        unitr->setText(gamma);
        unitrValidate(cancel);
        unitr0->setText(gamma0);
        unitr0Validate(cancel);
    });
    if (!taken)
        return false;
    m_project = {project, footing.number};
    f->explanationChanged();
    raise();
    activateWindow();
    return true;
}

void MainWindow::Calculate()
{
    m_outcome = calc::Compute(m_params);
    m_record.note(m_outcome);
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
    m_record.dBelowDMinSinceCodeChange = m_params.d < m_params.dMin;
    const calc::StratumCoefficients& reset = calc::ResetCoefficients();
    altab->setText(Text(reset.etaB.text));
    altad->setText(Text(reset.etaD.text));
    m_params.etaB = reset.etaB.value;
    m_params.etaD = reset.etaD.value;
    SelSubsoil->setText(m_stratumPrompt);
    Calculate();
}

void MainWindow::SelSubsoilClick()
{
    if (const calc::CodeInfo* code = calc::FindCode(SelCode->selectedData())) {
        if (const calc::StratumCoefficients* kind = calc::FindStratum(SelSubsoil->selectedData(), code->code)) {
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
    note(m_record.b, ui::Why::Shown, dwidth->text());
    Calculate();
}

void MainWindow::dwidthValidate(bool& cancel)
{
    const rules::Checked width = rules::Width(dwidth->text());
    if (!width.accepted()) {
        cancel = true;
        note(m_record.b, ui::Why::Refused, dwidth->text());
        platform::ShowNotice(width.notice);
    } else {
        m_params.b = *width.value;
        note(m_record.b, ui::Why::Shown, dwidth->text());
    }
    Calculate();
}

void MainWindow::depthClick()
{
    const calc::PickedDepth picked = calc::PickDepth(platform::ToNumber(depth->text()), m_params.dMin);
    m_params.d = picked.value;
    note(m_record.d, ui::Why::Shown, depth->text());
    m_record.d.adjusted = picked.raised;
    m_record.dBelowDMinSinceCodeChange = false;
    Calculate();
}

void MainWindow::depthValidate(bool& cancel)
{
    const rules::Checked d = rules::Depth(depth->text(), m_params.dMin);
    if (!d.accepted()) {
        cancel = true;
        note(m_record.d, ui::Why::Refused, depth->text());
        platform::ShowNotice(d.notice);
    } else {
        m_params.d = *d.value;
        note(m_record.d, ui::Why::Shown, depth->text());
        m_record.dBelowDMinSinceCodeChange = false;
    }
    Calculate();
}

void MainWindow::fkChange()
{
    // A text that is no number counts as 0, without the rule's notice.
    const rules::Checked value = rules::Fk(fk->text());
    m_params.fk = value.value.value_or(0.0);
    note(m_record.fk, value.accepted() ? ui::Why::Shown : ui::Why::NotANumber, fk->text());
    Calculate();
}

void MainWindow::fkClick()
{
    m_params.fk = platform::ToNumber(fk->text());
    note(m_record.fk, ui::Why::Shown, fk->text());
    Calculate();
}

void MainWindow::unitrValidate(bool& cancel)
{
    validateUnitWeight(rules::Gamma(unitr->text()), unitr->text(), m_params.gamma, m_record.gamma, cancel);
}

void MainWindow::unitr0Validate(bool& cancel)
{
    validateUnitWeight(rules::Gamma0(unitr0->text()), unitr0->text(), m_params.gamma0, m_record.gamma0, cancel);
}

// The rule tests the bound on the leading number of the text and on the
// value stored, the whole text's: where a locale reads more of the text than
// the leading number ("-0,5" under de_DE is -0.5), the value too must obey it.
void MainWindow::validateUnitWeight(const rules::Checked& checked, const QString& text, double& field, ui::Noted& noted,
                                    bool& cancel)
{
    if (!checked.accepted()) {
        cancel = true;
        note(noted, ui::Why::Refused, text);
        f->explanationChanged(); // f stays; what the working says of it does not
        platform::ShowNotice(checked.notice);
        return;
    }
    field = *checked.value;
    note(noted, ui::Why::Shown, text);
    Calculate();
}

void MainWindow::exitClick()
{
    Unload();
}

void MainWindow::returnClick()
{
    // A changed schedule is asked about first; 取消 keeps the program running.
    if (scheduleClosed())
        platform::EndProgram();
}
