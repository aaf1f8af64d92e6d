# Every folder under Platform/ is one static library named vd_<folder>.
# Its sources are all .cpp/.h files of the folder (recursively), so adding a
# class never needs an edit here; the folder's CMakeLists.txt only names
# what it links against.
function(vd_platform_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(vd_${name} STATIC ${_src})
  # Platform/ is the include root of every layer: includes name their folder
  # ("ui/UiCoordinates.h").
  target_include_directories(vd_${name} PUBLIC ${CMAKE_SOURCE_DIR}/Platform)
  target_link_libraries(vd_${name} PUBLIC ${ARG_LIBS})
  if("Qt6::Widgets" IN_LIST ARG_LIBS)
    vd_use_pch(vd_${name} WIDGETS)
  else()
    vd_use_pch(vd_${name} CORE)
  endif()
endfunction()
