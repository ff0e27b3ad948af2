# SPDX-License-Identifier: GPL-3.0-or-later
# Writes SITE_DIR/sw.js from TEMPLATE: @LUNOVID_FILES@ becomes the list of FILES, and
# @LUNOVID_VERSION@ a digest of their contents. FILES is separated by commas.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(names "'./'")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE_DIR}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND names ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 LUNOVID_VERSION)
set(LUNOVID_FILES "${names}")
configure_file(${TEMPLATE} ${SITE_DIR}/sw.js @ONLY)
