#!/usr/bin/env bash
# Fails, printing each offending line, when a file includes a folder above its own. The folders are
# layers: platform/ at the ground, then model/, then engine/, liner/ and controls/, then results/ and
# modelwindow/, then app/. tests/ and bench/ may include anything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# Each rule: a folder, then the folders its files must not include.
rules=(
  "platform: model engine liner controls results modelwindow app tests bench"
  "model: engine liner controls results modelwindow app"
  "engine: controls results modelwindow app"
  "liner: controls results modelwindow app"
  "controls: modelwindow results app"
  "results: app"
  "modelwindow: app"
)

status=0
for rule in "${rules[@]}"; do
  folder="${rule%%:*}"
  read -r -a forbidden <<<"${rule#*:}"
  alternatives="$(IFS='|'; echo "${forbidden[*]}")"
  if grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
      "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($alternatives)/" "$folder"; then
    echo "check-includes: files in $folder/ must not include ${forbidden[*]/%//}" >&2
    status=1
  fi
done
# platform/ uses nothing of the project's but itself: a quoted include of any other folder is a fault too.
if grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' platform |
    grep -vE '#[[:space:]]*include[[:space:]]*"(platform|model|engine|liner|controls|results|modelwindow|app|tests|bench)/'; then
  echo "check-includes: files in platform/ include only platform/" >&2
  status=1
fi
exit "$status"
