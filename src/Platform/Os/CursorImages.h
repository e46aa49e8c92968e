#pragma once
// The executable's built-in cursor and icon pictures, drawn in code at first use.
#include "Platform/Os/Cursors.h"

namespace platform
{
namespace os
{
// Null for ids without a picture. The images live for the whole run.
const SCursorImage* FindEmbeddedImage(int id);
} // namespace os
} // namespace platform
