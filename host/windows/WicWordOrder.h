#pragma once
// How the imaging component's PNG encoder takes 16-bit samples (GUID_WICPixelFormat48bppRGB)
// from memory. The component's pixel formats hold them as little-endian words and Windows'
// encoder takes them so; Wine 8's copies the bytes into the file as they are, so it must be
// given big-endian words, as the file holds them. Both decoders give little-endian words,
// so one pixel encoded and decoded again tells the two encoders apart.
#include <windows.h>
#include <wincodec.h>

// S_OK with bigEndian set, or the component's failure (E_UNEXPECTED when the pixel comes back
// in neither order). Told once for the process, through the first caller's factory.
HRESULT pngWordOrder(IWICImagingFactory* factory, bool& bigEndian);
