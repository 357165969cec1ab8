#pragma once

#include <QApplication>

namespace ui {

// What makes the application this program: its name and desktop entry, its
// icon, the dialog font it is laid out for (with the copy of that font a
// Windows build brings along), and Qt's own words in Chinese. main() and the
// tests call it once, right after the application is made.
void SetUpApplication(QApplication& app);

} // namespace ui
