#!/usr/bin/env bash
# The live window under a real X server.
#
# Starts Xvfb on a free display, runs `vitrelle run` on the demo form with a
# trace, and drives it as a user would with xdotool: a click on an intrinsic
# check box's caption, a click on a transparent check box's caption, a click
# into the text box, some typing. After each step the form's client area as
# the X screen shows it (`import -window root`) must equal, pixel for pixel,
# what a headless play of the same steps renders. One pixel of the intrinsic
# check mark is also read on its own, the transparent check box's box must
# change with the click, and the part of it right of its caption must show
# exactly what the form shows there without it (a headless render of the
# form with that control taken out). Then the real mouse drags a transparent
# slider's thumb (a press, moves, a release, each awaited in the trace) and
# the Right arrow steps it once: the window must show the headless pixels
# after each, the thumb must have moved, Scroll and Changed must reach the
# trace, and above and below the track, from the slider's left edge to where
# the drag ended (where the thumb was before), the slider must show exactly
# what the form shows without it. The live trace must hold the play trace's
# lines, each character typed once. Last, SIGTERM closes the window as a
# close click would: the form unloads and the run exits with 0.
#
# The steps find their controls in the form file: the first top-level
# CheckBox, TextBox, transparent, enabled, left-aligned Vitrelle.CleraCheck,
# and transparent Vitrelle.CleraSlider. So the demo's layout may change
# under the test.
#
# Every process started here is stopped by its process id on exit. Exit 77
# (CTest's skip) only when Xvfb is not installed.
#
# Usage: live_test.sh VITRELLE FORM OUTDIR
set -euo pipefail

vitrelle=$1
form=$2
out=$3

if ! command -v Xvfb >/dev/null; then
  echo "live test: Xvfb is not installed: skipped"
  exit 77
fi
for tool in xdotool xwininfo import convert compare identify jq; do
  command -v "$tool" >/dev/null || { echo "live test: $tool is missing" >&2; exit 1; }
done

rm -rf "$out"
mkdir -p "$out"

xvfb_pid=""
run_pid=""
stop() {
  local pid
  for pid in $run_pid $xvfb_pid; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
}
trap stop EXIT

fail() {
  echo "live test: FAILED: $*" >&2
  echo "  (screenshots, traces and logs in $out)" >&2
  exit 1
}

# Waits (up to about 20 s) until the command succeeds.
wait_until() {
  local i
  for i in $(seq 200); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# --- an X server of our own on a free display ------------------------------------
display=""
for n in $(seq 99 160); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if wait_until env DISPLAY=":$n" xdotool getdisplaygeometry; then
    display=":$n"
    break
  fi
  kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[[ -n $display ]] || fail "no display from :99 to :160 would start"
export DISPLAY=$display
echo "live test: Xvfb on $DISPLAY"

# --- the controls the steps use, found in the form file ---------------------------
# Prints "NAME LEFT TOP WIDTH HEIGHT VALUE" for the first top-level control of
# class $1 that passes the jq filter $2; positions and sizes in client pixels
# (96 dpi: 15 twips a pixel), VALUE 0 when the file does not set it.
control() {
  jq -r --arg class "$1" "first(.form.Controls[] | select(.Class == \$class) | select($2))
      | [.Name, ((.Left, .Top, .Width, .Height) / 15 | round),
         ([.Properties // {} | to_entries[] | select(.key | ascii_downcase == \"value\")
           | .value] + [0])[0]]
      | map(tostring) | join(\" \")" "$form"
}
form_name=$(jq -r '.form.Name' "$form")
read -r check_name check_x check_y check_w check_h check_value < <(control CheckBox true) ||
  fail "the form has no top-level CheckBox"
read -r text_name text_x text_y text_w text_h _ < <(control TextBox true) ||
  fail "the form has no top-level TextBox"
read -r clear_name clear_x clear_y clear_w clear_h _ < <(control Vitrelle.CleraCheck \
  '((.Properties.BackStyle // 0) == 0) and (.Properties.Enabled != false) and
   ((.Properties.Alignment // 0) == 0)') ||
  fail "the form has no transparent, enabled, left-aligned top-level Vitrelle.CleraCheck"
read -r slider_name slider_x slider_y slider_w slider_h _ < <(control Vitrelle.CleraSlider \
  '((.Properties.BackStyle // 0) == 0) and (.Properties.Enabled != false)') ||
  fail "the form has no transparent, enabled top-level Vitrelle.CleraSlider"
echo "live test: $form_name: $check_name, $clear_name (transparent), $text_name, $slider_name"

# --- the same steps, headless: the pixels and the trace to expect -----------------
# Client-area pixels: the two check boxes' captions, a point in the text box,
# a pixel of the intrinsic check mark.
check_at=($((check_x + 44)) $((check_y + check_h / 2)))
clear_at=($((clear_x + 40)) $((clear_y + clear_h / 2)))
text_at=($((text_x + 64)) $((text_y + text_h / 2)))
mark_at=($((check_x + 5)) $((check_y + check_h / 2 + 1)))
# The slider's drag: from a quarter of its width to three quarters, on the
# groove's middle row (9 pixels down), in four moves.
drag_y=$((slider_y + 9))
drag=()
for q in 4 5 6 7 9; do drag+=($((slider_x + slider_w * q / 12))); done
cat >"$out/steps.play" <<STEPS
wait 200
snapshot $out/expected-start.png
move ${check_at[0]} ${check_at[1]}
click ${check_at[0]} ${check_at[1]}
snapshot $out/expected-click.png
move ${clear_at[0]} ${clear_at[1]}
click ${clear_at[0]} ${clear_at[1]}
snapshot $out/expected-clear.png
move ${text_at[0]} ${text_at[1]}
click ${text_at[0]} ${text_at[1]}
type abC
key Backspace
snapshot $out/expected-typed.png
move ${drag[0]} $drag_y
press ${drag[0]} $drag_y
$(for x in "${drag[@]:1}"; do echo "move $x $drag_y"; done)
release ${drag[-1]} $drag_y
snapshot $out/expected-drag.png
key Right
snapshot $out/expected-key.png
STEPS
"$vitrelle" play "$form" "$out/steps.play" >"$out/play-trace.txt" || fail "the headless play failed"
read -r client_w client_h < <(identify -format '%w %h\n' "$out/expected-start.png")
# What the form shows where the transparent check box is, without it.
jq --arg name "$clear_name" 'del(.form.Controls[] | select(.Name == $name))' "$form" \
  >"$out/without-clear.vform"
"$vitrelle" render "$out/without-clear.vform" -o "$out/without-clear.png" ||
  fail "the headless render without $clear_name failed"
jq --arg name "$slider_name" 'del(.form.Controls[] | select(.Name == $name))' "$form" \
  >"$out/without-slider.vform"
"$vitrelle" render "$out/without-slider.vform" -o "$out/without-slider.png" ||
  fail "the headless render without $slider_name failed"

# --- the live run ----------------------------------------------------------------
xdotool mousemove --sync 1 1  # the pointer away from where the window opens
"$vitrelle" run "$form" --trace "$out/live-trace.txt" >"$out/run.log" 2>&1 &
run_pid=$!
# The window once it shows (for up to about 20 s). A search can meet a window
# that goes away while it looks (BadWindow) and give up: it is tried again.
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$run_pid" 2>/dev/null | head -n 1) || true
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "no window of vitrelle run appeared"
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "win_x=" $4}
                                       /Absolute upper-left Y/ {print "win_y=" $4}')"
# The form sits 24 pixels into the desktop; its client area lies inside a
# 4-pixel border and an 18-pixel caption bar.
client_x=$((win_x + 24 + 4))
client_y=$((win_y + 24 + 4 + 18))
echo "live test: window $window at $win_x,$win_y; client area at $client_x,$client_y"

shot() {
  import -window root "$out/shot-$1.png"
  convert "$out/shot-$1.png" -crop "${client_w}x${client_h}+${client_x}+${client_y}" +repage \
    "$out/live-$1.png"
}
# Differing pixels between the live client area and the headless one.
differing() {
  compare -metric AE "$out/live-$1.png" "$out/expected-$1.png" null: 2>&1 || true
}
matches() {
  shot "$1"
  [[ $(differing "$1") == 0 ]]
}
expect_screen() {
  wait_until matches "$1" ||
    fail "after '$1' the window shows $(differing "$1") pixels other than the headless run"
  echo "live test: '$1': the window shows the headless pixels exactly"
}
pixel() {
  convert "$out/live-$1.png" -format "%[pixel:p{$2,$3}]" info:
}
traced() {
  grep -qxF "$1" "$out/live-trace.txt"
}

# Differing pixels between two images' rectangles (WxH+X+Y).
differing_in() {
  convert "$1" -crop "$3" +repage "$out/crop-a.png"
  convert "$2" -crop "$3" +repage "$out/crop-b.png"
  compare -metric AE "$out/crop-a.png" "$out/crop-b.png" null: 2>&1 || true
}

expect_screen start
# The intrinsic check box: a click on its caption toggles its mark.
if [[ $check_value == 0 ]]; then
  mark_before="srgb(255,255,255)" mark_after="srgb(0,0,0)"
else
  mark_before="srgb(0,0,0)" mark_after="srgb(255,255,255)"
fi
[[ $(pixel start "${mark_at[@]}") == "$mark_before" ]] ||
  fail "the check mark pixel is $(pixel start "${mark_at[@]}") at first, not $mark_before"

xdotool mousemove --sync $((client_x + check_at[0])) $((client_y + check_at[1])) click 1
wait_until traced "event $check_name.Click" || fail "the click on $check_name's caption raised no Click"
expect_screen click
[[ $(pixel click "${mark_at[@]}") == "$mark_after" ]] ||
  fail "the check mark pixel is $(pixel click "${mark_at[@]}") after the click, not $mark_after"

# The transparent check box: a click on its caption checks it (its box
# changes), and right of its caption it shows the form beneath it.
xdotool mousemove --sync $((client_x + clear_at[0])) $((client_y + clear_at[1])) click 1
wait_until traced "event $clear_name.Click" || fail "the click on $clear_name's caption raised no Click"
expect_screen clear
box="16x${clear_h}+${clear_x}+${clear_y}"
[[ $(differing_in "$out/live-click.png" "$out/live-clear.png" "$box") != 0 ]] ||
  fail "the click left $clear_name's box ($box) as it was"
empty="$((clear_w / 4 - 1))x$((clear_h - 2))+$((clear_x + clear_w * 3 / 4))+$((clear_y + 1))"
beneath=$(differing_in "$out/live-clear.png" "$out/without-clear.png" "$empty")
[[ $beneath == 0 ]] ||
  fail "$beneath pixels of $clear_name's empty part ($empty) differ from the form without it"
echo "live test: $clear_name checked; its empty part shows the form beneath it exactly"

xdotool windowfocus --sync "$window"
xdotool mousemove --sync $((client_x + text_at[0])) $((client_y + text_at[1])) click 1
wait_until traced "event $text_name.Click" || fail "the click into the text box raised no Click"
xdotool type --delay 50 abC
xdotool key BackSpace
wait_until traced "event $text_name.KeyUp 8 0" || fail "the typing did not arrive"
expect_screen typed

# The transparent slider: the real mouse drags its thumb, each step awaited
# in the trace (X and Y in twips of the slider).
twips() { echo "$((($1 - slider_x) * 15)) $((($2 - slider_y) * 15))"; }
xdotool mousemove --sync $((client_x + drag[0])) $((client_y + drag_y))
wait_until traced "event $slider_name.MouseMove 0 0 $(twips "${drag[0]}" "$drag_y")" ||
  fail "the pointer did not reach $slider_name"
xdotool mousedown 1
wait_until traced "event $slider_name.MouseDown 1 0 $(twips "${drag[0]}" "$drag_y")" ||
  fail "the press on $slider_name did not arrive"
for x in "${drag[@]:1}"; do
  xdotool mousemove --sync $((client_x + x)) $((client_y + drag_y))
  wait_until traced "event $slider_name.MouseMove 1 0 $(twips "$x" "$drag_y")" ||
    fail "the drag over $slider_name did not arrive at $x"
done
xdotool mouseup 1
wait_until traced "event $slider_name.MouseUp 1 0 $(twips "${drag[-1]}" "$drag_y")" ||
  fail "the release on $slider_name did not arrive"
expect_screen drag
grep -q "^event $slider_name\.Scroll " "$out/live-trace.txt" || fail "the drag raised no Scroll"
slider_box="${slider_w}x${slider_h}+${slider_x}+${slider_y}"
[[ $(differing_in "$out/live-typed.png" "$out/live-drag.png" "$slider_box") != 0 ]] ||
  fail "the drag left $slider_name ($slider_box) as it was"
# Above and below the groove (rows 3 to 6 and 12 to 15, inside the focus
# cue), from the cue to a few pixels short of the thumb's new place.
strip_w=$((drag[-1] - slider_x - 8))
for row in 3 12; do
  strip="${strip_w}x4+$((slider_x + 3))+$((slider_y + row))"
  beneath=$(differing_in "$out/live-drag.png" "$out/without-slider.png" "$strip")
  [[ $beneath == 0 ]] ||
    fail "$beneath pixels of $slider_name beside its track ($strip) differ from the form without it"
done
echo "live test: $slider_name dragged; beside its track it shows the form beneath it exactly"
xdotool key Right
wait_until traced "event $slider_name.KeyUp 39 0" || fail "the Right arrow did not reach $slider_name"
expect_screen key
grep -q "^event $slider_name\.Changed " "$out/live-trace.txt" ||
  fail "the Right arrow raised no Changed"

# Each character typed once, in order, then the backspace; the keys as
# xdotool pressed them (Shift on its own before the C).
args_of() {
  grep "^event $text_name\.$1 " "$out/live-trace.txt" | cut -d' ' -f3- | paste -sd, -
}
[[ $(args_of KeyPress) == "97,98,67,8" ]] ||
  fail "the text box got the characters '$(args_of KeyPress)', not '97,98,67,8'"
[[ $(args_of KeyDown) == "65 0,66 0,16 1,67 1,8 0" ]] ||
  fail "the text box got the key downs '$(args_of KeyDown)'"
# Apart from the key downs and ups (the headless typing presses no Shift of
# its own), the live trace is the headless one, then the close.
without_keys() { grep -vE '^event [^ ]*\.Key(Down|Up) ' "$1" || true; }
without_keys "$out/play-trace.txt" >"$out/play-events.txt"
without_keys "$out/live-trace.txt" | head -n "$(wc -l <"$out/play-events.txt")" >"$out/live-events.txt"
diff -u "$out/play-events.txt" "$out/live-events.txt" >"$out/trace.diff" ||
  fail "the live trace differs from the headless one: $(cat "$out/trace.diff")"

# --- closing ---------------------------------------------------------------------
kill -TERM "$run_pid"
status=0
wait "$run_pid" || status=$?
run_pid=""
[[ $status == 0 ]] || fail "vitrelle run exited with $status on SIGTERM ($(cat "$out/run.log"))"
traced "event $form_name.Unload 0" || fail "closing did not unload the form"
echo "live test: passed; screenshots in $out"
