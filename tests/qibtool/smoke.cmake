# Runs the built qibtool through a real process: stdin, stdout, exit codes.
execute_process(COMMAND ${QIBTOOL} decode header
                INPUT_FILE ${CMAKE_CURRENT_LIST_DIR}/smoke_input.txt
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "件名 と\n")
  message(FATAL_ERROR "decode header: rc=${rc} out='${out}'")
endif()
execute_process(COMMAND ${QIBTOOL} decode bogus RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "^usage: qibtool decode")
  message(FATAL_ERROR "bad mode: rc=${rc} err='${err}'")
endif()
# print runs qibtool-print beside qibtool.
if(HAVE_PRINT)
  execute_process(COMMAND ${QIBTOOL} print RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: qibtool print")
    message(FATAL_ERROR "print without files: rc=${rc} err='${err}'")
  endif()
endif()
