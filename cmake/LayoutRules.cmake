# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of the code, checked when the project is configured: each library may
# reach only the libraries below it, and the Qt modules of its layer.
#   astro, lunar, places, horoscope, birth   no Qt: the domain, one for every front end
#   report           Qt Gui at most (no windows)
#   cli              no Qt; its picture module Qt Gui
#   desktop          Qt Widgets: what the calculator and the launcher share
#   app, start       Qt Widgets
#   web              the domain without its system libraries (WebAssembly)

# Every target that `target` links, directly or through the targets it links.
function(lunovid_collect_links target out)
  set(seen ${${out}})
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(NOT links)
      continue()
    endif()
    foreach(lib IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(NOT TARGET ${lib} OR lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${lib})
      lunovid_collect_links(${lib} seen)
    endforeach()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(lunovid_forbid target)
  if(NOT TARGET ${target})
    return()
  endif()
  set(links)
  lunovid_collect_links(${target} links)
  foreach(forbidden IN LISTS ARGN)
    if(forbidden IN_LIST links)
      message(FATAL_ERROR "${target} may not link ${forbidden}: it lies below that layer")
    endif()
  endforeach()
endfunction()

function(lunovid_check_layers)
  set(qt Qt6::Core Qt6::Gui Qt6::Sql Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
  set(above lunovid_report lunovid_forms lunovid_cli_core)
  lunovid_forbid(lunovid_astro ${qt} ${above} lunovid_lunar lunovid_places lunovid_horoscope lunovid_birth)
  lunovid_forbid(lunovid_lunar ${qt} ${above} lunovid_places lunovid_horoscope lunovid_birth)
  # The web page builds the places without SQLite: the desktop's atlas file stays in lunovid_atlas.
  lunovid_forbid(lunovid_places ${qt} ${above} lunovid_horoscope lunovid_birth lunovid_atlas SQLite::SQLite3)
  lunovid_forbid(lunovid_zones ${qt} ${above} lunovid_horoscope lunovid_birth)
  lunovid_forbid(lunovid_atlas ${qt} ${above} lunovid_horoscope lunovid_birth)
  lunovid_forbid(lunovid_horoscope ${qt} ${above} lunovid_places lunovid_birth)
  lunovid_forbid(lunovid_horoscope_sqlite ${qt} ${above} lunovid_birth)
  lunovid_forbid(lunovid_birth ${qt} ${above})
  lunovid_forbid(lunovid_report Qt6::Widgets Qt6::PrintSupport lunovid_forms lunovid_cli_core lunovid_desktop)
  lunovid_forbid(lunovid_desktop lunovid_forms lunovid_launcher lunovid_cli_core)
  lunovid_forbid(lunovid_launcher lunovid_forms lunovid_birth)
  lunovid_forbid(lunovid_files ${qt} ${above} lunovid_birth)
  lunovid_forbid(lunovid_cli_core ${qt} lunovid_report lunovid_forms)
  lunovid_forbid(lunovid-cli ${qt} lunovid_report lunovid_forms)
  lunovid_forbid(lunovid-chart Qt6::Widgets Qt6::PrintSupport lunovid_forms)
  lunovid_forbid(lunovid-module ${qt} ${above} lunovid_horoscope_sqlite lunovid_zones lunovid_atlas)
endfunction()
