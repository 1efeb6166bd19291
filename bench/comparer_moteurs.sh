#!/usr/bin/env bash
# Runs two builds of the engine on the samples, the test fixtures and the benchmark inputs, and
# compares what they write byte for byte: every result file, the ".res" run-time line aside (the
# ".log" journal holds the process id and progress times, and is left out).
#
#   bench/comparer_moteurs.sh OLD_QUAVIX2 NEW_QUAVIX2 [MOTEURBENCH]
#
# With MOTEURBENCH (a built bench/MoteurBench), the benchmark inputs are compared too. Exit status
# 0 when every input gives the same files and the same exit code.
# With ANCIEN_RESULTATS=DIR in the environment, the old build's files of each input are kept in
# DIR/<input>/ and taken from there on later calls (the old build is slow on the large samples).
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD_QUAVIX2 NEW_QUAVIX2 [MOTEURBENCH]" >&2; exit 2; }
ancien=$(realpath "$1") nouveau=$(realpath "$2")
racine=$(cd "$(dirname "$0")/.." && pwd)
travail=$(mktemp -d "${TMPDIR:-/tmp}/comparer-moteurs-XXXXXX")
trap 'rm -rf "$travail"' EXIT

mkdir -p "$travail/entrees"
entrees=("$racine"/samples/moteur/*.dat)
while IFS= read -r f; do entrees+=("$f"); done < <(find "$racine/tests/fixtures" -name '*.dat' | sort)
if [ $# -ge 3 ]; then
  "$3" --ecrire-entrees "$travail/entrees" || exit 2
  entrees+=("$travail"/entrees/*.dat)
fi

echec=0
for entree in "${entrees[@]}"; do
  nom=$(basename "$entree" .dat)
  for cote in a b; do
    rm -rf "$travail/$cote" && mkdir -p "$travail/$cote" && cp "$entree" "$travail/$cote/$nom.dat"
  done
  garde="${ANCIEN_RESULTATS:-}/$nom"
  if [ -n "${ANCIEN_RESULTATS:-}" ] && [ -f "$garde/.sortie" ] && cmp -s "$garde/$nom.dat" "$entree"; then
    cp -r "$garde/." "$travail/a/"
  else
    (cd "$travail/a" && "$ancien" "$travail/a/$nom" >/dev/null 2>&1); echo $? > "$travail/a/.sortie"
    if [ -n "${ANCIEN_RESULTATS:-}" ]; then rm -rf "$garde" && mkdir -p "$garde" && cp -r "$travail/a/." "$garde/"; fi
  fi
  codeA=$(cat "$travail/a/.sortie")
  (cd "$travail/b" && "$nouveau" "$travail/b/$nom" >/dev/null 2>&1); codeB=$?
  ecarts=""
  [ "$codeA" = "$codeB" ] || ecarts="exit $codeA/$codeB"
  fichiers=$( (cd "$travail/a" && ls; cd "$travail/b" && ls) | sort -u | grep -v '\.log$')
  for f in $fichiers; do
    if [ ! -f "$travail/a/$f" ] || [ ! -f "$travail/b/$f" ]; then
      ecarts="$ecarts $f(missing)"
    elif [[ $f == *.res ]]; then
      cmp -s <(grep -av '^Temps ' "$travail/a/$f") <(grep -av '^Temps ' "$travail/b/$f") || ecarts="$ecarts $f"
    else
      cmp -s "$travail/a/$f" "$travail/b/$f" || ecarts="$ecarts $f"
    fi
  done
  if [ -n "$ecarts" ]; then
    echo "DIFFERENT $nom:$ecarts"
    echec=1
  else
    echo "same      $nom ($(echo "$fichiers" | wc -w) files, exit $codeA)"
  fi
done
exit $echec
