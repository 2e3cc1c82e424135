#!/usr/bin/env bash
# Mutation check: applies single-line mutations to the sources of one folder, one at a time,
# rebuilds the test program that covers the folder, runs it, and lists the mutations no test
# caught (the survivors). Every source is put back after each mutation, also when interrupted.
#
#   tools/mutate.sh game                    # every mutation of game/*.cpp, tested by game_test
#   tools/mutate.sh gameplay/pattern        # tested by gameplay_pattern_test
#   PER_FILE=3 SEED=7 tools/mutate.sh game  # at most 3 mutations a file, picked with seed 7
#   ONLY=pipepath tools/mutate.sh game      # only files whose name contains "pipepath"
#
# Mutations: arithmetic and comparison operators swapped (+ -, * /, < <=, > >=, == !=, && ||),
# a number changed (0 to 1, n to n + 1, x.y to twice x.y), true and false swapped, and a line
# that is one call statement removed. A mutation that does not compile is skipped ("stillborn").
# Environment: BUILD (build folder, default build; it must be configured), TEST (the test
# program's target, default from the folder), JOBS (build jobs, default 4), PER_FILE (default
# all), SEED (default 1), TIMEOUT (seconds per test run, default 300), ONLY (file name filter),
# LIST_ONLY (print the mutations and stop), MUTATIONS (a file of mutations to run instead, as
# LIST_ONLY prints them; the survivors are written in that form to $BUILD/mutate-<folder>.txt.tsv,
# so a second run after new tests tries just those).
# The list of survivors is printed and written to $BUILD/mutate-<folder>.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:?usage: tools/mutate.sh FOLDER (game, gameplay, gameplay/pattern, ...)}"
folder="${folder%/}"
[[ -d "$folder" ]] || { echo "mutate.sh: no folder $folder" >&2; exit 2; }
build="${BUILD:-build}"
[[ -f "$build/build.ninja" ]] || { echo "mutate.sh: $build is not configured (run tools/build.sh first)" >&2; exit 2; }
if [[ -z "${TEST:-}" ]]; then
  case "$folder" in
    game) TEST=game_test ;;
    gameplay/*) TEST="gameplay_${folder#gameplay/}_test" ;;
    gameplay) TEST=gameplay_all ;;
    *) echo "mutate.sh: name the test program: TEST=... tools/mutate.sh $folder" >&2; exit 2 ;;
  esac
fi
jobs="${JOBS:-4}"
report="$build/mutate-${folder//\//_}.txt"

# The list of mutations: file, line, original text, mutated text (tab-separated, one a line).
list="$(mktemp)"
backup="$(mktemp)"
current=""
restore() {
  if [[ -n "$current" ]]; then cp "$backup" "$current"; touch "$current"; current=""; fi
}
trap 'restore; rm -f "$list" "$backup"' EXIT
trap 'exit 130' INT TERM

if [[ -n "${MUTATIONS:-}" ]]; then
  cp "$MUTATIONS" "$list"
else
python3 - "$folder" "${PER_FILE:-0}" "${SEED:-1}" "${ONLY:-}" > "$list" <<'PY'
import os, random, re, sys
folder, per_file, seed, only = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
SWAPS = [(' + ', ' - '), (' - ', ' + '), (' * ', ' / '), (' / ', ' * '), (' <= ', ' < '), (' < ', ' <= '),
         (' >= ', ' > '), (' > ', ' >= '), (' == ', ' != '), (' != ', ' == '), (' && ', ' || '),
         (' || ', ' && '), ('+= ', '-= '), ('-= ', '+= ')]
NUMBER = re.compile(r'(?<![\w.])(\d+\.\d+|\d+)(f?)(?![\w.])')
CALL = re.compile(r'^\s*[\w:>.\-\[\]()]+\([^;]*\);\s*$')
def code_part(line):
    # Leaves out comments and string literals, so mutations land in code only.
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            if c == '\\': out.append('  '); i += 2; continue
            if c == quote: quote = None
            out.append(' '); i += 1; continue
        if c in '"\'': quote = c; out.append(' '); i += 1; continue
        if line.startswith('//', i): break
        out.append(c); i += 1
    return ''.join(out).ljust(len(line))
rng = random.Random(seed)
for root, _, files in sorted(os.walk(folder)):
    for name in sorted(files):
        if not name.endswith('.cpp') or (only and only not in name): continue
        path = os.path.join(root, name)
        mutants = []
        with open(path, encoding='utf-8') as f:
            lines = f.read().split('\n')
        for n, line in enumerate(lines, 1):
            stripped = line.strip()
            if not stripped or stripped.startswith(('#', '//', '///', '*', 'static_assert')): continue
            code = code_part(line)
            for a, b in SWAPS:
                start = 0
                while (i := code.find(a, start)) >= 0:
                    # "a->b - 1" and "x < y" are code; "std::vector<int> > " and "-> " are not worth it.
                    if not (a.strip() in '<>' and ('template' in code or 'std::' in code[:i] and '>' in code[i:])):
                        mutants.append((n, line, line[:i] + b + line[i + len(a):]))
                    start = i + len(a)
            for m in NUMBER.finditer(code):
                text, suffix = m.group(1), m.group(2)
                if '.' in text: new = repr(float(text) * 2) if float(text) != 0 else '1.0'
                else: new = '1' if text == '0' else str(int(text) + 1)
                mutants.append((n, line, line[:m.start()] + new + suffix + line[m.end():]))
            for a, b in (('true', 'false'), ('false', 'true')):
                for m in re.finditer(r'\b%s\b' % a, code):
                    mutants.append((n, line, line[:m.start()] + b + line[m.end():]))
            if CALL.match(code) and not stripped.startswith(('return', 'case', 'throw')) and lines[n - 2].rstrip().endswith((';', '{', '}')):
                mutants.append((n, line, ''))
        if per_file > 0 and len(mutants) > per_file:
            mutants = sorted(rng.sample(mutants, per_file))
        for n, old, new in mutants:
            print('\t'.join([path, str(n), old.replace('\t', ' '), new.replace('\t', ' ')]))
PY
fi

total=$(wc -l < "$list")
if [[ -n "${LIST_ONLY:-}" ]]; then cat "$list"; exit 0; fi
echo "mutate.sh: $total mutations of $folder, tested by $TEST" >&2
run_tests() {
  if [[ "$TEST" == gameplay_all ]]; then
    local t
    for t in "$build"/tests/gameplay_*_test; do timeout "${TIMEOUT:-300}" "$t" > /dev/null 2>&1 || return 1; done
  else
    timeout "${TIMEOUT:-300}" "$build/tests/$TEST" > /dev/null 2>&1
  fi
}
build_tests() {
  if [[ "$TEST" == gameplay_all ]]; then
    local targets
    targets=$(cd "$build" && ninja -t targets all | sed -n 's/^\(gameplay_[a-z_]*_test\): .*/\1/p' | sort -u)
    # shellcheck disable=SC2086
    cmake --build "$build" -j "$jobs" --target $targets > /dev/null 2>&1
  else
    cmake --build "$build" -j "$jobs" --target "$TEST" > /dev/null 2>&1
  fi
}
build_tests || { echo "mutate.sh: $TEST does not build unmutated" >&2; exit 1; }
run_tests || { echo "mutate.sh: $TEST fails unmutated; mend that first" >&2; exit 1; }

killed=0 survived=0 stillborn=0 i=0
: > "$report"
: > "$report.tsv"
while IFS=$'\t' read -r -u 3 file line old new; do
  i=$((i + 1))
  current="$file"
  cp "$file" "$backup"
  python3 - "$file" "$line" "$new" <<'PY'
import sys
path, n, new = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(path, encoding='utf-8') as f: lines = f.read().split('\n')
lines[n - 1] = new
with open(path, 'w', encoding='utf-8') as f: f.write('\n'.join(lines))
PY
  what="$file:$line: $(echo "$old" | sed 's/^ *//') => $( [[ -z "$new" ]] && echo '(line removed)' || echo "$new" | sed 's/^ *//')"
  if ! build_tests; then
    stillborn=$((stillborn + 1)); verdict="stillborn"
  elif run_tests; then
    survived=$((survived + 1)); verdict="SURVIVED"
    echo "$what" >> "$report"
    printf '%s\t%s\t%s\t%s\n' "$file" "$line" "$old" "$new" >> "$report.tsv"
  else
    killed=$((killed + 1)); verdict="killed"
  fi
  restore
  printf '[%d/%d] %-9s %s\n' "$i" "$total" "$verdict" "$what" >&2
done 3< "$list"
build_tests || true
echo "mutate.sh: $folder: $killed killed, $survived survived, $stillborn did not compile (of $total)" | tee -a "$report"
cat "$report"
