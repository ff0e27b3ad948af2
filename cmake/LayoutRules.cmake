# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of the code, checked when the project is configured: each library may
# reach only the libraries below it, and the Qt modules of its layer.
#   astro, lunar     no Qt
#   horoscope        Qt Core and Qt Sql (no painting, no windows)
#   report           Qt Gui at most (no windows)
#   cli              Qt Core and Qt Sql; its picture module Qt Gui
#   app, start       Qt Widgets
#   web              the plain C++ layers alone (WebAssembly)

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
  set(qt Qt6::Core Qt6::Gui Qt6::Sql Qt6::Widgets Qt6::PrintSupport)
  lunovid_forbid(lunovid_astro ${qt} lunovid_lunar lunovid_horoscope lunovid_report)
  lunovid_forbid(lunovid_lunar ${qt} lunovid_horoscope lunovid_report)
  lunovid_forbid(lunovid_horoscope Qt6::Gui Qt6::Widgets Qt6::PrintSupport lunovid_report lunovid_forms)
  lunovid_forbid(lunovid_report Qt6::Widgets Qt6::PrintSupport lunovid_forms)
  lunovid_forbid(lunovid_cli_core Qt6::Gui Qt6::Widgets Qt6::PrintSupport lunovid_report lunovid_forms)
  lunovid_forbid(lunovid-cli Qt6::Gui Qt6::Widgets Qt6::PrintSupport lunovid_report lunovid_forms)
  lunovid_forbid(lunovid-chart Qt6::Widgets Qt6::PrintSupport lunovid_forms)
  lunovid_forbid(lunovid-module ${qt} lunovid_horoscope lunovid_report lunovid_cli_core lunovid_forms)
endfunction()
