# taviform_export_only(target MAP): a module loaded with dlopen exports only the symbols its
# version script names; everything else stays inside it, so the loader binds nothing of it by name.
function(taviform_export_only target map)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
