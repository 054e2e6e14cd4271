# Compiles a file's bytes into the program: velloran_embed_file() adds a
# generated source to a target that defines
#   extern const std::span<const std::uint8_t> <Symbol>;
# or, with TEXT, extern const std::string_view <Symbol>;
# The generated source is rebuilt whenever the file changes.
#
# Run as a script (cmake -P) it writes that source:
#   -DINPUT=... -DOUTPUT=... -DSYMBOL=... -DKIND=TEXT|BYTES

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line keeps the generated file readable.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
  if(KIND STREQUAL "TEXT")
    set(includes "#include <string_view>")
    set(definition
        "extern const std::string_view ${SYMBOL};\nconst std::string_view ${SYMBOL}(reinterpret_cast<const char*>(Data), ${size});")
  else()
    set(includes "#include <cstdint>\n#include <span>")
    set(definition
        "extern const std::span<const std::uint8_t> ${SYMBOL};\nconst std::span<const std::uint8_t> ${SYMBOL}(Data, ${size});")
  endif()
  file(WRITE "${OUTPUT}.tmp"
       "// Generated from ${INPUT}; do not edit.\n${includes}\n\nnamespace {\nconst unsigned char Data[${size} + 1] = {\n  ${bytes}0x00};\n}\n\n${definition}\n")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(VELLORAN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(velloran_embed_file target input symbol)
  cmake_parse_arguments(PARSE_ARGV 3 arg "TEXT" "" "")
  set(kind BYTES)
  if(arg_TEXT)
    set(kind TEXT)
  endif()
  get_filename_component(input_path ${input} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input_path} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -DKIND=${kind} -P ${VELLORAN_EMBED_SCRIPT}
    DEPENDS ${input_path} ${VELLORAN_EMBED_SCRIPT}
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
