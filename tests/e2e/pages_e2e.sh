# Page steps of the end-to-end test, sourced by run_e2e.sh with its helpers in scope.
# Positions are relative to the tab control: a group box's position plus the control's, plus
# half the control's size.

# Home page: generateArclistButton with the initial form, then copyArclistButton (group arclistGroup at 6,138).
click_on_tabs $((6 + 98 + 55)) $((138 + 338 + 12))
click_on_tabs $((6 + 226 + 55)) $((138 + 338 + 12))
expect_clipboard "arclist block" "$(file_hex "$expected_dir/arclist-initial.txt")"
dismiss_message

# Page " 幻灯片" (the fourth tab), generateFlashButton with the initial values, then copySlideshowButton.
click_on_tabs 248 13
click_on_tabs $((24 + 64)) $((150 + 13))
click_on_tabs $((224 + 56)) $((468 + 16))
expect_clipboard "slideshow script" "$(file_hex "$expected_dir/slideshow-initial.txt")"
dismiss_message
