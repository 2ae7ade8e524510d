# The release this tree is, from the top entry of packaging/changelog, the one place that dates
# it: VELKOR_RELEASE_DATE (YYYY-MM-DD, as the manual page shows it). Configuring stops when the
# entry's version is not the project's, so a new version cannot ship without its entry.
set(velkor_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velkor_changelog})
# Only the entries' headings and closing lines, whatever the text between them holds.
file(STRINGS ${velkor_changelog} velkor_changelog_lines REGEX "^(velkor | -- )")

list(GET velkor_changelog_lines 0 velkor_heading)
if(NOT velkor_heading MATCHES "^velkor \\(([^)]+)\\) ")
  message(FATAL_ERROR "${velkor_changelog} does not start with an entry \"velkor (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${velkor_changelog}'s top entry is version ${CMAKE_MATCH_1}, the project ${PROJECT_VERSION}: "
                      "add an entry for ${PROJECT_VERSION}")
endif()

# The entry's closing line: " -- NAME <ADDRESS>  Mon, 14 Dec 2026 12:00:00 +0000".
list(GET velkor_changelog_lines 1 velkor_closing)
set(velkor_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT velkor_closing MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) "
   OR NOT CMAKE_MATCH_2 IN_LIST velkor_months)
  message(FATAL_ERROR "${velkor_changelog}'s top entry has no closing line with a date")
endif()
set(velkor_day ${CMAKE_MATCH_1})
set(velkor_year ${CMAKE_MATCH_3})
list(FIND velkor_months ${CMAKE_MATCH_2} velkor_month)
math(EXPR velkor_month "${velkor_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" velkor_month ${velkor_month})
string(REGEX REPLACE "^([0-9])$" "0\\1" velkor_day ${velkor_day})
set(VELKOR_RELEASE_DATE ${velkor_year}-${velkor_month}-${velkor_day})
