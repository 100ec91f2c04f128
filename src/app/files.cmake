set(KITES_APP_SOURCES
  src/app/Placeholder.cpp
)
