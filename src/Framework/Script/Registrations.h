#pragma once
// The start-up registrations: one function per scripted class (or small
// group), each declaring its script classes and free functions into the
// script manager's state and returning true. They run from one ordered list
// (Registrations.cpp), a class after its bases, when RunStartupRegistrations
// is called: the first statement of main, before anything else runs.
#include <vector>

// Registration functions, defined in the *Binding.cpp file beside their class.
bool BindTimer();              // #1 "Timer"
bool RegisterAnimationBinding(); // #2 "spr", "Animation", "CAnimation"
bool RegisterRenderClipperBinding(); // #3 "CRenderClipper"
bool RegisterEntityBinding();  // #4 "CEntity", "CAutoRegisterEntity"
bool RegisterRegionEntityBinding(); // #5 "CRegionEntity"
bool RegisterSpriteBinding();  // #6 "Sprite"
bool RegisterCompositionElementBinding(); // #7 "CompositionElement", "CreateCompositionElement"
bool RegisterCompositionSequenceBinding(); // #8 "CompositionSequence", "CreateCompositionSequence"
bool RegisterMouseHolderBinding(); // #9 "CMouseHolder"
bool RegisterAnimationEffectorBinding(); // #10 "ZelvoAnimationEffector", "AnimationEffector"
bool RegisterAutoRegAnimationEffectorBinding(); // #11 "AutoRegAnimationEffector"
bool RegisterTextureEffectorBinding(); // #12 "TextureEffector"
bool RegisterAnimEntityBinding(); // #13 "AnimEntity"
bool RegisterGUIControlBinding(); // #14 "RefCounter", "GUIControl"
bool RegisterSliderBinding(); // #15 "Slider"
bool RegisterCheckBoxBinding(); // #16 "CheckBox"
bool RegisterProgressBarBinding(); // #17 "ProgressBar"
bool RegisterTextFieldBinding(); // #18 "Text"
bool RegisterTextEntityBinding(); // #19 "CTextEntity"
bool RegisterButtonExEntityBinding(); // #20 "CButtonExEntity"
bool RegisterNumberedSliderBinding(); // #21 "NumberedSlider"
bool RegisterScreenEntityBinding(); // #22 "ScreenEntity"
bool RegisterScreenExScriptClass(); // #23 "ButtonListener", "CScreenEx"
bool BindConsole();             // #24 "Console"
bool RegisterMovieScreenScriptClass(); // #25 "MovieScreen"
bool RegisterLogoScreenScriptClass(); // #26 "LogoScreen"
bool RegisterScreenControllerScriptClass(); // #27 "ScreentController"
bool RegisterMenuScreenScriptClass(); // #28 "CMenuScreen"
bool RegisterCreditsScreenScriptClass(); // #29 "CreditsScreen"
bool RegisterLoadScreenScriptClass(); // #30 "LoadScreen"
bool RegisterPlayersScreenScriptClass(); // #31 "PlayersScreen"
bool RegisterMovieEntityBinding(); // #32 "MovieEntity"
bool RegisterPlayerScriptClass(); // #33 "SPlayer"
bool RegisterGameScreenScriptClass(); // #34 "CGameScreen"
bool RegisterLevelScreenScriptClass(); // #35 "QuestionListener", "CLevelScreen", "load_level"
bool RegisterPanelScriptClass(); // #36 "CPanel"
bool RegisterTaskScriptClass(); // #37 "CTask"
bool RegisterInventoryScriptClasses(); // #38 "ToolInfo", "CInventory"
bool RegisterGameStateScriptClasses(); // #39 "CGameStateRecord", "CGameState"
bool RegisterPlayFieldScriptClass(); // #40 "CPlayField"
bool RegisterGameObjectScriptClass(); // #41 "CGameObject"
bool RegisterSoundEntityBinding(); // #42 "SoundEntity"
bool RegisterMusicEntityBinding(); // #43 "MusicEntity"
bool RegisterFramesEffectorBinding(); // #44 "FramesEffector"
bool BindNotificationCenter();  // #45 "CNotificationCenter", "CNotification", "NotificationCenterImpl"
bool BindSystemFunctions();     // #46 desktop globals

struct SStartupRegistration
{
    int number;           // the row of the start-up order
    const char* function; // the registration function's name, for diagnostics
    bool (*run)();
};

// The list in the order it runs.
const std::vector<SStartupRegistration>& GetStartupRegistrations();

// Runs every registration once, in order; later calls do nothing. Creates the
// script manager (through the first registration). Returns true.
bool RunStartupRegistrations();
