# Binary assets (a typeface, say) built into a library as constant byte arrays, so the
# program needs no file beside it at run time.
#
# corvane_embed_binary(<target> <symbol> <file>)
# Adds a generated source to <target> that defines
#   extern const unsigned char <symbol>[];  extern const size_t <symbol>Size;
# from the bytes of <file>; the source is made again whenever the file changes.

set(CORVANE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedBinaryScript.cmake)

function(corvane_embed_binary target symbol file)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol} -P ${CORVANE_EMBED_SCRIPT}
        DEPENDS ${file} ${CORVANE_EMBED_SCRIPT}
        COMMENT "Embedding ${file}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
