/*
 * The constructor walks the module's PE headers in memory for the slot, saves the pointer it holds
 * and writes the replacement; the destructor puts the saved pointer back. The slot is untyped, so
 * the replacement must match the imported function's signature and calling convention.
 */
#pragma once
// Redirects one imported function of one loaded module by rewriting its import address
// table entry; calls from every other module are untouched. Restored on destruction.
#include <windows.h>

#include <cstring>

class ImportPatch {
 public:
  ImportPatch(HMODULE module, const char* dllName, const char* functionName, void* replacement) {
    entry_ = findEntry(module, dllName, functionName);
    if (entry_) {
      original_ = *entry_;
      write(replacement);
    }
  }
  ~ImportPatch() {
    // entry_ points into the module's image, so the module must still be loaded here.
    if (entry_) write(original_);
  }
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;

  bool active() const { return entry_ != nullptr; }
  void* original() const { return original_; }

 private:
  static void** findEntry(HMODULE module, const char* dllName, const char* functionName) {
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
    for (; import->Name; ++import) {
      if (_stricmp(reinterpret_cast<char*>(base + import->Name), dllName) != 0) continue;
      // The two arrays run in parallel: the loader puts addresses in FirstThunk, while
      // OriginalFirstThunk keeps the names, so index i found by name also picks the slot.
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + import->OriginalFirstThunk);
      auto* addresses = reinterpret_cast<void**>(base + import->FirstThunk);
      for (size_t i = 0; names[i].u1.AddressOfData; ++i) {
        // An import by ordinal has no name record to follow.
        if (IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal)) continue;
        auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData);
        if (strcmp(reinterpret_cast<char*>(byName->Name), functionName) == 0)
          return &addresses[i];
      }
    }
    return nullptr;
  }

  void write(void* value) {
    DWORD oldProtection;
    VirtualProtect(entry_, sizeof(void*), PAGE_READWRITE, &oldProtection);
    *entry_ = value;
    // VirtualProtect needs somewhere to store the previous protection, so oldProtection is passed
    // again.
    VirtualProtect(entry_, sizeof(void*), oldProtection, &oldProtection);
  }

  void** entry_ = nullptr;
  void* original_ = nullptr;
};
