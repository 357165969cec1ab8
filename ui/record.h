#pragma once

#include "calc/bearing.h"

#include <QString>

// Why each value in use is what it is, as the window's handlers know it: the
// text of its box that the handler read, and how the value came from it. The
// working of f and the calculation sheet tell it; the core knows no boxes.

namespace ui {

enum class Reason {
    Shown,      // the value its box shows: typed, picked, or there from the start
    Refused,    // the box's text was refused; the last value accepted stays
    NotANumber, // fk: its box holds no number, and 0 is used
};

struct Entry
{
    Reason reason = Reason::Shown;
    QString text; // the box's text the handler read
    // The width: a calculation held it within 3 to 6 m. The depth: it was
    // picked below dMin and raised to dMin.
    bool adjusted = false;
};

struct Record
{
    Entry b;
    Entry d;
    Entry fk;
    Entry gamma;
    Entry gamma0;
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
