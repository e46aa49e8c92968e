#pragma once
// One animated picture of a composition: draws one CAnimation as a single
// quad through its own 2-D transform, and owns a keyframe effector (attached
// as its entity child, not registered) that its Update runs. Elements form a
// transform hierarchy of their own through m_parentElement, separate from the
// entity tree. A sequence groups, updates and draws them.
#include "Framework/Animation/AnimationEffectorEx.h"
#include "Framework/Core/Matrix2x3.h"
#include "Framework/Entities/Entity.h"
#include "Platform/Engine/HGE.h"

class CAnimation;
class CCompositionSequence;

class CCompositionElement : public ZelvoFramework::CEntity, public ILifeWindowTarget
{
  public:
    enum ECompositionFlags
    {
        EFlagBlendColor = 1,
        EFlagTransformDirty = 2
    };

    // Takes ownership of texture (may be null).
    explicit CCompositionElement(CAnimation* texture);
    ~CCompositionElement() override;

    void Update(float dt) override;
    void Render() override;

    virtual void SetTransformDirty(bool dirty); // 14
    void SetVisible(bool visible) override;     // 15: the element's own visibility
    virtual void Rewind(bool toEnd);            // 16
    virtual void SetBlendColor(DWORD color);    // 17

    CAnimation* GetTexture() const { return m_texture; }
    CAnimationEffectorEx* GetEffector() const { return m_effector; }
    CCompositionElement* GetParentElement() const { return m_parentElement; }
    // A parent that is the element itself, or one whose parent chain leads back
    // to it, is refused (the transform walk would never end).
    void SetParentElement(CCompositionElement* parent);
    void SetHotSpot(float x, float y);

    bool IsElementVisible() const { return m_elementVisible; }
    unsigned GetCompositionFlags() const { return m_compositionFlags; }
    float GetInheritedOpacity() const { return m_inheritedOpacity; }
    void SetInheritedOpacity(float o) { m_inheritedOpacity = o; }
    const Matrix2x3& GetWorldMatrix() const { return m_worldMatrix; }
    const Matrix2x3& GetLocalMatrix() const { return m_localMatrix; }
    // The picture as last drawn (corners, colours, texture coordinates).
    const hgeQuad& GetQuad() const { return m_quad; }
    int GetTransformFrame() const { return m_transformFrame; }

    // The sequence holding this element, or null.
    CCompositionSequence* GetOwnerSequence() const { return m_ownerSequence; }

  protected:
    friend class CCompositionSequence;

    // Rebuilds the transform at most once per render frame; the parent first.
    void UpdateWorldTransform();
    // The effector jump of Rewind, without children.
    void RewindOwnEffector(bool toEnd);

    unsigned m_compositionFlags;
    CAnimation* m_texture;
    CAnimationEffectorEx* m_effector;
    CCompositionElement* m_parentElement;
    float m_cachedX;
    float m_cachedY;
    float m_cachedScaleX;
    float m_cachedScaleY;
    float m_cachedAngle;
    float m_hotSpotX;
    float m_hotSpotY;
    int m_transformFrame;
    Matrix2x3 m_worldMatrix;
    Matrix2x3 m_localMatrix;
    float m_inheritedOpacity;
    hgeQuad m_quad;
    bool m_elementVisible;
    DWORD m_blendColor;
    CCompositionSequence* m_ownerSequence;
};
