#!/usr/bin/env bash
# Fails when an #include runs from a folder up into a higher layer: the
# allowed pairs are the table in docs/layers.md.
set -euo pipefail
cd "$(dirname "$0")/.."

table=$(sed -n '/<!-- includes:begin -->/,/<!-- includes:end -->/p' docs/layers.md |
  awk -F'|' 'NF >= 3 && $2 !~ /folder|---/ { gsub(/^ +| +$/, "", $2); gsub(/^ +| +$/, "", $3); print $2 "\t" $3 }')
[ -n "$table" ] || { echo "check-includes: no table in docs/layers.md"; exit 1; }

git ls-files -z -- '*.c' '*.cpp' '*.h' '*.inl' ':!tests/' ':!bench/' ':!cmake/' |
  xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v table="$table" '
    BEGIN {
      n = split(table, rows, "\n")
      for (i = 1; i <= n; ++i) {
        split(rows[i], f, "\t")
        folders[f[1]] = 1
        allowed[f[1], f[1]] = 1
        m = split(f[2], targets, " ")
        for (j = 1; j <= m; ++j) allowed[f[1], targets[j]] = 1
      }
    }
    # The longest folder of the table that holds path, or "".
    function owner(path,   best, d) {
      best = ""
      for (d in folders)
        if (index(path, d "/") == 1 && length(d) > length(best)) best = d
      return best
    }
    {
      file = $0; sub(/:.*/, "", file)
      line = $0; sub(/^[^:]*:/, "", line); num = line; sub(/:.*/, "", num); sub(/^[^:]*:/, "", line)
      inc = line; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      from = owner(file); to = owner(inc)
      if (from == "" || to == "") next
      if (!((from, to) in allowed)) {
        printf "%s:%s: %s (%s) includes %s (%s)\n", file, num, file, from, inc, to
        bad = 1
      }
    }
    END { exit bad }' || { echo "includes that run upward (the table is in docs/layers.md)"; exit 1; }
echo "includes run downward"
