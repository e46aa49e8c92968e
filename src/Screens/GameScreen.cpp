/*
 * Keeps a screen's scene objects in two indexes, a list in registration order and a map by name,
 * and links each registered object back to the screen through m_index. CreateObject checks, builds
 * and registers an object, then points it at the screen. RemoveObject undoes the registration and
 * detaches, and DeleteObject goes on to destroy the object. When an object is deleted from
 * elsewhere, the link in m_index drops the screen's pointers to it. The destructor cuts the ties
 * of objects still listed.
 */
#include "Screens/GameScreen.h"

#include <algorithm>
#include <stdexcept>

#include "Framework/Core/GameLog.h"

void CheckNewObjectAnimation(const std::string& name, const CAnimation* animation)
{
    if (!animation)
        throw std::invalid_argument("CreateObject: the object \"" + name + "\" needs an animation");
    if (CGameObject::IsAnimationOwned(animation))
        throw std::invalid_argument("CreateObject: the animation given for \"" + name +
                                    "\" already belongs to another object");
}

CGameScreen::CGameScreen(const std::string& name) : CScreenEx(name), m_index(*this) {}

CGameScreen::~CGameScreen()
{
    // The objects stay attached and die with the screen; none may reach back
    // into it afterwards.
    while (!m_objects.empty())
    {
        // UnregisterObject takes one listing out of m_objects, so the list shrinks on each turn
        // and the loop ends even if an object is listed twice.
        CGameObject* object = m_objects.back();
        UnregisterObject(object);
        object->SetScreen(nullptr);
    }
    // Null entries left by GetObject belong to no listed object, so the loop above does not reach
    // them.
    m_objectsByName.clear();
}

CGameObject* CGameScreen::CreateObject(const std::string& name, CAnimation* animation, float x, float y,
                                       float z, float angleDegrees, float scaleX, float scaleY)
{
    // Checked before anything is allocated or registered: a throw leaves the screen as it was.
    CheckNewObjectAnimation(name, animation);
    // Degrees to radians: 90 becomes about 1.5708.
    const float angle = static_cast<float>(angleDegrees * 3.1415927410125732 / 180.0);
    CGameObject* object = new CGameObject(name, animation, x, y, z, angle, scaleX, scaleY);
    RegisterObject(object);
    object->SetScreen(this);
    return object;
}

CGameObject* CGameScreen::GetObject(const std::string& name)
{
    // A missing name leaves a null entry: HasObject answers true from now on.
    return m_objectsByName[name];
}

bool CGameScreen::HasObject(const std::string& name) const
{
    return m_objectsByName.count(name) != 0;
}

void CGameScreen::RemoveObject(const std::string& name)
{
    auto found = m_objectsByName.find(name);
    // A null entry counts as missing here, so after GetObject on an unknown name HasObject says
    // true while this still only warns.
    if (found == m_objectsByName.end() || !found->second)
    {
        CGameLog::GetInstance().Warning("Screen \"" + CGameLog::Escape(GetName()) +
                                        "\" holds no object named \"" + CGameLog::Escape(name) +
                                        "\" to remove.");
        return;
    }
    // Copied out first, because UnregisterObject may erase the entry that found points to.
    CGameObject* object = found->second;
    UnregisterObject(object);
    object->Detach();
    m_objectsByName.erase(name);
}

void CGameScreen::DeleteObject(const std::string& name)
{
    auto found = m_objectsByName.find(name);
    if (found == m_objectsByName.end() || !found->second)
    {
        CGameLog::GetInstance().Warning("Screen \"" + CGameLog::Escape(GetName()) +
                                        "\" holds no object named \"" + CGameLog::Escape(name) +
                                        "\" to delete.");
        return;
    }
    // Fetched before RemoveObject erases the entry; Destroy comes last because detaching still
    // uses the object.
    CGameObject* object = found->second;
    RemoveObject(name);
    object->Destroy();
}

void CGameScreen::RegisterObject(CGameObject* object)
{
    if (!object)
        return;
    // insert never replaces an entry: of two objects named "lamp" the second is only in the list,
    // and GetObject keeps answering the first.
    m_objectsByName.insert(std::make_pair(object->GetName(), object));
    m_objects.push_back(object);
    object->AddContainer(&m_index);
}

void CGameScreen::UnregisterObject(CGameObject* object)
{
    if (!object)
        return;
    // Only this object's own entry: a namesake registered first keeps its name.
    auto found = m_objectsByName.find(object->GetName());
    if (found != m_objectsByName.end() && found->second == object)
        m_objectsByName.erase(found);
    auto listed = std::find(m_objects.begin(), m_objects.end(), object);
    if (listed != m_objects.end())
        m_objects.erase(listed);
    // An object registered twice keeps its link while one listing remains; only the last
    // unregistration removes it.
    if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end())
        object->RemoveContainer(&m_index);
    if (object->GetScreen() == this)
        object->SetScreen(nullptr);
}

// Called while the object is being deleted, so it compares pointers and calls nothing on the
// object, not even GetName. That is why it walks the whole map, and list::remove takes every
// listing.
void CGameScreen::ForgetObject(CGameObject* object)
{
    for (auto it = m_objectsByName.begin(); it != m_objectsByName.end();)
    {
        if (it->second == object)
            it = m_objectsByName.erase(it);
        else
            ++it;
    }
    m_objects.remove(object);
}

void CGameScreen::CIndex::OnContainedObjectDeleted(CGameObject* object)
{
    m_screen.ForgetObject(object);
}
