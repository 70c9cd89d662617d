#!/usr/bin/env bash
# The folders import one way: app -> convert -> console -> platform -> failure. A file may include
# from its own folder and from any folder below it, never from one above. Fails, naming each
# include against the direction. Usage: include_direction_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
grep -rH --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
  app console convert failure platform |
  awk -F'"' '
    BEGIN { n = split("failure platform console convert app", floor, " ")
            for (i = 1; i <= n; ++i) rank[floor[i]] = i }
    { split($1, from, "/"); split($2, to, "/")
      if ((to[1] in rank) && rank[to[1]] > rank[from[1]]) {
        sub(/:.*/, "", $1); print "against the direction: " $1 " includes " $2; bad = 1 } }
    END { if (bad) exit 1; print "every include follows app -> convert -> console -> platform -> failure" }'
