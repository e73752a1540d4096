// Writing a canvas to a PNG file (screenshots, test failure pictures).
#pragma once

#include <string>

#include "platform/graphics.h"

namespace platform {

// Throws EGraphicsError when the file cannot be written.
void SavePng(const TCanvas& canvas, const std::string& path);

}  // namespace platform
