#!/usr/bin/env bash
# Fails, printing each offending line, when a file includes what docs/folders.md does not let it use.
# The folders are layers, from the ground up:
#   platform/
#   model/        (units/, then records/, then storage/, version6/ and forms/)
#   engine/ and controls/, neither of which uses the other
#   liner/        (its editors are built on the controls; it uses nothing of engine/)
#   results/      (charts/, report/ and exchange/, none of which uses another)
#   modelwindow/  (dialogs/ uses nothing of the window's forms/ nor of newmodel/)
#   app/          (app/decoder/, the decoder program, uses of the rest only results/exchange/ without its
#                 forms, model/ and platform/)
# Only a forms/ folder, and the program's main.cpp, includes a header of a forms/ folder or of the widget
# kit (Qt's Widgets, Charts and Print Support), whose headers are looked up in Qt's include folder.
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
  "liner: engine results modelwindow app"
  "results: modelwindow app"
  "results/charts: results/report results/exchange"
  "results/report: results/charts results/exchange"
  "results/exchange: results/charts results/report"
  "modelwindow: app"
  "modelwindow/dialogs: modelwindow/forms modelwindow/newmodel"
  "app/decoder: engine controls liner modelwindow results/charts results/report results/exchange/forms app except app/decoder"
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

# Headless code includes no form and nothing of the widget kit. A header of the widget kit is one that
# its modules hold and Qt's Core and Gui do not (the Widgets module still has forwarding headers for
# classes that moved to Gui).
layers=(platform model engine controls liner results modelwindow app)
qtHeaders="$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || true)"
if [[ -z "$qtHeaders" || ! -d "$qtHeaders/QtWidgets" ]]; then
  echo "check-includes: Qt's Widgets headers are not installed (scripts/install-deps.sh installs them)" >&2
  exit 1
fi
widgetModules=(QtWidgets QtCharts QtPrintSupport QtSvgWidgets QtOpenGLWidgets)
found="$(
  grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
      '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${layers[@]}" |
    grep -vE '^[^:]*/forms/|^app/main\.cpp:' |
    awk -v qt="$qtHeaders" -v modules="${widgetModules[*]}" '
      BEGIN {
        n = split(modules, names, " ")
        for (i = 1; i <= n; ++i) {
          widget[names[i]] = 1
          listing = "ls \"" qt "/" names[i] "\" 2>/dev/null"
          while ((listing | getline header) > 0) kit[header] = 1
          close(listing)
        }
        listing = "ls \"" qt "/QtCore\" \"" qt "/QtGui\""
        while ((listing | getline header) > 0) delete kit[header]
        close(listing)
      }
      {
        line = $0
        sub(/^[^:]*:[0-9]+:/, "", line)
        if (!match(line, /[<"][^>"]+[>"]/)) next
        name = substr(line, RSTART + 1, RLENGTH - 2)
        module = name
        sub(/\/.*/, "", module)
        if (name ~ /(^|\/)forms\// || (name ~ /\// && module in widget) || (name !~ /\// && name in kit))
          print
      }')"
if [[ -n "$found" ]]; then
  echo "$found"
  echo "check-includes: only forms/ folders include forms and the widget kit" >&2
  status=1
fi
exit "$status"
