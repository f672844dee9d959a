# SPDX-License-Identifier: MIT
# Writes the manual page of lindqar with help2man: the tool's --help and --version, and a
# COMMANDS section with every command's own --help, then the environment and exit status.
# cmake -DTOOL=lindqar -DHELP2MAN=help2man -DINCLUDE=lindqar.h2m -DOUTPUT=lindqar.1 -P man_page.cmake
set(commands env find fetch checksum sort resolve native match version-compare whoami tail time)
set(text "[COMMANDS]\n")
foreach(command IN LISTS commands)
  execute_process(COMMAND ${TOOL} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${TOOL} ${command} --help failed")
  endif()
  # roff: a backslash is written \e, and a line that starts with a dot or quote is escaped.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
  string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
endforeach()
string(APPEND text "[ENVIRONMENT]
.TP
WDIR
The working directories, separated by semicolons.
.TP
ZAV_HOME
The installation root; its folder standard holds vx_wq.cns and vekt.ini.
.TP
ZAV_VERSION
The running release; it names the product flow and the per-user data folder.
.TP
LOCALAPPDATA, APPDATA, XDG_DATA_HOME, HOME
Where the per-user data folder lies.
[EXIT STATUS]
0 success; 1 a negative answer (not found, no match, copy refused, a file that cannot be
read, a failed check or comparison); 2 trouble (a usage error, output that cannot be
written, input of sort that cannot be read).
")
file(WRITE ${INCLUDE} "${text}")
execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
                        "--name=see what the lindqar70 library sees" --include=${INCLUDE} --output=${OUTPUT} ${TOOL}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed on ${TOOL}")
endif()
