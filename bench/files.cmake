include(bench/physics.cmake OPTIONAL)
include(bench/store.cmake OPTIONAL)
include(bench/match.cmake OPTIONAL)
include(bench/frame.cmake OPTIONAL)
