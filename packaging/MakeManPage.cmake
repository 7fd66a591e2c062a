# Writes the manual page vellumark.1 from the program's own help texts, so that the two never
# differ: run as
#   cmake -DPROGRAM=<vellumark> -DVERSION=<version> -DDATE=<yyyy-mm-dd> -DOUTPUT=<file> -P MakeManPage.cmake
# Each help is set as it is laid out for an 80-column terminal (no filling), in a section of its own.

# The output of the program for the arguments, or a fatal error.
function(help_of out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=COLUMNS LC_ALL=C.UTF-8 ${PROGRAM} ${ARGN}
    OUTPUT_VARIABLE text RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} exited with ${code}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The text as roff reads it literally: backslashes, minus signs, and the dot or quote that would
# begin a request at the start of a line.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A help text as a block set line for line.
function(literal_block out text)
  roff_text(text "${text}")
  set(${out} ".nf\n${text}.fi\n" PARENT_SCOPE)
endfunction()

# The first word of every row of the list that follows `heading` up to the next empty line.
function(listed_words out text heading)
  string(FIND "${text}" "\n${heading}" start)
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "\n\n" end)
  string(SUBSTRING "${text}" 0 ${end} text)
  string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" rows "${text}")
  set(words)
  foreach(row IN LISTS rows)
    string(STRIP "${row}" word)
    list(APPEND words ${word})
  endforeach()
  list(REMOVE_DUPLICATES words)
  set(${out} ${words} PARENT_SCOPE)
endfunction()

help_of(main --help)
listed_words(commands "${main}" "Commands")

# The help holds Chinese: the first line tells man (and groff -k) to read the page as UTF-8.
set(page "'\\\" -*- coding: utf-8 -*-\n.TH VELLUMARK 1 \"${DATE}\" \"Vellumark ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nvellumark \\- DedeCMS template tags: compose them, check templates\n")
string(APPEND page ".SH SYNOPSIS\n")
foreach(command IN LISTS commands)
  string(APPEND page ".B vellumark ${command}\n.RI [ arguments ]\n.br\n")
endforeach()
string(APPEND page ".B vellumark\n.RI [ options ]\n")
literal_block(block "${main}")
string(APPEND page ".SH DESCRIPTION\n${block}")
string(APPEND page ".SH COMMANDS\n")
foreach(command IN LISTS commands)
  help_of(help ${command} --help)
  literal_block(block "${help}")
  string(APPEND page ".SS ${command}\n${block}")
endforeach()

help_of(tag tag --help)
listed_words(kinds "${tag}" "Kinds:")
string(APPEND page ".SH TAG KINDS\n")
foreach(kind IN LISTS kinds)
  help_of(help tag ${kind} --help)
  literal_block(block "${help}")
  string(APPEND page ".SS ${kind}\n${block}")
endforeach()

string(APPEND page ".SH ENVIRONMENT\n.TP\n.B NO_COLOR\nWhen set and not empty, no colours on a terminal unless \\fB\\-\\-color=always\\fR asks for them.\n")
string(APPEND page ".TP\n.B COLUMNS\nThe width help is wrapped to on a terminal.\n")
string(APPEND page ".SH EXIT STATUS\n0 done; 1 refused, not found, or (check) an error found; 2 a mistake in the arguments, or (check) a file that cannot be read.\n")
file(WRITE "${OUTPUT}" "${page}")
