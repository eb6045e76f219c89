# Hostile pages (run_hostile_session.py): frames and a page of another origin
# that try to get the key or settle the application's calls, calls that the
# native side cannot read, and floods of ignored messages with standard
# error a file, closed, or a full pipe that nobody reads. Each session is a
# fixture; each check of it a test of its own.
function(velmo_hostile_session page stream)
  set(name "${page}_stderr_${stream}")
  string(REPLACE "-" "_" name "${name}")
  add_test(NAME e2e_${name}
    COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/run_hostile_session.py"
            --velmo "${loopback_velmo}" --close-window $<TARGET_FILE:e2e_close_window>
            --port ${VELMO_E2E_PORT} --out "${CMAKE_CURRENT_BINARY_DIR}/${name}"
            --page ${page} --stderr ${stream})
  set_tests_properties(e2e_${name} PROPERTIES FIXTURES_SETUP e2e_${name} TIMEOUT 180 RESOURCE_LOCK e2e_port)
  foreach(check IN LISTS ARGN)
    add_test(NAME e2e_${name}_${check}
      COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/check_hostile.py"
              "${CMAKE_CURRENT_BINARY_DIR}/${name}/results.json" ${check})
    set_tests_properties(e2e_${name}_${check} PROPERTIES FIXTURES_REQUIRED e2e_${name} TIMEOUT 30)
  endforeach()
endfunction()

velmo_hostile_session(isolation file
  other_origin_has_no_key frames_have_no_key frames_cannot_settle invoke_too_large invoke_too_deep
  invoke_lone_surrogate invoke_number_out_of_range close_exit_status)
velmo_hostile_session(flood file flood_answered diagnostics_bounded close_exit_status)
velmo_hostile_session(flood closed flood_answered standard_error_closed close_exit_status)
velmo_hostile_session(flood full-pipe flood_answered standard_error_pipe close_exit_status)
