# tessaro_warnings: the warnings of our own code, as an interface target that our targets link, so
# that code from elsewhere built in the same tree is not held to them (nor to -Werror).
add_library(tessaro_warnings INTERFACE)
target_compile_options(tessaro_warnings INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports -Wrestrict inside libstdc++'s own std::string assignments once they are inlined
# (GCC bug 105329); the warning names no code of ours, so it cannot be mended here.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tessaro_warnings INTERFACE -Wno-restrict)
endif()
if(TESSARO_WERROR)
  target_compile_options(tessaro_warnings INTERFACE -Werror)
endif()
