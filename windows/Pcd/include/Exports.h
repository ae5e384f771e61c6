#pragma once
// The exports of PX31PCD.dil, a Photo CD format module for a host image toolkit.
// Every export that takes arguments removes them itself (stdcall); every argument is
// 32 bits. Ordinals are fixed by PX31PCD.def.
#include <windows.h>

#include <cstdint>

#include "HostRecords.h"

extern "C" {

// Image operations: 1 success, 0 library failure, 6 out of memory, 8 invalid handle.
int32_t __stdcall PXDLinit_image(const char* sourceName, HGLOBAL* handleOut, uint32_t value3,
                                 uint32_t value4, uint32_t value5, uint32_t value6);
int32_t __stdcall PXDLopen(HGLOBAL handle, uint32_t ignored);
int32_t __stdcall PXDLclose_keep(HGLOBAL handle);
int32_t __stdcall PXDLclose_image(HGLOBAL handle);
int32_t __stdcall PXDLimg_name(HGLOBAL handle, uint32_t ignored);
int32_t __stdcall PXDLset_row(HGLOBAL handle, int32_t row);
int32_t __stdcall PXDLbuildDIBhead(HGLOBAL handle, ImageInfo* info);
int32_t __stdcall PXDLread_rows(HGLOBAL handle, void* buffer, uint32_t rowCount,
                                uint32_t lineBytes, uint32_t offsetBytes,
                                ProgressRecord* progress);

// The calling thread's last failure as text.
int32_t __stdcall PXDLerror_string(char* buffer, int32_t bufferSize);

// Identity and the operations this module answers with constant results.
const char* __stdcall PXDLget_ver();
int32_t __stdcall PXDLset_ext(HGLOBAL handle, const char* extension);
int32_t __stdcall PXDLverify_img(uint32_t, uint32_t, uint32_t);
int32_t __stdcall PXDLescape(uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __stdcall PXDLprint(uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __stdcall PXDLrender(uint32_t, uint32_t, uint32_t, uint32_t);
void __stdcall WEP(uint32_t);
}
