# add_layer(<name> FILES <pattern>... [USES <layer>...])
#
# One layer of the library: a static library of the sources that match the patterns.
function(add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FILES;USES")
  file(GLOB sources CONFIGURE_DEPENDS ${arg_FILES})
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${arg_USES})
  if(SANITIZE)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# add_loadable_library(<name> LAYERS <layer>... EXPORTS <function>... [SOURCES <file>...])
#
# A library for a host to load. It holds its layers whole, since nothing refers to a factory or a switch record by
# name, and it exports the listed functions and nothing else. With a C++ runtime of its own and no exported
# `operator new`, it shares no allocator with the process that loads it.
function(add_loadable_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LAYERS;EXPORTS;SOURCES")
  list(TRANSFORM arg_LAYERS REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE objects)
  # What only a loadable library is built with; no layer picks up this folder.
  file(GLOB loadable_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/shared/loadable/*.cpp")
  add_library(${name} MODULE ${arg_SOURCES} ${objects} ${loadable_sources})
  set_target_properties(${name} PROPERTIES PREFIX "" LINKER_LANGUAGE CXX)
  target_link_libraries(${name} PRIVATE ${arg_LAYERS})

  if(WIN32)
    set(export_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.def")
    list(JOIN arg_EXPORTS "\n" exports)
    file(CONFIGURE OUTPUT "${export_file}" CONTENT "EXPORTS\n${exports}\n")
    target_sources(${name} PRIVATE "${export_file}")
  else()
    set(export_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
    file(CONFIGURE OUTPUT "${export_file}" CONTENT "{ global: ${arg_EXPORTS}; local: *; };\n")
    set_target_properties(${name} PROPERTIES LINK_DEPENDS "${export_file}")
    target_link_options(${name} PRIVATE -static-libstdc++ "LINKER:--version-script=${export_file}")
    if(NOT SANITIZE) # the sanitizers' runtime comes with the program
      target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
  endif()
endfunction()
