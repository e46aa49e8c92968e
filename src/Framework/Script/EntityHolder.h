#pragma once
// The script-side holder of every entity class (the held type of its script
// class): class_<T, bases<...>, EntityHolder<T> >. It owns the entity only
// when the entity is not registered with the entity manager at the moment
// the holder is made; a registered entity belongs to the manager alone, and
// for a script-derived object the holder then keeps the script half alive
// until the C++ object is deleted, the way adopt() does. adopt() works on it
// too (release_ownership below). See docs/ownership.md.
//
// Free of luabind: luabind finds get_pointer and release_ownership by
// argument-dependent lookup.
#include "Framework/Entities/Entity.h"

namespace entity_holder_detail
{
// Takes a strong reference from a script-derived C++ object to its script
// half; nothing for a plain C++ object.
void PinScriptHalf(ZelvoFramework::CEntity* entity);
// The deletion of a script-owned entity; a counted entity still held
// elsewhere is left to its last holder.
void DeleteScriptOwnedEntity(ZelvoFramework::CEntity* entity);
} // namespace entity_holder_detail

template <class T>
class EntityHolder
{
public:
    EntityHolder() : m_ptr(nullptr), m_owns(false) {}
    explicit EntityHolder(T* entity) : m_ptr(entity), m_owns(false)
    {
        if (!entity)
            return;
        if (entity->IsRegistered())
            entity_holder_detail::PinScriptHalf(entity);
        else
            m_owns = true;
    }
    EntityHolder(EntityHolder&& other) noexcept : m_ptr(other.m_ptr), m_owns(other.m_owns)
    {
        other.m_ptr = nullptr;
        other.m_owns = false;
    }
    EntityHolder& operator=(EntityHolder&& other) noexcept
    {
        if (this != &other)
        {
            Drop();
            m_ptr = other.m_ptr;
            m_owns = other.m_owns;
            other.m_ptr = nullptr;
            other.m_owns = false;
        }
        return *this;
    }
    EntityHolder(const EntityHolder&) = delete;
    EntityHolder& operator=(const EntityHolder&) = delete;
    ~EntityHolder() { Drop(); }

    T* get() const { return m_ptr; }
    bool OwnsEntity() const { return m_owns; }
    // From now on another owner (the entity manager) has the entity.
    void ReleaseOwnership() { m_owns = false; }

private:
    void Drop()
    {
        // Registered since (without adopt): the manager owns it now.
        if (m_owns && m_ptr && !m_ptr->IsRegistered())
            entity_holder_detail::DeleteScriptOwnedEntity(m_ptr);
        m_ptr = nullptr;
        m_owns = false;
    }

    T* m_ptr;
    bool m_owns;
};

template <class T>
T* get_pointer(const EntityHolder<T>& holder)
{
    return holder.get();
}

template <class T>
void release_ownership(EntityHolder<T>& holder)
{
    holder.ReleaseOwnership();
}
