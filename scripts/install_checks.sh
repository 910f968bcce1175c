# shellcheck shell=bash
# The installed game, checked as a user gets it (a stage of the test command): `cmake --install`
# into a temporary folder, the Debian package's contents and Depends, and where the test runs as
# root, the package installed with apt, played and removed again, leaving the machine as it was.
# Sourced, not run; needs common.sh. Every run plays examples/tour.replay from another working
# folder with the repository's assets folder hidden, so that only the installed assets can serve.

APP_ID=org.quillora.Quillora
ICON_SIZES=(16 24 32 48 64 128 192 256 512)
# The repository (the test command runs from it): the assets folder hidden, the examples played.
INSTALL_REPO=$PWD

install_fail() {
    echo "=== install: FAILED: $*" >&2
    exit 1
}

# hidden_assets CMD...: runs CMD with the repository's assets folder hidden behind an empty one
# (a private mount, so nothing else sees it); as it is where unshare is refused.
hidden_assets() {
    local assets=$INSTALL_REPO/assets
    if unshare -rm true 2>/dev/null; then
        # shellcheck disable=SC2016 # expanded by the inner shell
        unshare -rm sh -c 'mount -t tmpfs none "$0" && exec "$@"' "$assets" "$@"
    else
        echo "=== install: note: unshare is refused here, the repository's assets stay visible"
        "$@"
    fi
}

# replay_installed PLAYER DIR: plays the tour with PLAYER from DIR, its trace and shots in DIR,
# and checks them against the build tree's own replay (the same game and assets: the same trace).
replay_installed() {
    local player=$1 dir=$2
    mkdir -p "$dir"
    (cd "$dir" && hidden_assets "$player" replay "$INSTALL_REPO/examples/tour.replay" \
        --trace installed.jsonl --shots shots --seed 1 --lang en) ||
        install_fail "$player did not replay examples/tour.replay from $dir"
    build/release/desktop/quillora replay examples/tour.replay --trace "$dir/built.jsonl" \
        --shots "$dir/built-shots" --seed 1 --lang en || install_fail "the build tree's player did not replay the tour"
    cmp -s "$dir/installed.jsonl" "$dir/built.jsonl" ||
        install_fail "$player's trace of the tour differs from the build tree's"
    [[ -s "$dir/shots/main_menu.png" ]] || install_fail "$player wrote no main-menu shot"
}

# The files of the assets folder that are installed (all but the notes), one a line.
asset_files() {
    (cd "$INSTALL_REPO/assets" && find . -type f ! -name '*.md' | sed 's|^\./||' | sort)
}

# check_installed_files ROOT: the player, the assets, the desktop entry, the icons and the
# metadata under ROOT (a prefix), the last two passing their validators.
check_installed_files() {
    local root=$1 file
    [[ -x "$root/bin/quillora" ]] || install_fail "no $root/bin/quillora"
    while IFS= read -r file; do
        cmp -s "assets/$file" "$root/share/quillora/assets/$file" ||
            install_fail "assets/$file is not installed as it is"
    done < <(asset_files)
    for size in "${ICON_SIZES[@]}"; do
        file=$root/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png
        [[ "$(head -c 8 "$file" 2>/dev/null | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] ||
            install_fail "no PNG icon at $file"
    done
    [[ -s "$root/share/icons/hicolor/scalable/apps/$APP_ID.svg" ]] || install_fail "no SVG icon"
    desktop-file-validate "$root/share/applications/$APP_ID.desktop" ||
        install_fail "the desktop entry does not validate"
    appstreamcli validate --no-net "$root/share/metainfo/$APP_ID.metainfo.xml" ||
        install_fail "the AppStream metadata does not validate"
}

prefix_install_check() {
    local scratch=$1
    echo "=== install: cmake --install into a temporary prefix"
    cmake --install build/release --prefix "$scratch/prefix" >/dev/null
    check_installed_files "$scratch/prefix"
    replay_installed "$scratch/prefix/bin/quillora" "$scratch/prefix-run"
}

# The package's files and control fields: every asset, the doc files, Depends from the libraries
# the player links (and the font it draws labels with), the version of the project.
package_contents_check() {
    local deb=$1 listing depends version package
    echo "=== install: the package's contents and Depends"
    listing=$(dpkg-deb -c "$deb" | sed 's|^[^ ]* [^ ]* *[0-9]* [0-9-]* [0-9:]* \./||')
    while IFS= read -r file; do
        grep -qxF "$file" <<<"$listing" || install_fail "the package lacks $file"
    done < <(printf '%s\n' usr/bin/quillora "usr/share/applications/$APP_ID.desktop" \
        "usr/share/metainfo/$APP_ID.metainfo.xml" "usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" \
        usr/share/doc/quillora/copyright usr/share/doc/quillora/README.md
        asset_files | sed 's|^|usr/share/quillora/assets/|')
    if grep -v '^usr/' <<<"$listing" | grep -q .; then
        install_fail "the package puts files outside /usr: $(grep -v '^usr/' <<<"$listing" | head -3)"
    fi
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 \
        libsdl2-mixer-2.0-0 libfontconfig1 libpng16-16 fonts-dejavu-core; do
        sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends" | grep -qxF "$package" ||
            install_fail "Depends lacks $package: $depends"
    done
    version=$(sed -n 's/^project(Quillora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    [[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] ||
        install_fail "the package's version is not the project's ($version)"
}

# Installs the package with apt, plays the installed game, removes it, and checks that nothing is
# left: no file, and the same Debian packages as before (any it pulled in are purged too).
package_install_check() {
    local deb=$1 scratch=$2 before after added
    if ((EUID != 0)); then
        echo "=== install: not root: the package is not installed and removed"
        return 0
    fi
    if dpkg-query -W -f='${db:Status-Status}' quillora 2>/dev/null | grep -qx installed; then
        echo "=== install: quillora is installed on this machine already: left alone, not tried"
        return 0
    fi
    echo "=== install: apt install, play and remove the package"
    before=$(dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Status}\n' | sort)
    DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 \
        --no-install-recommends "$PWD/$deb" >/dev/null
    # Checked in a subshell, so that the package is removed whatever they find.
    local played=0
    (
        [[ "$(command -v quillora)" == /usr/bin/quillora ]] || install_fail "quillora is not on PATH"
        [[ "$(sed -n 's/^Exec=//p' "/usr/share/applications/$APP_ID.desktop")" == quillora ]] ||
            install_fail "the menu entry does not start quillora"
        check_installed_files /usr
        replay_installed /usr/bin/quillora "$scratch/package-run"
    ) || played=$?
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=600 quillora >/dev/null
    ((played == 0)) || install_fail "the installed package failed its checks (it is removed again)"
    after=$(dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Status}\n' | sort)
    added=$(comm -13 <(echo "$before") <(echo "$after") | awk '$2 == "installed" {print $1}')
    if [[ -n "$added" ]]; then
        echo "=== install: purging what the package pulled in: $added"
        # shellcheck disable=SC2086 # one package a word
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=600 $added >/dev/null
        after=$(dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Status}\n' | sort)
    fi
    [[ "$before" == "$after" ]] || install_fail "the machine's packages differ after the removal"
    for file in /usr/bin/quillora /usr/share/quillora /usr/share/doc/quillora \
        /usr/share/applications/$APP_ID.desktop /usr/share/metainfo/$APP_ID.metainfo.xml \
        /usr/share/icons/hicolor/scalable/apps/$APP_ID.svg; do
        [[ ! -e "$file" ]] || install_fail "$file is left after the removal"
    done
}

install_checks() {
    local started=$SECONDS scratch deb
    install_packages "${PACKAGE_PACKAGES[@]}"
    ./scripts/package
    deb=$(ls build/release/quillora_*.deb)
    scratch=$(mktemp -d)
    prefix_install_check "$scratch"
    package_contents_check "$deb"
    package_install_check "$deb" "$scratch"
    rm -rf "$scratch"
    echo "=== install: passed in $((SECONDS - started)) s"
}
