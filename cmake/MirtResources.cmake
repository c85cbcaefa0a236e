# mirt_resources(<target> <script.rc> [INCLUDE dirs...]): compiles a
# resource script with the resource compiler into a .res image and embeds
# it in <target> (a program or shared library), which then finds its
# resources through FindResource and friends with its own module handle.
find_program(MIRT_WINDRES NAMES llvm-windres-14 llvm-windres x86_64-w64-mingw32-windres windres)

# The resource scripts `rc` includes ("#include \"x.rc\"", found beside it,
# from the source tree's top or in `dirs`), and theirs, into `out`: a
# changed included script compiles the image again.
function(mirt_included_scripts rc dirs out)
  set(found)
  set(todo ${rc})
  while(todo)
    list(POP_FRONT todo script)
    file(STRINGS ${script} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\\.rc\"")
    get_filename_component(here ${script} DIRECTORY)
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" name "${line}")
      foreach(d ${here} ${PROJECT_SOURCE_DIR} ${dirs})
        if(EXISTS ${d}/${name})
          get_filename_component(path ${d}/${name} ABSOLUTE)
          if(NOT path IN_LIST found)
            list(APPEND found ${path})
            list(APPEND todo ${path})
          endif()
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(mirt_resources target rc)
  cmake_parse_arguments(A "" "" "INCLUDE" ${ARGN})
  if(NOT MIRT_WINDRES)
    message(FATAL_ERROR "no resource compiler (llvm-windres) found; run scripts/setup.sh")
  endif()
  get_filename_component(rc_abs ${rc} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  get_filename_component(rc_name ${rc_abs} NAME_WE)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}.res)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}_res.cpp)
  set(incs -I ${rc_dir} -I ${PROJECT_SOURCE_DIR})
  foreach(d ${A_INCLUDE})
    list(APPEND incs -I ${d})
  endforeach()
  # Art files named in the script are dependencies too.
  file(GLOB art CONFIGURE_DEPENDS ${rc_dir}/*.bmp ${rc_dir}/*.ico ${rc_dir}/*.cur ${rc_dir}/res/*)
  mirt_included_scripts(${rc_abs} "${A_INCLUDE}" scripts)
  # The includes are found when CMake runs: an edited script runs it again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rc_abs} ${scripts})
  add_custom_command(OUTPUT ${res}
    COMMAND ${MIRT_WINDRES} -c 1252 ${incs} -O res -i ${rc_abs} -o ${res}
    DEPENDS ${rc_abs} ${art} ${scripts}
    WORKING_DIRECTORY ${rc_dir}
    COMMENT "Compiling resources ${rc_name}.rc")
  add_custom_command(OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -DIN=${res} -DOUT=${cpp} -P ${PROJECT_SOURCE_DIR}/cmake/res_to_cpp.cmake
    DEPENDS ${res} ${PROJECT_SOURCE_DIR}/cmake/res_to_cpp.cmake)
  # The image alone: one compile, never merged into a unity batch.
  set_source_files_properties(${cpp} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${cpp})
  target_link_libraries(${target} PRIVATE mirtplatform_ui)
endfunction()
