#include "Framework/Script/Registrations.h"

const std::vector<SStartupRegistration>& GetFrameworkRegistrations()
{
    // The framework's rows of the start-up order. Rows whose classes are not
    // built yet are absent and take their place by number when they come; a
    // base's row always comes before its derived classes' rows.
    static const std::vector<SStartupRegistration> registrations = {
        {2, "RegisterAnimationBinding", &RegisterAnimationBinding},
        {3, "RegisterRenderClipperBinding", &RegisterRenderClipperBinding},
        {4, "RegisterEntityBinding", &RegisterEntityBinding},
        {5, "RegisterRegionEntityBinding", &RegisterRegionEntityBinding},
        {6, "RegisterSpriteBinding", &RegisterSpriteBinding},
        {7, "RegisterCompositionElementBinding", &RegisterCompositionElementBinding},
        {8, "RegisterCompositionSequenceBinding", &RegisterCompositionSequenceBinding},
        {9, "RegisterMouseHolderBinding", &RegisterMouseHolderBinding},
        {10, "RegisterAnimationEffectorBinding", &RegisterAnimationEffectorBinding},
        {11, "RegisterAutoRegAnimationEffectorBinding", &RegisterAutoRegAnimationEffectorBinding},
        {12, "RegisterTextureEffectorBinding", &RegisterTextureEffectorBinding},
        {13, "RegisterAnimEntityBinding", &RegisterAnimEntityBinding},
        {14, "RegisterGUIControlBinding", &RegisterGUIControlBinding},
        {15, "RegisterSliderBinding", &RegisterSliderBinding},
        {16, "RegisterCheckBoxBinding", &RegisterCheckBoxBinding},
        {17, "RegisterProgressBarBinding", &RegisterProgressBarBinding},
        {18, "RegisterTextFieldBinding", &RegisterTextFieldBinding},
        {19, "RegisterTextEntityBinding", &RegisterTextEntityBinding},
        {20, "RegisterButtonExEntityBinding", &RegisterButtonExEntityBinding},
        {21, "RegisterNumberedSliderBinding", &RegisterNumberedSliderBinding},
        {22, "RegisterScreenEntityBinding", &RegisterScreenEntityBinding},
        {24, "BindConsole", &BindConsole},
        {32, "RegisterMovieEntityBinding", &RegisterMovieEntityBinding},
        {42, "RegisterSoundEntityBinding", &RegisterSoundEntityBinding},
        {43, "RegisterMusicEntityBinding", &RegisterMusicEntityBinding},
        {44, "RegisterFramesEffectorBinding", &RegisterFramesEffectorBinding},
        {45, "BindNotificationCenter", &BindNotificationCenter},
        {46, "BindSystemFunctions", &BindSystemFunctions},
    };
    return registrations;
}
