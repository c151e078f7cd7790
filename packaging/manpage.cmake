# Writes the manual page of korvelin-cli (roff) from the program's own help:
# its description, its options and every command with its options, each with
# the default the program shows. Only the sections the help cannot say (exit
# status, files, an example) are fixed text here.
#   cmake -DCLI=<built korvelin-cli> -DOUT=<korvelin-cli.1> -DVERSION=<x.y.z> -P manpage.cmake

cmake_policy(VERSION 3.22)

foreach(required CLI OUT VERSION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "manpage.cmake needs -D${required}=...")
  endif()
endforeach()

# The help of `korvelin-cli <args> --help`, as a list of lines. The program
# prints its own path in the usage line; the page names it by its name.
function(help_lines out)
  execute_process(COMMAND ${CLI} ${ARGN} --help
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${rc}): ${err}")
  endif()
  string(REPLACE "${CLI}" "korvelin-cli" text "${text}")
  # Brackets and semicolons are list syntax in CMake: park them while the
  # text is cut into lines.
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "[" "@OPEN@" text "${text}")
  string(REPLACE "]" "@CLOSE@" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Help text to roff text: restored brackets, escaped backslashes and minus
# signs. A help line that starts a roff line gets a "\&" before it, so that
# roff never reads it as a request.
function(roff out text)
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@OPEN@" "[" text "${text}")
  string(REPLACE "@CLOSE@" "]" text "${text}")
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The entries of a help text ("  --name TYPE=default   description", the
# description perhaps on following, deeper-indented lines) as tagged
# paragraphs. Section headers and the usage line are left out.
function(entries out)
  set(page "")
  foreach(line IN LISTS ARGN)
    # The tag is words apart by single spaces; two or more end it.
    if(line MATCHES "^  ([^ ]+( [^ ]+)*)(  +([^ ].*))?$")
      set(option_text "${CMAKE_MATCH_1}")
      set(description "${CMAKE_MATCH_4}")
      # "--class TEXT=lowpass": the name in bold, the kind of value in
      # italics, and the default said in words after the description.
      set(default "")
      if(option_text MATCHES "^([^ ]+) ([A-Z]+)=(.+)$")
        roff(name "${CMAKE_MATCH_1}")
        roff(kind "${CMAKE_MATCH_2}")
        roff(default "${CMAKE_MATCH_3}")
        set(tag "\\fB${name}\\fR \\fI${kind}\\fR")
      elseif(option_text MATCHES "^([^ ]+) ([A-Z]+)$")
        roff(name "${CMAKE_MATCH_1}")
        roff(kind "${CMAKE_MATCH_2}")
        set(tag "\\fB${name}\\fR \\fI${kind}\\fR")
      else()
        roff(name "${option_text}")
        set(tag "\\fB${name}\\fR")
      endif()
      string(APPEND page ".TP\n${tag}\n")
      if(NOT description STREQUAL "")
        roff(description "${description}")
        string(APPEND page "\\&${description}\n")
      endif()
      if(NOT default STREQUAL "")
        string(APPEND page "(default: ${default})\n")
      endif()
    elseif(line MATCHES "^    +([^ ].*)$")
      roff(continued "${CMAKE_MATCH_1}")
      string(APPEND page "\\&${continued}\n")
    endif()
  endforeach()
  set(${out} "${page}" PARENT_SCOPE)
endfunction()

# The part of a help text under one header ("Options:", "Subcommands:").
function(section out header)
  set(inside FALSE)
  set(kept "")
  foreach(line IN LISTS ARGN)
    if(line MATCHES "^[A-Za-z][A-Za-z ]*:$")
      string(COMPARE EQUAL "${line}" "${header}" inside)
    elseif(inside)
      list(APPEND kept "${line}")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

help_lines(main)
list(GET main 0 summary)
string(REGEX REPLACE "^[^:]*: *" "" summary "${summary}")
roff(summary "${summary}")
section(main_options "Options:" ${main})
entries(options ${main_options})
section(subcommands "Subcommands:" ${main})

set(commands "")
foreach(line IN LISTS subcommands)
  if(NOT line MATCHES "^  ([a-z][a-z-]*)")
    continue()
  endif()
  set(command "${CMAKE_MATCH_1}")
  help_lines(help ${command})
  list(GET help 0 what)
  roff(what "${what}")
  roff(name "${command}")
  section(command_options "Options:" ${help})
  entries(command_entries ${command_options})
  string(APPEND commands ".SS ${name}\n.B korvelin\\-cli ${name}\n[\\fIoptions\\fR]\n.PP\n"
         "\\&${what}\n${command_entries}")
endforeach()

# SOURCE_DATE_EPOCH, when set, keeps the page the same from build to build.
string(TIMESTAMP date "%Y-%m-%d" UTC)
file(WRITE "${OUT}" ".TH KORVELIN\\-CLI 1 \"${date}\" \"Korvelin ${VERSION}\" \"User Commands\"
.SH NAME
korvelin\\-cli \\- ${summary}
.SH SYNOPSIS
.B korvelin\\-cli
\\fIcommand\\fR [\\fIoptions\\fR]
.br
.B korvelin\\-cli
\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR
.SH DESCRIPTION
.B korvelin\\-cli
runs the design engine of the Korvelin window from the command line.
Every field takes its text exactly as typed, with SI prefixes such as
\\fB4n7\\fR, \\fB10k\\fR or \\fB1.5Meg\\fR or in scientific notation
(\\fB1E3\\fR, \\fB2e\\-9\\fR; an E between digits is always the exponent),
and defaults to the window's default.
The answer is printed on standard output; \\fBdesign\\fR then lists every file it
wrote, one path a line. A design can be saved with \\fB\\-\\-save\\fR \\fIFILE\\fR and read
again with \\fB\\-\\-load\\fR \\fIFILE\\fR (a \\fB.korvelin\\fR file); options given
with \\fB\\-\\-load\\fR override the file's fields.
.SH OPTIONS
${options}.SH COMMANDS
${commands}.SH EXIT STATUS
.TP
.B 0
the answer is given and every asked file is written (warnings go to
standard error)
.TP
.B 1
the request is refused, or a file cannot be written or read (the answer says
which)
.TP
.B 2
a usage error (the same rule for every command)
.SH FILES
.TP
.I korvelin\\-cli.log
The log, named after the executable itself. A program that runs from its
own folder with its data beside it logs there; an installed program logs in
.I $XDG_STATE_HOME/korvelin/
(by default
.IR ~/.local/state/korvelin/ ).
A link at the log's place is replaced, never written through.
.SH EXAMPLES
A fourth-order Butterworth Sallen-Key lowpass at 1 kHz, drawn for KiCad and
listed as text in /tmp:
.PP
.nf
korvelin\\-cli design \\-\\-type butterworth \\-\\-order 4 \\-\\-fc 1k \\-\\-kicad \\-\\-text \\-\\-out /tmp
.fi
")
