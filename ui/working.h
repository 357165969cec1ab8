#pragma once

#include "calc/bearing.h"
#include "ui/record.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The working of the result, as a calculation sheet sets it out: the code
// and the stratum, a table of the inputs (what was entered, the value in use
// and on what ground), the formula with every value in use put in, each term
// and f, the notes a checker needs, a section through the footing, and a
// plain mark where the inputs are not settled enough for anyone to sign it.
// Set makes it once, as plain data, from the calculation that f stands for
// and the record of the window's handlers (never a second calculation); the
// f box explains it (Text), copies it for a calculation book (Text and
// Html), and the calculation sheet lays out the same (ui/sheet.cpp). Numbers
// are written by ui/numberform.h.

namespace working {

// What the window shows when the working is asked for.
struct Shown
{
    int code = 0;      // the item data of the selected entry of the code box; 0 when none is selected
    QString codeEntry; // its text
    int stratum = 0;   // the item data of the selected entry of the stratum box; 0 when none is selected
    QString stratumEntry;
    QString etaB; // the captions of the coefficient labels
    QString etaD;
    QString width; // the texts of the entry boxes
    QString depth;
    QString fk;
    QString gamma;
    QString gamma0;
    QString result; // the text of the f box
};

using ui::Why;

// What the user names the sheet by; either may be empty. Set as typed.
struct Project
{
    QString name;    // 工程名称
    QString footing; // 基础编号
};

// A line of text of the program's own (its symbols are typeset): in the
// body, or a note, which the sheet sets smaller and in grey.
struct Line
{
    QString text;
    bool note = false;
};

// A row of the table of inputs.
struct Row
{
    QString parameter; // "fk 地基承载力标准值"
    QString input;     // 输入值: the box's text, set as typed; "（空）" for none
    QString value;     // 取值: the value in use with its unit
    QString basis;     // 依据
};

// The section through the footing: the footing as entered, drawn to scale
// where it can be, with its values.
struct Section
{
    // The footing's width as entered; where the entry gives no footing (a
    // width of 0 or less, a refused text), the width in use.
    bool asEntered = true;
    double width = 0.0; // b to draw, m
    double depth = 0.0; // d in use, m
    QString widthLabel; // "b = 2 m", or "计算取 b = 3 m" where it is not as entered
    QString widthUsed;  // "计算取 b = 3 m" where the width in use is not the width drawn; empty elsewhere
    QString depthLabel; // "d = 1.5 m"
    QString above;      // γ0, the soil above the base
    QStringList below;  // the stratum, γ and fk under the base
};

// The mark of a sheet whose inputs are not settled enough for anyone to sign.
inline constexpr const char* kUnfitMark = "本计算书的输入未完整确定，不得作为设计依据";

// The working, set out once for the f box, its copy and the sheet.
struct Working
{
    Project project;
    // Why nobody can sign it, each reason a phrase; none when one can.
    QStringList unfit;
    QList<Line> basis; // 设计依据
    QList<Row> rows;   // 计算参数
    QList<Line> lines; // 计算过程: the formula, each line of it, and its notes
    Section section;   // 基础剖面示意
    // 计算结果: f with its unit, or why it cannot be calculated.
    QString result;
    QList<Line> resultNotes;
    // What the sheet says of this footing beyond its formula, each a short
    // phrase: an input whose value in use is not what was entered ("b：b<3
    // m，按 3 m 取值"), fk that the stratum's name does not allow, the line on
    // how f rounds. The summary of a calculation book marks such a footing.
    QStringList remarks;
};

// `outcome` and `result` are the calculation that f stands for and the text
// it showed; `record` says why each value is in use.
Working Set(const calc::Outcome& outcome, const QString& result, const ui::Record& record, const Shown& shown,
            const Project& project = {}, const QLocale& locale = QLocale());

// The working as plain text, line by line: the f box's explanation and the
// copy's text.
QString Text(const Working& working);

// The same as an HTML fragment for a calculation book: the table of inputs
// a word processor pastes as a table, the symbols with their subscripts.
QString Html(const Working& working);

// Whether the value in use of the row is simply what was entered (its
// ground: 按输入值).
bool InUseAsEntered(const Row& row);

// The code as a sheet cites it, 《title》 then its number as published:
// "《建筑地基基础设计规范》GBJ 7-89"; empty for no code.
QString Cited(int code);

// The note a sheet sets under the code: what replaced it and what is in
// force; empty where there is none.
QString CodeNote(int code);

// The mark and its reasons on one line: "本计算书…不得作为设计依据：未选定持力层".
QString UnfitLine(const Working& working);

} // namespace working
