# Each group of the match keeps its own list.
include(src/match/manager.cmake OPTIONAL)
include(src/match/kites.cmake OPTIONAL)
include(src/match/fight.cmake OPTIONAL)
