# Compiles the help pages into one .chm file, outside the source tree.
# chmcmd writes its output beside the project file, so the sources are staged first.
# Arguments: CHMCMD, ICONV, SOURCE_DIR, STAGE_DIR, OUTPUT, and three lists of file names:
# PAGES (HTML pages and the style sheet) and COPIES (both copied as they are), GBK_FILES (converted).

file(REMOVE_RECURSE ${STAGE_DIR})
file(MAKE_DIRECTORY ${STAGE_DIR})

foreach(copy IN LISTS PAGES COPIES)
    file(COPY ${SOURCE_DIR}/${copy} DESTINATION ${STAGE_DIR})
endforeach()

foreach(file IN LISTS GBK_FILES)
    execute_process(
        COMMAND ${ICONV} -f UTF-8 -t GBK -o ${STAGE_DIR}/${file} ${SOURCE_DIR}/${file}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cannot convert ${file} to GBK")
    endif()
endforeach()

execute_process(
    COMMAND ${CHMCMD} --verbosity 0 help.hhp
    WORKING_DIRECTORY ${STAGE_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

# chmcmd only warns about a broken link and still writes the file.
if(NOT result EQUAL 0 OR output MATCHES "Warning|Error|exception")
    message(FATAL_ERROR "chmcmd failed to compile help.chm:\n${output}")
endif()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(COPY_FILE ${STAGE_DIR}/help.chm ${OUTPUT})
