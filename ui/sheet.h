#pragma once

#include "ui/working.h"

#include <QByteArray>
#include <QDateTime>
#include <QPainter>
#include <QString>

// The calculation sheet (计算书) an engineer files with a design: one A4 page
// in portrait, drawn once by Paint on any paint device: a PDF, a printer, an
// image. It sets out the working of f (the one record of why each value is in
// use, never a second calculation), with the project, the program, the date
// and a sketch of the footing.

namespace sheet {

// What the user names the sheet by; either may be empty.
struct Project
{
    QString name;    // 工程名称
    QString footing; // 基础编号
};

struct Sheet
{
    working::Working working;
    Project project;
    QDateTime when;
    QString program; // name and version
    // The code is GB7-89, which GB 50007 has superseded.
    bool supersededCode = false;
};

inline constexpr const char* kTitle = "地基承载力设计值计算书";

// Paints the sheet on the page whose paper, in the painter's device units,
// is `paper`, at `dpi` dots per inch.
void Paint(QPainter& painter, const QRectF& paper, int dpi, const Sheet& sheet);

// The sheet as a one-page PDF, with its title, author and subject, made in
// memory; empty when it could not be painted.
QByteArray Pdf(const Sheet& sheet);

// Whether the project's name and the footing's number fit the one line of
// the page that holds them both.
bool ProjectFitsItsLine(const Project& project);

} // namespace sheet
