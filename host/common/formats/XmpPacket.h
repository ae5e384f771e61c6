#pragma once
// The scan's facts that EXIF has no field for, as an XMP packet: every fact of the image
// pac's header (ScanFacts.h) as a property of the namespace kPhotoCdNamespace, by its
// --info --json name. PNG carries it in an iTXt chunk "XML:com.adobe.xmp", JPEG in an APP1
// segment after "http://ns.adobe.com/xap/1.0/\0", TIFF in its tag 700.
#include <string>
#include <vector>

#include "ScanFacts.h"

constexpr char kPhotoCdNamespace[] = "urn:pcd2bmp:photocd:1.0/";

// "" when there are no facts (an overview's outputs).
std::string xmpPacket(const std::vector<ScanFact>& facts);
