/*
 * Looks up the exports by ordinal and keeps their addresses in a table of typed function pointers
 * for a host to call through. Each pointer takes its type from the export's own declaration, so
 * signatures and calling conventions follow Exports.h. The host loads the module first, binds the
 * table, and may call through it only while the module stays loaded.
 */
#pragma once
// For hosts: the module's exports bound by ordinal from a loaded PX31PCD.dil.
#include <windows.h>

#include "Exports.h"

struct ModuleExports {
  decltype(&PXDLset_ext) set_ext;
  decltype(&PXDLinit_image) init_image;
  decltype(&PXDLclose_image) close_image;
  decltype(&PXDLopen) open;
  decltype(&PXDLclose_keep) close_keep;
  decltype(&PXDLread_rows) read_rows;
  decltype(&PXDLset_row) set_row;
  decltype(&PXDLbuildDIBhead) buildDIBhead;
  decltype(&PXDLprint) print;
  decltype(&PXDLrender) render;
  decltype(&PXDLerror_string) error_string;
  decltype(&PXDLget_ver) get_ver;
  decltype(&PXDLimg_name) img_name;
  decltype(&PXDLescape) escape;
  decltype(&PXDLverify_img) verify_img;
  decltype(&WEP) wep;
};

template <typename Function>
bool bindOrdinal(HMODULE module, WORD ordinal, Function& function) {
  // The cast checks nothing: an ordinal paired with the wrong field still binds.
  function = reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
  return function != nullptr;
}

// Fills every field; false when the module lacks one of the ordinals.
inline bool bindModuleExports(HMODULE module, ModuleExports& e) {
  // Stops at the first missing ordinal: without 5, open is null and close_keep onwards stay
  // unassigned.
  return bindOrdinal(module, 2, e.set_ext) && bindOrdinal(module, 3, e.init_image) &&
         bindOrdinal(module, 4, e.close_image) && bindOrdinal(module, 5, e.open) &&
         bindOrdinal(module, 6, e.close_keep) && bindOrdinal(module, 7, e.read_rows) &&
         bindOrdinal(module, 8, e.set_row) && bindOrdinal(module, 9, e.buildDIBhead) &&
         bindOrdinal(module, 11, e.print) && bindOrdinal(module, 13, e.render) &&
         bindOrdinal(module, 14, e.error_string) && bindOrdinal(module, 15, e.get_ver) &&
         bindOrdinal(module, 16, e.img_name) && bindOrdinal(module, 18, e.escape) &&
         bindOrdinal(module, 22, e.verify_img) && bindOrdinal(module, 100, e.wep);
}
