#pragma once

#include "platform/wholefile.h"
#include "ui/schedule.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The schedule as a file of its own (.selvorin): XML in UTF-8, one footing a
// line as one element with its attributes in a fixed order, the project and
// the format's version on the root element, so that a person reads it and a
// version-control tool diffs it line by line. Written and read by Qt's own
// QXmlStreamWriter and QXmlStreamReader; the format is described in
// docs/schedule-format.md. These functions show nothing: they return the
// notice's text.

namespace schedule {

// The version this program writes, and the newest it reads.
inline constexpr int kFileVersion = 1;
inline constexpr const char* kFileSuffix = "selvorin";

// The schedule as its file holds it.
QByteArray FileBytes(const Schedule& schedule);

// The schedule in the bytes of a file; `name` names the file in the notice.
Opened FromFileBytes(const QByteArray& bytes, const QString& name);

// Reads the file at the path: only a regular file within kLargestFile.
Opened ReadFile(const QString& path);

// Writes the file, whole or not at all (platform::WholeFile); the notice
// when it was not written, empty when it was.
QString WriteFile(const QString& path, const Schedule& schedule);

// A file's name as a notice quotes it, in the system's form.
QString QuotedPath(const QString& path);

// The notice of a file that was not written (`what` names it: 基础汇总表,
// 表格), saying what became of the file that stood there; empty when it was
// written.
QString SaveNotice(const QString& what, const QString& path, const platform::WholeFile::Result& result);

} // namespace schedule
