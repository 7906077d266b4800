# No error is passed over without a trace. Every catch block of the programs' code (its body read to the
# brace that closes it, comments and quoted texts aside) does one of these, or the check fails naming it:
#   - throws: rethrows, or throws an error of its own that its caller handles (`throw`);
#   - writes the program's log: core::SkipFailedStep, core::SkipIfFails, os::appendToLog, or a warning of a
#     logging category (qCWarning, qCCritical), which the program's log takes;
#   - shows a message: core::ShowUnknownError, core::ShowEscapedError, core::tell, core::ask, prompts::prompts();
#   - hands the caught error on: its name given to a call, stored or returned (`writeFailed(e)`,
#     `failure = e`, `return e.message()`); naming it only in a condition or in `(void)e` does not count;
#   - answers the database engine with an error (sqlite3_result_error...), which fails the statement.
# A step that may fail by design goes through core::SkipIfFails or core::SkipFailedStep, which log it.
# Run as: cmake -DSOURCE_DIR=<source folder> -DFOLDERS=<folder>,<folder>... -P no_silent_catch.cmake
cmake_minimum_required(VERSION 3.16)
string(REPLACE "," ";" FOLDERS "${FOLDERS}")
set(sources "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  list(APPEND sources ${found})
endforeach()
if(NOT sources)
  message(FATAL_ERROR "no sources found in: ${FOLDERS}")
endif()

set(word_end "([^A-Za-z0-9_]|$)")
set(word_start "(^|[^A-Za-z0-9_])")
set(space "[ \t\r\n]*")
set(trace_calls "SkipFailedStep|SkipIfFails|appendToLog|qCWarning|qCCritical|ShowUnknownError|ShowEscapedError|tell|ask|sqlite3_result_error[A-Za-z0-9_]*")

set(blocks_seen 0)
set(silent "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  # Comments, quoted texts and character literals hold no code: each becomes a mark, so that a brace or a
  # call written in them counts for nothing (one pass, so that "//" in a text is not a comment).
  string(REGEX REPLACE
         "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'"
         "<text>" code "${text}")
  set(rest "${code}")
  set(offset 0)
  while(TRUE)
    string(FIND "${rest}" "catch" at)
    if(at EQUAL -1)
      break()
    endif()
    # Only the word itself, followed by its declaration.
    set(before "")
    if(at GREATER 0)
      math(EXPR previous "${at} - 1")
      string(SUBSTRING "${rest}" ${previous} 1 before)
    endif()
    math(EXPR after "${at} + 5")
    string(SUBSTRING "${rest}" ${after} -1 tail)
    math(EXPR offset "${offset} + ${after}")
    set(rest "${tail}")
    if(before MATCHES "[A-Za-z0-9_]" OR NOT tail MATCHES "^${space}\\(([^()]*)\\)${space}{")
      continue()
    endif()
    set(declaration "${CMAKE_MATCH_1}")
    string(LENGTH "${CMAKE_MATCH_0}" head)
    string(SUBSTRING "${tail}" ${head} -1 body_rest)
    # The body up to the brace that closes it.
    set(depth 1)
    set(body "")
    while(depth GREATER 0)
      if(NOT body_rest MATCHES "^([^{}]*)([{}])")
        set(body "${body}${body_rest}")
        break()
      endif()
      string(LENGTH "${CMAKE_MATCH_0}" taken)
      if(CMAKE_MATCH_2 STREQUAL "{")
        math(EXPR depth "${depth} + 1")
      else()
        math(EXPR depth "${depth} - 1")
      endif()
      if(depth GREATER 0)
        set(body "${body}${CMAKE_MATCH_0}")
      else()
        set(body "${body}${CMAKE_MATCH_1}")
      endif()
      string(SUBSTRING "${body_rest}" ${taken} -1 body_rest)
    endwhile()
    math(EXPR blocks_seen "${blocks_seen} + 1")

    set(traced FALSE)
    if(body MATCHES "${word_start}throw${word_end}"
       OR body MATCHES "${word_start}(${trace_calls})${space}[(<]"
       OR body MATCHES "${word_start}prompts${space}\\(${space}\\)")
      set(traced TRUE)
    else()
      # The caught error's name: the last word of a declaration that has a type before it.
      string(REGEX REPLACE "^[ \t\r\n]*const[ \t\r\n]+" "" declared "${declaration}")
      if(declared MATCHES "[&* \t\r\n]([A-Za-z_][A-Za-z0-9_]*)${space}$")
        set(name "${CMAKE_MATCH_1}")
        # A condition is not a hand-over: "if (e.code() == ...)" reads as "if e.code() == ...".
        string(REGEX REPLACE "${word_start}(if|while|switch)${space}\\(" "\\1\\2 " handed "${body}")
        if(handed MATCHES "([(,=]${space}|${word_start}return[ \t\r\n]+)${name}${word_end}")
          set(traced TRUE)
        endif()
      endif()
    endif()
    if(NOT traced)
      # Where it is: the line of the catch in its file.
      math(EXPR start "${offset} - 5")
      string(SUBSTRING "${code}" 0 ${start} lines_before)
      string(REGEX MATCHALL "\n" newlines "${lines_before}")
      list(LENGTH newlines line)
      math(EXPR line "${line} + 1")
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      string(REGEX REPLACE "[ \t\r\n]+" " " shown "catch (${declaration}) {${body}}")
      string(APPEND silent "\n${name}:${line}: ${shown}")
    endif()
  endwhile()
endforeach()
if(blocks_seen EQUAL 0)
  message(FATAL_ERROR "no catch block found in the programs' code")
endif()
if(silent)
  message(FATAL_ERROR "catch blocks that pass an error over without a trace (log it, show it or rethrow it):"
                      "${silent}")
endif()
