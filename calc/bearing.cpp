/*
 * Works out the bearing formula step by step and keeps each intermediate result, so an overflow
 * can be traced to its operation. Compute ties the steps together: it holds the width, evaluates
 * the terms, then scans them. Nothing is remembered between calls except the held width, which is
 * written back to the caller's parameters.
 */
#include "calc/bearing.h"

#include <cmath>
#include <utility>

namespace calc {

BearingParams StartupParams()
{
    // (1.5 − 0.5)·20 gives 20, the zero etaB cancels the width term, and fk adds 120.
    BearingParams p;
    p.etaB = 0.0;
    p.etaD = 1.0;
    p.gamma = 18.0;
    p.gamma0 = 20.0;
    p.b = 2.0;
    p.d = 1.5;
    p.dMin = 0.5;
    p.fk = 120.0;
    return p;
}

double HeldWidth(double b)
{
    if (b < kMinWidth)
        return kMinWidth;
    if (b > kMaxWidth)
        return kMaxWidth;
    return b;
}

Terms Evaluate(const BearingParams& p)
{
    Terms t;
    t.depthExcess = p.d - p.dMin;
    t.depthFactor = p.gamma0 * p.etaD;
    t.depthTerm = t.depthExcess * t.depthFactor;
    t.widthFactor = p.gamma * p.etaB;
    t.widthExcess = p.b - 3.0;
    t.widthTerm = t.widthFactor * t.widthExcess;
    t.withoutDepth = t.widthTerm + p.fk;
    t.f = t.depthTerm + t.withoutDepth;
    return t;
}

// Order matters: an infinite depthFactor usually spreads to depthTerm and f, so the earliest entry
// names the cause.
Operation FirstOutOfRange(const Terms& t)
{
    // The inputs themselves are finite: the entry tests refuse anything else.
    const std::pair<double, Operation> steps[] = {
        {t.depthFactor, Operation::DepthFactor},   {t.depthTerm, Operation::DepthTerm},
        {t.widthFactor, Operation::WidthFactor},   {t.widthTerm, Operation::WidthTerm},
        {t.withoutDepth, Operation::WithoutDepth}, {t.f, Operation::Sum},
    };
    for (const auto& [value, operation] : steps) {
        if (!std::isfinite(value))
            return operation;
    }
    return Operation::None;
}

PickedDepth PickDepth(double picked, double dMin)
{
    // A pick equal to dMin is not marked as raised.
    if (picked < dMin)
        return {dMin, true};
    return {picked, false};
}

Outcome Compute(BearingParams& p)
{
    Outcome outcome;
    const double held = HeldWidth(p.b);
    // Compare before p.b is overwritten, or the change is lost.
    outcome.widthHeld = held != p.b;
    p.b = held;
    outcome.used = p;
    outcome.terms = Evaluate(p);
    outcome.outOfRange = FirstOutOfRange(outcome.terms);
    return outcome;
}

} // namespace calc
