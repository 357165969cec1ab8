#pragma once

// The numbers of one bearing-capacity calculation and the formula
//   f = fk + ηb·γ·(b − 3) + ηd·γ0·(d − dMin)
// Plain C++: no Qt, no state.

namespace calc {

// All lengths in m, unit weights in kN/m3, fk in kPa.
struct BearingParams
{
    double etaB = 0.0;   // ηb, width correction factor of the bearing stratum
    double etaD = 0.0;   // ηd, depth correction factor of the bearing stratum
    double gamma = 0.0;  // γ, unit weight of the soil under the footing base
    double gamma0 = 0.0; // γ0, weighted unit weight of the soil above the footing base
    double b = 0.0;      // footing width
    double d = 0.0;      // embedment depth
    double dMin = 0.0;   // minimum embedment depth of the selected code
    double fk = 0.0;     // standard value of the bearing capacity
};

inline constexpr double kMinWidth = 3.0;
inline constexpr double kMaxWidth = 6.0;

// The parameter set the window starts with; its result is 140.0.
BearingParams StartupParams();

// The width the formula uses: below 3 m counts as 3, above 6 m as 6.
double HeldWidth(double b);

// Every intermediate result of the formula, in the order of evaluation.
struct Terms
{
    double depthExcess = 0.0;  // d − dMin
    double depthFactor = 0.0;  // γ0·ηd
    double depthTerm = 0.0;    // (d − dMin)·(γ0·ηd)
    double widthFactor = 0.0;  // γ·ηb
    double widthExcess = 0.0;  // b − 3
    double widthTerm = 0.0;    // (γ·ηb)·(b − 3)
    double withoutDepth = 0.0; // width term + fk
    double f = 0.0;            // depth term + (width term + fk)
};

// The operations of the formula that can leave the range of a double.
enum class Operation { None, DepthFactor, DepthTerm, WidthFactor, WidthTerm, WithoutDepth, Sum };

// f evaluated as (d − dMin)·(γ0·ηd) + ((γ·ηb)·(b − 3) + fk), each operation
// rounded to double in exactly that order, with every intermediate result.
// Uses b as given: hold it first.
Terms Evaluate(const BearingParams& p);

// The first operation, in the order of evaluation, whose result is not
// finite; None when f is finite.
Operation FirstOutOfRange(const Terms& t);

// What a pick from the depth list stores: the depth picked, raised to dMin
// when it lies below it.
struct PickedDepth
{
    double value = 0.0;
    bool raised = false; // the pick lay below dMin
};
PickedDepth PickDepth(double picked, double dMin);

// One calculation: the values it used, every intermediate result, the first
// operation that left the range of a double, and whether it held the width.
struct Outcome
{
    BearingParams used;
    Terms terms;
    Operation outOfRange = Operation::None;
    bool widthHeld = false; // b lay outside 3 to 6 m and was held to used.b
};

// The calculation: holds the width of p within 3 to 6 m (the held value
// stays in p), then evaluates f.
Outcome Compute(BearingParams& p);

} // namespace calc
