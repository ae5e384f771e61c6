#pragma once
// pcd2bmp's own version, printed by --version beside the module's.
constexpr char kProgramVersion[] = "1.1";
