#pragma once
// Whether the imaging component's JPEG encoder honours the ImageQuality asked of it: Windows'
// does; Wine 8's takes it and makes files of about 76 whatever is asked. One small picture
// encoded at two qualities that any honouring encoder tells apart gives the same file from
// one that ignores it.
#include <windows.h>
#include <wincodec.h>

// S_OK with honoured set, or the component's failure. Told once for the process, through the
// first caller's factory.
HRESULT jpegQualityHonoured(IWICImagingFactory* factory, bool& honoured);
