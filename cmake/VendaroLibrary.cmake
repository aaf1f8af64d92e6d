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

# vd_program_module(<name> <library> <sources>...): a module of the program,
# a shared library it loads when first needed (foundation/ModuleLoader.h),
# made of the static library and the sources with the module's entry, which
# is all the module exports.
function(vd_program_module name library)
  add_library(${name} MODULE ${ARGN})
  target_link_libraries(${name} PRIVATE ${library})
  # A symbol the module would need from the program cannot be found when it
  # is loaded: such a mistake fails the link instead.
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  foreach(target ${library} ${name})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
  endforeach()
endfunction()
