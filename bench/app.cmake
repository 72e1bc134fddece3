# The yardstick beside which the program's start-up, frames and idle load are
# measured (bench/scripts/measure-app runs both under Xvfb). It uses SDL2,
# OpenGL, GLU and libjpeg directly and none of the project's libraries.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(JPEG REQUIRED)
add_executable(vorlix-yardstick yardstick/main.cpp yardstick/pictures.cpp yardstick/scene.cpp)
target_link_libraries(vorlix-yardstick PRIVATE SDL2::SDL2 OpenGL::GL OpenGL::GLU JPEG::JPEG)

# The yardstick's own tests and those of the measuring scripts, each under a
# private Xvfb. Leak checking is off for them: at exit, SDL's video start-up
# leaves a D-Bus block and blocks from a library unloaded by then, which no
# suppression can name; the yardstick's own memory is all in containers.
find_package(Python3 COMPONENTS Interpreter)
if(VORLIX_TESTS AND Python3_FOUND)
  set(yardstick_test_env VORLIX_YARDSTICK=$<TARGET_FILE:vorlix-yardstick>
      VORLIX_DATA=${PROJECT_SOURCE_DIR}/data ASAN_OPTIONS=detect_leaks=0)
  foreach(group Pictures Scripts)
    add_test(NAME yardstick.${group}
             COMMAND Python3::Interpreter
                     ${CMAKE_CURRENT_SOURCE_DIR}/scripts/test_harness.py -v ${group})
    set_tests_properties(yardstick.${group} PROPERTIES
                         ENVIRONMENT "${yardstick_test_env}" TIMEOUT 600)
  endforeach()
endif()

# The program's cost of one frame of three screens at two sizes, each size
# under a private Xvfb server of its own, beside the yardstick's 3000-quad
# frame measured in the same server just before.
vorlix_benchmark(bench_frames SOURCES frame_bench.cpp LIBS vorlix_app_lib vorlix_gl_renderer vorlix_gles_renderer OpenGL::GL)
target_compile_definitions(bench_frames PRIVATE VORLIX_YARDSTICK="$<TARGET_FILE:vorlix-yardstick>"
                                                VORLIX_DATA="${PROJECT_SOURCE_DIR}/data")
add_dependencies(bench_frames vorlix-yardstick)
