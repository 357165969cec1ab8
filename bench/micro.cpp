// Micro-benchmarks: the formula, the numeric text services, and one keystroke
// in the fk box against the same keystroke in a bare editable combo box.
#include "bench/barewindow.h"
#include "calc/bearing.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

// Counts heap allocations, to show that the formula makes none.
static std::atomic<long> g_allocations{0};

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

calc::BearingParams Sample()
{
    calc::BearingParams p = calc::StartupParams();
    p.etaB = 0.3;
    p.etaD = 1.6;
    p.b = 4.0;
    p.d = 2.0;
    return p;
}

void BM_DesignValue(benchmark::State& state)
{
    calc::BearingParams p = Sample();
    const long before = g_allocations.load();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(calc::Evaluate(p).f);
    }
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DesignValue);

// What the window's recalculation does: hold the width, evaluate, format.
void BM_CalculateWithFormat(benchmark::State& state)
{
    calc::BearingParams p = Sample();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(p);
        p.b = calc::HeldWidth(p.b);
        QString text = platform::FormatOneDecimal(calc::Evaluate(p).f);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CalculateWithFormat);

void BM_IsNumericText(benchmark::State& state)
{
    const QString text = QStringLiteral("18.5");
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(platform::IsNumericText(text));
}
BENCHMARK(BM_IsNumericText);

void BM_IsNumericTextRefused(benchmark::State& state)
{
    const QString text = QStringLiteral("12abc");
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(platform::IsNumericText(text));
}
BENCHMARK(BM_IsNumericTextRefused);

void BM_ToNumber(benchmark::State& state)
{
    const QString text = QStringLiteral(" 120 ");
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(platform::ToNumber(text));
}
BENCHMARK(BM_ToNumber);

void BM_LeadingNumber(benchmark::State& state)
{
    const QString text = QStringLiteral("18.5kN");
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(platform::LeadingNumber(text));
}
BENCHMARK(BM_LeadingNumber);

void BM_FormatOneDecimal(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        QString text = platform::FormatOneDecimal(173.4);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatOneDecimal);

// One keystroke per iteration, typing "5" and erasing it in turn.
void Type(benchmark::State& state, QWidget* box)
{
    bool erase = false;
    for ([[maybe_unused]] auto _ : state) {
        if (erase)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Backspace, QString(), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_5, QStringLiteral("5"), Qt::NoModifier);
        erase = !erase;
    }
}

void BM_KeystrokeFk(benchmark::State& state)
{
    MainWindow window;
    window.showCentred();
    QCoreApplication::processEvents();
    auto* fk = window.findChild<QComboBox*>(QStringLiteral("fk"));
    auto* f = window.findChild<QLineEdit*>(QStringLiteral("f"));
    fk->setFocus();
    Type(state, fk);
    if (f->text().isEmpty())
        state.SkipWithError("the f box was not written");
}
BENCHMARK(BM_KeystrokeFk);

// The same keystroke into the fk box of the baseline window: the same
// widgets, an editable combo box with no handler, typing as the program's
// boxes type (no inline completion).
void BM_KeystrokeBareCombo(benchmark::State& state)
{
    QWidget window;
    bench::BuildBareWindow(window);
    window.show();
    QCoreApplication::processEvents();
    auto* box = window.findChild<QComboBox*>(QStringLiteral("fk"));
    box->setCompleter(nullptr);
    box->setFocus();
    Type(state, box);
}
BENCHMARK(BM_KeystrokeBareCombo);

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    ui::SetUpApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
