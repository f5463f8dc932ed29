#!/usr/bin/env bash
# Bundles MathJax (TeX input, SVG output, lite DOM) into one script that the build embeds:
# npm ci, then esbuild, from the package.json, package-lock.json and entry file in
# src/widgets/markdown/custom/mathjax/, into its dist/mathjax.js (neither is committed). The
# bundle is kept in the user's cache by a digest of its inputs, so a fresh checkout with the same
# inputs copies it without running npm. Prints nothing when there is nothing to do.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=src/widgets/markdown/custom/mathjax
out=$dir/dist/mathjax.js
stamp=$dir/dist/inputs
key=$(cat scripts/build-mathjax.sh "$dir/package.json" "$dir/package-lock.json" "$dir/mathjax_entry.js" |
    sha256sum | cut -c1-32)
[ -f "$out" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$key" ] && exit 0

cache=${XDG_CACHE_HOME:-$HOME/.cache}/workstation/mathjax/$key.js
if [ ! -f "$cache" ]; then
    echo "Bundling MathJax"
    # No install scripts: esbuild finds its platform binary in its own npm package.
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    mkdir -p "$(dirname "$cache")"
    "$dir/node_modules/.bin/esbuild" "$dir/mathjax_entry.js" --bundle --format=iife \
        --target=es2016 --minify --legal-comments=none --log-level=warning \
        --outfile="$cache.tmp"
    mv "$cache.tmp" "$cache"
fi
mkdir -p "$dir/dist"
cp "$cache" "$out.tmp"
mv "$out.tmp" "$out"
echo "$key" >"$stamp"
