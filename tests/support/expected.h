#pragma once

// The codes and strata as the program's rules give them, written once for
// the tests: each code with its entry, formula caption and minimum depth, and
// the ηb and ηd texts of each kind of bearing stratum under each code, as the
// labels show them.

namespace expected {

struct Code
{
    int itemData;
    const char* entry;   // UTF-8
    const char* formula; // UTF-8
    double dMin;
};

inline constexpr Code kCodes[] = {
    {1, "《建筑地基基础设计规范GB7-89》", "f=fk+ηbγ(b-3)+ηdγ0(d-0.5)", 0.5},
    {2, "《沈阳城区地基规范》DB21-907-96", "f=fk+ηbγ(b-3)+ηdγ0(d-1.5)", 1.5},
};

struct Coefficients
{
    const char* etaB;
    const char* etaD;
};

// By stratum kind 1 to 9 (rows) and code 1 and 2 (columns).
inline constexpr Coefficients kStrata[9][2] = {
    {{"0.0", "1.0"}, {"0.0", "1.0"}}, {{"0.0", "1.1"}, {"0.0", "1.05"}},  {{"0.0", "1.1"}, {"0.0", "1.05"}},
    {{"0.0", "1.2"}, {"0.0", "1.2"}}, {{"0.15", "1.4"}, {"0.15", "1.4"}}, {{"0.3", "1.6"}, {"0.3", "1.5"}},
    {{"0.5", "2.2"}, {"0.5", "2.0"}}, {{"2.0", "3.0"}, {"2.0", "2.5"}},   {{"3.0", "4.4"}, {"3.0", "4.0"}},
};

} // namespace expected
