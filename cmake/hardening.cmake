# hardening.cmake -- the distribution's hardening flags for everything the project builds:
# fortified library calls, a strong stack protector, a read-only relocation table bound at
# start, and position-independent executables.
option(PATHSONG_HARDENING "Build with the distribution's hardening flags" ON)
if(PATHSONG_HARDENING AND NOT PATHSONG_FUZZ AND NOT EMSCRIPTEN)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Fortification needs the optimiser; a compiler that defines it already is overruled so
  # that the strict warnings do not turn the redefinition into an error.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
                      -fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
