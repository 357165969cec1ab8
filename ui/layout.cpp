/*
 * Holds the window's data as three constant tables: the controls with their geometry, the preset
 * list entries and the names a screen reader uses. Rows refer to each other by control name as
 * plain text, so renaming a control means changing its row, the parent column, the list entries
 * and the announcements together. Each parent row stands before its children. The header must be
 * included here, because its extern declarations give these const arrays external linkage.
 * Positions count from the parent: dwidth at left 3600 is 240 pixels inside factors, itself 56
 * pixels in, so 296 from the window's edge.
 */
#include "ui/layout.h"

namespace layout {

// clang-format off
const Control kControls[] = {
    // name         kind           parent     left  top   width height tab text                                         dress
    {"Picture1",    Kind::Picture, nullptr,      0,    0,  735, 2535, 16, "",                                           Dress::Picture},
    {"standard",    Kind::Label,   nullptr,    840,  120, 1815,  255,  7, "地基承载力使用规范：",                          Dress::Plain},
    {"SelCode",     Kind::Choice,  nullptr,   2760,  120, 3975,  300, 20, "《建筑地基基础设计规范GB7-89》",                 Dress::Plain},
    {"formu",       Kind::Label,   nullptr,    840,  480, 1815,  255,  8, "Selvorin公式： ",                              Dress::Plain},
    {"CurrFomul",   Kind::Label,   nullptr,   2760,  480, 3135,  255, 23, "f=fk+ηbγ(b-3)+ηdγ0(d-0.5)",                   Dress::Plain},
    {"factors",     Kind::Frame,   nullptr,    840,  840, 5895, 1695,  0, "地基承载力参数",                               Dress::Plain},
    {"Company",     Kind::TextBox, nullptr,    120, 2715, 4695,  180, 21, "Selvorin 开发组 2026年12月制作",                Dress::LookAlike},
    {"return",      Kind::Button,  nullptr,   4920, 2640,  855,  375,  1, "返回",                                        Dress::Plain},
    {"exit",        Kind::Button,  nullptr,   5880, 2640,  855,  375,  2, "退出",                                        Dress::Plain},

    {"SelSubsoil",  Kind::Choice,  "factors",  120,  360, 2895,  300, 22, "选择基础持力层",                               Dress::Plain},
    {"Label1_4",    Kind::Label,   "factors", 3120,  360,  375,  255, 12, "b(m)",                                        Dress::Plain},
    {"dwidth",      Kind::Choice,  "factors", 3600,  360,  735,  300, 14, "2.0",                                         Dress::Plain},
    {"Label1_2",    Kind::Label,   "factors", 4440,  360,  855,  255, 10, "γ(kN/m3)",                                    Dress::Plain},
    {"unitr",       Kind::TextBox, "factors", 5280,  360,  495,  270, 18, "18",                                          Dress::RightAligned},
    {"Label1_0",    Kind::Label,   "factors",  240,  840,  375,  255,  4, "ηb:",                                         Dress::Plain},
    {"altab",       Kind::Label,   "factors",  720,  840,  495,  255, 24, "",                                            Dress::Plain},
    {"Label1_1",    Kind::Label,   "factors", 1440,  840,  375,  255,  5, "ηd:",                                         Dress::Plain},
    {"altad",       Kind::Label,   "factors", 2040,  840,  495,  255, 25, "",                                            Dress::Plain},
    {"Label1_5",    Kind::Label,   "factors", 3120,  840,  375,  255, 13, "d(m)",                                        Dress::Plain},
    {"depth",       Kind::Choice,  "factors", 3600,  840,  735,  300, 15, "1.5",                                         Dress::Plain},
    {"Label1_3",    Kind::Label,   "factors", 4320,  840,  975,  255, 11, "γ0(kN/m3)",                                   Dress::Plain},
    {"unitr0",      Kind::TextBox, "factors", 5280,  840,  495,  270, 19, "20",                                          Dress::RightAligned},
    {"stdvalue",    Kind::Label,   "factors",  120, 1320, 1335,  255,  6, "标准值fk(kPa):",                              Dress::Plain},
    {"fk",          Kind::Choice,  "factors", 1440, 1320,  975,  300,  3, "120",                                         Dress::Plain},
    {"results",     Kind::Label,   "factors", 2760, 1320, 2175,  255,  9, "地基承载力设计值f(kPa):",                     Dress::Plain},
    {"f",           Kind::Result,  "factors", 5040, 1320,  615,  300, 17, "140.0",                                       Dress::LookAlike},
};
// The element count has to be worked out in this file: the header declares the array without a
// bound, and sizeof fails on such an incomplete type. A new row is counted by itself, but it also
// needs a tab index of its own; the present 26 rows use 0 to 25 without gap or repeat.
const int kControlCount = static_cast<int>(sizeof kControls / sizeof kControls[0]);

// Rows of one box stand together in the order its list has them. A text alone does not identify a
// row, since "1.5" belongs to both dwidth and depth, so a search needs the box name as well. For
// the code and the stratum the item data is the list position plus one: the first stratum, at
// index 0, carries 1. Numeric entries carry 0, as their text is the value. The same texts and data
// stand in ui/lists.h, so a change here has to be made there too.
const ListEntry kListEntries[] = {
    {"SelCode", "《建筑地基基础设计规范GB7-89》", 1},
    {"SelCode", "《沈阳城区地基规范》DB21-907-96", 2},

    {"SelSubsoil", "淤泥和淤泥质土fk<50kPa", 1},
    {"SelSubsoil", "淤泥和淤泥质土fk≥50kPa", 2},
    {"SelSubsoil", "人工填土，e(Il)≥0.85粘土", 3},
    {"SelSubsoil", "红粘土 aw>0.8", 4},
    {"SelSubsoil", "红粘土 aw≤0.8", 5},
    {"SelSubsoil", "e(Il)<0.85粘土", 6},
    {"SelSubsoil", "e<0.85,Sr≤0.5粉土", 7},
    {"SelSubsoil", "粉砂、细砂(不含很湿、饱和)", 8},
    {"SelSubsoil", "中砂、粗砂、砾砂和碎石土", 9},

    {"dwidth", "1.0", 0}, {"dwidth", "1.5", 0}, {"dwidth", "2.0", 0}, {"dwidth", "2.5", 0},
    {"dwidth", "3.0", 0}, {"dwidth", "4.0", 0}, {"dwidth", "5.0", 0}, {"dwidth", "6.0", 0},

    {"depth", "1.0", 0}, {"depth", "1.5", 0}, {"depth", "2.0", 0},
    {"depth", "2.5", 0}, {"depth", "3.0", 0}, {"depth", "3.5", 0},

    {"fk", "80", 0},  {"fk", "100", 0}, {"fk", "105", 0}, {"fk", "110", 0}, {"fk", "120", 0},
    {"fk", "140", 0}, {"fk", "160", 0}, {"fk", "180", 0}, {"fk", "200", 0}, {"fk", "240", 0},
    {"fk", "300", 0}, {"fk", "400", 0}, {"fk", "500", 0},
};

// No row leaves both the name and the label null, so each control listed here has something to be
// announced by. Code that reads the table must still test each pointer by itself: SelSubsoil has a
// name but no label, altab a label but no name. Each label given is the name of a Kind::Label row
// in kControls. The captions themselves and the factors frame have no row.
const Announcement kAnnouncements[] = {
    {"return",     "返回",                               nullptr},
    {"exit",       "退出",                               nullptr},
    {"fk",         "地基承载力标准值 fk（kPa）",          "stdvalue"},
    {"dwidth",     "基础宽度 b（m）",                     "Label1_4"},
    {"depth",      "基础埋深 d（m）",                     "Label1_5"},
    {"Picture1",   "装饰图片：水仙花",                    nullptr},
    {"f",          "地基承载力设计值 f（kPa）",           "results"},
    {"unitr",      "基底以下土的重度 γ（kN/m3）",         "Label1_2"},
    {"unitr0",     "基底以上土的加权平均重度 γ0（kN/m3）", "Label1_3"},
    {"SelCode",    "地基承载力使用规范",                  "standard"},
    {"Company",    "制作者",                             nullptr},
    {"SelSubsoil", "基础持力层",                          nullptr},
    // Labels that show a value, read with the caption before them.
    {"altab",      nullptr,                               "Label1_0"},
    {"altad",      nullptr,                               "Label1_1"},
    {"CurrFomul",  nullptr,                               "formu"},
};
// clang-format on
const int kAnnouncementCount = static_cast<int>(sizeof kAnnouncements / sizeof kAnnouncements[0]);
// Counts entries, not source lines: the numeric lists put several on one line. With 2 codes, 9
// strata, 8 widths, 6 depths and 13 fk values it comes to 38.
const int kListEntryCount = static_cast<int>(sizeof kListEntries / sizeof kListEntries[0]);

} // namespace layout
