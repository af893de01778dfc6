#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor:
# bash scripts/edit.sh [LEVEL.json]
exec bash "$(dirname "$0")/launch.sh" tarnwick_editor "$@"
