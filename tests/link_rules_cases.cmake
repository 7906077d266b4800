# The link rules over small projects: a forbidden link stops the configuration, naming the path, wherever
# it is added: before the rule, below it, in a folder added after it, or through a target defined later.
# Run as: cmake -DRULES=<cmake/link_rules.cmake> -DWORK_DIR=<scratch folder> -P link_rules_cases.cmake
cmake_minimum_required(VERSION 3.25)

set_property(GLOBAL PROPERTY failures "")
function(misjudged text)
  set_property(GLOBAL APPEND_STRING PROPERTY failures "\n${text}")
endfunction()

# Configures a project whose libraries are those of the store program in small (store, documents and
# head office's hqshell), with the rule `numora_forbid_links(store FORBID hqshell)` between `before` and
# `after`; `late` is the CMakeLists.txt of a folder added at the end. `expected` is the path the message
# names, empty when the configuration must go through.
function(configure_case name before after late expected)
  set(dir "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(WRITE "${dir}/CMakeLists.txt"
       "cmake_minimum_required(VERSION 3.25)\nproject(LinkRules LANGUAGES NONE)\ninclude([==[${RULES}]==])\n"
       "add_library(hqshell INTERFACE)\nadd_library(documents INTERFACE)\nadd_library(store INTERFACE)\n"
       "target_link_libraries(store INTERFACE documents)\n${before}\n"
       "numora_forbid_links(store FORBID hqshell)\n${after}\n")
  if(late)
    file(WRITE "${dir}/late/CMakeLists.txt" "${late}\n")
    file(APPEND "${dir}/CMakeLists.txt" "add_subdirectory(late)\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${dir}" -B "${dir}/build"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected)
    string(REPLACE ">" "\\>" pattern "store must not link hqshell: ${expected}")
    if(result EQUAL 0)
      misjudged("${name}: configured, though store reaches hqshell")
    elseif(NOT output MATCHES "${pattern}")
      misjudged("${name}: did not name the path ${expected}:\n${output}")
    endif()
  elseif(NOT result EQUAL 0)
    misjudged("${name}: stopped, though store does not reach hqshell:\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
#              name             before                                          after
configure_case(clean            ""                                              ""
               "" "")
configure_case(link_before      "target_link_libraries(documents INTERFACE hqshell)" ""
               "" "store -> documents -> hqshell")
configure_case(link_below       ""                                              "target_link_libraries(store INTERFACE hqshell)"
               "" "store -> hqshell")
configure_case(link_in_a_folder ""                                              ""
               "target_link_libraries(documents INTERFACE hqshell)" "store -> documents -> hqshell")
configure_case(target_defined_later ""                                          ""
               "add_library(reports INTERFACE)\ntarget_link_libraries(reports INTERFACE hqshell)\ntarget_link_libraries(documents INTERFACE reports)"
               "store -> documents -> reports -> hqshell")
# A late link that stays inside the store's own libraries is no fault.
configure_case(allowed_late_link ""                                             "add_library(reports INTERFACE)\ntarget_link_libraries(store INTERFACE reports)"
               "" "")
file(REMOVE_RECURSE "${WORK_DIR}")

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  message(FATAL_ERROR "the link rules misjudged:${failures}")
endif()
