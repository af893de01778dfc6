#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: bash scripts/play.sh
exec bash "$(dirname "$0")/launch.sh" tarnwick "$@"
