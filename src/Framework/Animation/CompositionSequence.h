#pragma once
// A timed group of composition elements: owns them, updates them with its own
// time scale and draws them in reverse order of addition, optionally clipped.
// It is itself an element (its own effector animates it) and may be an
// element of another sequence. Created paused; registers with the entity
// manager on its first attachment.
#include <map>
#include <string>
#include <vector>

#include "Framework/Animation/CompositionElement.h"
#include "Framework/Animation/RenderClipper.h"
#include "Framework/Core/Pointer.h"
#include "Framework/Script/ScriptInvocationArg.h"

class CCompositionSequence;
typedef CScriptInvocationArg<CCompositionSequence*> CSequenceEndAction;

class CCompositionSequence : public CCompositionElement, public CRenderClipper
{
  public:
    enum ESequenceFlags
    {
        EFlagSpeed = 0x1,
        EFlagTimed = 0x2,
        EFlagCyclic = 0x4,
        EFlagDelayed = 0x8,
        EFlagDestroyOnEnd = 0x10,
        EFlagPaused = 0x20,
        EFlagRegistered = 0x40,
        EFlagInheritOpacity = 0x80
    };

    CCompositionSequence();
    ~CCompositionSequence() override;

    void Update(float dt) override;
    void Render() override;
    void OnAttached() override;
    void SetTransformDirty(bool dirty) override;
    void SetVisible(bool visible) override;
    void Rewind(bool toEnd) override;

    void Play();
    void PlayAt(float delay);
    void Resume();
    void Pause() { m_sequenceFlags |= EFlagPaused; }

    // Takes ownership. Refused (logged, the caller keeps it): null, the
    // sequence itself or one of the sequences holding it, an element already
    // held by a sequence, and an element registered with the entity manager.
    bool AddElement(CCompositionElement* element);
    // The first occurrence, not deleted: the caller owns it again. Parent
    // links to it from the remaining elements are cleared.
    void RemoveElement(CCompositionElement* element);
    void RegisterParentInfo(const std::string& child, const std::string& parent);
    // The last added element of that entity name, or null.
    CCompositionElement* GetElementByName(const std::string& name) const;

    float GetDuration() const { return m_duration; }
    void SetDuration(float duration);
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    bool IsCyclic() const { return (m_sequenceFlags & EFlagCyclic) != 0; }
    void SetCyclic(bool cyclic) { SetFlag(EFlagCyclic, cyclic); }
    bool DestroysOnEnd() const { return (m_sequenceFlags & EFlagDestroyOnEnd) != 0; }
    void SetDestroysOnEnd(bool destroys) { SetFlag(EFlagDestroyOnEnd, destroys); }
    void SetConsiderParentOpacity(bool consider) { SetFlag(EFlagInheritOpacity, consider); }
    float GetCurrentTime() const { return m_currentTime; }
    // An empty name clears the action.
    void SetEndAction(const std::string& functionName);
    void SetEndAction(CInvocationArg<CCompositionSequence*>* action);

    unsigned GetSequenceFlags() const { return m_sequenceFlags; }
    const std::vector<CCompositionElement*>& GetElements() const { return m_elements; }
    const std::map<std::string, std::string>& GetParentLinks() const { return m_parentLinks; }

  protected:
    void SetFlag(unsigned flag, bool on);
    void ResolveParentLinks();
    void FitChildEffectorsToDuration();
    void RewindChildren(bool toEnd);
    void InvokeEndAction();
    // Removes and deletes the elements destroyed since (IsAlive false).
    void DeleteDeadElements();

    unsigned m_sequenceFlags;
    std::vector<CCompositionElement*> m_elements;
    std::map<std::string, std::string> m_parentLinks;
    float m_duration;
    float m_currentTime;
    float m_speed;
    float m_delay;
    CPointer<CInvocationArg<CCompositionSequence*>> m_endAction;
};
