#!/usr/bin/env bash
# Fails, printing each offending line, when a file includes a folder above its own. The folders are
# layers, from the ground up:
#   platform/
#   model/        (units/, then records/, then storage/, version6/ and forms/)
#   engine/ and controls/
#   liner/        (its editors are built on the controls)
#   results/      (charts/, report/ and exchange/, none of which uses another)
#   modelwindow/  (dialogs/ uses nothing of the window's forms/ nor of newmodel/)
#   app/          (app/decoder/, the decoder program, uses nothing of app/ but itself)
# tests/ and bench/ may include anything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# Each rule: a folder, then the folders its files must not include; after "except", subfolders of those
# that stay allowed.
rules=(
  "platform: model engine liner controls results modelwindow app tests bench"
  "model: engine liner controls results modelwindow app"
  "model/units: model/records model/storage model/version6 model/forms"
  "model/records: model/storage model/version6 model/forms"
  "model/storage: model/version6 model/forms"
  "model/version6: model/storage model/forms"
  "engine: liner controls results modelwindow app"
  "controls: engine liner results modelwindow app"
  "liner: results modelwindow app"
  "results: modelwindow app"
  "results/charts: results/report results/exchange"
  "results/report: results/charts results/exchange"
  "results/exchange: results/charts results/report"
  "modelwindow: app"
  "modelwindow/dialogs: modelwindow/forms modelwindow/newmodel"
  "app/decoder: engine controls liner modelwindow results/charts results/report app except app/decoder"
)

status=0
for rule in "${rules[@]}"; do
  folder="${rule%%:*}"
  body="${rule#*:}"
  except=""
  if [[ "$body" == *" except "* ]]; then
    except="${body#* except }"
    body="${body% except *}"
  fi
  read -r -a forbidden <<<"$body"
  alternatives="$(IFS='|'; echo "${forbidden[*]}")"
  found="$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
      "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($alternatives)/" "$folder" || true)"
  if [[ -n "$except" && -n "$found" ]]; then
    read -r -a allowed <<<"$except"
    allowedAlternatives="$(IFS='|'; echo "${allowed[*]}")"
    found="$(grep -vE "#[[:space:]]*include[[:space:]]*[\"<]($allowedAlternatives)/" <<<"$found" || true)"
  fi
  if [[ -n "$found" ]]; then
    echo "$found"
    echo "check-includes: files in $folder/ must not include ${forbidden[*]/%//}${except:+ (but $except/)}" >&2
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
