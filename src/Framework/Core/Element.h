#pragma once
// A node of the element tree: a responder with a parent, z-ordered children and
// a 2-D transform whose world matrix is computed at most once per render.
#include <cstdint>
#include <string>

#include "Framework/Core/Matrix2x3.h"
#include "Framework/Core/Pointer.h"
#include "Framework/Core/RefCounter.h"
#include "Framework/Core/Responder.h"
#include "Framework/Core/TreeBranch.h"

class CElement : public CResponder, public CTreeBranch<CElement>
{
  public:
    enum EElementFlags : uint32_t
    {
        ElementTransformDirty = 1u << 0,
        ElementNoHitTest = 1u << 1, // the element itself is never hit; its children still are
    };

    CElement();
    ~CElement() override;

    // Updates every child in list order, inactive or not.
    virtual void Update(float dt);
    // Sorts the children when asked, computes this element's transform, then
    // transforms and renders each visible child. Draws nothing itself.
    virtual void Render(int frameId);
    virtual bool HitTest(float x, float y);
    virtual void InvalidatePosition(float x, float y);
    virtual void InvalidateScale(float x, float y);
    virtual void InvalidateHotSpot(float x, float y);
    virtual void InvalidateRotation(float angle);
    virtual void UpdateTransform(int frameId);

    // The parent when it is an element (not a plain root list), else null.
    CElement* GetParentElement() const;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsInactive() const { return m_inactive; }
    void SetInactive(bool inactive) { m_inactive = inactive; }

    bool IsNoHitTest() const { return (m_elementFlags & ElementNoHitTest) != 0; }
    void SetNoHitTest(bool noHitTest);
    bool IsTransformDirty() const { return (m_elementFlags & ElementTransformDirty) != 0; }

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    void SetPosition(float x, float y);
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    void SetScale(float x, float y);
    float GetHotSpotX() const { return m_hotSpotX; }
    float GetHotSpotY() const { return m_hotSpotY; }
    void SetHotSpot(float x, float y);
    float GetRotation() const { return m_rotation; }
    void SetRotation(float angle);

    int GetZOrder() const { return m_zOrder; }
    // A change asks the list holding this element for a re-sort.
    void SetZOrder(int z);

    const Matrix2x3& GetWorldMatrix() const { return m_world; }
    int GetFrameId() const { return m_frameId; }

  protected:
    void OnParentChanged() override;

    uint32_t m_elementFlags;
    std::string m_name;
    bool m_visible;
    bool m_inactive;
    float m_x;
    float m_y;
    float m_scaleX;
    float m_scaleY;
    float m_hotSpotX;
    float m_hotSpotY;
    Matrix2x3 m_world;
    int m_zOrder;
    float m_rotation;
    int m_frameId;
};

// The element under (x, y) among root's descendants: children before their
// parent, higher z before lower. Visibility is not consulted. Null when none.
CPointer<CElement> FindElementAt(CTreeRoot<CElement>* root, float x, float y);
