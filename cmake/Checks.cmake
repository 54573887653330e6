# What CI checks beyond the suite of CMakeLists.txt: the fuzz seeds replayed by the gcc build, the
# tools' own tests, and the stricter warnings of PELTO_WERROR. Included once every target exists,
# so the warnings reach each of them (and the targets defined here).

# The layout previewer (tools/layouts/preview.sh) is built with the engine it previews.
add_executable(layout_preview ${CMAKE_SOURCE_DIR}/tools/layouts/preview.cpp)
target_link_libraries(layout_preview PRIVATE pelto_engine)

if(PELTO_TESTS)
  # Every seed of tests/fuzz/seeds/<target> through its target, with no libFuzzer: a plain main
  # (tests/fuzz/replay) in place of clang's. Linked as `make fuzz` links the libFuzzer builds.
  file(GLOB fuzz_replay_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
  foreach(src ${fuzz_replay_srcs})
    get_filename_component(f ${src} NAME_WE)
    add_executable(fuzz_replay_${f} ${src} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay/FuzzReplay.cpp)
    if(f STREQUAL "server_request")
      target_link_libraries(fuzz_replay_${f} PRIVATE pelto_server_core)
    else()
      target_link_libraries(fuzz_replay_${f} PRIVATE pelto_game)
    endif()
    target_compile_definitions(fuzz_replay_${f} PRIVATE PELTO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME fuzz-replay.${f} COMMAND fuzz_replay_${f} ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${f})
    set_tests_properties(fuzz-replay.${f} PROPERTIES TIMEOUT 300
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  endforeach()

  # The layout previewer, run on the scripts kept beside it.
  add_test(NAME tools.layout-preview COMMAND bash ${CMAKE_SOURCE_DIR}/tools/layouts/test_preview.sh
    $<TARGET_FILE:layout_preview>)
  set_tests_properties(tools.layout-preview PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "^ok: "
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")

  # Each tools/**/test_*.py is a unittest program of its own.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB_RECURSE tool_py_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/test_*.py)
  foreach(py ${tool_py_tests})
    get_filename_component(name ${py} NAME_WE)
    add_test(NAME tools.${name} COMMAND ${Python3_EXECUTABLE} ${py})
    set_tests_properties(tools.${name} PROPERTIES TIMEOUT 300)
  endforeach()
endif()

# PELTO_WERROR: our own targets only; system headers (-isystem, imported targets) stay out of it.
function(pelto_strict_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${t} PRIVATE -Werror -Wshadow -Wformat=2 $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    pelto_strict_warnings(${sub})
  endforeach()
endfunction()

if(PELTO_WERROR)
  pelto_strict_warnings(${CMAKE_SOURCE_DIR})
endif()
