#include "calc/codes.h"

namespace calc {

namespace {

// 《建筑地基基础设计规范》GBJ 7-89, as the national code was issued (in
// force from 1990-01-01; replaced by GB 50007-2002, and that by
// GB 50007-2011), and 《沈阳城区地基规范》DB21-907-96, as the window names
// the local code: no published record of its title was found to cite.
constexpr CodeInfo kCodes[] = {
    {DesignCode::GB7_89, "f=fk+\u03b7b\u03b3(b-3)+\u03b7d\u03b30(d-0.5)", 0.5,
     "\u5efa\u7b51\u5730\u57fa\u57fa\u7840\u8bbe\u8ba1\u89c4\u8303", "GBJ 7-89", "GB 50007-2002", "GB 50007-2011",
     "GB7-89"},
    {DesignCode::DB21_907_96, "f=fk+\u03b7b\u03b3(b-3)+\u03b7d\u03b30(d-1.5)", 1.5,
     "\u6c88\u9633\u57ce\u533a\u5730\u57fa\u89c4\u8303", "DB21-907-96", nullptr, nullptr, "DB21-907-96"},
};

// Rows by stratum kind 1..9, columns by code 1..2.
constexpr StratumCoefficients kStrata[9][2] = {
    {{{"0.0", 0.0}, {"1.0", 1.0}}, {{"0.0", 0.0}, {"1.0", 1.0}}},
    {{{"0.0", 0.0}, {"1.1", 1.1}}, {{"0.0", 0.0}, {"1.05", 1.05}}},
    {{{"0.0", 0.0}, {"1.1", 1.1}}, {{"0.0", 0.0}, {"1.05", 1.05}}},
    {{{"0.0", 0.0}, {"1.2", 1.2}}, {{"0.0", 0.0}, {"1.2", 1.2}}},
    {{{"0.15", 0.15}, {"1.4", 1.4}}, {{"0.15", 0.15}, {"1.4", 1.4}}},
    {{{"0.3", 0.3}, {"1.6", 1.6}}, {{"0.3", 0.3}, {"1.5", 1.5}}},
    {{{"0.5", 0.5}, {"2.2", 2.2}}, {{"0.5", 0.5}, {"2.0", 2.0}}},
    {{{"2.0", 2.0}, {"3.0", 3.0}}, {{"2.0", 2.0}, {"2.5", 2.5}}},
    {{{"3.0", 3.0}, {"4.4", 4.4}}, {{"3.0", 3.0}, {"4.0", 4.0}}},
};

} // namespace

const CodeInfo* FindCode(int itemData)
{
    for (const CodeInfo& info : kCodes) {
        if (static_cast<int>(info.code) == itemData)
            return &info;
    }
    return nullptr;
}

const StratumCoefficients* FindStratum(int kindItemData, DesignCode code)
{
    if (kindItemData < kFirstStratumKind || kindItemData > kLastStratumKind)
        return nullptr;
    // Kind 6 under DB21_907_96 reads row 5, column 1: 0.3 and 1.5. Reordering the rows or
    // renumbering DesignCode would silently pick other coefficients.
    return &kStrata[kindItemData - kFirstStratumKind][static_cast<int>(code) - 1];
}

const StratumCoefficients& ResetCoefficients()
{
    // Both columns of this row hold 0.0 and 1.0, so column 0 serves either code.
    return kStrata[0][0];
}

bool FkOutsideStratum(int kindItemData, double fk)
{
    constexpr double kMudBound = 50.0;
    // Exactly 50 is outside kind 1 but inside kind 2. The negated comparisons also put a NaN
    // outside both.
    if (kindItemData == 1)
        return !(fk < kMudBound);
    if (kindItemData == 2)
        return !(fk >= kMudBound);
    return false;
}

} // namespace calc
