# SPDX-License-Identifier: GPL-3.0-or-later
# Run as a test: no source outside lunovid/app and the window tests includes a header
# of lunovid/app, and the layers without Qt include none of it.
file(GLOB_RECURSE sources ${SOURCE_DIR}/lunovid/*.h ${SOURCE_DIR}/lunovid/*.cpp
     ${SOURCE_DIR}/start/*.h ${SOURCE_DIR}/start/*.cpp)
set(problems)
foreach(file IN LISTS sources)
  file(READ ${file} text)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
  if(NOT rel MATCHES "^lunovid/app/" AND text MATCHES "#include \"lunovid/app/")
    list(APPEND problems "${rel} includes lunovid/app/")
  endif()
  # The domain and the command line (but its picture module) are plain C++.
  if(rel MATCHES "^lunovid/(astro|lunar|base|zones|places|horoscope|birth|wording|files)/" AND text MATCHES "#include <Q")
    list(APPEND problems "${rel} includes Qt")
  endif()
  if(rel MATCHES "^lunovid/cli/" AND NOT rel MATCHES "^lunovid/cli/chart" AND text MATCHES "#include <Q")
    list(APPEND problems "${rel} includes Qt")
  endif()
  # The astronomy and the lunar calendar do no I/O of their own.
  if(rel MATCHES "^lunovid/(astro|lunar)/" AND text MATCHES "#include <(iostream|fstream|ostream|istream)>")
    list(APPEND problems "${rel} includes a stream")
  endif()
  if(rel MATCHES "^lunovid/(report|cli)/" AND text MATCHES "#include <Q(Widget|Dialog|Label|PushButton|Printer|Application)")
    list(APPEND problems "${rel} includes a Qt Widgets header")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "the layers hold")
