# shellcheck shell=bash
# Shared by the play and test commands; sourced, not run.

# Installs the Debian packages given that are not installed yet. As root it runs apt-get
# (update once, then install); otherwise it prints the command to run and fails.
install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    if ((EUID != 0)); then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# The fonts every build cuts down (with fontTools) to the characters the game writes.
FONT_PACKAGES=(fonts-comfortaa fonts-lemonada fonts-noto-cjk fonttools python3-brotli)
# What configuring the default preset needs: compiler, test and benchmark libraries, SDL, fonts.
# shellcheck disable=SC2034 # used by the scripts that source this file
BUILD_PACKAGES=(cmake g++ libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
    libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-dejavu-core
    "${FONT_PACKAGES[@]}")

# What making and checking the Debian package needs: dpkg-shlibdeps and file (CPack asks them
# which files are programs and what they link) and the desktop entry's and AppStream's validators.
# shellcheck disable=SC2034 # used by the scripts that source this file
PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils appstream)

job_count() {
    nproc 2>/dev/null || echo 2
}
