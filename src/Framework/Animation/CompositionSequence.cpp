/*
 * Plays a group of elements as one animation, and is an element itself, so sequences can nest.
 * Play links the elements to their named parents, stretches their effectors and rewinds
 * everything; Update then counts down the delay, runs the sequence's own effector, advances the
 * time, handles the end and updates the elements. Render passes opacity, blend colour and
 * transform changes down before drawing them. The sequence owns its elements from AddElement until
 * RemoveElement, which gives them back to the caller.
 */
#include "Framework/Animation/CompositionSequence.h"

#include <algorithm>

#include "Framework/Core/GameLog.h"
#include "Framework/Core/RenderContext.h"
#include "Framework/Entities/EntityManager.h"

// The duration of 1 has no effect until SetDuration marks the sequence as timed; before that it
// runs without an end.
CCompositionSequence::CCompositionSequence()
    : CCompositionElement(nullptr), m_sequenceFlags(EFlagDestroyOnEnd | EFlagInheritOpacity),
      m_duration(1.0f), m_currentTime(0.0f), m_speed(1.0f), m_delay(0.0f)
{
    // Not updated until played.
    m_paused = true;
}

CCompositionSequence::~CCompositionSequence()
{
    // The list is emptied first, so anything that reaches this sequence while an element is being
    // deleted finds no elements in it.
    std::vector<CCompositionElement*> elements;
    elements.swap(m_elements);
    for (CCompositionElement* element : elements)
    {
        element->m_ownerSequence = nullptr;
        element->SetHeldByContainer(false);
        delete element;
    }
    m_endAction.Reset();
    m_parentLinks.clear();
}

void CCompositionSequence::SetFlag(unsigned flag, bool on)
{
    if (on)
        m_sequenceFlags |= flag;
    else
        m_sequenceFlags &= ~flag;
}

void CCompositionSequence::SetDuration(float duration)
{
    // Effectors of the elements are not stretched here but at the next Play.
    m_duration = duration;
    m_sequenceFlags |= EFlagTimed;
}

void CCompositionSequence::SetSpeed(float speed)
{
    // Once a different speed has been set the flag stays on, and going back to 1 simply multiplies
    // by 1.
    if (speed == m_speed)
        return;
    m_speed = speed;
    m_sequenceFlags |= EFlagSpeed;
}

void CCompositionSequence::SetEndAction(const std::string& functionName)
{
    if (functionName.empty())
        m_endAction.Reset();
    else
        m_endAction = new CSequenceEndAction(functionName);
}

void CCompositionSequence::SetEndAction(CInvocationArg<CCompositionSequence*>* action)
{
    m_endAction = action;
}

void CCompositionSequence::InvokeEndAction()
{
    // Held for the call: the script may replace the action meanwhile.
    CPointer<CInvocationArg<CCompositionSequence*>> action = m_endAction;
    if (action.Get())
        action.Get()->Invoke(this);
}

// On false the refusal has been logged and the caller still owns the element; on true the sequence
// will delete it.
bool CCompositionSequence::AddElement(CCompositionElement* element)
{
    const char* refusal = nullptr;
    if (!element)
        refusal = "no element";
    else if (element->m_ownerSequence)
        refusal = "the element already belongs to a sequence";
    else
    {
        // Climbs from this sequence through its owners. If outer holds inner, adding outer to
        // inner meets outer on the second step and is refused; otherwise updating and deleting
        // would recurse without end.
        for (const CCompositionSequence* s = this; s; s = s->m_ownerSequence)
            if (s == element)
                refusal = "a sequence cannot hold itself or a sequence holding it";
    }
    // Still waiting in the manager's pending list: the sequence takes it from
    // there, so only the sequence updates and deletes it. A merged one stays
    // the manager's.
    if (!refusal && element->IsRegistered())
    {
        EntityManager* manager = GetEntityManager();
        // A nested sequence taken back from the manager loses its registered mark, so that
        // OnAttached can register it again after it has left this sequence.
        if (!manager || !manager->TakeFromPending(element))
            refusal = "the element belongs to the entity manager";
        else if (CCompositionSequence* sequence = dynamic_cast<CCompositionSequence*>(element))
            sequence->m_sequenceFlags &= ~unsigned(EFlagRegistered);
    }
    if (refusal)
    {
        CGameLog::GetInstance().Error("Composition sequence \"" + GetName() +
                                      "\": element not added: " + refusal + ".");
        return false;
    }
    // One owner: a script holder that owned it lets go, and from now on it
    // can be neither registered nor attached while this sequence holds it.
    element->TakeFromScript();
    element->SetHeldByContainer(true);
    // Render walks the list from the back, so the element added first is drawn last, on top of the
    // others.
    m_elements.push_back(element);
    element->m_ownerSequence = this;
    return true;
}

void CCompositionSequence::RemoveElement(CCompositionElement* element)
{
    std::vector<CCompositionElement*>::iterator it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it == m_elements.end())
        return;
    m_elements.erase(it);
    element->m_ownerSequence = nullptr;
    element->SetHeldByContainer(false);
    // The caller may delete it now: no remaining element may point at it,
    // and it keeps no link into this sequence.
    for (CCompositionElement* other : m_elements)
        if (other->m_parentElement == element)
            other->m_parentElement = nullptr;
    // A parent outside this sequence is kept.
    if (element->m_parentElement && element->m_parentElement->m_ownerSequence == this)
        element->m_parentElement = nullptr;
}

void CCompositionSequence::RegisterParentInfo(const std::string& child, const std::string& parent)
{
    if (child.empty() || parent.empty() || child == parent)
        return;
    // Only names are stored, so the elements may be added later; a second entry for the same child
    // replaces the first.
    m_parentLinks[child] = parent;
}

CCompositionElement* CCompositionSequence::GetElementByName(const std::string& name) const
{
    // Searched from the back: among elements of the same name the one added last is found.
    for (size_t i = m_elements.size(); i-- > 0;)
        if (m_elements[i]->GetName() == name)
            return m_elements[i];
    return nullptr;
}

void CCompositionSequence::ResolveParentLinks()
{
    if (m_parentLinks.empty())
        return;
    for (const auto& link : m_parentLinks)
    {
        CCompositionElement* child = GetElementByName(link.first);
        CCompositionElement* parent = GetElementByName(link.second);
        if (child && parent && child->m_parentElement != parent)
            child->SetParentElement(parent);
    }
    // Links whose names were not found are dropped as well, so both elements must be in the
    // sequence before the first Play, Render or undelayed Update after the link is registered.
    m_parentLinks.clear();
}

void CCompositionSequence::FitChildEffectorsToDuration()
{
    if (!(m_sequenceFlags & EFlagTimed))
        return;
    for (size_t i = m_elements.size(); i-- > 0;)
    {
        CAnimationEffectorEx* effector = m_elements[i]->GetEffector();
        // Only lengthens: with a duration of 2, an effector of 0.5 becomes 2 and one of 3 stays 3.
        if (effector->GetAnimationTime() < m_duration)
            effector->SetAnimationTime(m_duration);
    }
}

void CCompositionSequence::RewindChildren(bool toEnd)
{
    for (size_t i = m_elements.size(); i-- > 0;)
        m_elements[i]->Rewind(toEnd);
}

void CCompositionSequence::Rewind(bool toEnd)
{
    RewindOwnEffector(toEnd);
    RewindChildren(toEnd);
    // The end test in Update is a strict comparison, so a sequence rewound to its end finishes on
    // the next positive step.
    m_currentTime = toEnd ? m_duration : 0.0f;
}

void CCompositionSequence::Play()
{
    ResolveParentLinks();
    FitChildEffectorsToDuration();
    Rewind(false);
    Go();
}

void CCompositionSequence::PlayAt(float delay)
{
    // Play leaves the delay alone, so the starting state is written at once and only the time
    // waits.
    m_sequenceFlags |= EFlagDelayed;
    m_delay = delay;
    Play();
}

void CCompositionSequence::Resume()
{
    // A paused sequence goes on from where it stood; one that was not paused starts over.
    if (m_sequenceFlags & EFlagPaused)
        m_sequenceFlags &= ~unsigned(EFlagPaused);
    else
        Play();
}

void CCompositionSequence::DeleteDeadElements()
{
    for (size_t i = 0; i < m_elements.size();)
    {
        CCompositionElement* element = m_elements[i];
        if (element->IsAlive())
        {
            ++i;
            continue;
        }
        // Removal comes before deletion because it clears the parent pointers of the other
        // elements. The index stays put, as the next element moves into the freed place.
        RemoveElement(element);
        delete element;
    }
}

void CCompositionSequence::Update(float dt)
{
    // Elements destroyed since the last update (a nested sequence that ended
    // with destroy-on-end) leave the sequence and are deleted, as the manager
    // does with its entities.
    DeleteDeadElements();
    if (m_sequenceFlags & EFlagDelayed)
    {
        // With a delay of 0.5 and steps of 0.3, the first leaves 0.2 and returns; the second
        // reaches -0.1 and then runs with its whole 0.3, not just the 0.1 left over.
        m_delay -= dt;
        if (m_delay > 0.0f)
            return;
        m_sequenceFlags &= ~unsigned(EFlagDelayed);
    }
    if (m_sequenceFlags & EFlagPaused)
        return;

    // The sequence's own effector gets the unscaled step; the speed applies to the sequence time
    // and the elements. It also runs before the visibility test, so a life window can bring a
    // hidden sequence back.
    CCompositionElement::Update(dt);
    if (m_sequenceFlags & EFlagSpeed)
        dt *= m_speed;
    if (!m_elementVisible)
        return;

    if (m_sequenceFlags & EFlagTimed)
    {
        m_currentTime += dt;
        if (m_currentTime > m_duration)
        {
            // Cycling wins over destroy-on-end. The overshoot is dropped: at duration 1, time 0.9
            // plus 0.3 restarts from 0, not 0.2. The sequence's own effector is not rewound.
            if (m_sequenceFlags & EFlagCyclic)
            {
                RewindChildren(false);
                m_currentTime = 0.0f;
                Go();
            }
            else if (m_sequenceFlags & EFlagDestroyOnEnd)
            {
                // The action runs first, so the script receives a sequence that is not yet
                // destroyed.
                InvokeEndAction();
                Destroy();
            }
            else
            {
                // Stopping comes first here, so that an action which plays the sequence again is
                // not undone by the stop.
                Stop();
                InvokeEndAction();
            }
            return;
        }
    }

    ResolveParentLinks();
    // By index: an element's update may reach scripts that change the list.
    for (size_t i = 0; i < m_elements.size(); ++i)
    {
        CCompositionElement* element = m_elements[i];
        if (element->IsAlive() && !element->IsPaused())
            element->Update(dt);
    }
}

void CCompositionSequence::Render()
{
    ResolveParentLinks();
    UpdateWorldTransform();
    // A match means the sequence's transform was rebuilt in this frame, so all elements must
    // rebuild theirs; nested sequences pass the mark on.
    if (m_transformFrame == (g_renderContext ? g_renderContext->GetFrameId() : 0))
        for (size_t i = m_elements.size(); i-- > 0;)
            m_elements[i]->SetTransformDirty(true);

    const float o = m_inheritedOpacity;
    if (!(o >= 0.01f))
        return;
    const float d = o * GetScrOpacity();
    // With the flag, an inherited 0.5 and an own 0.5 give the elements 0.25. Without it they keep
    // the inherited value they already have, and the sequence's own opacity does not dim them.
    const bool inherit = (m_sequenceFlags & EFlagInheritOpacity) != 0;
    if (inherit && !(d >= 0.01f))
        return;

    // All early returns lie above this line, which keeps the begin and end calls paired.
    BeginClipping();
    for (size_t i = m_elements.size(); i-- > 0;)
    {
        CCompositionElement* element = m_elements[i];
        if (!element->m_elementVisible || !element->IsAlive())
            continue;
        if (inherit)
            element->m_inheritedOpacity = d;
        if (m_compositionFlags & EFlagBlendColor)
            element->SetBlendColor(m_blendColor);
        element->Render();
    }
    EndClipping();
}

void CCompositionSequence::OnAttached()
{
    if (m_sequenceFlags & EFlagRegistered)
        return;
    EntityManager* manager = GetEntityManager();
    if (!manager)
        return;
    // Refused (with a Warning) while another sequence holds this one.
    manager->AddEntity(this);
    // Marked only if the manager really took it, so a refused sequence tries again at its next
    // attachment.
    if (IsRegistered())
        m_sequenceFlags |= EFlagRegistered;
}

void CCompositionSequence::SetTransformDirty(bool dirty)
{
    CCompositionElement::SetTransformDirty(dirty);
    // Only setting the mark goes down to the elements; clearing it concerns this sequence alone.
    if (dirty)
        for (size_t i = m_elements.size(); i-- > 0;)
            m_elements[i]->SetTransformDirty(true);
}

void CCompositionSequence::SetVisible(bool visible)
{
    // Under a parent element only the flag that Update and the owning sequence's Render test is
    // changed, and the entity's own visibility stays as it is.
    if (m_parentElement)
    {
        m_elementVisible = visible;
        return;
    }
    // Also refiles the sequence with the entity manager.
    CEntity::SetVisible(visible);
}
