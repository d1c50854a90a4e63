# Debian's hardening flags for optimized Linux builds, as dpkg-buildflags gives them with every hardening
# feature on: fortified string functions, stack protector, read-only relocations bound at start-up. Only
# those flags are taken, so the build type keeps its own optimization and debug flags; instrumented
# builds (sanitizers, fuzzing) and Debug builds (where fortification needs optimization) keep theirs.
# TESSARO_HARDENED says whether they were taken (the package test checks them only then).
set(TESSARO_HARDENED OFF)
if(WIN32 OR TESSARO_SANITIZE OR TESSARO_FUZZ OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()
find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS_PROGRAM)
  return()
endif()

function(tessaro_debian_flags kind pattern out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          "${DPKG_BUILDFLAGS_PROGRAM}" --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags INCLUDE REGEX "${pattern}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

tessaro_debian_flags(CPPFLAGS "^-D_FORTIFY_SOURCE" hardening_cpp)
tessaro_debian_flags(CXXFLAGS "^-f(stack-protector|stack-clash-protection|cf-protection)|^-Wformat|^-Werror=format-security" hardening_cxx)
tessaro_debian_flags(LDFLAGS "^-Wl,-z,(relro|now)$" hardening_ld)
add_compile_options(${hardening_cpp} ${hardening_cxx})
add_link_options(${hardening_ld})
message(STATUS "Debian hardening flags: ${hardening_cpp} ${hardening_cxx} ${hardening_ld}")
set(TESSARO_HARDENED ON)
