#!/usr/bin/env bash
# Lists the lines of the game, the engine layer and the stand-ins that may do one player's or
# one view's work on state that all players share: what the view being drawn is (the render
# manager's current screen, the renderer's current node, the engine's current or main render
# context), a fixed screen, player, profile or node number, and the sound listener. Each line is
# a candidate to check: work for one player should read that player's own view, camera, screen
# or profile, or run inside that player's own view step. Usage: scripts/scan-per-player.sh
# [folder...] (Game, OrvexEngine and Platform by default); one "kind: file:line: text" per hit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(Game OrvexEngine Platform)
declare -a kinds=(
  "current view|GetCurrentScreenIndex|GetCurrentScreenViewport|GetCurrentScreen\\(|SetCurrentScreenIndex"
  "current node|GetCurrentRendererNode|SetCurrentRendererNode"
  "current context|VisRenderContext_cl::GetCurrentContext|GetMainRenderContext"
  "reference projection|Project2D_ReferenceContext|VisGame_cl::Project2D|Vision::Game\\.Project2D"
  "fixed screen|GetScreenViewport\\((0|1|2)\\)|GetScreen\\((0|1|2)\\)|GetRendererNode\\((0|1)\\)"
  "fixed player|GetScenePlayer\\(0\\)|GetPlayer\\(0\\)|GetProfile\\(0\\)|GetStatistics\\(0\\)|GetPlayerObject\\(0\\)|m_apPlayers\\[0\\]"
  "sound listener|SetListener|GetListener|ListenerPosition|set3DListenerAttributes"
)
for entry in "${kinds[@]}"; do
  kind=${entry%%|*}
  pattern=${entry#*|}
  grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${folders[@]}" | sed "s/^/$kind: /" || true
done
