# Installs the build's `zav` component into a scratch prefix and runs the installed `zav` there: it must
# start (libzav.so found through its run path) and load the installed default
# dictionary from <prefix>/share/verbolune.
# Usage: cmake -DBUILD=<build dir> -DPREFIX=<scratch prefix> -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component zav
  OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/zav share/verbolune/francais.qor include/verbolune/zav_api.h include/verbolune/zav_host.h)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# Run from elsewhere, so nothing of the build tree is found by chance.
execute_process(COMMAND ${PREFIX}/bin/zav dico info WORKING_DIRECTORY ${PREFIX}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "${PREFIX}/share/verbolune/francais.qor")
  message(FATAL_ERROR "installed zav did not load its dictionary (${rc}):\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
