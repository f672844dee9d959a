# SPDX-License-Identifier: MIT
# Writes the manual page of lindqar with help2man: NAME, SYNOPSIS and OPTIONS from the
# tool's --help, and from the include file written here COPYRIGHT from --version, every
# command's own --help turned into filled text (usage, summary, an indented entry per
# option, the details), then the exit status, environment, examples and related tools.
# Filled text is wrapped by man at the reader's width; nothing is set as it stands.
# cmake -DTOOL=lindqar -DHELP2MAN=help2man -DINCLUDE=lindqar.h2m -DOUTPUT=lindqar.1 -P man_page.cmake
cmake_minimum_required(VERSION 3.25)
set(commands env find fetch checksum sort resolve native match version-compare whoami tail time)

# roff: a backslash is written \e and a minus \-; a line that starts with a dot or quote
# is escaped. The semicolons of the text are kept from CMake's lists as a placeholder.
function(roff_text result text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The commands follow the tool's own summary in DESCRIPTION.
set(text "/^See what the lindqar70 library sees/\n")
foreach(command IN LISTS commands)
  execute_process(COMMAND ${TOOL} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${TOOL} ${command} --help failed")
  endif()
  string(REPLACE ";" "@SEMICOLON@" help "${help}")
  string(REPLACE "\n" ";" lines "${help}")
  set(part PART_SUMMARY)
  set(body "")
  foreach(line IN LISTS lines)
    if(part STREQUAL "PART_SUMMARY")
      roff_text(summary "${line}")
      set(part PART_USAGE)
    elseif(line MATCHES "^Usage: (.*)$")
      roff_text(usage "${CMAKE_MATCH_1}")
      string(APPEND body ".SS \"${usage}\"\n${summary}\n")
    elseif(line MATCHES "^(Positionals|Options):$")
      set(part PART_OPTIONS)
    elseif(part STREQUAL "PART_OPTIONS" AND line MATCHES "^  ([^ ].*[^ ]|[^ ])  +([^ ].*)$")
      # "  -o,--output FILE     Write the result to FILE": the name, then what it does.
      roff_text(name "${CMAKE_MATCH_1}")
      roff_text(what "${CMAKE_MATCH_2}")
      string(REPLACE "," ", " name "${name}")
      string(APPEND body ".TP\n.B ${name}\n${what}\n")
    elseif(part STREQUAL "PART_OPTIONS" AND line MATCHES "^  ([^ ].*)$")
      # A name too long for its column: what it does follows on the next line.
      roff_text(name "${CMAKE_MATCH_1}")
      string(REPLACE "," ", " name "${name}")
      string(APPEND body ".TP\n.B ${name}\n")
    elseif(part STREQUAL "PART_OPTIONS" AND line MATCHES "^ +([^ ].*)$")
      roff_text(what "${CMAKE_MATCH_1}")
      string(APPEND body "${what}\n")
    elseif(line STREQUAL "")
      if(part STREQUAL "PART_OPTIONS" OR part STREQUAL "PART_DETAILS")
        set(part PART_DETAILS)
      endif()
    elseif(part STREQUAL "PART_DETAILS")
      roff_text(details "${line}")
      string(APPEND body ".PP\n${details}\n")
    endif()
  endforeach()
  string(APPEND text "${body}")
endforeach()

string(APPEND text [=[
[EXIT STATUS]
.TP
.B 0
Success.
.TP
.B 1
A negative answer: not found, no match, a copy refused, a file that cannot be read, a
checksum that does not match, a comparison that does not hold, an installation check
that fails.
.TP
.B 2
Trouble: a usage error, output that cannot be written, input of sort that cannot be read
or held, memory that runs out (\(dqlindqar: out of memory\(dq).
[ENVIRONMENT]
.TP
.B WDIR
The working directories, separated by semicolons.
.TP
.B ZAV_HOME
The installation root; its folder standard holds vx_wq.cns and vekt.ini.
.TP
.B ZAV_VERSION
The running release; it names the product flow and the per-user data folder.
.TP
.B TMPDIR
Where sort puts the sorted runs of a large byte-order sort, unless \-T names a folder.
.TP
.B LOCALAPPDATA, APPDATA, XDG_DATA_HOME, HOME
Where the per-user data folder lies.
[EXAMPLES]
What the library sees with this environment, and whether the installation is complete:
.PP
.RS
.nf
WDIR='work/alice;work/project' ZAV_HOME=/opt/zav lindqar env
lindqar env \-\-check
.fi
.RE
.PP
Checksums of settings files, kept and checked later (the total line is a comment):
.PP
.RS
.nf
lindqar checksum \-\-total *.cns > sums.txt
lindqar checksum \-\-check \-\-quiet sums.txt
.fi
.RE
.PP
Names in natural order, and a large file in byte order within 1 GiB of memory:
.PP
.RS
.nf
ls | lindqar sort \-\-natural
lindqar sort \-S 1G \-T /var/tmp \-o sorted.txt big.txt
.fi
.RE
.PP
Where a shared data file is found along the working directories:
.PP
.RS
.nf
lindqar find \-\-all user.cns
.fi
.RE
[SEE ALSO]
.BR sort (1),
.BR sha256sum (1),
.BR cksum (1)
]=])
# The footer names the tool's version alone (the first line of --version also names the
# library's); the lines after it are the copyright and licence.
execute_process(COMMAND ${TOOL} --version OUTPUT_VARIABLE version RESULT_VARIABLE failed)
if(failed OR NOT version MATCHES "^lindqar ([^ \n]+)[^\n]*\n(.*)$")
  message(FATAL_ERROR "${TOOL} --version failed")
endif()
set(tool_version ${CMAKE_MATCH_1})
roff_text(copyright "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n.br\n" copyright "${copyright}")
string(APPEND text "[COPYRIGHT]\n${copyright}\n")
string(REPLACE "@SEMICOLON@" ";" text "${text}")
file(WRITE ${INCLUDE} "${text}")
execute_process(COMMAND ${HELP2MAN} --no-info "--version-string=${tool_version}" --no-discard-stderr --section=1
                        "--name=see what the lindqar70 library sees" --include=${INCLUDE} --output=${OUTPUT} ${TOOL}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed on ${TOOL}")
endif()
