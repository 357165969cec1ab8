#!/usr/bin/env python3
"""Prints, one per line, the libraries of others that Qt builds into its DLLs,
as Qt's own source names them (src/3rdparty/*/qt_attribution.json):
"name<TAB>version<TAB>licence<TAB>copyright" (all its lines on one). Used by scripts/windows for
THIRD-PARTY.txt.

    qt-attributions.py FOLDER_OF_QT_ATTRIBUTION_JSON_FILES ID...
"""
import json
import pathlib
import sys


def main():
    folder = pathlib.Path(sys.argv[1])
    wanted = sys.argv[2:]
    found = {}
    for path in sorted(folder.rglob("qt_attribution.json")):
        data = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            found[entry.get("Id", "")] = entry
    for key in wanted:
        entry = found[key]
        copyright_text = " ".join(entry.get("Copyright", "").split())
        licence = entry.get("LicenseId") or entry.get("License", "")
        print("\t".join([entry.get("Name", key), str(entry.get("Version", "")), licence, copyright_text]))


if __name__ == "__main__":
    main()
