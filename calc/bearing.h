#pragma once

// The numbers of one bearing-capacity calculation and the formula
//   f = fk + ηb·γ·(b − 3) + ηd·γ0·(d − dMin)
// Plain C++: no Qt, no state.

#include <string>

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

// f alone. It is not finite when an operation leaves the range of a double.
double DesignValue(const BearingParams& p);

// Where a value in use came from, as the handler that stored or kept it
// knew it: the working of f tells it rather than guessing it from numbers.
enum class Origin {
    Startup,    // the start-up value, shown by its box at creation
    Accepted,   // the box's text, accepted when the box was left (fk: as typed)
    Picked,     // an entry picked from the box's list
    Refused,    // the box's text was refused; the last value accepted stays
    NotANumber, // fk: its box holds no number, and 0 is used
};

struct Record
{
    Origin origin = Origin::Startup;
    std::string text; // the box's text the handler read, UTF-8
    // The width: the calculation held it within 3 to 6 m. The depth: it was
    // picked below dMin and raised to dMin.
    bool adjusted = false;
};

// The records of the values the boxes give.
struct Records
{
    Record b;
    Record d;
    Record fk;
    Record gamma;
    Record gamma0;
    // A change of code left d below the new dMin; d stays (d − dMin < 0)
    // until the depth box is used again.
    bool dBelowDMinSinceCodeChange = false;
};

// One calculation: the values it used, every intermediate result and the
// first operation that left the range of a double.
struct Outcome
{
    BearingParams used;
    Terms terms;
    Operation outOfRange = Operation::None;
};

// The calculation: holds the width of p within 3 to 6 m (the held value
// stays in p, and the width's record notes it), then evaluates f.
Outcome Compute(BearingParams& p, Records& records);

} // namespace calc
