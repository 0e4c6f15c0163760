# cmake/ProgramResources.cmake -- sentinox_resources(TARGET DESCRIPTION TEXT [EXECUTION_LEVEL LEVEL]):
# the version resource every file of the installation carries (the product's version, a
# description) and, with EXECUTION_LEVEL, a program's application manifest: the rights it asks
# UAC for (requireAdministrator, asInvoker) and the Windows versions it was made for.
#
# The manifest declares no DPI awareness: Windows then scales the windows as bitmaps, and their
# pixel layout stays as drawn. It names no common-controls version either, so controls keep
# their classic look.
function(sentinox_resources target)
  cmake_parse_arguments(R "" "DESCRIPTION;EXECUTION_LEVEL" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(SX_FILE_NAME "${name}.exe")
    set(SX_FILE_TYPE VFT_APP)
  else()
    set(SX_FILE_NAME "${name}.dll")
    set(SX_FILE_TYPE VFT_DLL)
  endif()
  set(SX_DESCRIPTION "${R_DESCRIPTION}")
  set(SX_VERSION_TEXT "${PROJECT_VERSION}")
  set(SX_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(SX_MANIFEST "")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  if(R_EXECUTION_LEVEL)
    set(SX_EXECUTION_LEVEL ${R_EXECUTION_LEVEL})
    set(SX_ASSEMBLY_NAME "Sentinox.${name}")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(SX_ARCHITECTURE amd64)
    else()
      set(SX_ARCHITECTURE x86)
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Program.manifest.in ${dir}/${name}.manifest @ONLY)
    # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 = RT_MANIFEST.
    set(SX_MANIFEST "1 24 \"${name}.manifest\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${dir}/${name}_version.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${name}_version.rc)
  if(R_EXECUTION_LEVEL)
    set_source_files_properties(${dir}/${name}_version.rc PROPERTIES OBJECT_DEPENDS ${dir}/${name}.manifest)
  endif()
endfunction()
