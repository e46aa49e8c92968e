#!/usr/bin/env bash
# Checks that every #include "..." of src/ points down the layers:
#   Platform -> Framework -> Screens -> Base
# with Base/Timer (not its script binding) a utility leaf the framework may
# use, and inside Platform each module including only the modules it links
# (src/Platform/CMakeLists.txt). Prints every include against the direction
# and exits 1 when there is one. Usage: scripts/check-layers.sh [src folder]
# The includes known to point upwards, each to go once a seam replaces it,
# are listed in scripts/layer-exceptions.txt; nothing else may.
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}
exceptions=scripts/layer-exceptions.txt

find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print0 |
  xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v src="$src/" -v exceptions="$exceptions" '
    # The unit a path of src/ belongs to.
    function unit(path,   parts, n) {
      n = split(path, parts, "/")
      if (parts[1] == "Platform") return n > 2 ? "Platform/" parts[2] : "Platform"
      if (parts[1] == "Base" && parts[2] == "Timer" && path !~ /Binding\.cpp$/) return "Timer"
      if (parts[1] == "Framework" || parts[1] == "Screens" || parts[1] == "Base") return parts[1]
      return ""
    }
    BEGIN {
      # What each unit may include besides itself, the shared plain types
      # (Platform/Types) and the log (Platform/Log), which all may use.
      allow["Platform/Types"]  = ""
      allow["Platform/Log"]    = ""
      allow["Platform/Files"]  = ""
      allow["Platform/Os"]     = "Platform/Files"
      allow["Platform/Render"] = "Platform/Files"
      allow["Platform/Input"]  = ""
      allow["Platform/Audio"]  = "Platform/Files"
      allow["Platform/Engine"] = "Platform/Files Platform/Os Platform/Render Platform/Input"
      # Hge classes call the engine only through its interface.
      allow["Platform/Hge"]    = "Platform/Files Platform/Engine/HGE.h"
      allow["Platform/Test"]   = "Platform"
      allow["Timer"]           = ""
      allow["Framework"]       = "Platform Timer"
      allow["Screens"]         = "Platform Timer Framework"
      allow["Base"]            = "Platform Timer Framework Screens"
      bad = 0
      # "<file of src/> <included path>" per line; # starts a comment.
      while ((getline entry < exceptions) > 0) {
        sub(/#.*/, "", entry)
        if (split(entry, f, " ") == 2) known[f[1] " " f[2]] = 1
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      line = $0; sub(/^[^:]*:/, "", line); num = line; sub(/:.*/, "", num)
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      rel = substr(file, length(src) + 1)
      from = unit(rel); to = unit(inc)
      if (from == "" || to == "" || from == to || to == "Platform/Types" || to == "Platform/Log") next
      # A new Platform module not in the table keeps to the Platform layer.
      rules = (from in allow) ? allow[from] : (from ~ /^Platform\// ? "Platform" : "")
      n = split(rules, ok, " ")
      for (i = 1; i <= n; i++)
        if (to == ok[i] || index(to "/", ok[i] "/") == 1 || index(inc, ok[i]) == 1 && ok[i] ~ /\.h$/) next
      if ((rel " " inc) in known) next
      printf "%s:%s: %s includes \"%s\" (%s), against the layer order\n", file, num, from, inc, to
      bad = 1
    }
    END { exit bad }
  ' && echo "layers: every include points down"
