/*
 * Turns the start of a file into a PacInfo, or into an error that says why it could not.
 * readHeader fetches up to kHeaderBytes, tells the kinds of file apart by their signatures, and
 * only then hands the sector at kIpiOffset to parseIpi, which does no checking of its own.
 * readInfo is the same path with the size taken from the source, while isOverviewFile fetches just
 * the leading signature.
 */
#include <algorithm>
#include <cstring>

#include "Fetch.h"
#include "Header.h"
#include "pcd/Layout.h"

namespace pcd {

namespace {

uint32_t bigEndian32(const uint8_t bytes[4]) {
  // The top byte is widened before its shift, since as a promoted int a value of 0x80 or more
  // would run into the sign bit. Bytes 00 00 01 02 give 258.
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The fields are space padded by the scanner software; some writers pad with NULs instead.
template <size_t N, size_t M>
void copyText(char (&out)[N], const char (&field)[M]) {
  static_assert(N == M + 1, "room for the terminator");
  // The text ends at the first NUL or the field's end, then loses its trailing spaces: "AB", two
  // spaces and a NUL give length 2. A field of spaces gives an empty string; leading spaces stay.
  size_t length = 0;
  while (length < M && field[length] != '\0') ++length;
  while (length > 0 && field[length - 1] == ' ') --length;
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    out[i] = (c >= 0x20 && c < 0x7F) ? field[i] : '?';
  }
  out[length] = '\0';
}

PacInfo parseIpi(const uint8_t* sector) {
  layout::IpiHead head;
  std::memcpy(&head, sector, sizeof head);
  PacInfo info;
  info.attribute = sector[layout::kIpiAttribute];
  info.rotation = info.attribute & layout::kRotationMask;
  // The shift binds tighter than the mask, so the mask applies to the value already moved down.
  info.highest = static_cast<Highest>(info.attribute >> layout::kHighestShift & layout::kHighestMask);
  info.compressionClass = static_cast<uint8_t>((info.attribute >> layout::kClassShift & layout::kClassMask) + 1);
  info.versionMajor = head.version[0];
  info.versionMinor = head.version[1];
  info.created = bigEndian32(head.created);
  info.modified = bigEndian32(head.modified);
  info.medium = static_cast<Medium>(head.medium);
  info.fourBaseEnd = static_cast<uint16_t>(sector[layout::kIpiFourBaseEnd] << 8 | sector[layout::kIpiFourBaseEnd + 1]);
  info.sixteenBaseEnd =
      static_cast<uint16_t>(sector[layout::kIpiSixteenBaseEnd] << 8 | sector[layout::kIpiSixteenBaseEnd + 1]);
  info.interleave = sector[layout::kIpiInterleave];
  copyText(info.productType, head.productType);
  copyText(info.scannerVendor, head.scannerVendor);
  copyText(info.scannerProduct, head.scannerProduct);
  std::copy(head.authoringRelease, head.authoringRelease + 2, info.authoringRelease);
  std::copy(head.magnification, head.magnification + 2, info.magnification);
  layout::IpiScan scan;
  std::memcpy(&scan, sector + layout::kIpiScanOffset, sizeof scan);
  copyText(info.firmwareVersion, scan.firmwareVersion);
  copyText(info.firmwareDate, scan.firmwareDate);
  copyText(info.scannerSerial, scan.serialNumber);
  std::copy(scan.pixelSize, scan.pixelSize + 2, info.pixelSize);
  copyText(info.workstationMake, scan.workstationMake);
  info.characterSet = scan.characterSet;
  copyText(info.photofinisher, scan.photofinisher);
  // Without this signature the scene balance fields keep the values PacInfo starts with.
  info.hasSceneBalance = std::memcmp(scan.sceneBalanceSignature, "SBA", 3) == 0;
  if (info.hasSceneBalance) {
    std::copy(scan.sceneBalanceRevision, scan.sceneBalanceRevision + 2, info.sceneBalanceRevision);
    info.sceneBalanceCommand = scan.sceneBalanceCommand;
    info.sceneBalanceFilm = static_cast<uint16_t>(scan.sceneBalanceFilm[0] << 8 | scan.sceneBalanceFilm[1]);
  }
  info.copyrightStatus = scan.copyrightStatus;
  if (info.copyrightStatus == 1) copyText(info.copyrightFile, scan.copyrightFile);
  return info;
}

}  // namespace

Error readHeader(ByteSource& source, uint64_t fileSize, PacInfo& info) {
  using namespace layout;
  // Both header sectors in one read; a short file is read whole so it can be named.
  uint8_t header[kHeaderBytes];
  // The minimum is taken in 64 bits, so narrowing to size_t cannot cut a large file size.
  const size_t available = static_cast<size_t>(std::min<uint64_t>(fileSize, kHeaderBytes));
  if (const Error error = fetch(source, fileSize, 0, header, available); error != Error::Ok) return error;

  const auto signedAs = [&](size_t offset, const char* signature) {
    // The length test comes first, so bytes the fetch did not fill are never compared.
    return available >= offset + kSignatureBytes && std::memcmp(header + offset, signature, kSignatureBytes) == 0;
  };
  if (signedAs(0, kOverviewSignature)) return Error::OverviewFile;
  if (!signedAs(kIpiOffset, kIpiSignature)) return Error::NotImagePac;
  // Tested after the signature: a file ending before it is complete is NotImagePac, one ending
  // later is Truncated.
  if (available < kHeaderBytes) return Error::Truncated;
  // The caller's info is written only here, so an error leaves it unchanged.
  info = parseIpi(header + kIpiOffset);
  return Error::Ok;
}

Error readInfo(ByteSource& source, PacInfo& info) { return readHeader(source, source.size(), info); }

// A failed fetch also answers false.
bool isOverviewFile(ByteSource& source) {
  uint8_t signature[layout::kSignatureBytes];
  return fetch(source, source.size(), 0, signature, sizeof signature) == Error::Ok &&
         std::memcmp(signature, layout::kOverviewSignature, sizeof signature) == 0;
}

}  // namespace pcd
