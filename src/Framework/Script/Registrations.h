#pragma once
// The start-up registrations: one function per scripted class (or small
// group), each declaring its script classes and free functions into the
// script manager's state and returning true. Each layer lists its own rows
// (this file for the framework, Screens/Registrations.h, Base/Registrations.h);
// the program's layer merges them by number into the one ordered list, a class
// after its bases, and runs it as the first statement of main
// (RunStartupRegistrations, Base/Registrations.h).
#include <vector>

// The framework's registration functions, defined in the *Binding.cpp file
// beside their class.
bool RegisterAnimationBinding();                // #2 "spr", "Animation", "CAnimation"
bool RegisterRenderClipperBinding();            // #3 "CRenderClipper"
bool RegisterEntityBinding();                   // #4 "CEntity", "CAutoRegisterEntity"
bool RegisterRegionEntityBinding();             // #5 "CRegionEntity"
bool RegisterSpriteBinding();                   // #6 "Sprite"
bool RegisterCompositionElementBinding();       // #7 "CompositionElement", "CreateCompositionElement"
bool RegisterCompositionSequenceBinding();      // #8 "CompositionSequence", "CreateCompositionSequence"
bool RegisterMouseHolderBinding();              // #9 "CMouseHolder"
bool RegisterAnimationEffectorBinding();        // #10 "ZelvoAnimationEffector", "AnimationEffector"
bool RegisterAutoRegAnimationEffectorBinding(); // #11 "AutoRegAnimationEffector"
bool RegisterTextureEffectorBinding();          // #12 "TextureEffector"
bool RegisterAnimEntityBinding();               // #13 "AnimEntity"
bool RegisterGUIControlBinding();               // #14 "RefCounter", "GUIControl"
bool RegisterSliderBinding();                   // #15 "Slider"
bool RegisterCheckBoxBinding();                 // #16 "CheckBox"
bool RegisterProgressBarBinding();              // #17 "ProgressBar"
bool RegisterTextFieldBinding();                // #18 "Text"
bool RegisterTextEntityBinding();               // #19 "CTextEntity"
bool RegisterButtonExEntityBinding();           // #20 "CButtonExEntity"
bool RegisterNumberedSliderBinding();           // #21 "NumberedSlider"
bool RegisterScreenEntityBinding();             // #22 "ScreenEntity"
bool BindConsole();                             // #24 "Console"
bool RegisterMovieEntityBinding();              // #32 "MovieEntity"
bool RegisterSoundEntityBinding();              // #42 "SoundEntity"
bool RegisterMusicEntityBinding();              // #43 "MusicEntity"
bool RegisterFramesEffectorBinding();           // #44 "FramesEffector"
bool BindNotificationCenter(); // #45 "CNotificationCenter", "CNotification", "NotificationCenterImpl"
bool BindSystemFunctions();    // #46 desktop globals

struct SStartupRegistration
{
    int number;           // the row of the start-up order
    const char* function; // the registration function's name, for diagnostics
    bool (*run)();
};

// The framework's rows, by number.
const std::vector<SStartupRegistration>& GetFrameworkRegistrations();
