# Copies the engine's sources into a tree of the same shape with their text in CP1252,
# so that a compiler without -fexec-charset=CP1252 (clang) builds the engine's texts as
# the engine's own build does. Characters CP1252 lacks (only in comments) become '?'.
# Usage: cmake -DSRC=<engine dir> -DDST=<tree> -DLIST=<file of relative paths> -P cp1252_tree.cmake
file(STRINGS ${LIST} files)
foreach(f IN LISTS files)
  get_filename_component(dir ${DST}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND iconv -f UTF-8 -t CP1252//TRANSLIT ${SRC}/${f}
    OUTPUT_FILE ${DST}/${f}.part RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "conversion of ${f} to CP1252 failed")
  endif()
  # Unchanged files keep their date, so only what changed is compiled again.
  file(COPY_FILE ${DST}/${f}.part ${DST}/${f} ONLY_IF_DIFFERENT)
  file(REMOVE ${DST}/${f}.part)
endforeach()
