#!/usr/bin/env bash
# moc with a result cache, for AUTOMOC: a fresh clone would otherwise run moc over every header
# again (about half a second each, mostly spent reading Qt's headers), as ccache serves only the
# compiler. Called as: moc-cache.sh <source root> <build root> <moc> <moc arguments...>; the
# arguments are AUTOMOC's, ending "--output-dep-file -o <out> <header>".
#
# An entry is found by moc itself, the arguments and the header's and predefinitions' contents;
# it is used only while every file its last run read (the dependency file) is unchanged: files in
# the checkout by content, system files by size and time. Paths below the two roots are kept
# relative, so another clone of the same commit hits too. Entries live in
# ${XDG_CACHE_HOME:-~/.cache}/workstation/moc; one unused for 30 days is removed.
set -euo pipefail
source_root=$1
build_root=$2
moc=$3
shift 3

out=
header=
predefs=
args=("$@")
for ((i = 0; i < ${#args[@]}; ++i)); do
    case ${args[i]} in
        -o) out=${args[i + 1]} ;;
        --include) predefs=${args[i + 1]} ;;
    esac
done
header=${args[${#args[@]} - 1]}
if [ -z "$out" ] || [ ! -f "$header" ]; then exec "$moc" "$@"; fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}/workstation/moc
# Placeholders for the roots, so stored texts do not name this clone.
relative() { sed -e "s|$build_root|@BUILD@|g" -e "s|$source_root|@SOURCE@|g"; }
absolute() { sed -e "s|@BUILD@|$build_root|g" -e "s|@SOURCE@|$source_root|g"; }

# What the listed files hold now: content inside the checkout, size and time elsewhere.
fingerprint() {
    local files=()
    local system=()
    local path
    while IFS= read -r path; do
        [ -n "$path" ] || continue
        case $path in
            "$source_root"/* | "$build_root"/*) files+=("$path") ;;
            *) system+=("$path") ;;
        esac
    done
    {
        [ ${#files[@]} -eq 0 ] || sha256sum -- "${files[@]}" | relative
        [ ${#system[@]} -eq 0 ] || stat -c '%n %s %Y' -- "${system[@]}"
    } 2>/dev/null | sha256sum | cut -c1-64
}

# moc includes the header by its path relative to the output, so the key holds how the two roots
# lie to each other: a build folder outside the checkout needs entries of its own.
key=$({
    stat -c '%s %Y' "$moc"
    realpath -m --relative-to="$build_root" "$source_root"
    printf '%s\n' "$@" | relative
    sha256sum <"$header"
    [ -z "$predefs" ] || sha256sum <"$predefs"
} | sha256sum | cut -c1-64)
entry=$cache/${key:0:2}/$key

if [ -f "$entry/deps" ] && [ -f "$entry/fingerprint" ] &&
    [ "$(absolute <"$entry/deps" | fingerprint)" = "$(cat "$entry/fingerprint")" ]; then
    mkdir -p "$(dirname "$out")"
    absolute <"$entry/out" >"$out.tmp" && mv "$out.tmp" "$out"
    absolute <"$entry/out.d" >"$out.d.tmp" && mv "$out.d.tmp" "$out.d"
    touch "$entry"
    exit 0
fi

"$moc" "$@"

# The dependency file lists the output, a colon, then every file read, one per line after the
# first; backslashes end the lines.
[ -f "$out.d" ] || exit 0
deps=$(sed -e '1s/^[^:]*: *//' -e 's/ *\\$//' -e 's/^ *//' "$out.d" | tr ' ' '\n' | grep -v '^$')
mkdir -p "$cache/${key:0:2}"
staging=$(mktemp -d "$cache/${key:0:2}/.new-XXXXXX")
printf '%s\n' "$deps" | relative >"$staging/deps"
printf '%s\n' "$deps" | fingerprint >"$staging/fingerprint"
relative <"$out" >"$staging/out"
relative <"$out.d" >"$staging/out.d"
rm -rf "$entry"
mv -T "$staging" "$entry" 2>/dev/null || rm -rf "$staging"

# At most once a day, entries unused for 30 days go.
stamp=$cache/.cleaned
if [ ! -e "$stamp" ] || [ -n "$(find "$stamp" -mtime +0 2>/dev/null)" ]; then
    touch "$stamp"
    find "$cache" -mindepth 2 -maxdepth 2 -type d -mtime +30 -exec rm -rf {} + 2>/dev/null || true
fi
