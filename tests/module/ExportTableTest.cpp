// The export and import tables of the built module, read from its mapped image, and the
// calling convention of every export.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "ModuleFixture.h"

namespace {

struct ExportEntry {
  WORD ordinal;
  const char* name;
  int argumentCount;
};

// The full export list that the tests below hold the module to. The ordinals have gaps, and the
// last column counts 4-byte stack arguments, from which the expected stack clean-up is worked out.
const ExportEntry kExports[] = {
    {2, "PXDLset_ext", 2},       {3, "PXDLinit_image", 6},  {4, "PXDLclose_image", 1},
    {5, "PXDLopen", 2},          {6, "PXDLclose_keep", 1},  {7, "PXDLread_rows", 6},
    {8, "PXDLset_row", 2},       {9, "PXDLbuildDIBhead", 2}, {11, "PXDLprint", 4},
    {13, "PXDLrender", 4},       {14, "PXDLerror_string", 2}, {15, "PXDLget_ver", 0},
    {16, "PXDLimg_name", 2},     {18, "PXDLescape", 4},     {22, "PXDLverify_img", 3},
    {100, "WEP", 1},
};

// A module handle is the address where its image is mapped, so relative addresses can be added to
// it without going through the section table.
const BYTE* imageBase() { return reinterpret_cast<const BYTE*>(ModuleTest::module()); }

const IMAGE_DATA_DIRECTORY& directory(int index) {
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(imageBase());
  // The 32-bit header layout fits because the module is a 32-bit DLL; the 64-bit one places the
  // data directories elsewhere.
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(imageBase() + dos->e_lfanew);
  return nt->OptionalHeader.DataDirectory[index];
}

template <typename T>
const T* at(DWORD rva) {
  return reinterpret_cast<const T*>(imageBase() + rva);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Calls function with argumentCount zero arguments and returns how many bytes of them the
// function removed from the stack itself.
uint32_t bytesRemovedByCallee(FARPROC function, uint32_t argumentCount) {
  // The variable carries the function's address into the assembly in eax and the byte count back
  // out.
  uint32_t result = reinterpret_cast<uintptr_t>(function);
  // esi keeps the stack pointer from before the pushes and edi the bytes pushed; the callee has to
  // preserve both. The result is the stack pointer after the call, minus esi, plus edi. With 2
  // arguments, a callee that removes them gives 0 + 8 = 8, and one that leaves them gives -8 + 8 =
  // 0. Restoring esp from esi makes either outcome harmless to the caller.
  asm volatile(
      "mov %%esp, %%esi\n\t"
      "lea (,%%ecx,4), %%edi\n"
      "1:\n\t"
      "jecxz 2f\n\t"
      "pushl $0\n\t"
      "dec %%ecx\n\t"
      "jmp 1b\n"
      "2:\n\t"
      "call *%%eax\n\t"
      "mov %%esp, %%eax\n\t"
      "sub %%esi, %%eax\n\t"
      "add %%edi, %%eax\n\t"
      "mov %%esi, %%esp\n\t"
      : "+a"(result), "+c"(argumentCount)
      :
      : "edx", "esi", "edi", "memory", "cc");
  return result;
}

}  // namespace

class ExportTableTest : public ModuleTest {};

TEST_F(ExportTableTest, DirectoryNamesTheModuleAndSpansOrdinalsTwoToHundred) {
  const auto* exports = at<IMAGE_EXPORT_DIRECTORY>(directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
  EXPECT_STREQ(at<char>(exports->Name), "PX31PCD.dil");
  EXPECT_EQ(exports->Base, 2u);
  // The table has a slot for each ordinal from 2 to 100, used or not: 100 - 2 + 1 = 99.
  EXPECT_EQ(exports->NumberOfFunctions, 99u);
  EXPECT_EQ(exports->NumberOfNames, 16u);

  const DWORD* functions = at<DWORD>(exports->AddressOfFunctions);
  std::set<WORD> filled;
  // A zero slot is an ordinal without an export. The slot number counts from the base, so slot 98
  // is ordinal 100.
  for (DWORD slot = 0; slot < exports->NumberOfFunctions; ++slot)
    if (functions[slot]) filled.insert(static_cast<WORD>(slot + exports->Base));
  std::set<WORD> expected;
  for (const ExportEntry& entry : kExports) expected.insert(entry.ordinal);
  EXPECT_EQ(filled, expected);
}

TEST_F(ExportTableTest, EveryNameSitsAtItsOrdinalUndecorated) {
  const auto* exports = at<IMAGE_EXPORT_DIRECTORY>(directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
  const DWORD* names = at<DWORD>(exports->AddressOfNames);
  const WORD* nameOrdinals = at<WORD>(exports->AddressOfNameOrdinals);
  for (const ExportEntry& entry : kExports) {
    SCOPED_TRACE(entry.name);
    bool found = false;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
      if (strcmp(at<char>(names[i]), entry.name) != 0) continue;
      found = true;
      // The name table holds slot numbers, not ordinals: PXDLset_ext has 0 here, and adding the
      // base 2 gives its ordinal.
      EXPECT_EQ(nameOrdinals[i] + exports->Base, entry.ordinal);
    }
    EXPECT_TRUE(found);
    // The loader must also find the same address by name and by ordinal.
    EXPECT_EQ(GetProcAddress(module(), entry.name),
              GetProcAddress(module(), MAKEINTRESOURCEA(entry.ordinal)));
  }
}

TEST_F(ExportTableTest, ExportsWithArgumentsRemoveThemThemselves) {
  // Handle 0 and null pointers make every export return at once without side effects,
  // once the library refuses the open that PXDLinit_image makes first.
  script().openStatus = 1;
  for (const ExportEntry& entry : kExports) {
    SCOPED_TRACE(entry.name);
    const FARPROC function = GetProcAddress(module(), entry.name);
    ASSERT_NE(function, nullptr);
    // Six arguments must give 24 bytes; PXDLget_ver takes none and gives 0.
    EXPECT_EQ(bytesRemovedByCallee(function, entry.argumentCount), 4u * entry.argumentCount);
  }
}

TEST_F(ExportTableTest, ImportsOnlySystemDllsAndTheLibraryByOrdinal) {
  const std::set<std::string> allowedDlls = {"kernel32.dll", "user32.dll", "msvcrt.dll",
                                             "pcdlib32.dll"};
  std::set<WORD> libraryOrdinals;
  std::set<std::string> importedDlls;
  // The descriptor list has no count; an entry whose Name is 0 ends it.
  for (auto* import = at<IMAGE_IMPORT_DESCRIPTOR>(directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
       import->Name; ++import) {
    const std::string dll = lower(at<char>(import->Name));
    importedDlls.insert(dll);
    if (dll != "pcdlib32.dll") continue;
    // Walks the original thunks because the loader has overwritten the other list with the
    // functions' addresses. A zero entry ends the list.
    for (auto* thunk = at<IMAGE_THUNK_DATA32>(import->OriginalFirstThunk); thunk->u1.Ordinal; ++thunk) {
      EXPECT_TRUE(IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) << "imported by name";
      libraryOrdinals.insert(static_cast<WORD>(IMAGE_ORDINAL32(thunk->u1.Ordinal)));
    }
  }
  // A DLL on the list may be absent, but one outside it fails. The exact set of ordinals below
  // makes the library itself required.
  for (const std::string& dll : importedDlls) EXPECT_TRUE(allowedDlls.count(dll)) << dll;
  EXPECT_EQ(libraryOrdinals, (std::set<WORD>{2, 4, 5, 6, 16}));
}
