#pragma once

#include "ui/sheet.h"

#include <QStringList>
#include <QWidget>
#include <optional>

// What the f box's context menu does with the calculation sheet: asks for
// the project, then saves it as a PDF or prints it. Every failure is told in
// a notice; a file that a failed save would have replaced stays as it was.

namespace sheet {

// Asks for the project's name and the footing's number, as the last sheet
// had them (remembered between runs); none when the user cancels.
std::optional<Project> AskProject(QWidget* parent);

// Asks where to save the sheet, with the platform's save dialog, and writes
// it there as a PDF, whole or not at all.
void Export(QWidget* parent, const Sheet& sheet);

// Prints the sheet with the print dialog of Qt's print support, loaded from
// the first of the plugin files that has it; printed into a file, the sheet
// is saved there as Export saves it.
void Print(QWidget* parent, const Sheet& sheet, const QStringList& pluginFiles);

} // namespace sheet
