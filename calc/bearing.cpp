#include "calc/bearing.h"

namespace calc {

BearingParams StartupParams()
{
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

double DesignValue(const BearingParams& p)
{
    const double depthExcess = p.d - p.dMin;
    const double depthFactor = p.gamma0 * p.etaD;
    const double depthTerm = depthExcess * depthFactor;
    const double widthFactor = p.gamma * p.etaB;
    const double widthExcess = p.b - 3.0;
    const double widthTerm = widthFactor * widthExcess;
    const double withoutDepth = widthTerm + p.fk;
    return depthTerm + withoutDepth;
}

} // namespace calc
