#pragma once
// --bag and --verify: an output folder as a BagIt bag (RFC 8493, version 1.0): the outputs,
// their records and manifests as the payload under data/, bagit.txt, bag-info.txt with
// Payload-Oxum and Bagging-Date, manifest-sha256.txt of the payload and tagmanifest-sha256.txt
// of the tag files; and a bag checked again, naming every file changed, added or gone.
#include <cstdint>
#include <string>
#include <vector>

#include "Console.h"
#include "Files.h"
#include "HashingFiles.h"

// The payload folder of the bag at folder: folder/data.
std::string bagPayloadFolder(const std::string& folder, const PathRules& rules);

// Writes the bag's tag files at folder over what data/ holds now, each payload file's digest
// taken from files where this run wrote it, else read; "" or why it failed.
std::string writeBag(const HashingFiles& files, const std::string& folder, const std::string& software,
                     uint32_t threads);

// How a manifest line names a file: "%", CR and LF percent-encoded, as RFC 8493 asks.
std::string bagPathEncoded(const std::string& path);
bool bagPathDecoded(const std::string& text, std::string& path);

// Checks the bag at folder: every file of both manifests against its digest, every payload
// file against the manifest, the Payload-Oxum; says each difference on console. The count of
// differences, or -1 with the reason when folder holds no bag.
long verifyBag(const Files& files, const std::string& folder, uint32_t threads, Console& console);
