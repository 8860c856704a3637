# Compiler settings shared by every target, and the helper functions the folders use.

add_compile_definitions(NOMINMAX STRICT _WIN32_WINNT=0x0601 WINVER=0x0601
                        _WIN32_IE=0x0700)
add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>
  $<$<COMPILE_LANGUAGE:C>:-Wall> $<$<COMPILE_LANGUAGE:C>:-Wextra>)
if(TSY_WERROR)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Werror> $<$<COMPILE_LANGUAGE:C>:-Werror>)
endif()
# Static C and C++ runtimes: the binaries need no mingw DLL beside them.
add_link_options(-static -static-libgcc -static-libstdc++)

# uuid before oleacc: the 64-bit oleacc import library defines IID_IAccessible as well.
set(TSY_WIN_LIBS user32 gdi32 comctl32 comdlg32 advapi32 shell32 shlwapi ole32 oleaut32 uuid oleacc uxtheme)

# tsy_folder_library(name [DEPS ...]): a static library of every .cpp in the calling folder.
function(tsy_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${TSY_WIN_LIBS})
endfunction()

# tsy_widl(target idl): compiles an IDL file to a header, an _i.c file and a type library
# in the build folder, and adds the header folder and the _i.c to the target. Further
# arguments are files the IDL includes.
find_program(TSY_WIDL NAMES x86_64-w64-mingw32-widl i686-w64-mingw32-widl widl REQUIRED)
set(TSY_WIDL_INCLUDES -I/usr/include/wine/wine/windows -I/usr/include/wine/windows)
function(tsy_widl target idl)
  get_filename_component(base ${idl} NAME_WE)
  get_filename_component(idl_abs ${idl} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  # Type libraries import stdole2.tlb, which Wine ships per architecture.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(widl_target --win64 -L/usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
  else()
    set(widl_target --win32 -L/usr/lib/i386-linux-gnu/wine/i386-windows)
  endif()
  add_custom_command(
    OUTPUT ${out}/${base}.h ${out}/${base}_i.c ${out}/${base}.tlb
    COMMAND ${TSY_WIDL} ${widl_target} ${TSY_WIDL_INCLUDES} -I${CMAKE_CURRENT_SOURCE_DIR}
            -h -H ${out}/${base}.h ${idl_abs}
    COMMAND ${TSY_WIDL} ${widl_target} ${TSY_WIDL_INCLUDES} -I${CMAKE_CURRENT_SOURCE_DIR}
            -u -U ${out}/${base}_i.c ${idl_abs}
    COMMAND ${TSY_WIDL} ${widl_target} ${TSY_WIDL_INCLUDES} -I${CMAKE_CURRENT_SOURCE_DIR}
            -t -T ${out}/${base}.tlb ${idl_abs}
    DEPENDS ${idl_abs} ${ARGN}
    COMMENT "widl ${base}.idl"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}/${base}.h ${out}/${base}_i.c)
  target_include_directories(${target} PUBLIC ${out})
endfunction()

# windres's preprocessor writes the files a resource script includes (string tables, menus,
# bitmaps, headers) to a depfile, so a change to any of them rebuilds the resources.
if(CMAKE_GENERATOR MATCHES "Ninja" AND CMAKE_RC_COMPILER MATCHES "windres")
  set(CMAKE_DEPFILE_FLAGS_RC
      "--preprocessor-arg=-MD --preprocessor-arg=-MF --preprocessor-arg=<DEP_FILE> --preprocessor-arg=-MT --preprocessor-arg=<OBJECT>")
  set(CMAKE_NINJA_CMCLDEPS_RC 0)
  set(CMAKE_NINJA_DEP_TYPE_RC gcc)
endif()
