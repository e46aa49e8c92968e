/*
 * Adds a full fade and centred pictures to a movie screen, whose countdown still decides when it
 * ends.
 */
#include "Screens/LogoScreen.h"

#include "Framework/Animation/AutoRegisterAnimationEffector.h"
#include "Framework/Entities/AnimExEntity.h"

CLogoScreen::CLogoScreen(const std::string& name) : CMovieScreen(name) {}

CLogoScreen::~CLogoScreen() {}

void CLogoScreen::OnShow()
{
    CMovieScreen::OnShow();
    // Started with the other children by the ScreenShow that follows.
    CAutoRegisterAnimationEffector* fade = new CAutoRegisterAnimationEffector();
    // The keys take the duration as it is now; changing it later does not move them. With 4
    // seconds the opacity peaks at 2.
    fade->SetKey(4, 0.0f, 0.0f);
    fade->SetKey(4, m_duration / 2, 1.0f);
    fade->SetKey(4, m_duration, 0.0f);
    fade->AttachTo(this);
}

void CLogoScreen::SetLogo(const std::string& textureName)
{
    CAnimExEntity* picture = CreateAnimation(textureName);
    picture->SetPosXY(512.0f, 384.0f);
}
