#pragma once
#include <string>

// The system's text for an errno value ("No such file or directory").
std::string systemErrorText(int code);
