#include "Platform/Os/Clipboard.h"

#include <SDL.h>

#include "Platform/Os/Encoding.h"

namespace platform
{
namespace os
{
bool GetClipboardTextCp1252(std::string& out)
{
    // The clipboard needs video; without it there is simply no text.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE)
        return false;
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return false;
    const bool any = text[0] != '\0';
    if (any)
        out = Utf8ToCp1252(text);
    SDL_free(text);
    return any;
}
} // namespace os
} // namespace platform
