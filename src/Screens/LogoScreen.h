#pragma once
// A movie screen showing one centred picture, fading the whole screen in and
// out over its duration (set the duration before Show).
#include <string>

#include "Screens/MovieScreen.h"

class CLogoScreen : public CMovieScreen
{
  public:
    explicit CLogoScreen(const std::string& name);
    ~CLogoScreen() override;

    void OnShow() override; // 21: the opacity fade (0, d/2 -> 1, d -> 0)
    // One more picture of the whole texture at the centre of the screen.
    void SetLogo(const std::string& textureName);
};
