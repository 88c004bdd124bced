#!/usr/bin/env bash
# The training step of the profile-guided build (the Makefile's `profile` target):
#   scripts/pgo-profile.sh TRAIN_BUILD PROFILE_DIR
# runs TRAIN_BUILD/clue20_pgo_train (configured with CLUE20_PGO=GENERATE and its
# CLUE20_PGO_DIR at TRAIN_BUILD/profile) on an empty profile folder, since counts add up
# over runs, then puts the profile into PROFILE_DIR, the CLUE20_PGO_DIR of the build that
# uses it. PROFILE_DIR/profile.stamp is written only when the profile differs from the one
# there, so an unchanged engine is not compiled again.
set -euo pipefail
train=$1
profile=$2
fresh=$train/profile

rm -rf "$fresh"
mkdir -p "$fresh"
"$train/clue20_pgo_train"
if [ -f "$profile/profile.stamp" ] && diff -rq -x profile.stamp "$fresh" "$profile" >/dev/null; then
  echo "profile unchanged: $profile"
  exit 0
fi
rm -rf "$profile"
mkdir -p "$profile"
cp -r "$fresh/." "$profile/"
echo "profile of clue20_pgo_train; the engine is compiled anew when this file changes" > "$profile/profile.stamp"
echo "profile written: $profile"
