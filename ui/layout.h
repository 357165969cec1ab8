#pragma once

#include <QPalette>
#include <QRect>

// The window as a table: every control with its kind, parent, place and size
// in twips, tab index and text at creation, and the preset lists.

namespace layout {

inline constexpr int kTwipsPerPixel = 15;

// The client area of the window, in twips.
inline constexpr int kClientWidth = 6780;
inline constexpr int kClientHeight = 3030;

enum class Kind { Picture, Label, Choice, Frame, TextBox, Result, Button };

// How a control is dressed beyond the defaults of its kind.
enum class Dress {
    Plain,
    RightAligned, // text box with its text right-aligned
    LookAlike,    // text box without border on the scroll-bar colour, read as a label
    Picture,      // picture box without border on the button-shadow colour
};

struct Control
{
    const char* name; // objectName
    Kind kind;
    const char* parent;           // nullptr for the window's own controls
    int left, top, width, height; // twips, from the parent's client area
    int tabIndex;
    const char* text; // UTF-8
    Dress dress;
};

struct ListEntry
{
    const char* box;
    const char* text;
    int itemData;
};

// What a screen reader announces for a control: its name (for a control that
// takes the focus; nullptr for a label, which is read by its text), and the
// caption on the window that labels it (nullptr where none does).
struct Announcement
{
    const char* control;
    const char* name; // UTF-8
    const char* label;
};

extern const Control kControls[];
extern const int kControlCount;
extern const ListEntry kListEntries[];
extern const int kListEntryCount;
extern const Announcement kAnnouncements[];
extern const int kAnnouncementCount;

inline constexpr const char* kWindowTitle = "Selvorin";

// The nearest roles of Qt's palette to the two system colours the window uses.
inline constexpr QPalette::ColorRole kScrollBarColour = QPalette::Button;
inline constexpr QPalette::ColorRole kButtonShadowColour = QPalette::Dark;

inline QRect PixelRect(const Control& c)
{
    return QRect(c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel, c.height / kTwipsPerPixel);
}

} // namespace layout
