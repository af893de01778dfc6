#!/usr/bin/env bash
# make_resources.sh [build-dir]: rebuilds the generated meshes, textures,
# fonts, levels and prefabs under Resources/. The outputs are committed; run
# this after changing a generator.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/dev}
cmake --build "$dir" --target make_meshes make_textures twpt_cook make_font
mkdir -p Resources/Meshes Resources/Textures Resources/Fonts
"$dir/tools/make_meshes" Resources/Meshes
"$dir/tools/make_textures" Resources/Textures
"$dir/tools/twpt_cook" tools/meshes/Ground.obj Resources/Meshes/Ground.twpt
# DejaVu Sans from Debian's fonts-dejavu-core.
"$dir/tools/make_font" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf Resources/Fonts DejaVuSans_24 24
# The levels and prefabs (Python 3, standard library only).
python3 tools/levels/make_levels.py
