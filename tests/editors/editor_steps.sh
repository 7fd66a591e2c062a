# What the editor tests share (sourced): the template they open, what the buffer must hold after
# each step, and the comparison. The steps: the quick fix closes the last line's tag; "{dede:arc"
# completes to arclist, then " row='3'}" is typed; "<li>[field:ti" completes to title, then
# "/]</li>" and "{/dede:arclist}" are typed; on the empty line after it the paging snippet is
# accepted, with the line ends of the buffer (LF: no CR, no NUL), as the window copies it otherwise.

# Writes the template to FILE.
# The indented block of README.md that follows the line beginning with HEADING (an editor's
# setup, as a user copies it), its indent taken off; on stdout.
readme_block() { # README HEADING
  awk -v heading="$2" 'index($0, heading) == 1 { found = 1; next }
       found && /^    / { block = 1; print substr($0, 5); next }
       found && block && /^$/ { print; next }
       found && block { exit }' "$1"
}

write_template() {
  cat >"$1" <<'TEMPLATE'
<ul>
新闻😀：{dede:arclist row='5' orderby='pubdat'}<li>[field:title/]</li>{/dede:arclist}
</ul>
{dede:field.title}
TEMPLATE
}

# Writes DIR/<step>.expected for each step, the snippet's text taken from PROGRAM.
write_expected_buffers() {
  local dir=$1 program=$2
  printf '%s\n' '<ul>' "新闻😀：{dede:arclist row='5' orderby='pubdat'}<li>[field:title/]</li>{/dede:arclist}" '</ul>' \
    '{dede:field.title/}' >"$dir/fix.expected"
  { cat "$dir/fix.expected"; printf '%s\n' "{dede:arclist row='3'}"; } >"$dir/tag.expected"
  { cat "$dir/tag.expected"; printf '%s\n' '<li>[field:title/]</li>' '{/dede:arclist}'; } >"$dir/field.expected"
  { cat "$dir/field.expected"; "$program" snippet list/pager | tr -d '\r'; echo; } >"$dir/snippet.expected"
}

editor_steps=(fix tag field snippet)

# Compares DIR/<step>.txt with DIR/<step>.expected for each step, EDITOR naming who wrote them;
# prints a PASS or FAIL line each (a FAIL with both texts through cat -A) and returns 1 when any
# failed.
compare_buffers() {
  local dir=$1 editor=$2 step failed=0
  for step in "${editor_steps[@]}"; do
    if cmp -s "$dir/$step.txt" "$dir/$step.expected"; then
      echo "PASS: $editor, $step: the buffer holds what it should"
    else
      echo "FAIL: $editor, $step: the buffer holds (cat -A: ^M is CR, ^@ is NUL, \$ a line's end)"
      cat -A "$dir/$step.txt" 2>&1
      echo "--- instead of"
      cat -A "$dir/$step.expected"
      failed=1
    fi
  done
  return "$failed"
}
