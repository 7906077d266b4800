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
# The error named only to be cast away, or kept in a variable that goes nowhere.
silent([[{ Q_UNUSED(e); return; }]])
silent([[{ static_cast<void>(e); }]])
silent([[{ std::ignore = e; }]])
silent([[{ std::string unused = e.what(); }]])
silent([[{ std::ostringstream s; s << e.what(); }]])
silent([[{ const QString m = e.message(); if (m.isEmpty()) return; }]])
# Another object's tell or ask is no message.
silent([[{ file.tell(); return; }]])
silent([[{ dialog->ask(); return; }]])
silent([[{ other::tell(Text); }]])
# A lambda made and never called.
silent([[{ auto later = [] { throw; }; return; }]])
silent([[{ [&] { core::tell(Text); }; return; }]])
# A decision by the error whose outcomes are the same.
silent([[{ if (e.code() == 19) return false; return false; }]])
# A raw text holding a quote and a brace: the throw after the block is not in it.
silent([[{ const char* s = R"(" {)"; (void)s; return; }
    throw Later{};]])
silent([[{ const char* s = R"end(a )" }{ )end"; (void)s; return; }
    throw Later{};]])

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
traced([[{ tell(Text); }]])
# Handed on in a value made of it, stored as the exception being handled, or streamed.
traced([[{ return Failure{e.code()}; }]])
traced([[{ return {e}; }]])
traced([[{ failure_ = std::current_exception(); }]])
traced([[{ std::rethrow_exception(std::current_exception()); }]])
traced([[{ reason << e.message(); }]])
traced([[{ const QString m = e.message(); failure_ = m; }]])
traced([[{ const bool shown = report(e); (void)shown; }]])
traced([[{ (void)writeFailed(e); }]])
# A lambda called, or given to a call.
traced([[{ auto later = [&] { throw; }; later(); }]])
traced([[{ QTimer::singleShot(0, [] { core::tell(Text); }); }]])
# Decides by it.
traced([[{ if (e.code() == 19) return Outcome::Duplicate; return Outcome::Failed; }]])

# A block that names no error.
set(folder "unnamed")
file(WRITE "${WORK_DIR}/${folder}/planted.cpp"
     "void planted() {\n    try {\n        step();\n    } catch (...) {\n        return;\n    }\n}\n")
run_check(${folder} result output)
if(result EQUAL 0 OR NOT output MATCHES "unnamed/planted.cpp:4:")
  misjudged("catch (...) { return; } was not named:\n${output}")
endif()

# A text over several lines before a silent block: the block's line is counted with the text's lines.
set(folder "lines")
file(WRITE "${WORK_DIR}/${folder}/planted.cpp"
     "const char* a = R\"(one\ntwo)\";\n/* three\nfour */\nvoid planted() {\n    try {\n        step();\n"
     "    } catch (const db::DbError& e) {\n        return;\n    }\n}\n")
run_check(${folder} result output)
if(result EQUAL 0 OR NOT output MATCHES "lines/planted.cpp:8:")
  misjudged("the block after texts of several lines was not named at line 8:\n${output}")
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
