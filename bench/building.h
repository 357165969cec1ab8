#pragma once

#include "ui/schedule.h"

#include <QString>

namespace bench {

// Footings as a building has them: numbers J-1 …, both codes, every
// stratum, widths and depths from the lists, a few values of each weight;
// numbered from the last (J-n first) where `descending`, so that a sort has
// work to do.
inline schedule::Schedule Building(int footings, bool descending = true)
{
    const char* widths[] = {"1.0", "1.5", "2.0", "2.5", "3.0", "4.0", "5.0", "6.0"};
    const char* depths[] = {"1.5", "2.0", "2.5", "3.0", "3.5"};
    const char* fks[] = {"80", "100", "120", "140", "160", "180", "200", "240"};
    schedule::Schedule building{QStringLiteral("某住宅楼（1,000 个基础）"), {}};
    for (int i = 0; i < footings; ++i) {
        building.footings.append({QStringLiteral("J-%1").arg(descending ? footings - i : i + 1), 1 + i % 2, 1 + i % 9,
                                  QString::fromLatin1(fks[i % 8]), QString::fromLatin1(widths[i % 8]),
                                  QString::fromLatin1(depths[i % 5]), QStringLiteral("18.%1").arg(i % 10),
                                  QStringLiteral("2%1").arg(i % 7)});
    }
    return building;
}

} // namespace bench
