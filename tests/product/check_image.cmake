# Checks what the file LIBRARY exports and, of a DLL, what it imports.
cmake_minimum_required(VERSION 3.25)

set(entry_points
  initializeService negotiate driveIdle shutdownService
  GSwitch_SORegistrationCallback HALYX_GetSharedLibraryLoggingVersion HALYX_SharedLibraryRegistrationCallbackV2)
set(system_dlls advapi32 kernel32 msvcrt ole32 psapi shell32 user32 ws2_32)

# Sets `result` to the first group of every match.
function(find_all result pattern text)
  string(REGEX MATCHALL "${pattern}" matches "${text}")
  list(TRANSFORM matches REPLACE "${pattern}" "\\1")
  set(${result} ${matches} PARENT_SCOPE)
endfunction()

if(LIBRARY MATCHES "\\.dll$")
  execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "Name Pointer\\] Table\n(\t[^\n]*\n)*" names "${headers}")
  find_all(exports " ([^ \n]+)\n" "${names}")
  list(POP_FRONT exports) # the table's heading

  string(TOLOWER "${headers}" headers)
  find_all(imports "dll name: ([^\n]+)\\.dll" "${headers}")
  if(NOT kernel32 IN_LIST imports)
    message(FATAL_ERROR "Cannot read the imports.")
  endif()
  list(REMOVE_ITEM imports ${system_dlls})
  if(imports)
    message(FATAL_ERROR "The library needs DLLs that are not Windows' own: ${imports}")
  endif()
else()
  execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  find_all(exports " ([^ \n]+)\n" "${symbols}")
endif()

list(SORT exports)
list(SORT entry_points)
if(NOT exports STREQUAL entry_points)
  message(FATAL_ERROR "The library exports\n  ${exports}\nin place of\n  ${entry_points}")
endif()
