# One static library per folder of src/. A library sees the headers of its own folder and of
# the libraries it links, and nothing else: each folder is exposed through a directory of its
# own in the build tree, so an include of a folder that lies above fails to compile.
function(velkor_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;PRIVATE_LINKS")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
  # A program's entry point stays out of the library that tests link.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})

  set(exposed ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${exposed}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exposed}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${exposed})

  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  if(arg_PRIVATE_LINKS)
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE_LINKS})
  endif()
endfunction()
