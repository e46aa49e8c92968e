#pragma once
// The script-side holder of every entity class (the held type of its script
// class): class_<T, bases<...>, EntityHolder<T> >. It owns the entity only
// when the entity is not registered with the entity manager at the moment
// the holder is made; a registered entity belongs to the manager alone, and
// for a script-derived object the holder then keeps the script half alive
// until the C++ object is deleted, the way adopt() does. Registering the
// entity later (EntityManager::AddEntity, from any call) takes it from the
// holder the same way; adopt() works on it too (release_ownership below).
// See docs/ownership.md.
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

template <class T> class EntityHolder : public ZelvoFramework::IScriptOwner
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
            Own();
    }
    EntityHolder(EntityHolder&& other) noexcept : m_ptr(other.m_ptr), m_owns(false)
    {
        if (other.m_owns)
        {
            other.Disown();
            Own();
        }
        other.m_ptr = nullptr;
    }
    EntityHolder& operator=(EntityHolder&& other) noexcept
    {
        if (this != &other)
        {
            Drop();
            m_ptr = other.m_ptr;
            if (other.m_owns)
            {
                other.Disown();
                Own();
            }
            other.m_ptr = nullptr;
        }
        return *this;
    }
    EntityHolder(const EntityHolder&) = delete;
    EntityHolder& operator=(const EntityHolder&) = delete;
    ~EntityHolder() { Drop(); }

    T* get() const { return m_ptr; }
    bool OwnsEntity() const { return m_owns; }
    // From now on another owner has the entity (luabind's adopt).
    void ReleaseOwnership()
    {
        if (m_owns)
            Disown();
    }

    // The entity tells its owning holder (CEntity::TakeFromScript and the
    // CEntity destructor); it has already forgotten the holder.
    void OwnershipTaken() override
    {
        m_owns = false;
        if (m_ptr)
            entity_holder_detail::PinScriptHalf(m_ptr);
    }
    void EntityDeleted() override
    {
        m_owns = false;
        m_ptr = nullptr;
    }

  private:
    // While it owns the entity, the entity knows its holder: whoever takes or
    // deletes the entity tells the holder first, so the holder never reads
    // freed memory.
    void Own()
    {
        m_owns = true;
        m_ptr->SetScriptOwner(this);
    }
    void Disown()
    {
        m_owns = false;
        if (m_ptr->GetScriptOwner() == this)
            m_ptr->SetScriptOwner(nullptr);
    }
    void Drop()
    {
        T* entity = m_ptr;
        const bool owns = m_owns;
        if (owns)
            Disown();
        m_ptr = nullptr;
        if (owns && entity)
            entity_holder_detail::DeleteScriptOwnedEntity(entity);
    }

    T* m_ptr;
    bool m_owns;
};

template <class T> T* get_pointer(const EntityHolder<T>& holder)
{
    return holder.get();
}

template <class T> void release_ownership(EntityHolder<T>& holder)
{
    holder.ReleaseOwnership();
}
