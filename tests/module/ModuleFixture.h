#pragma once
// The module under test, loaded from the test program's folder, where the build also puts
// the scripted PCDLIB32.dll that the module then binds to.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ModuleExports.h"
#include "ScriptedLibrary.h"
#include "TestPaths.h"

class ModuleTest : public ::testing::Test {
 public:
  static HMODULE module() {
    static const HMODULE loaded = LoadLibraryA(besideExecutable("PX31PCD.dil").c_str());
    return loaded;
  }

  static ScriptedLibraryState* scriptedLibrary() {
    static ScriptedLibraryState* state = [] {
      module();  // the module brings the scripted library in
      auto stateFn = reinterpret_cast<ScriptedLibraryStateFn>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleA("PCDLIB32.dll"), kScriptedLibraryStateExport)));
      return stateFn ? stateFn() : nullptr;
    }();
    return state;
  }

 protected:
  void SetUp() override {
    ASSERT_NE(module(), nullptr) << "PX31PCD.dil did not load";
    ASSERT_TRUE(bindModuleExports(module(), pcd));
    ASSERT_NE(scriptedLibrary(), nullptr) << "the module is not bound to the scripted library";
    restartScript(library(), defaultScript());
  }

  static ScriptedLibraryState& library() { return *scriptedLibrary(); }
  Script& script() { return library().script; }

  std::vector<ScriptedCall> calls() const {
    const ScriptedLibraryState& state = library();
    return std::vector<ScriptedCall>(state.calls, state.calls + state.callCount);
  }

  std::vector<int32_t> callKinds() const {
    std::vector<int32_t> kinds;
    for (const ScriptedCall& call : calls()) kinds.push_back(call.kind);
    return kinds;
  }

  std::string errorText() const {
    char text[256] = {};
    pcd.error_string(text, sizeof text);
    return text;
  }

  // An open image, with the library image it holds.
  HGLOBAL openImage(const char* name = "image.pcd") {
    HGLOBAL handle = nullptr;
    EXPECT_EQ(pcd.init_image(name, &handle, 3, 4, 5, 6), 1);
    return handle;
  }

  ModuleExports pcd{};
};

using Kind = ScriptedCall::Kind;
