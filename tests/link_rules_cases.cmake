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
# `after`; `late` is the CMakeLists.txt of a folder added at the end.
function(configure_project name before after late out_result out_output)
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
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

# The configuration stopped, its output holding `message`.
function(expect_stop name result output message)
  if(result EQUAL 0)
    misjudged("${name}: configured, though it must stop with: ${message}")
  else()
    string(FIND "${output}" "${message}" at)
    if(at EQUAL -1)
      misjudged("${name}: stopped without saying: ${message}\n${output}")
    endif()
  endif()
endfunction()

# `expected` is the path the message names, empty when the configuration must go through.
function(configure_case name before after late expected)
  configure_project(${name} "${before}" "${after}" "${late}" result output)
  if(expected)
    expect_stop(${name} "${result}" "${output}" "store must not link hqshell: ${expected}")
  elseif(NOT result EQUAL 0)
    misjudged("${name}: stopped, though store does not reach hqshell:\n${output}")
  endif()
endfunction()

# The configuration must stop on a link the rules cannot read, naming the path `expected` to it.
function(refused_case name before after late expected)
  configure_project(${name} "${before}" "${after}" "${late}" result output)
  expect_stop(${name} "${result}" "${output}" "store reaches a link the rules cannot read: ${expected};")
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
# A link written as a generator expression: one that passes a name through is read as that name; a
# condition or a name the expression makes is refused in the project's own targets, naming where it is.
configure_case(passed_through   ""                                              "target_link_libraries(documents INTERFACE $<BUILD_INTERFACE:hqshell>)"
               "" "store -> documents -> hqshell")
configure_case(passed_through_allowed ""                                        "target_link_libraries(store INTERFACE $<BUILD_INTERFACE:documents> $<INSTALL_INTERFACE:hqshell>)"
               "" "")
refused_case(condition          "target_link_libraries(store INTERFACE $<$<BOOL:1>:hqshell>)" ""
             "" "store -> $<$<BOOL:1>:hqshell>")
refused_case(condition_in_a_folder ""                                           ""
             "target_link_libraries(documents INTERFACE $<$<CONFIG:Release>:hqshell>)"
             "store -> documents -> $<$<CONFIG:Release>:hqshell>")
refused_case(name_made          ""                                              "target_link_libraries(store INTERFACE $<LINK_ONLY:$<$<BOOL:1>:hq>shell>)"
             "" "store -> $<LINK_ONLY:$<$<BOOL:1>:hq>shell>")
# An installed package's condition is not refused: every target it names counts as linked.
configure_case(imported_condition "add_library(package INTERFACE IMPORTED)\nset_property(TARGET package PROPERTY INTERFACE_LINK_LIBRARIES \"$<$<BOOL:1>:hqshell>\")\ntarget_link_libraries(documents INTERFACE package)" ""
               "" "store -> documents -> package -> hqshell")
configure_case(imported_condition_allowed "add_library(package INTERFACE IMPORTED)\nset_property(TARGET package PROPERTY INTERFACE_LINK_LIBRARIES \"$<$<BOOL:1>:documents>\")\ntarget_link_libraries(store INTERFACE package)" ""
               "" "")
file(REMOVE_RECURSE "${WORK_DIR}")

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  message(FATAL_ERROR "the link rules misjudged:${failures}")
endif()
