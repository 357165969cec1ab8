#pragma once

// The design codes and the kinds of bearing stratum, as fixed tables keyed by
// the item data of the entries of the two choice boxes (never by position).

namespace calc {

// Item data of the entries of the code box.
enum class DesignCode : int { GB7_89 = 1, DB21_907_96 = 2 };

struct CodeInfo
{
    DesignCode code;
    const char* formula;     // caption of the formula label, UTF-8
    double dMin;             // minimum embedment depth, m
    const char* title;       // the code's title as published, UTF-8
    const char* designation; // its number as published
    // The code that replaced it, and the one in force today; nullptr when
    // none is known.
    const char* replacedBy;
    const char* inForce;
    // Its name as the window and the footing schedule write it, ASCII:
    // "GB7-89", "DB21-907-96".
    const char* name;
};

// A coefficient as the window shows it, beside the value it stands for.
struct Coefficient
{
    const char* text;
    double value;
};

struct StratumCoefficients
{
    Coefficient etaB;
    Coefficient etaD;
};

inline constexpr int kFirstStratumKind = 1;
inline constexpr int kLastStratumKind = 9;

// The code with this item data, or nullptr when it is neither 1 nor 2.
const CodeInfo* FindCode(int itemData);

// ηb and ηd of the stratum kind (item data 1 to 9) under the code, or nullptr
// when the kind is out of range.
const StratumCoefficients* FindStratum(int kindItemData, DesignCode code);

// What a change of code resets ηb and ηd to: those of kind 1, the same under
// either code.
const StratumCoefficients& ResetCoefficients();

// Whether fk (kPa) lies outside the range that the name of the stratum kind
// states: kind 1 is mud below 50 kPa, kind 2 mud of 50 kPa or more. False
// for the kinds whose names state none.
bool FkOutsideStratum(int kindItemData, double fk);

} // namespace calc
