# Writes OUT, a C++ source defining art::PaintersFingerprint(): a SHA-256 over the files FILES
# (a list, hashed in the order given, each with its name). The file is rewritten only when the
# fingerprint changes, so an edit that leaves it alone recompiles nothing.
set(text "")
foreach(file IN LISTS FILES)
  file(READ ${file} content)
  get_filename_component(name ${file} NAME)
  string(APPEND text "${name}\n${content}\n")
endforeach()
string(SHA256 fingerprint "${text}")
set(source "// Made by game/world/art/fingerprint.cmake: the art painters' fingerprint.
#include \"game/world/art/baked_art.hpp\"

std::string_view art::PaintersFingerprint() { return \"${fingerprint}\"; }
")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUT} "${source}")
