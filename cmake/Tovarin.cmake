# One static library and one test binary per top-level folder. Sources are collected from the folder
# tree: `*_test.cpp` files go to the test binary, the `.cpp` files of its `testing/` folder to the folder's
# test-support library `<name>_testing` (linked by its own tests and those of the folders above), every
# other `.cpp` to the library. EXCLUDE names subfolders that build as targets of their own.
function(tovarin_folder name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    set(dir ${CMAKE_SOURCE_DIR}/${name})
    if(NOT IS_DIRECTORY ${dir})
        message(FATAL_ERROR "tovarin_folder(${name}): there is no folder ${dir}")
    endif()
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    set(lib_sources "")
    set(test_sources "")
    set(testing_sources "")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER all_sources EXCLUDE REGEX "^${dir}/${excluded}/")
    endforeach()
    foreach(src IN LISTS all_sources)
        if(src MATCHES "_test\\.cpp$")
            list(APPEND test_sources ${src})
        elseif(src MATCHES "^${dir}/testing/")
            list(APPEND testing_sources ${src})
        else()
            list(APPEND lib_sources ${src})
        endif()
    endforeach()
    if(NOT lib_sources)
        message(FATAL_ERROR "tovarin_folder(${name}): ${dir} has no library sources")
    endif()

    foreach(dep IN LISTS ARG_DEPS)
        if(NOT TARGET ${dep})
            message(FATAL_ERROR "tovarin_folder(${name}): unknown dependency '${dep}' (list folders after "
                                "the ones they use)")
        endif()
    endforeach()
    set(deps ${ARG_DEPS})

    add_library(${name} STATIC ${lib_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${deps})
    target_compile_definitions(${name} PUBLIC TOVARIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

    # Test support of this folder and of the folders it uses.
    set(testing_libs "")
    foreach(dep IN LISTS ARG_DEPS)
        if(TARGET ${dep}_testing)
            list(APPEND testing_libs ${dep}_testing)
        endif()
    endforeach()
    if(testing_sources)
        add_library(${name}_testing STATIC ${testing_sources})
        target_link_libraries(${name}_testing PUBLIC ${name} ${testing_libs} GTest::gtest GTest::gmock)
        set(testing_libs ${name}_testing)
    endif()

    if(test_sources)
        add_executable(${name}_tests ${test_sources})
        target_link_libraries(${name}_tests PRIVATE ${name} ${testing_libs} GTest::gtest GTest::gmock
                              GTest::gtest_main)
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                             PROPERTIES TIMEOUT 120)
    endif()
endfunction()
