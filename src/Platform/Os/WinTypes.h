#pragma once
// The Windows stand-in types live with the other shared plain types now.
#include "Platform/Types/WinTypes.h"
