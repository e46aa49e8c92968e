// Script classes "spr" (the engine sprite), "Animation" (the engine frame
// animation, base "spr") and "CAnimation" (base "Animation"), none with a
// constructor, and the factory "CreateAnimationByTextureName", whose result
// Lua does not own.
#include <luabind/luabind.hpp>

#include "Framework/Animation/Animation.h"
#include "Framework/Script/Registrations.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"

SCRIPT_ARGUMENT_TYPE(hgeSprite);
SCRIPT_ARGUMENT_TYPE(hgeAnimation);
SCRIPT_ARGUMENT_TYPE(CAnimation);

namespace
{
// Free functions such as this one can serve as script methods because luabind passes the object as
// the first argument: animation:SetSpeed(12) arrives here with fps 12.
void SetSpeed(hgeAnimation& animation, float fps)
{
    animation.SetSpeed(fps);
}

float GetSpeed(const hgeAnimation& animation)
{
    return animation.GetSpeed();
}

// Replaces the centred hot spot that CreateAnimationByTextureName sets; scripts read the current
// one back with GetHotX and GetHotY.
void SetHotSpot(hgeAnimation& animation, float x, float y)
{
    animation.SetHotSpot(x, y);
}

// Can be 0: the factory returns a 0 x 0 animation for a file the engine cannot read, so a script
// must test the result before dividing by it. The same goes for GetHeight.
float GetWidth(const hgeAnimation& animation)
{
    return animation.GetWidth();
}

float GetHeight(const hgeAnimation& animation)
{
    return animation.GetHeight();
}

// The mode goes on to the sprite as a plain integer, with no range check in this wrapper.
void SetBlendMode(hgeAnimation& animation, int blend)
{
    animation.SetBlendMode(blend);
}

// Out-of-range vertices read 0 (the sprite checks the index).
unsigned GetColor(const hgeAnimation& animation, int vertex)
{
    return animation.GetColor(vertex);
}

// Takes the base sprite, so the one registration on spr also serves Animation and CAnimation.
// Scripts must pass all three flags, since a function pointer carries no default arguments.
void SetFlip(hgeSprite& sprite, bool x, bool y, bool hotSpot)
{
    sprite.SetFlip(x, y, hotSpot);
}
} // namespace

bool RegisterAnimationBinding()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // The lock object lives until the function returns, so the whole declaration runs under it.
    auto lock = manager->Lock();
    using namespace luabind;
    // Bases come before the classes derived from them, because luabind looks a base up while
    // registering the derived class. SetFrames, SetColor and SetTextureRect are bound to helpers
    // that ignore counts below 1, parse colour text and re-apply the current frame; binding engine
    // methods directly would lose that.
    module(manager->GetLuaState())[class_<hgeSprite>("spr").def("SetFlip", &SetFlip),
                                   class_<hgeAnimation, hgeSprite>("Animation")
                                       .def("Play", &hgeAnimation::Play)
                                       .def("Stop", &hgeAnimation::Stop)
                                       .def("Resume", &hgeAnimation::Resume)
                                       .def("IsPlaying", &hgeAnimation::IsPlaying)
                                       .def("GetFrame", &hgeAnimation::GetFrame)
                                       .def("SetFrame", &hgeAnimation::SetFrame)
                                       .def("GetFrames", &hgeAnimation::GetFrames)
                                       .def("SetFrames", &SetAnimationFrames)
                                       .def("Rewind", &RewindAnimation)
                                       .def("SetMode", &hgeAnimation::SetMode)
                                       .def("GetMode", &hgeAnimation::GetMode)
                                       .def("SetHotSpot", &SetHotSpot)
                                       .def("SetBlendMode", &SetBlendMode)
                                       .def("GetWidth", &GetWidth)
                                       .def("GetHeight", &GetHeight)
                                       .def("GetSpeed", &GetSpeed)
                                       .def("SetSpeed", &SetSpeed)
                                       .def("GetHotX", &GetAnimationHotX)
                                       .def("GetHotY", &GetAnimationHotY)
                                       .def("SetColor", &SetAnimationColor)
                                       .def("GetColorStr", &GetAnimationColorStr)
                                       .def("GetColor", &GetColor)
                                       .def("ChangeTextureRect", &ChangeAnimationTextureRect)
                                       .def("SetTextureRect", &SetAnimationTextureRect),
                                   class_<CAnimation, hgeAnimation>("CAnimation"),
                                   def("CreateAnimationByTextureName", &CreateAnimationByTextureName)];
    return true;
}
