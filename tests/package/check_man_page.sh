#!/usr/bin/env bash
# Checks a manual page: groff formats it without a warning, and its title
# line names the project's version.
# Usage: check_man_page.sh PAGE VERSION
set -euo pipefail
page=$1
version=$2

warnings=$(groff -man -ww -z -K utf8 "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "$page: groff warns:"
  echo "$warnings"
  exit 1
fi
if ! head -1 "$page" | grep -q "^\.TH .* \"Velloran $version\""; then
  echo "$page: the title line does not name version $version: $(head -1 "$page")"
  exit 1
fi
