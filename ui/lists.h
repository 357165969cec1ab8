#pragma once

// The entries of the window's lists, in their order, with the item data of
// the code and stratum entries: a form holds the texts of list entries but no
// item data. The numeric lists' entries carry none.

namespace lists {

// An entry of a choice box's list, with its item data.
struct Item
{
    const char* text; // UTF-8
    int itemData;
};

inline constexpr Item kCodes[] = {
    {"《建筑地基基础设计规范GB7-89》", 1},
    {"《沈阳城区地基规范》DB21-907-96", 2},
};

inline constexpr Item kStrata[] = {
    {"淤泥和淤泥质土fk<50kPa", 1},
    {"淤泥和淤泥质土fk≥50kPa", 2},
    {"人工填土，e(Il)≥0.85粘土", 3},
    {"红粘土 aw>0.8", 4},
    {"红粘土 aw≤0.8", 5},
    {"e(Il)<0.85粘土", 6},
    {"e<0.85,Sr≤0.5粉土", 7},
    {"粉砂、细砂(不含很湿、饱和)", 8},
    {"中砂、粗砂、砾砂和碎石土", 9},
};

// The strata as the calculation sheet names them, by item data 1 to 9: the
// window's entries written out ("e(Il)" as "e 或 IL" or "e 及 IL"), with
// their symbols (αw, e, IL, Sr) standing apart to be set with subscripts
// and their units spaced. The window's list above keeps its own entries.
inline constexpr Item kStratumNames[] = {
    {"淤泥和淤泥质土，fk<50 kPa", 1},
    {"淤泥和淤泥质土，fk≥50 kPa", 2},
    {"人工填土；e 或 IL≥0.85 的粘土", 3},
    {"红粘土，αw>0.8", 4},
    {"红粘土，αw≤0.8", 5},
    {"e 及 IL 均<0.85 的粘土", 6},
    {"e<0.85 及 Sr≤0.5 的粉土", 7},
    {"粉砂、细砂（不含很湿、饱和）", 8},
    {"中砂、粗砂、砾砂和碎石土", 9},
};

inline constexpr const char* kWidths[] = {"1.0", "1.5", "2.0", "2.5", "3.0", "4.0", "5.0", "6.0"};
inline constexpr const char* kDepths[] = {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5"};
inline constexpr const char* kFk[] = {"80",  "100", "105", "110", "120", "140", "160",
                                      "180", "200", "240", "300", "400", "500"};

} // namespace lists
