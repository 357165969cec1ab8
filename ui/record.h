#pragma once

#include "calc/bearing.h"

#include <QString>

// Why each value in use is what it is, as the window's handlers know it: the
// text of its box that the handler read, and how the value came from it. The
// working of f and the calculation sheet tell it; the core knows no boxes.

namespace ui {

// Why a value in use is what it is. A handler notes Shown, Refused or
// NotANumber for the text it read; the working tells the rest from the
// record and what the box shows now.
enum class Why {
    Shown,      // the value its box shows: typed, picked, or there from the start
    Held,       // the width, held within 3 to 6 m
    Raised,     // the depth, picked below dMin and raised to it
    NotANumber, // fk: its box holds no number, and 0 is used
    Refused,    // the box's text was refused; the last value accepted stays
    Unchecked,  // the box's text has not been checked yet; the last value stays
};

// What a handler noted of its box.
struct Noted
{
    Why why = Why::Shown;
    QString text; // the box's text the handler read
    // The width: a calculation held it within 3 to 6 m. The depth: it was
    // picked below dMin and raised to dMin.
    bool adjusted = false;
};

struct Record
{
    Noted b;
    Noted d;
    Noted fk;
    Noted gamma;
    Noted gamma0;
    // A change of code left d below the new dMin; d stays (d − dMin < 0)
    // until the depth box is used again.
    bool dBelowDMinSinceCodeChange = false;

    // Notes what a calculation did to the width: held, it stays noted until
    // the width is entered again.
    void note(const calc::Outcome& outcome)
    {
        if (outcome.widthHeld)
            b.adjusted = true;
    }
};

} // namespace ui
