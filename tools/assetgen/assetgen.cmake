# The program that draws the game's pictures and makes its sounds, and a target that
# runs it into data/ (the results are committed; artists may replace any of them).
add_executable(kites_assetgen
  tools/assetgen/main.cpp
  tools/assetgen/Canvas.cpp
  tools/assetgen/Pictures.cpp
  tools/assetgen/Sounds.cpp
)
target_include_directories(kites_assetgen SYSTEM PRIVATE /usr/include/stb)
target_compile_options(kites_assetgen PRIVATE ${KITES_WARNINGS} $<$<CONFIG:Debug>:-O2>)
target_link_libraries(kites_assetgen PRIVATE stb)
add_custom_target(assets
  COMMAND kites_assetgen ${CMAKE_SOURCE_DIR}/data
  DEPENDS kites_assetgen
  COMMENT "Drawing pictures and making sounds into data/"
  VERBATIM)
