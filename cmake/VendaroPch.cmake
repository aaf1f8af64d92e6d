# Precompiled headers. Nearly all of a typical file's compile time goes into
# parsing the same Qt (and test framework) headers; parsed once per target
# instead of once per file, sources compile about 40 % faster on two cores,
# which is what keeps a CI run on a two-core machine short.
#
# vd_use_pch(<target> CORE|WIDGETS|TESTMAIN|TEST): gives the target the
# matching header. The test binaries (TEST) share the one built for the test
# main (TESTMAIN).
#
# A compiler cache shared by several checkouts of the tree finds nothing with
# precompiled headers (each checkout's header differs by its paths); such
# checkouts configure with -DVENDARO_PCH=OFF.
option(VENDARO_PCH "Precompile the common headers" ON)
set(VD_PCH_DIR ${CMAKE_SOURCE_DIR}/cmake/pch)

function(vd_use_pch target kind)
  if(NOT VENDARO_PCH)
    return()
  endif()
  # In a unity build a library of a batch or two parses the headers once per
  # batch anyway; a header of its own would cost one parse more and a file of
  # over 100 MB written and read back. Only a target with many batches, or
  # with files compiled on their own, gains from one there.
  if(VENDARO_UNITY AND (kind STREQUAL "CORE" OR kind STREQUAL "WIDGETS"))
    get_target_property(_sources ${target} SOURCES)
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH _sources _count)
    if(_count LESS_EQUAL 48)
      return()
    endif()
  endif()
  if(kind STREQUAL "CORE")
    target_precompile_headers(${target} PRIVATE ${VD_PCH_DIR}/CorePch.h)
  elseif(kind STREQUAL "WIDGETS")
    target_precompile_headers(${target} PRIVATE ${VD_PCH_DIR}/WidgetsPch.h)
  elseif(kind STREQUAL "TESTMAIN")
    target_precompile_headers(${target} PRIVATE ${VD_PCH_DIR}/TestPch.h)
  elseif(kind STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM vd_testmain)
  else()
    message(FATAL_ERROR "vd_use_pch: unknown kind ${kind}")
  endif()
endfunction()
