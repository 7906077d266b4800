# The silent-catch check over planted catch blocks: each body that passes its error over fails the check,
# naming its file and line; each body that logs, shows, rethrows or hands the error on passes it.
# Run as: cmake -DCHECK=<no_silent_catch.cmake> -DWORK_DIR=<scratch folder> -P no_silent_catch_cases.cmake
cmake_minimum_required(VERSION 3.16)

function(run_check folder out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -DFOLDERS=${folder} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

# Plants `body` as the block of `catch (const db::DbError& e)` on line 12 of a file, after a block that
# logs (the check reads every block of a file, not the first only), and runs the check over it.
function(plant body out_folder out_result out_output)
  string(MD5 folder "${body}")
  file(WRITE "${WORK_DIR}/${folder}/planted.cpp"
       "void before() {\n    try {\n        step();\n    } catch (const db::DbError& e) {\n"
       "        core::SkipFailedStep(\"before\", e);\n    }\n}\n\n"
       "void planted() {\n    try {\n        step();\n    } catch (const db::DbError& e) ${body}\n}\n")
  run_check(${folder} result output)
  set(${out_folder} "${folder}" PARENT_SCOPE)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set_property(GLOBAL PROPERTY failures "")
function(misjudged text)
  set_property(GLOBAL APPEND_STRING PROPERTY failures "\n${text}")
endfunction()

# A block that passes its error over fails the check, which names its file and line.
function(silent body)
  plant("${body}" folder result output)
  if(result EQUAL 0)
    misjudged("passed, though silent: ${body}")
  elseif(NOT output MATCHES "${folder}/planted.cpp:12:")
    misjudged("failed without naming ${folder}/planted.cpp:12: ${body}\n${output}")
  endif()
endfunction()

# A block that leaves a trace passes it.
function(traced body)
  plant("${body}" folder result output)
  if(NOT result EQUAL 0)
    misjudged("failed, though traced: ${body}\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")

silent([[{ return; }]])
silent([[{}]])
silent([[{ /* c */ }]])
silent([[{ // nothing to do
}]])
silent([[{ x = 0; }]])
silent([[{ return false; }]])
silent([[{ return std::nullopt; // a look-up that fails counts as no row
}]])
silent([[{ (void)e; return; }]])
silent([[{ if (e.code() == 19) return; }]])
silent([[{ if (ok) { count = 0; } }]])
silent([[{ state = State::Missing; }]])
# Words of a trace in a text or a comment are no trace.
silent([[{ const char* s = "throw; tell(x); core::SkipFailedStep(s, e);"; (void)s; }]])
silent([[{ /* core::SkipFailedStep("step", e); */ return; }]])
silent([[{ const char c = '{'; return; }]])
# Names that only begin like a trace.
silent([[{ rethrown = false; told = true; }]])
silent([[{ tellerCount = 0; errorsToLog = 0; }]])

traced([[{ throw; }]])
traced([[{ if (e.code() != 1) throw; return; }]])
traced([[{ throw company::ChangeFailed{Text}; }]])
traced([[{ core::SkipFailedStep("step", e); return false; }]])
traced([[{ os::appendToLog(core::ProgramLogPath(), e.message()); }]])
traced([[{ qCWarning(databaseLog) << "rollback failed"; }]])
traced([[{ core::ShowUnknownError(e.code()); return; }]])
traced([[{ core::tell(Text, prompts::Icon::Error); }]])
traced([[{ prompts::prompts().message(e.message(), prompts::Icon::Error, title); return; }]])
traced([[{ writeFailed(e); return; }]])
traced([[{ failure = e; }]])
traced([[{ return e.message(); }]])
traced([[{ if (fail(e.code())) return false; }]])
traced([[{ if (ok) { core::ShowUnknownError(e.code()); } return; }]])
traced([[{ sqlite3_result_error(c, "bad", -1); }]])

# A block that names no error.
set(folder "unnamed")
file(WRITE "${WORK_DIR}/${folder}/planted.cpp"
     "void planted() {\n    try {\n        step();\n    } catch (...) {\n        return;\n    }\n}\n")
run_check(${folder} result output)
if(result EQUAL 0 OR NOT output MATCHES "unnamed/planted.cpp:4:")
  misjudged("catch (...) { return; } was not named:\n${output}")
endif()

# A folder with no catch block at all is a mistake in the folders given, not a clean folder.
file(WRITE "${WORK_DIR}/empty/none.cpp" "void none() {}\n")
run_check(empty result output)
if(result EQUAL 0)
  misjudged("a folder without catch blocks passed")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
get_property(failures GLOBAL PROPERTY failures)
if(failures)
  message(FATAL_ERROR "the silent-catch check misjudged planted blocks:${failures}")
endif()
