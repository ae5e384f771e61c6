#pragma once
// What the imaging component's JPEG encoder does with the options asked of it: Windows'
// honours ImageQuality and JpegYCrCbSubsampling; Wine 8's takes both and makes files of
// about 76 at 4:2:0 whatever is asked. One small picture encoded at two qualities, which
// any honouring encoder tells apart, and at each subsampling, read back from the frame
// header it wrote, tells.
#include <windows.h>
#include <wincodec.h>

#include <string>

#include "Subsampling.h"

struct JpegOptionsHonoured {
  bool quality = true;
  // What the encoder writes when asked for each subsampling, by Subsampling's value:
  // "4:2:0"-like, or "luma sampled 4 x 1" for a pair of factors of none.
  std::string written[3];
};

// S_OK with honoured set, or the component's failure. Told once for the process, through
// the first caller's factory.
HRESULT jpegOptionsHonoured(IWICImagingFactory* factory, JpegOptionsHonoured& honoured);
