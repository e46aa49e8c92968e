#pragma once
// Steps the frames of a scene object's engine animation on a time line of its
// own: a key (time, frame) asks for that frame at that time, and the effector
// moves the animation one frame at a time at the rate that reaches each key's
// frame at its time. Forward, backward, looped or back and forth by the mode
// (values 4/5 loop, 8/9 one round trip, 12/13 endless round trips, any other
// value once in the direction of bit 0). Only scripts create it, through the
// factory; main thread only.
#include <map>

#include "Framework/Animation/AnimationEffector.h"

class hgeAnimation;

class CFramesEffector : public ZelvoFramework::CEffector
{
  public:
    CFramesEffector();
    ~CFramesEffector() override;

    void Update(float dt) override; // 1

    // Own virtual slots 14 to 16, which the script methods go through.
    // Stores the mode and the start direction; when there is a target, shows
    // its last frame (bit 0 set) or frame 0.
    virtual void SetMode(int mode); // 14
    // A key at exactly that time is replaced; a time that is not finite is
    // ignored (it would break the key order).
    virtual void SetKey(float time, int frame); // 15
    // true when playing (already or from now on); false, changing nothing,
    // without keys or without a target.
    virtual bool Play(); // 16

    // The scene object becomes the parent and its animation the target; the
    // animation stops playing by itself. Null does nothing. A template so the
    // object converts to its entity base where the caller sees the whole
    // class: the framework does not include the level classes.
    template <class GameObject> void AttachToGameObject(GameObject* object)
    {
        if (object)
            AttachToTarget(object, &object->GetAnimation());
    }
    // The same for any entity and the animation it owns. The target is used
    // only while that entity stays the parent, so a detached or re-attached
    // effector never touches an animation it no longer lives under.
    void AttachToTarget(ZelvoFramework::CEntity* object, hgeAnimation* animation);

    int GetMode() const { return m_mode; }
    int GetDirection() const { return m_direction; }
    int GetFrameStep() const { return m_frameStep; }
    float GetStepInterval() const { return m_stepInterval; }
    bool IsPlaying() const { return m_playing; }
    const std::map<float, int>& GetKeys() const { return m_keys; }
    // The animation stepped, or null while there is none (see AttachToTarget).
    hgeAnimation* GetTarget() const;

  private:
    typedef std::map<float, int> Keys;

    // Step interval and frame step for the segment from one key to another.
    void SetSegment(Keys::const_iterator from, Keys::const_iterator to);
    // The end actions when the current key is reached; true when the play
    // ended there (stopped or restart pending).
    bool OnKeyReached();
    // frame count - 1 when going backward first, else 0.
    void ShowStartFrame(hgeAnimation* animation) const;

    Keys m_keys;
    Keys::const_iterator m_currentKey;
    int m_mode;
    float m_accumulator; // -1: the first update after Play is still to come
    bool m_restartPending;
    float m_stepInterval; // seconds per frame step on the current segment
    int m_direction;      // +1 toward later keys, -1 toward earlier keys
    int m_frameStep;      // +1, -1 or 0 per step
    bool m_playing;
    hgeAnimation* m_target;                 // not owned
    ZelvoFramework::CEntity* m_targetOwner; // the entity the target belongs to
};

// A new frames effector owned by the entity manager; null (and an error
// logged) while there is no manager to own it.
CFramesEffector* CreateFramesEffector();

struct lua_State;
// Methods that a higher layer adds to the script class "FramesEffector" (the
// level's "AttachToGameObject", whose argument the framework cannot name):
// each extension runs once, right after the class is declared.
void AddFramesEffectorScriptExtension(void (*extension)(lua_State*));
