#!/usr/bin/env bash
# Writes the seed corpus under Tests/Fuzz/corpus/ with the project's own tools: localisation
# tables by LockitWriter from small sources, configurations and data paths as the launcher
# and the data write them, save files by the save file's own writer (inputs kept from past
# faults stay beside them). Run after a build that has LockitWriter and the fuzz targets:
#   Tests/Fuzz/make_corpus.sh [build dir]     (default: build-fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir=${1:-"$root/build-fuzz"}
writer="$build_dir/Tools/LockitWriter"
[ -x "$writer" ] || { echo "make_corpus: $writer is missing; build LockitWriter first" >&2; exit 2; }
corpus="$here/corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Localisation tables.
out="$corpus/LockitTableFuzz"
mkdir -p "$out"
printf 'STR_BUT_Ok\tOK\nSTR_INF_Loading\tLoading\n' >"$work/two.txt"
printf 'STR_A\tFl\xc3\xbcgel \xe2\x80\x93 \xe6\xa9\x9f\nSTR_A\tsecond of the same key\nSTR_EMOJI\t\xf0\x9f\x9b\xa9\n' >"$work/unicode.txt"
printf 'STR_LINES\tone\\ntwo\\tthree\\\\\nSTR_EMPTY\t\n' >"$work/escapes.txt"
: >"$work/empty.txt"
for name in two unicode escapes empty; do
  "$writer" "$work/$name.txt" "$out/$name.bin"
done

# The older narrow localisation tables: four skipped bytes, a big-endian count, then keys and
# texts ending in zero bytes (two entries; a key twice; none).
out="$corpus/LockitCollectionFuzz"
mkdir -p "$out"
printf 'LCK1\x00\x00\x00\x02STR_YES\x00Yes\x00STR_NO\x00No\x00' >"$out/two.bin"
printf 'LCK1\x00\x00\x00\x03STR_A\x00first\x00STR_A\x00second\x00STR_EMPTY\x00\x00' >"$out/same-key.bin"
printf 'LCK1\x00\x00\x00\x00' >"$out/none.bin"

# Missions' plane lists: planes from the scene and on their own, numbers out of range.
out="$corpus/PlaneListFuzz"
mkdir -p "$out"
printf '<Planes><Plane iModel="0"/><Plane iModel="129" fromScene="1"/><Plane iModel="130"/><Plane iModel="-1"/><Plane/></Planes>' >"$out/planes.xml"
printf '<Planes/>' >"$out/none.xml"

# Configurations: the sample one, a bare one and one with edge numbers.
out="$corpus/ConfigXmlFuzz"
mkdir -p "$out"
cp "$root/Data/Config.xml" "$out/sample.xml"
printf '<?xml version="1.0"?>\n<Config/>\n' >"$out/bare.xml"
cat >"$out/numbers.xml" <<'XML'
<Config><Display><Resolution x="-2147483648" y="2147483648" deviceIndex=" +7x" vsync="t" windowed="True"/>
<Quality lod="-"/></Display><Audio><Speakers mode="99999999999"/></Audio><Language lang=""/>
<Controls><Player1><Device controllerType="1"/><Bindings PitchUp="511" PitchDown="-1" ToggleCamera="&#65;"/></Player1></Controls></Config>
XML

# Fonts: the test fixture's, and a tiny one at the metrics' limits.
out="$corpus/FontFileFuzz"
mkdir -p "$out"
cp "$root/Tests/Fixtures/Fonts/Small.fnt" "$out/small.fnt"
printf 'common lineHeight=1 scaleW=1 scaleH=1 pages=1\npage id=0 file="a"\nchar id=10 width=1 height=1 yoffset=-16384 xadvance=16384\n' >"$out/tiny.fnt"

# Trophy files: four achievements of every grade with entities in a name, and none.
out="$corpus/TrophyFileFuzz"
mkdir -p "$out"
cat >"$out/trophies.xml" <<'XML'
<?xml version="1.0"?>
<trophyconf>
  <trophy id="000" ttype="P" unlocked="FALSE" name="Ace of aces"/>
  <trophy id="001" ttype="Gold" unlocked="TRUE" name="War hero"/>
  <trophy id="002" ttype="s" unlocked="TRUE" name="Snowman &amp; &#xE9;t&#233;"/>
  <trophy id="003" ttype="Bronze" unlocked="FALSE" name="Blizzard"/>
</trophyconf>
XML
printf '<trophyconf/>' >"$out/empty.xml"

# Paths as the data writes them.
out="$corpus/DataPathFuzz"
mkdir -p "$out"
printf 'Textures\\Planes\\Spitfire.dds' >"$out/backslashes"
printf 'Scenes/../Lockit/./VN_Lockit_ENG.bin' >"$out/dots"
printf 'Models//a/b/../../c.model' >"$out/climb"
printf 'C:\\Windows\\win.ini' >"$out/drive"
# Look-ups in the tree DataPathFuzz builds: through its loop, into the other root, out and back.
printf 'maps/LOOP/Maps/loop/loop/HARBOUR.MAP' >"$out/loop"
printf 'Other/Scripts/mission.lua' >"$out/other-root"
printf 'Outside/Back/Planes/Spitfire.MODEL' >"$out/out-and-back"
printf 'MODELS/Planes/hurricane.model' >"$out/two-spellings"
# XML texts for the loader's measure of nesting: plain, a reference that swallows an end tag,
# UTF-8 lead bytes that swallow one.
out="$corpus/XmlNestingFuzz"
mkdir -p "$out"
printf '<?xml version="1.0"?>\n<r a="1"><b>text &amp; &#x41;</b><!-- c --><![CDATA[<d>]]></r>\n' >"$out/plain.xml"
printf '<a x="&#x"></a>x1;"><a x="&#x"></a>x1;">' >"$out/reference.xml"
printf '<?xml version="1.0"?><a>\xe0</a>x<a>\xe0</a>x' >"$out/utf8.xml"
# Save files, written by the save file's own envelope writer inside the target.
out="$corpus/SaveEnvelopeFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/SaveEnvelopeFuzz"

# Memory-stream programs: each byte picks an operation on a stream holding the same bytes.
out="$corpus/MemoryStreamFuzz"
mkdir -p "$out"
printf '\x00\x03\x00\x00\x00abc' >"$out/string"
printf '\x03\x01\x02\x0b\xff\xff\xff\x7f\x03\x0d\x03' >"$out/seek-far-then-reset"
printf '\x10\xff\x00\x00\x00\x00\x0f\x20\x11\x00' >"$out/resize-and-write"
# Sound projects: the test suites' small project and edge forms (the sample data's projects
# come as extra seeds from the build's run folder).
out="$corpus/SoundProjectFuzz"
mkdir -p "$out"
printf 'SKARROW-SOUND-PROJECT 1\nbank effects\ncategory "sound effects/planes" volume=0.5\ngroup planes\nevent engine mode=3d loop=1 fadeout=0.5 category="sound effects/planes"\nparameter throttle min=0 max=1 value=0.25\nparameter release keyoff=1\nevent shot sound=effects/a maxplaybacks=2 steal=0\ngroup voices\nevent voice programmer=1\n' >"$out/small.fev"
printf 'SKARROW-SOUND-PROJECT 1\r\ncategory "master/menu sounds" volume=0.75 # trailing\r\ngroup "bullet hits"\r\nevent "small, wall" category="menu sounds" length=0.1\r\n' >"$out/crlf-quotes.fev"
# Sound files: the fixtures sox wrote (wave headers of every kind) and a bank.
out="$corpus/SoundFileFuzz"
mkdir -p "$out"
cp "$root"/Tests/Fixtures/Sound/*.wav "$out/"
printf 'SKARROW-SOUND-BANK 1\nsound a length=0.5\nsound b length=1 channels=2 rate=22050\n' >"$out/bank.fsb"
# Scripts: a mission script as the game writes them and a precompiled chunk's start.
out="$corpus/LuaScriptFuzz"
mkdir -p "$out"
printf -- '-- mission\nlocal started = 0\nfunction OnMissionStart() started = started + 1; GOAL_Add("a", {1, 2.5, "x"}) end\nfunction OnMissionEnd() return [[done]] end\n' >"$out/mission.lua"
printf '\033Lua\121\000\001\004\010\004\010\000' >"$out/precompiled"
# XML configuration records: the loaders' test fixtures.
out="$corpus/XmlRecordsFuzz"
mkdir -p "$out"
cp "$root"/Tests/Fixtures/GlobalData/*.xml "$root"/Tests/Fixtures/GlobalData/XML/*.xml "$out/"
# Game-data records, one of each kind, written by the records' own writers inside the target.
out="$corpus/GameDataRecordsFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/GameDataRecordsFuzz"
# Collision-object files, written by the files' own writer inside the target.
out="$corpus/CollisionFileFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/CollisionFileFuzz"
# Models: the sample models of the data set, as the ModelMaker tool writes them.
out="$corpus/ModelFileFuzz"
mkdir -p "$out"
"$build_dir/Tools/ModelMaker" "$work/models"
cp "$work"/models/Models/*.model "$out/"
# Scenes, written by the engine's own scene writer inside the target.
out="$corpus/SceneFileFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/SceneFileFuzz"
# Scene files, written by the scene writer inside the target from the writer's test fixture.
out="$corpus/EditorObjectsFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/EditorObjectsFuzz"
# Player profiles, written by the profile's own writer inside the target.
out="$corpus/ProfileFileFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/ProfileFileFuzz"
# Mission scenes of the game's scene objects, written by the scene writer inside the target.
out="$corpus/SceneNativesFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/SceneNativesFuzz"
# Texture headers of every pixel format, each asking for the size its levels need (written by
# the target); the sample data's textures come as extra seeds from the build's run folder.
out="$corpus/TextureFileFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/TextureFileFuzz"
# The store's files: a schema with comments and both kinds of statistic, a record of it with a
# line the schema does not know, and a long list standing for 10,000 lines (FuzzSupport.h,
# ExpandRepeats); the sample schema comes from the build's run folder.
out="$corpus/SteamStatsFuzz"
mkdir -p "$out"
printf '# schema\nachievement ACE # the first\r\nstat FlyTime int\nstat Accuracy\tfloat\n\nachievement\n' >"$out/schema.txt"
printf 'achievement FIRST_HEROES\nachievement UNKNOWN\nstat FlyTime -2147483648\nstat Accuracy 0.1\nstat Kills 1e9\n' >"$out/record.txt"
printf '\xffRPT\x10\x27\x00\x00\x00\x15\x00achievement WAR_HERO\nstat FlyTime int\n' >"$out/many-lines"
# The game's XML lists: a pre-cache list written by the list's own writer, the others as the
# data writes them, and a pre-cache list standing for 20,000 entries.
out="$corpus/DataListsFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/DataListsFuzz"
printf '<PreCachedFiles><PreCache file="Textures/Sky.dds"/><PreCache file="a.DDS"/><PreCache type="physX" modelFile="Models/Plane.MODEL" x="1" y="2" z="1e39" isCookedConvex="true"/></PreCachedFiles>' >"$out/precache-old-form.xml"
printf '<AdditionalAchievements><Achievement name="KURSK_ACE"/><Achievement/><Achievement name="KURSK_ACE"/><Achievement name=""/></AdditionalAchievements>' >"$out/achievements.xml"
printf '<AdditionalAchievements><Achievement name="SNOWMAN"/><Achievement name="BLIZZARD"/><Achievement name="snowman"/><Achievement name="WAR_HERO "/></AdditionalAchievements>' >"$out/game-achievements.xml"
printf '<MovieSubtitles><Subtitle id="STR_INTRO_1" begin="0.5" end="2.25"/><Subtitle id="STR_INTRO_2" begin="2" end="1"/><Subtitle id="x" begin="1e300" end="1e301"/><Subtitle begin="3"/></MovieSubtitles>' >"$out/subtitles.xml"
printf '<DebugMenuData><Level name="London" FileName="Scenes/QP_London.vscene"/><Level/></DebugMenuData>' >"$out/debug-menu.xml"
printf '\xffRPT\x20\x4e\x00\x10\x00\x24\x00<PreCachedFiles><PreCache file="Textures/Sky.dds"/>\n</PreCachedFiles>' >"$out/many-entries"
# Scene descriptions: the scene writer's test fixture comes from the source tree; a few small
# ones (one a coast: a terrain grid with a sea floor), and one standing for 70 render contexts.
out="$corpus/SceneDescriptionFuzz"
mkdir -p "$out"
printf '<Scene><AABox name="b" position="1 2 3" size="4 5 6"/><Object3D name="o" heading="30" model="Models/Cloud.model"/></Scene>' >"$out/box-and-object.xml"
printf '<Scene><Path3D name="p" length="0.25" closed="true"><Node position="0 0 0"/><Node position="1 0 0" first="1 -1 0" second="1 1 0"/></Path3D><Text3D name="t" text="AVB" font="Fonts/Small.fnt"/></Scene>' >"$out/path-and-text.xml"
printf '\xffRPT\x46\x00\x00\x07\x00\x19\x00<Scene><RenderContext node="0"/></Scene>' >"$out/many-contexts"
printf '<Scene><TerrainGrid origin="-400 -400 0" sectorSize="400" sectors="2" samples="5" height="10" file="Coast/Terrain.vtc"><SeaFloor min="-1000 -1000" max="1000 0" floor="-20" shore="400"/></TerrainGrid><PlanarWater position="0 -300 0" size="800 200 0"/></Scene>' >"$out/coast.xml"
# The game-data file: the build's file comes from its run folder; overlays on it and on a file
# of defaults, at the start, in the middle and at the end of the read places.
out="$corpus/GameDataFileFuzz"
mkdir -p "$out"
printf 'OVER\x01\x00\x00\x02\x00\x00\x00' >"$out/built-start"
printf 'OVER\x01\x00\x80\xff\xff\xff\x7f' >"$out/built-middle"
printf 'OVER\x03\xff\xff\x00' >"$out/built-end-cut"
printf 'OVER\x00\x40\x9c\x00\x10\x00\x00' >"$out/defaults-list-count"
# Cloud masks of every pixel format the bitmap reader takes and a compressed one (written by the
# target); the sample masks and the ImageMagick fixtures come as extra seeds. Cloud layer
# descriptions of each type (written by the target).
for target in CloudMaskFuzz CloudLayerFuzz; do
  out="$corpus/$target"
  mkdir -p "$out"
  SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/$target"
done
# Texts that name controls: a byte choosing the key bindings, then the text in UTF-16 (little-
# endian): a hint naming two controls, every action's marker once, a marker left open, markers
# back to back and a text without any.
out="$corpus/KeyNamesTextFuzz"
mkdir -p "$out"
utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
{ printf '\x00'; utf16 'Press %%KeyBoost%% to boost and %%KeyPrimaryFire%% to fire.'; } >"$out/hint"
every=''
for action in RollLeft RollRight PitchUp PitchDown SteerLeft SteerRight ThrottleUp ThrottleDown Boost AceMode \
    PrimaryFire SecondaryFire ChangeWeapon SwitchTarget TargetCamera LandingGear OrderAttackMyTarget \
    OrderAttackAnyTarget OrderFollowMe OrderProtectMe ToggleCamera; do
  every+="%%Key$action%% "
done
{ printf '\x03'; utf16 "$every"; } >"$out/every-action"
{ printf '\x05'; utf16 'Hold %%KeyBoost and %%%%%%KeyAceMode%%%%'; } >"$out/open-and-doubled"
{ printf '\x01'; utf16 'Flügel – no controls here'; } >"$out/plain"
# The stand-ins' settings from the environment: the values in the order the target sets them
# (desktop width and height, frame and time limits, store client running and logged on, user id,
# persona name), cut by zero bytes; usual values, edge values, and values that are not taken.
out="$corpus/EnvironmentSettingsFuzz"
mkdir -p "$out"
printf '1280\x00720\x00300\x0012.5\x001\x001\x0076561197960265729\x00Red Baron' >"$out/usual"
printf '65535\x001\x002147483647\x00inf\x000\x000\x0018446744073709551615\x00' >"$out/edges"
printf '65536\x000\x00-1\x00-0.5\x00true\x00 1\x00-7\x00%s' "$(head -c 300 /dev/zero | tr '\0' 'x')" >"$out/not-taken"
printf '0x10\x00+720\x001e3\x00nan\x00\x00\x00' >"$out/forms"
# Script listener calls: every operation once in the interface's order with the sample's names,
# small indices and values; the same with a missing and an empty name; ORDER_ calls with
# arguments of each kind.
out="$corpus/GameLuaListenerFuzz"
mkdir -p "$out"
: >"$out/every-operation"
: >"$out/missing-names"
for op in $(seq 0 123); do
  byte=$(printf '\\x%02x' "$op")
  printf "$byte"'\x01\x03\x00\x40\x02\x05' >>"$out/every-operation"
  printf "$byte"'\xe0\x07Nowhere\xe0\x00\x01\x00\x80' >>"$out/missing-names"
done
printf '\x7c\x00\x05\x00\x01\x01\x02\x00\x40\x03\x02\x04\x05\x03\x7d\x01\x01\x05\xe0\x03Foo\x7c\x02\x03\x03\x00\x03\x07\x06\x11' >"$out/orders"
# Quick-play script calls: each QP_ function with the scene's names and small indices, spawns
# for both teams and a survival wave, a plane destroyed, a skill out of range, a frame.
out="$corpus/QuickPlayFunctionsFuzz"
mkdir -p "$out"
printf '\x00\x02\x02\x04\x02\x03\x00\x00\x02\x02\x04\x03\x03\x03\xc8\x05\x00\x07\x01\x04\x02\x00\x08\x01\x04\xc7' >"$out/spawn-and-destroy"
printf '\x00\x00\x00\x00\x01\x01\x04\x03\x00\x03\x00\x00\x04\x01\x04\x02\x00\x05\x00\x00\x06\x00\xfa' >"$out/queries"
printf '\x00\x02\x02\x03\x0b\x02\x00\x07\x01\x04\xf0\x07\x00\x08\x02\x00\x01\x01\x00\x02\x05\x04\xe8\x7f\xff\xff\xff' >"$out/odd-arguments"
# Screen-look requests: the sample's settings files as blocks (read by the game's reader inside the
# target), each with a run of requests of every kind and one of blends and edge values.
out="$corpus/PostProcessBlendFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/PostProcessBlendFuzz"

# HUD script calls: a step byte below 200, the function's index in the HUD group, the count and
# the arguments (kind byte: 3 a text, its pick below 200 one of the target's keys; 5 a number,
# below 160 the byte mod 64 less 8; 1 a flag), and frames (a step byte of 230 and above, then
# the time): objectives with and without their key, the health bar on an object and a name the
# mission lacks, the timer, the signal and detection bars between the two objects, a dialogue,
# the visibility mask with every bit, and score awards.
out="$corpus/HudScriptCallsFuzz"
mkdir -p "$out"
printf '\x00\x01\x03\x03\x00\x05\x0d\x03\x04\xe6\x19\x00\x01\x02\x03\x02\x05\x0d\xe6\x40\x00\x0f\x03\x03\x07\x05\x0d\x03\x05\xe6\x40' >"$out/objectives"
printf '\x00\x0b\x04\x03\x06\x03\x07\x01\x01\x05\x0b\xe6\x19\x00\x0b\x02\x03\xc8\x05Tank1\x03\x00\xe6\x19\x00\x0c\x00\x00\x10\x01\x03\x06\xe6\x19' >"$out/health-bar"
printf '\x00\x05\x03\x03\x07\x05\x26\x05\x12\xe6\xff\xe6\xff\x00\x03\x00\x00\x0e\x02\x05\x12\x05\x0c\xe6\x60' >"$out/timer-and-data-place"
printf '\x00\x09\x04\x03\x06\x03\x09\x05\x09\x05\x0a\xe6\x19\x00\x07\x04\x03\x09\x03\x06\x05\x09\x05\x0a\xe6\x19\x00\x08\x00\x00\x0a\x00' >"$out/signal-and-detection"
printf '\x00\x00\x03\x03\x07\x03\x00\x05\x0b\xe6\x19\x00\x02\x02\x05\xa1\xff\xff\xff\xff\x05\x09\xe6\x19\x00\x06\x01\x03\x07\x00\x0d\x02\x03\x07\x05\x30\x00\x04\x00' >"$out/dialogue-visibility-labels"
printf '\xc8\x00\x00\x01\x00\x00\xc8\x00\x00\x00\x64\x01\x05\xc9\x00\x00\x00\x07\x04\xde\x00\x00\x00\x00\x05\x20\xe6\x19' >"$out/score-and-targeting"
# Goal steps (a step byte mod 6: 0 a timer goal, 1 a callback run, 2 a pause, 3 the clear, else a
# frame; then the callback's index, then the step's bytes): two goals that make two each, run for
# frames; goals on missing names and a failing callback; a pause over frames, then the clear.
out="$corpus/GoalCallbacksFuzz"
mkdir -p "$out"
printf '\x01\x00\x04\x00\x02\x04\x00\x02\x04\x00\x02\x04\x00\x02\x04\x00\x02\x04\x00\x02\x04\x00\x02\x04\x00\x02' >"$out/twice"
printf '\x01\x04\x00\x06\x00\x01\x04\x00\x10\x04\x00\x10\x01\x02\x04\x00\x40\x04\x00\x40\x04\x00\x40' >"$out/names-and-failures"
printf '\x00\x01\x00\x00\x02\x00\x01\x04\x00\x10\x02\x00\x00\x04\x00\x10\x03\x00\x01\x05\x04\x00\x10' >"$out/pause-and-clear"

# The intro movie: small movies with and without sound, as the sample writer makes them, and
# the mark of a file above the player's size limit.
out="$corpus/VideoFileFuzz"
mkdir -p "$out"
SKARROW_FUZZ_WRITE_SEEDS="$out" "$build_dir/fuzz/VideoFileFuzz"
printf '\xffBIG' >"$out/above-the-limit"
# Subtitles on the movie's clock: a byte for the clock (its step, jumps), then the list: the
# sample's, entries out of order and overlapping, an id at the longest taken and one above it, and
# a list standing for 20,000 entries.
out="$corpus/SubtitlesFuzz"
mkdir -p "$out"
{ printf '\x08'; cat "$root/Data/XML/Subtitles/Intro.xml"; } >"$out/sample"
printf '\x44<MovieSubtitles><Subtitle begin="2" end="1" id="STR_A"/><Subtitle begin="0" end="9" id="STR_B"/><Subtitle begin="0.5" end="0.5"/><Subtitle begin="nan" end="1"/></MovieSubtitles>' >"$out/out-of-order"
printf '\x10<MovieSubtitles><Subtitle begin="0" end="1" id="%s"/><Subtitle begin="1" end="2" id="%sX"/></MovieSubtitles>' \
  "$(head -c 256 /dev/zero | tr '\0' 'K')" "$(head -c 256 /dev/zero | tr '\0' 'K')" >"$out/longest-ids"
printf '\x01\xffRPT\x20\x4e\x00\x10\x00\x2f\x00<MovieSubtitles><Subtitle begin="0.01" end="0.02" id="STR_N"/>\n</MovieSubtitles>' >"$out/many-entries"
echo "make_corpus: seeds written under $corpus"
