/*
 * Keeps scene objects and the indexes that point at them in step, draws the objects and finds the
 * one under a screen point. An object and its container list each other; whichever dies first
 * takes itself out of the other's set, and a dying object also calls the container back. Each
 * animation belongs to one object and is noted in a process-wide set, so a second owner can be
 * refused. Update moves an attached particle system along with the object, and Render draws the
 * picture inside the clip rectangle. FindTopObjectAt narrows a list by distance, then by texel
 * alpha, then by depth.
 */
#include "Screens/Level/PlayField/GameObject.h"
#include "Framework/Core/HgeRef.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Framework/Animation/Animation.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/ProcessObject.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/ParticleSystemEntity.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Vector.h"

namespace
{
struct SOwnedAnimationsTag;

// The constructor adds to this set, the destructor erases from it and IsAnimationOwned reads it.
// It has to outlive the Lua state, because objects deleted while that state closes still erase
// their entry.
std::set<const CAnimation*>& OwnedAnimations()
{
    static const SProcessRow row = {"the scene objects' animations", EProcessEnd::KeptUntilExit,
                                    "scene objects deleted by the Lua state's closing take theirs out of it"};
    return *CProcessObject<std::set<const CAnimation*>, SOwnedAnimationsTag>::Get(row);
}

// Replaces the top byte and keeps the colour bits: 0x80FFFFFF with alpha 0x40 gives 0x40FFFFFF.
// Only the low byte of alpha counts, so 256 would wrap to 0.
DWORD WithAlpha(DWORD colour, DWORD alpha)
{
    return (colour & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24);
}
} // namespace

// --- The container list ------------------------------------------------------

IGameObjectContainer::~IGameObjectContainer()
{
    // Edits the objects' side only. RemoveContainer would erase from m_contained while this loop
    // walks it.
    for (CGameObject* object : m_contained)
        object->m_containers.erase(this);
    m_contained.clear();
}

CGameObjectHandle::CGameObjectHandle(CGameObject* object) : m_object(nullptr)
{
    *this = object;
}

// The base starts empty, so the copy has to enter itself in the object's list. m_object must be
// null first, because the assignment reads it as the old object.
CGameObjectHandle::CGameObjectHandle(const CGameObjectHandle& other)
    : IGameObjectContainer(), m_object(nullptr)
{
    *this = other.m_object;
}

CGameObjectHandle& CGameObjectHandle::operator=(const CGameObjectHandle& other)
{
    return *this = other.m_object;
}

CGameObjectHandle& CGameObjectHandle::operator=(CGameObject* object)
{
    // Also covers self-assignment through the copy operator, which ends up here.
    if (object == m_object)
        return *this;
    // The old object is left before the new one is entered, so the handle is listed by one object
    // at most.
    if (m_object)
        m_object->RemoveContainer(this);
    m_object = object;
    if (m_object)
        m_object->AddContainer(this);
    return *this;
}

// Assigning null takes the handle off its object's list, so the base destructor finds nothing left
// to do.
CGameObjectHandle::~CGameObjectHandle()
{
    *this = nullptr;
}

// The object has already dropped this handle from its list, so clearing the pointer is enough and
// RemoveContainer is not needed.
void CGameObjectHandle::OnContainedObjectDeleted(CGameObject* object)
{
    if (object == m_object)
        m_object = nullptr;
}

void CGameObject::AddContainer(IGameObjectContainer* container)
{
    if (!container)
        return;
    // Both sets change together here and in RemoveContainer. An entry on one side only would leave
    // a dangling pointer when either party is deleted.
    m_containers.insert(container);
    container->m_contained.insert(this);
}

void CGameObject::RemoveContainer(IGameObjectContainer* container)
{
    if (!container)
        return;
    m_containers.erase(container);
    container->m_contained.erase(this);
}

bool CGameObject::IsInContainer(const IGameObjectContainer* container) const
{
    // The cast only matches the set's key type; the container is not changed.
    return m_containers.count(const_cast<IGameObjectContainer*>(container)) != 0;
}

// --- The scene object -----------------------------------------------------------

CGameObject::CGameObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                         float angle, float scaleX, float scaleY)
    : m_animation(animation), m_particleSystem(nullptr), m_particleSpread(false), m_maxOpacity(1.0f)
{
    m_name = name;
    if (m_animation)
        OwnedAnimations().insert(m_animation);
    // The alpha byte itself, clamped: 0 stays 0, every other alpha gives 1.
    // The colour's own alpha still applies when the picture is drawn.
    const float alpha = m_animation ? static_cast<float>(GETA(m_animation->GetColor())) : 0.0f;
    m_opacity = std::min(1.0f, std::max(0.0f, alpha));
    // An animation with speed 0 or less is not started and stays on its current frame.
    if (m_animation && m_animation->GetSpeed() > 0.0f)
        m_animation->Play();
    m_x = x;
    m_y = y;
    OnPositionChanged();
    SetZ(z);
    m_angle = angle;
    OnScaleChanged();
    m_scaleX = scaleX;
    OnScaleChanged();
    m_scaleY = scaleY;
    OnScaleChanged();
}

CGameObject::~CGameObject()
{
    // Every index that holds this object forgets it, whoever deletes it. The
    // list is taken first: a container may not touch it from its callback.
    std::set<IGameObjectContainer*> containers;
    containers.swap(m_containers);
    // A full pass of its own before the callbacks: when the first container is called, no
    // container's GetContainedObjects still shows this object.
    for (IGameObjectContainer* container : containers)
        container->m_contained.erase(this);
    for (IGameObjectContainer* container : containers)
        container->OnContainedObjectDeleted(this);
    // The particle system is not touched: it may be deleted in the same pass.
    OwnedAnimations().erase(m_animation);
    // Deleted after the callbacks, which may still read the animation. A null animation passes
    // through both the erase and the delete without effect.
    delete m_animation;
    m_animation = nullptr;
}

bool CGameObject::IsAnimationOwned(const CAnimation* animation)
{
    return animation && OwnedAnimations().count(animation) != 0;
}

void CGameObject::Update(float dt)
{
    // A hidden object's animation stands still, but its particle system below goes on following
    // it.
    if (IsVisible() && m_animation)
        m_animation->Update(dt);
    if (!m_particleSystem)
        return;
    // Just above the object's own screen z, renewed every frame because the object may change
    // depth.
    m_particleSystem->SetZ(GetScrZ() + 0.1f);
    m_particleSystem->SetXY(GetScrX(), GetScrY());
    m_particleSystem->OnPositionChanged();
    // Spread moves the emitter to a new random point of the picture on every update, so particles
    // rise from the whole picture instead of its hot spot.
    if (m_particleSpread && m_animation)
    {
        CHgeRef hge;
        if (!hge)
            return;
        float hotX = 0.0f;
        float hotY = 0.0f;
        m_animation->GetHotSpot(&hotX, &hotY);
        const float w = m_animation->GetWidth();
        const float h = m_animation->GetHeight();
        // The range runs from the picture's left edge to its right edge, seen from the hot spot:
        // width 100 with hot spot 30 gives -30 to 70.
        const int ox = hge->Random_Int(static_cast<int>(-hotX), static_cast<int>(w - hotX));
        const int oy = hge->Random_Int(static_cast<int>(-hotY), static_cast<int>(h - hotY));
        // The offset is in unscaled picture pixels, hence the scale factors. The object's angle is
        // not applied, so on a turned object the points still fill an upright rectangle.
        m_particleSystem->SetXY(m_particleSystem->GetX() + ox * GetScrScaleX(),
                                m_particleSystem->GetY() + oy * GetScrScaleY());
        m_particleSystem->OnPositionChanged();
    }
}

void CGameObject::Render()
{
    CHgeRef hge;
    if (m_clipRect && hge)
        hge->Gfx_SetClipping(static_cast<int>(m_clipRect->x), static_cast<int>(m_clipRect->y),
                             static_cast<int>(m_clipRect->w), static_cast<int>(m_clipRect->h));
    const float a = GetScrOpacity();
    if (a > 0.0f && m_animation)
    {
        const DWORD c = m_animation->GetColor();
        // The object's opacity multiplies the animation's own alpha: 200 at opacity 0.5 draws with
        // 100. The old colour goes back after drawing, otherwise the picture would fade further
        // with each frame.
        m_animation->SetColor(WithAlpha(c, static_cast<DWORD>(GETA(c) * a)));
        m_animation->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
        m_animation->SetColor(c);
    }
    // Clipping is global to HGE, so it must be opened again or later entities would be cut too. It
    // returns to the whole screen, not to an earlier rectangle, so clip rectangles do not nest.
    if (m_clipRect && hge)
    {
        int w = 0;
        int h = 0;
        if (m_engine)
        {
            w = static_cast<int>(m_engine->m_screenWidth);
            h = static_cast<int>(m_engine->m_screenHeight);
        }
        else
        {
            w = hge->System_GetState(HGE_SCREENWIDTH);
            h = hge->System_GetState(HGE_SCREENHEIGHT);
        }
        hge->Gfx_SetClipping(0, 0, w, h);
    }
}

void CGameObject::SetVisible(bool visible)
{
    m_visible = visible;
    UpdateVisibility();
}

void CGameObject::AddParticleSystem(const std::string& presetFile, const std::string& spriteName, bool spread)
{
    CParticleSystemEntity* system = new CParticleSystemEntity();
    hgeSprite* sprite = nullptr;
    if (m_engine && m_engine->GetResources())
        sprite = m_engine->GetResources()->GetSprite(spriteName.c_str());
    if (!sprite)
        CGameLog::GetInstance().Warning("AddParticleSystem: no sprite \"" + CGameLog::Escape(spriteName) +
                                        "\" in the resource script.");
    // A missing sprite is only reported; the preset is loaded with a null sprite all the same.
    system->Load(presetFile, sprite);
    if (hgeParticleSystem* ps = system->GetParticleSystem())
        ps->Fire();
    // Holds until the first Update, which sets the depth from the object's screen z.
    system->SetZ(0.001f);
    // The system becomes a sibling, not a child, so DestroyChildren does not reach it and only
    // Update makes it follow.
    if (m_parent)
        system->AttachTo(m_parent);
    if (EntityManager* manager = GetEntityManager())
        manager->AddEntity(system);
    // Covers a rectangle set before the system was added; SetClipping covers the opposite order.
    if (m_clipRect)
        system->SetClipRect(m_clipRect->x, m_clipRect->y, m_clipRect->w, m_clipRect->h);
    m_particleSpread = spread;
    m_particleSystem = system;
}

void CGameObject::ResetParticleSystem()
{
    if (!m_particleSystem)
        return;
    if (hgeParticleSystem* ps = m_particleSystem->GetParticleSystem())
        ps->Stop(true);
    m_particleSystem->SetVisible(false);
    m_particleSystem->Stop();
    m_particleSystem->Destroy();
    // Update moves whatever this points at, so the pointer must go together with the destroyed
    // system.
    m_particleSystem = nullptr;
    m_particleSpread = false;
}

void CGameObject::DestroyChildren()
{
    // The loop ends only because Detach takes the child out of m_children. Destroy comes first and
    // must leave the child usable for that call.
    while (!m_children.empty())
    {
        ZelvoFramework::CEntity* child = m_children.front();
        child->Destroy();
        child->Detach();
    }
}

void CGameObject::SetMaxOpacity(float opacity)
{
    // NaN counts as 0, like any value below the range.
    m_maxOpacity = opacity >= 1.0f ? 1.0f : (opacity > 0.0f ? opacity : 0.0f);
}

void CGameObject::SetClipping(float x, float y, float w, float h)
{
    m_clipRect.reset(new SClipRect{x, y, w, h});
    if (m_particleSystem)
        m_particleSystem->SetClipRect(x, y, w, h);
}

// --- The hit test -----------------------------------------------------------------

CGameObject* FindTopObjectAt(float x, float y, const std::list<CGameObject*>& objects,
                             const std::set<std::string>& ignored)
{
    std::vector<CGameObject*> candidates;
    for (CGameObject* object : objects)
    {
        // The negated comparison also turns away an opacity that is NaN.
        if (!object || !object->IsVisible() || !(object->GetOpacity() > 0.0f))
            continue;
        float tx = 0, ty = 0, w = 0, h = 0;
        object->GetAnimation().GetTextureRect(&tx, &ty, &w, &h);
        const float dx = x - object->GetScrX();
        const float dy = y - object->GetScrY();
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The radius is the full scaled diagonal, not half, so it covers the picture wherever
        // inside it the hot spot lies. A 30 by 40 picture at scale 2 passes within 100 pixels.
        if (!(distance < object->GetScrScale() * std::sqrt(w * w + h * h)))
            continue;
        if (ignored.count(object->GetName()))
            continue;
        candidates.push_back(object);
    }
    if (candidates.empty())
        return nullptr;

    CHgeRef hge;
    if (!hge)
        return nullptr;
    std::vector<CGameObject*> hits;
    for (CGameObject* object : candidates)
    {
        const CAnimation& animation = object->GetAnimation();
        // Undoes the drawing transform in reverse: shift, turn back, unscale, then add the hot
        // spot to get picture pixels. With the object at x 100, scale 2, no angle and hot spot 10,
        // a mouse x of 120 gives 20 / 2 + 10 = 20.
        hgeVector d(x - object->GetScrX(), y - object->GetScrY());
        d.Rotate(-object->GetScrAngle());
        float hotX = 0, hotY = 0;
        animation.GetHotSpot(&hotX, &hotY);
        const float lx = d.x / object->GetScrScaleX() + hotX;
        const float ly = d.y / object->GetScrScaleY() + hotY;
        float tx = 0, ty = 0, w = 0, h = 0;
        animation.GetTextureRect(&tx, &ty, &w, &h);
        const HTEXTURE texture = animation.GetTexture();
        if (!texture)
            continue;
        // True asks for the image's original size, since the texture in memory may be larger than
        // the image.
        const int imageW = hge->Texture_GetWidth(texture, true);
        const int imageH = hge->Texture_GetHeight(texture, true);
        // Written as a negation so that NaN from a zero scale is turned away too. The texel lock
        // below must stay inside the texture.
        if (!(tx >= 0 && tx < imageW && ty >= 0 && ty < imageH && lx >= 0 && lx < w && ly >= 0 && ly < h))
            continue;
        const int px = static_cast<int>(tx + lx);
        const int py = static_cast<int>(ty + ly);
        // Locks a single texel, read-only. The value is copied before the unlock, after which the
        // pointer is no longer valid.
        const DWORD* texel = hge->Texture_Lock(texture, true, px, py, 1, 1);
        if (!texel)
            continue;
        const DWORD value = *texel;
        hge->Texture_Unlock(texture);
        // The faintest alpha counts as a hit; only fully transparent texels let the mouse through.
        if (GETA(value) != 0)
            hits.push_back(object);
    }
    if (hits.empty())
        return nullptr;
    // Ascending and stable: with z 0.5, 0.7, 0.7 the last element is the later of the two at 0.7.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const CGameObject* a, const CGameObject* b) { return a->GetScrZ() < b->GetScrZ(); });
    return hits.back();
}
