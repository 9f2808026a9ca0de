# The flags a Debian package's programs are built with, from dpkg-buildflags, with every
# hardening feature it knows: fortified functions, the stack protector, format checks, and a
# read-only relocation table bound at start (relro, bind now); a position-independent program
# is the compiler's own default, which it leaves as it is.
#   cmake -DBXQ_DPKG_BUILDFLAGS=ON -DCMAKE_BUILD_TYPE=Release ...
# The build type chooses the optimisation and the debug information, so the -O and -g of
# dpkg-buildflags are left out; fortification needs optimisation, so a build type without it
# is refused here rather than left unprotected. dpkg-buildflags reads its usual variables
# (DEB_CXXFLAGS_APPEND and the like) from the environment of the configure run.

option(BXQ_DPKG_BUILDFLAGS "Build the programs with the flags of dpkg-buildflags, hardening included" OFF)
if(BXQ_DPKG_BUILDFLAGS)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "BXQ_DPKG_BUILDFLAGS needs dpkg-buildflags (package dpkg-dev: scripts/ensure-deps.sh package)")
  endif()
  # The file prefix map it gives is taken from the folder it runs in: the sources'.
  function(bxq_dpkg_buildflags out name)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${DPKG_BUILDFLAGS} --get ${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${name} failed: ${status}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O|g)")
    set(${out} ${flags} PARENT_SCOPE)
  endfunction()
  bxq_dpkg_buildflags(bxq_dpkg_compile_flags CPPFLAGS)
  bxq_dpkg_buildflags(cxxflags CXXFLAGS)
  list(APPEND bxq_dpkg_compile_flags ${cxxflags})
  bxq_dpkg_buildflags(bxq_dpkg_link_flags LDFLAGS)

  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  string(REGEX MATCHALL "(^| )-O[^ ]*" optimisations " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
  list(POP_BACK optimisations optimisation)
  string(STRIP "${optimisation}" optimisation)
  if(optimisation STREQUAL "" OR optimisation STREQUAL "-O0")
    message(FATAL_ERROR "BXQ_DPKG_BUILDFLAGS: the build type '${CMAKE_BUILD_TYPE}' does not optimise, and "
                        "_FORTIFY_SOURCE has no effect without it; use Release or RelWithDebInfo")
  endif()
  string(JOIN " " shown ${bxq_dpkg_compile_flags} ${optimisation} ${bxq_dpkg_link_flags})
  message(STATUS "The programs' flags from dpkg-buildflags: ${shown}")
endif()

# bxq_package_build_flags(TARGET...): the programs and the libraries they are made of get the
# flags above, where asked for; the tests and the benchmark keep the build's own.
function(bxq_package_build_flags)
  if(NOT BXQ_DPKG_BUILDFLAGS)
    return()
  endif()
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE ${bxq_dpkg_compile_flags})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE ${bxq_dpkg_link_flags})
    endif()
  endforeach()
endfunction()
