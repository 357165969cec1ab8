#include "calc/codes.h"

namespace calc {

namespace {

constexpr CodeInfo kCodes[] = {
    {DesignCode::GB7_89, "f=fk+\u03b7b\u03b3(b-3)+\u03b7d\u03b30(d-0.5)", 0.5},
    {DesignCode::DB21_907_96, "f=fk+\u03b7b\u03b3(b-3)+\u03b7d\u03b30(d-1.5)", 1.5},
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
    return &kStrata[kindItemData - kFirstStratumKind][static_cast<int>(code) - 1];
}

const StratumCoefficients& ResetCoefficients()
{
    return kStrata[0][0];
}

} // namespace calc
