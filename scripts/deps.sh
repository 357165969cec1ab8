# Installs the Debian packages the build needs, where they are missing.
# Sourced by scripts/run and scripts/test.

selvorin_need_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Missing packages: ${missing[*]}. Install them as root: apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    echo "Installing ${missing[*]} ..."
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Generates the C library locales the tests read numbers in, where missing.
selvorin_need_locales() {
    local locale
    for locale in "$@"; do
        locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}" && continue
        selvorin_need_packages locales
        local sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        echo "Generating the $locale locale ..."
        "${sudo[@]}" localedef -i "${locale%%.*}" -f UTF-8 "$locale"
    done
}

# What building and running the program needs: the window's font, and the
# face of the Greek letters of the calculation sheet; libxlsxwriter for the
# schedule's Excel workbook, and minizip, which reads the workbook back.
SELVORIN_BUILD_PACKAGES=(cmake g++ ninja-build qt6-base-dev qt6-translations-l10n fontconfig fonts-wqy-microhei
    fonts-dejavu-core libxlsxwriter-dev libminizip-dev)
# What the tests use besides: the validators of the installed desktop files;
# a virtual display with a window manager and the X tools that read it; a
# session bus with the accessibility bus, the AT-SPI client library and XTest
# keys for the screen reader test; a PDF reader's tools (poppler's, and qpdf,
# which checks a PDF's structure and reads its outline) and a print server
# (CUPS, with the filter a PDF printer runs) for the calculation sheet and book;
# LibreOffice Calc, headless, to read the schedule's CSV and save it again.
SELVORIN_TEST_PACKAGES=(desktop-file-utils appstream xvfb xauth openbox x11-utils xdotool
    dbus-daemon at-spi2-core python3-pyatspi poppler-utils qpdf cups-daemon cups-client cups-filters
    libreoffice-calc-nogui strace)
# What making and checking the Debian package needs: dpkg-shlibdeps and file
# for the dependencies read from the binary, lintian for the package's checks,
# diffoscope to say where two builds that should be the same differ.
SELVORIN_PACKAGE_PACKAGES=(dpkg-dev file lintian diffoscope-minimal)

# The time every time stamp of a release takes: the last commit's, so that
# two builds of one commit give the same bytes. A SOURCE_DATE_EPOCH already
# set wins (a copy of the sources without its history sets it).
selvorin_source_date_epoch() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
            { echo "Not a git checkout: set SOURCE_DATE_EPOCH to the time of the sources" >&2; return 1; }
    fi
    export SOURCE_DATE_EPOCH
}

# Copies the sources of the checkout in the current folder into the folder
# DEST: the files git tracks and those it does not ignore, as they are in the
# work tree (a tracked file deleted there is left out).
selvorin_copy_sources() {
    mkdir -p "$1"
    git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - | tar -xf - -C "$1"
}

# Writes the checksums of the release artefacts in the folder (the Debian
# package, the Windows zip and installer) into its SHA256SUMS.
selvorin_write_checksums() {
    (cd "$1" && find . -maxdepth 1 -type f \( -name '*.deb' -o -name '*.zip' -o -name '*-setup.exe' \) -printf '%f\n' |
        LC_ALL=C sort |
        xargs --no-run-if-empty sha256sum -- >SHA256SUMS)
}
