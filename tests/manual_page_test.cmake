# Renders one manual page with every groff warning on: any warning, or a page that does not
# render, fails. Run by CTest with GROFF and PAGE set.
execute_process(COMMAND "${GROFF}" -man -ww -z "${PAGE}"
                RESULT_VARIABLE status ERROR_VARIABLE warnings OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} ended with ${status}:\n${warnings}")
endif()
