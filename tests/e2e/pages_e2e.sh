# Page steps of the end-to-end test, sourced by run_e2e.sh with its helpers in scope.

# Home page: the arclist block with the initial form (Ctrl+Return), copied (Ctrl+Shift+C).
keys ctrl+1 ctrl+Return ctrl+shift+c
expect_clipboard "arclist block" "$(file_hex "$expected_dir/arclist-initial.txt")"
dismiss_message

# Page " 幻灯片" (the fourth tab): the Flash slideshow with the initial values, copied.
keys ctrl+4 ctrl+Return ctrl+shift+c
expect_clipboard "slideshow script" "$(file_hex "$expected_dir/slideshow-initial.txt")"
dismiss_message
