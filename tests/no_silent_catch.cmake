# No error is passed over without a trace. Every catch block of the programs' code (its body read to the
# brace that closes it, comments and quoted texts aside, raw texts included) does one of these with the
# error it caught, or the check fails naming it:
#   - throws: rethrows (`throw`, std::rethrow_exception), or throws an error of its own that its caller
#     handles;
#   - writes the program's log: core::SkipFailedStep, core::SkipIfFails, os::appendToLog, or a warning of a
#     logging category (qCWarning, qCCritical), which the program's log takes;
#   - shows a message: core::ShowUnknownError, core::ShowEscapedError, core::tell, core::ask,
#     prompts::prompts(); these by their own names only (written plainly or in their namespace: another
#     object's `tell` is no message);
#   - hands the caught error on (its name, or std::current_exception()): given to a call or a braced value,
#     stored, streamed or returned (`writeFailed(e)`, `return Failure{e.code()}`, `failure = e`,
#     `reason << e.message()`, `return e.message()`). A local variable made from it counts only where that
#     variable is handed on in turn; naming it in `(void)e`, `static_cast<void>(e)`, `Q_UNUSED(e)` or
#     `std::ignore = e` does not count;
#   - decides by it: names it in a condition and returns different values (`if (e.code() == 19) return
#     Duplicate; return Failed;`); a condition alone, whose outcome is the same, does not count;
#   - answers the database engine with an error (sqlite3_result_error...), which fails the statement.
# A lambda's body counts where the lambda is called, given to a call or returned, not where it is only made.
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
# A name used as itself: not a member (`x.e`, `x->e`) nor one of another scope (`a::e`).
set(own_start "(^|[^A-Za-z0-9_.:>]|[^:]:|[^-]>)")

# The text with each comment, quoted text (raw ones included) and character literal made a mark `<text>`
# that keeps its line breaks, so that a brace or a call written in them counts for nothing and lines
# count right. One pass from the start: "//" in a text is not a comment, a quote in a comment no text.
function(code_of text out)
  set(code "")
  set(rest "${text}")
  while(rest MATCHES "^(([^/\"']|/[^/*\"'])*)(//|/\\*|\"|'|/)")
    set(before "${CMAKE_MATCH_1}")
    set(token "${CMAKE_MATCH_3}")
    string(LENGTH "${CMAKE_MATCH_0}" taken)
    string(SUBSTRING "${rest}" ${taken} -1 rest)
    string(APPEND code "${before}")
    set(skipped "")
    if(token STREQUAL "/")
      string(APPEND code "/")
      continue()
    elseif(token STREQUAL "//")
      string(FIND "${rest}" "\n" end)
    elseif(token STREQUAL "/*")
      string(FIND "${rest}" "*/" end)
      if(NOT end EQUAL -1)
        math(EXPR end "${end} + 2")
      endif()
    elseif(token STREQUAL "\"" AND before MATCHES "(^|[^A-Za-z0-9_])(u8|u|U|L)?R$"
           AND rest MATCHES "^([^()\\\\ \t\r\n]*)\\(")
      # A raw text: R"delimiter( ... )delimiter", quotes and braces inside it included.
      string(FIND "${rest}" ")${CMAKE_MATCH_1}\"" end)
      if(NOT end EQUAL -1)
        string(LENGTH ")${CMAKE_MATCH_1}\"" closing)
        math(EXPR end "${end} + ${closing}")
      endif()
    elseif(token STREQUAL "\"" AND rest MATCHES "^([^\"\\\\\n]|\\\\.)*\"")
      string(LENGTH "${CMAKE_MATCH_0}" end)
    elseif(token STREQUAL "'" AND rest MATCHES "^([^'\\\\\n]|\\\\.)*'")
      string(LENGTH "${CMAKE_MATCH_0}" end)
    else()
      set(end 0)
    endif()
    if(end EQUAL -1)
      string(LENGTH "${rest}" end)
    endif()
    string(SUBSTRING "${rest}" 0 ${end} skipped)
    string(SUBSTRING "${rest}" ${end} -1 rest)
    string(REGEX REPLACE "[^\n]" "" newlines "${skipped}")
    string(APPEND code "<text>${newlines}")
  endwhile()
  set(${out} "${code}${rest}" PARENT_SCOPE)
endfunction()

# `text` begins right after an opening brace: what lies inside it, and what follows the brace closing it.
function(up_to_closing_brace text out_inside out_after)
  set(depth 1)
  set(inside "")
  set(rest "${text}")
  while(depth GREATER 0)
    if(NOT rest MATCHES "^([^{}]*)([{}])")
      string(APPEND inside "${rest}")
      set(rest "")
      break()
    endif()
    string(LENGTH "${CMAKE_MATCH_0}" taken)
    if(CMAKE_MATCH_2 STREQUAL "{")
      math(EXPR depth "${depth} + 1")
    else()
      math(EXPR depth "${depth} - 1")
    endif()
    if(depth GREATER 0)
      string(APPEND inside "${CMAKE_MATCH_0}")
    else()
      string(APPEND inside "${CMAKE_MATCH_1}")
    endif()
    string(SUBSTRING "${rest}" ${taken} -1 rest)
  endwhile()
  set(${out_inside} "${inside}" PARENT_SCOPE)
  set(${out_after} "${rest}" PARENT_SCOPE)
endfunction()

# A lambda's body counts where the lambda runs: called at once, given to a call, returned, or kept in a
# local that is called or handed on later. One made and dropped counts for nothing. The bodies that count
# are put after the block's own code; the last lambda first, so that none holds another still unread.
set(lambda_head "\\[[^][;{}]*\\]${space}(\\([^(){};]*\\)${space})?((mutable|noexcept|constexpr)${space})*(->[^{;]*)?{")
function(lambdas_resolved body out)
  set(runs "")
  while(body MATCHES "^(.*)(${lambda_head})(.*)$")
    set(before "${CMAKE_MATCH_1}")
    up_to_closing_brace("${CMAKE_MATCH_7}" inside after)
    set(runs_here FALSE)
    if(after MATCHES "^${space}\\(" OR before MATCHES "([(,]|${word_start}return)${space}$")
      set(runs_here TRUE)
    elseif(before MATCHES "${word_start}([A-Za-z_][A-Za-z0-9_]*)${space}=${space}$")
      set(kept "${CMAKE_MATCH_2}")
      if(after MATCHES "${own_start}${kept}${word_end}")
        set(runs_here TRUE)
      endif()
    endif()
    set(body "${before}<lambda>${after}")
    if(runs_here)
      string(APPEND runs "\n{${inside}}")
    endif()
  endwhile()
  set(${out} "${body}${runs}" PARENT_SCOPE)
endfunction()

# Whether `text` holds one of `names` right after what the pattern `before` matches.
function(names_after text names before out)
  set(found FALSE)
  foreach(name IN LISTS names)
    if(text MATCHES "${before}${name}${word_end}")
      set(found TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Where a name is handed on: given to a call or a braced value (`f(e)`, `F{e}`, `f(a, e)`), stored
# (`x = e`), streamed (`x << e`), returned, or chosen by a condition (`c ? e : x`, `a + e`).
set(handed_on "(([({,?+]|<<|[^=!<>:]=|[^:]:)${space}[&*]?|${word_start}(return|co_return|co_yield)[ \t\r\n]+)")
# Given to a call within a variable's value.
set(given_to_a_call "([A-Za-z0-9_>]${space}\\(|,)${space}[&*]?")

set(trace_calls "SkipFailedStep|SkipIfFails|ShowUnknownError|ShowEscapedError|tell|ask")
# What the block does with its error: TRUE when it leaves a trace.
function(judge body declaration out)
  lambdas_resolved("${body}" body)
  # Throws, logs or shows, by the functions' own names.
  if(body MATCHES "${word_start}(throw|rethrow_exception|rethrow_if_nested)${word_end}"
     OR body MATCHES "${own_start}((::)?core${space}::${space})?(${trace_calls})${space}\\("
     OR body MATCHES "${own_start}((::)?os${space}::${space})?appendToLog${space}\\("
     OR body MATCHES "${own_start}((::)?prompts${space}::${space})?prompts${space}\\(${space}\\)"
     OR body MATCHES "${own_start}(qCWarning|qCCritical|sqlite3_result_error[A-Za-z0-9_]*)${space}\\(")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()

  # The names the error goes by: the last word of a declaration that has a type before it, and the
  # exception being handled.
  set(names "caught_exception_")
  string(REGEX REPLACE "^[ \t\r\n]*const[ \t\r\n]+" "" declared "${declaration}")
  if(declared MATCHES "[&* \t\r\n]([A-Za-z_][A-Za-z0-9_]*)${space}$")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
  string(REGEX REPLACE "(std${space}::${space})?current_exception${space}\\(${space}\\)" "caught_exception_"
                       body "${body}")
  # A value cast away is dropped: what remains is the bare expression.
  string(REGEX REPLACE "\\(${space}void${space}\\)|static_cast${space}<${space}void${space}>${space}\\(|Q_UNUSED${space}\\(|std${space}::${space}ignore${space}=[^=]"
                       " " body "${body}")
  # A condition's own parenthesis hands nothing on: "if (e.code() == 19)" reads as "if e.code() == 19)".
  string(REGEX MATCHALL "${word_start}(if|while|switch)${space}\\([^;{}]*" conditions "${body}")
  string(REGEX REPLACE "${word_start}(if|while|switch)${space}\\(" "\\1\\2 " body "${body}")

  # Local variables: each statement that declares one, or sets or streams into one, is taken out of the
  # code; the variable goes by the error's name where its value comes from it, and is handed on only where
  # the variable is. A call in its value that is given the error hands it on itself.
  set(keyword "return|throw|else|if|while|switch|for|emit|Q_EMIT|delete|new|goto|case|co_return|co_yield|co_await|do|using|typedef|sizeof|default|not")
  string(REGEX REPLACE "${word_start}(const|static|constexpr|volatile|thread_local)[ \t\r\n]+" "\\1" body "${body}")
  set(declaration_statement "(^|[;{}])(${space}([A-Za-z_][A-Za-z0-9_:]*)(${space}<[^;{}()]*>)?(${space}[&*]+${space}|[ \t\r\n]+)([A-Za-z_][A-Za-z0-9_]*)${space}(=[^=]|[{(;])([^;]*);)")
  set(rest "${body}")
  set(code "")
  set(locals "")
  set(count 0)
  while(rest MATCHES "${declaration_statement}")
    set(statement "${CMAKE_MATCH_2}")
    set(type "${CMAKE_MATCH_3}")
    set(local "${CMAKE_MATCH_6}")
    set(value "${CMAKE_MATCH_7}${CMAKE_MATCH_8}")
    string(FIND "${rest}" "${CMAKE_MATCH_0}" at)
    string(LENGTH "${CMAKE_MATCH_1}" delimiter)
    math(EXPR at "${at} + ${delimiter}")
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(APPEND code "${before}")
    string(LENGTH "${statement}" length)
    if(type MATCHES "^(${keyword})$")
      # Not a declaration: kept, and read on from its end.
      math(EXPR length "${length} - 1")
      string(SUBSTRING "${statement}" 0 ${length} kept)
      string(APPEND code "${kept}")
    else()
      list(APPEND locals "${local}")
      set(value_${count} "${value}")
      set(local_${count} "${local}")
      math(EXPR count "${count} + 1")
      math(EXPR length "${length} - 1")
    endif()
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endwhile()
  set(body "${code}${rest}")
  foreach(local IN LISTS locals)
    set(update "(^|[;{}])(${space}${local}${space}(=[^=]|<<|\\+=)([^;]*;))")
    while(body MATCHES "${update}")
      set(value_${count} "${CMAKE_MATCH_4}")
      set(local_${count} "${local}")
      math(EXPR count "${count} + 1")
      string(REPLACE "${CMAKE_MATCH_2}" ";" body "${body}")
    endwhile()
  endforeach()
  # The variables whose value comes from the error, to the last one.
  set(grown TRUE)
  while(grown)
    set(grown FALSE)
    set(index 0)
    while(index LESS count)
      if(NOT local_${index} IN_LIST names)
        names_after("${value_${index}}" "${names}" "${own_start}" from_error)
        if(from_error)
          list(APPEND names "${local_${index}}")
          set(grown TRUE)
        endif()
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
  endwhile()
  set(index 0)
  while(index LESS count)
    string(REGEX REPLACE "^${space}[=({]" "" value "${value_${index}}")
    names_after("${value}" "${names}" "${given_to_a_call}" handed)
    if(handed)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endwhile()

  names_after("${body}" "${names}" "${handed_on}" handed)
  if(handed)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  # Decides by it: a condition names it, and the block returns different values.
  names_after("${conditions}" "${names}" "${own_start}" decides)
  if(decides)
    string(REGEX MATCHALL "${word_start}return[ \t\r\n]+[^;]*" returns "${body}")
    set(values "")
    foreach(r IN LISTS returns)
      string(REGEX REPLACE "^.*return[ \t\r\n]+" "" r "${r}")
      string(REGEX REPLACE "[ \t\r\n]+" " " r "${r}")
      list(APPEND values "${r}")
    endforeach()
    list(REMOVE_DUPLICATES values)
    list(LENGTH values different)
    if(different GREATER 1)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

set(blocks_seen 0)
set(silent "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  code_of("${text}" code)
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
    up_to_closing_brace("${body_rest}" body ignored)
    math(EXPR blocks_seen "${blocks_seen} + 1")
    judge("${body}" "${declaration}" traced)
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
